# The folder that goes on the handheld's memory card, and a zip of it:
#   cmake --build BUILD --target handheld-package
# lays out BUILD/handheld/steplane/ (the game without the build tree's
# RPATH, stripped; its launcher steplane.gpe; res/; songs/Demo Mix/) and
# BUILD/handheld/steplane.zip. It is the handheld presentation
# (-DSTEPLANE_PLATFORM=handheld); a desktop build refuses to lay it out.
set(HANDHELD_DIR ${CMAKE_BINARY_DIR}/handheld)

install(TARGETS steplane RUNTIME DESTINATION steplane COMPONENT handheld EXCLUDE_FROM_ALL)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/scripts/steplane.gpe DESTINATION steplane
        COMPONENT handheld EXCLUDE_FROM_ALL)
# The options file is the player's own: a played build folder may hold one.
install(DIRECTORY ${STEPLANE_GAME_DIR}/res DESTINATION steplane COMPONENT handheld EXCLUDE_FROM_ALL
        PATTERN options EXCLUDE)
install(DIRECTORY "${STEPLANE_GAME_DIR}/songs/Demo Mix" DESTINATION steplane/songs
        COMPONENT handheld EXCLUDE_FROM_ALL)

if(NOT STEPLANE_PLATFORM STREQUAL "handheld")
  add_custom_target(handheld-package
    COMMAND ${CMAKE_COMMAND} -E echo "handheld-package needs a build configured with -DSTEPLANE_PLATFORM=handheld"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
  return()
endif()

add_custom_target(handheld-package
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${HANDHELD_DIR}
  COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --component handheld
          --prefix ${HANDHELD_DIR} --strip
  COMMAND ${CMAKE_COMMAND} -E chdir ${HANDHELD_DIR}
          ${CMAKE_COMMAND} -E tar cf steplane.zip --format=zip steplane
  DEPENDS steplane game_art game_commands demo_mix
  COMMENT "Laying out the handheld folder in ${HANDHELD_DIR}"
  VERBATIM)
