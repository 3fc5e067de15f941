# Cross build for 32-bit ARM Linux (soft-float EABI). By default it uses
# Debian's armel cross compiler, the sysroot made by scripts/armel-sysroot.sh
# and qemu-arm to run the tests and tools; the console's own toolchain
# (scripts/armv4t-toolchain.sh, used by ./test.sh --armv4t) and a port with
# its own set the cache variables below (and the emulator, or none):
#
#   cmake -S . -B build-arm --toolchain cmake/ArmToolchain.cmake \
#     -DSTEPLANE_CROSS_PREFIX=/opt/gp2x/bin/arm-open2x-linux- \
#     -DSTEPLANE_SYSROOT=/opt/gp2x/sysroot -DSTEPLANE_ARM_FLAGS="-march=armv4t -mtune=arm920t"
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)

set(STEPLANE_CROSS_PREFIX arm-linux-gnueabi- CACHE STRING
    "Prefix of the cross compiler's programs (gcc, g++, strip ...)")
get_filename_component(default_sysroot ${CMAKE_CURRENT_LIST_DIR}/../.cache/armel-sysroot ABSOLUTE)
set(STEPLANE_SYSROOT ${default_sysroot} CACHE PATH
    "Root of the target's headers and libraries")
# The handheld's CPU is an ARM920T (ARMv4T): our own code holds nothing newer.
set(STEPLANE_ARM_FLAGS "-march=armv4t -mtune=arm920t" CACHE STRING
    "Target CPU flags for every compile and link")
set(STEPLANE_LIBRARY_TRIPLET arm-linux-gnueabi CACHE STRING
    "Multiarch folder of the sysroot's libraries (lib/<triplet>)")
# try_compile projects read this file again and see these too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES
     STEPLANE_CROSS_PREFIX STEPLANE_SYSROOT STEPLANE_ARM_FLAGS STEPLANE_LIBRARY_TRIPLET)

set(CMAKE_C_COMPILER ${STEPLANE_CROSS_PREFIX}gcc)
set(CMAKE_CXX_COMPILER ${STEPLANE_CROSS_PREFIX}g++)
set(CMAKE_SYSROOT ${STEPLANE_SYSROOT})
set(CMAKE_C_FLAGS_INIT "${STEPLANE_ARM_FLAGS}")
# -Wno-psabi: GCC notes on every std::vector<double> that its argument passing
# changed in GCC 7.1, which concerns only code mixed with older compilers'.
set(CMAKE_CXX_FLAGS_INIT "${STEPLANE_ARM_FLAGS} -Wno-psabi")

# The linker follows the libraries' own dependencies inside the sysroot;
# libpulse keeps its private library in a folder of its own.
set(lib_dirs lib/${STEPLANE_LIBRARY_TRIPLET} usr/lib/${STEPLANE_LIBRARY_TRIPLET}
    usr/lib/${STEPLANE_LIBRARY_TRIPLET}/pulseaudio)
set(link_flags "")
foreach(dir IN LISTS lib_dirs)
  string(APPEND link_flags " -Wl,-rpath-link,${STEPLANE_SYSROOT}/${dir}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${link_flags}")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads only the sysroot's .pc files and prefixes their paths.
set(ENV{PKG_CONFIG_DIR} "")
set(ENV{PKG_CONFIG_LIBDIR}
    "${STEPLANE_SYSROOT}/usr/lib/${STEPLANE_LIBRARY_TRIPLET}/pkgconfig:${STEPLANE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${STEPLANE_SYSROOT})

# Tests, custom commands and the tools the tests start run through qemu,
# with the sysroot's loader and libraries.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(STEPLANE_QEMU qemu-arm)
  if(STEPLANE_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${STEPLANE_QEMU} -L ${STEPLANE_SYSROOT})
  endif()
endif()
