# Sourced by play.sh and test.sh: installs whatever Debian packages the
# build needs and are missing, quietly when everything is there.
steplane_packages=(
  build-essential cmake pkg-config console-data
  libsdl1.2-dev libsdl-mixer1.2-dev libsdl-image1.2-dev libjpeg-dev libpng-dev
  libvorbisidec-dev libogg-dev libvorbis-dev libmad0-dev libmp3lame-dev
  libgtest-dev libbenchmark-dev zlib1g-dev valgrind
)
# Only the fuzz step (scripts/fuzz.sh) needs these: clang, its libFuzzer
# runtime, and llvm for llvm-symbolizer, without which the sanitizers name no
# function, and the leak suppressed by function name would count as found.
steplane_fuzz_packages=(clang libclang-rt-dev llvm)

# The cross build's compiler and emulator (./test.sh --armel).
steplane_armel_packages=(crossbuild-essential-armel qemu-user)

# Installs the build's packages and any further ones named as arguments.
steplane_install_packages() {
  local missing=()
  local package
  for package in "${steplane_packages[@]}" "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# Configures and builds into the given folder with the given CMake flags.
# With STEPLANE_SHOW_PROGRESS=1 the build's percentage lines are shown as
# it goes (errors are shown in any case). STEPLANE_JOBS sets how many jobs
# build at once (every core by default; the tests run as many at once).
steplane_build() {
  local build_dir=$1
  shift
  cmake -S . -B "$build_dir" -Wno-dev "$@" >/dev/null
  if [ "${STEPLANE_SHOW_PROGRESS:-0}" = 1 ]; then
    cmake --build "$build_dir" -j"${STEPLANE_JOBS:-$(nproc)}" -- --no-print-directory |
      { grep --line-buffered -o '^\[ *[0-9]*%\] [A-Z][a-z]* [a-zA-Z ]*[a-zA-Z_.+-]*' || true; }
    return "${PIPESTATUS[0]}"
  fi
  cmake --build "$build_dir" -j"${STEPLANE_JOBS:-$(nproc)}" -- --no-print-directory >/dev/null
}

# Builds only the tools that make the game folder and the test fixtures, in
# the given host build folder.
steplane_host_tools() {
  local build_dir=$1
  [ -f "$build_dir/CMakeCache.txt" ] || cmake -S . -B "$build_dir" -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build_dir" -j"${STEPLANE_JOBS:-$(nproc)}" --target steplane-art steplane-keymap steplane-demo steplane-tone -- --no-print-directory >/dev/null
}
