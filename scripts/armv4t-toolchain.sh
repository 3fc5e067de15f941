#!/usr/bin/env bash
# Builds the console's own toolchain and sysroot from Debian's packages and
# source packages: a GCC 12 for arm-linux-musleabi whose defaults are ARMv4T,
# ARM mode and soft float, a static musl, and static zlib, libogg, Tremor,
# libmad, SDL 1.2, SDL_mixer 1.2, libvorbis, LAME, googletest and Google's
# benchmark library.
#
#   scripts/armv4t-toolchain.sh            prints the folder it made
#
# Everything lands in ~/.cache/steplane/armv4t-<hash>, the hash taken over
# this script and its patch files, so a changed recipe makes a new folder
# and an unchanged one is reused (STEPLANE_ARMV4T_DIR names another folder,
# for working on the recipe itself without starting over at every edit).
# Each step leaves a stamp and a log in that folder and is skipped once its
# stamp is there; a failed step shows the end of its log.
#
# The folder holds:
#   toolchain/bin/arm-linux-musleabi-*   the compilers, and Debian's armel binutils under our name
#   sysroot/usr/{include,lib}           musl, the kernel headers and the libraries
#   logs/                               one log per step
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
recipe=$(cat "$here/armv4t-toolchain.sh" "$here"/armv4t-patches/*.patch | sha256sum | cut -c1-12)
root=${STEPLANE_ARMV4T_DIR:-$HOME/.cache/steplane/armv4t-$recipe}
target=arm-linux-musleabi
tc=$root/toolchain
sysroot=$root/sysroot
src=$root/src
work=$root/work
logs=$root/logs
# One job a core, at most eight: a bigger machine is likely shared.
jobs=${STEPLANE_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8
mkdir -p "$tc/bin" "$sysroot/usr" "$src" "$work" "$logs"

# Debian's armel compiler builds musl; its binutils serve the new compiler.
packages=(
  gcc-arm-linux-gnueabi binutils-arm-linux-gnueabi linux-libc-dev-armel-cross
  gcc-12-source libgmp-dev libmpfr-dev libmpc-dev flex bison
  dpkg-dev autoconf automake libtool autotools-dev pkg-config cmake xz-utils qemu-user
)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt=(apt-get -o DPkg::Lock::Timeout=600)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $sudo "${apt[@]}" update -qq
  $sudo "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# apt-get source needs deb-src lines: one file beside the machine's own,
# naming the same archive. The recipe follows bookworm's versions (GCC 12,
# musl 1.2.3, SDL 1.2.15), so the sources are that release's.
deb_src=/etc/apt/sources.list.d/steplane-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  echo "Adding $deb_src" >&2
  $sudo tee "$deb_src" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  $sudo "${apt[@]}" update -qq
fi

# Runs one named step once: its output goes to logs/NAME.log, and the
# stamp is left only when it succeeds.
step() {
  local name=$1
  shift
  [ -f "$root/.done-$name" ] && return 0
  local start=$SECONDS
  echo "[armv4t] $name" >&2
  # Not in an if: there the shell would ignore set -e inside the step.
  local status=0
  set +e
  (set -e; "$@") >"$logs/$name.log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    echo "[armv4t] $name failed; the end of $logs/$name.log:" >&2
    tail -n 40 "$logs/$name.log" >&2
    exit 1
  fi
  echo "[armv4t] $name: $((SECONDS - start)) s" >&2
  touch "$root/.done-$name"
}

# The source packages, from the release's own archive (not its security
# suite, whose pool may not keep them). The upstream tarball is used, with
# Debian's patches only for SDL (its tarball leaves out files that only
# Debian's patches stop needing, and they carry its security fixes) and
# libpng (its security fixes): the Debian patches of Tremor, libmad and
# SDL_image are not in the archive.
sources=(musl libsdl1.2 sdl-mixer1.2 zlib libogg libvorbisidec libmad libvorbis lame googletest benchmark
         libpng1.6 libjpeg-turbo sdl-image1.2)
fetch_sources() {
  local sandbox=()
  if [ "$(id -u)" -eq 0 ]; then sandbox=(-o APT::Sandbox::User=root); fi
  cd "$src"
  local package
  for package in "${sources[@]}"; do
    # A missing Debian tarball fails the command; the upstream one is enough.
    apt-get source --download-only "${sandbox[@]}" "$package/bookworm" || true
    compgen -G "${package}_*.orig.tar.*" >/dev/null || { echo "no upstream tarball of $package arrived"; return 1; }
  done
}
step sources fetch_sources

# Unpacks the upstream tarball of a source package into work/NAME and
# brings its autotools helper scripts up to date (they predate musleabi).
unpack() {
  local package=$1 name=$2
  rm -rf "${work:?}/$name"
  mkdir -p "$work/$name"
  local orig
  orig=$(ls "$src/${package}"_*.orig.tar.* | grep -v '\.asc$' | head -n 1)
  tar xf "$orig" -C "$work/$name" --strip-components=1
  find "$work/$name" \( -name config.sub -o -name config.guess \) | while read -r file; do
    cp "/usr/share/misc/$(basename "$file")" "$file"
  done
}

cross_env() {
  export PATH="$tc/bin:$PATH"
  export CC=$target-gcc CXX=$target-g++ AR=$target-ar RANLIB=$target-ranlib STRIP=$target-strip
  export CFLAGS="-O2 -g" CXXFLAGS="-O2 -g"
  export PKG_CONFIG_DIR="" PKG_CONFIG_LIBDIR="$sysroot/usr/lib/pkgconfig" PKG_CONFIG_SYSROOT_DIR="$sysroot"
}

# Debian's binutils for armel write the same EABI objects; the new compiler
# finds them under its own target's name.
binutils() {
  local tool
  for tool in addr2line ar as c++filt elfedit gprof ld ld.bfd nm objcopy objdump ranlib readelf size strings strip; do
    ln -sfn "/usr/bin/arm-linux-gnueabi-$tool" "$tc/bin/$target-$tool"
  done
  mkdir -p "$tc/$target/bin"
  for tool in ar as ld ld.bfd nm objcopy objdump ranlib readelf strip; do
    ln -sfn "/usr/bin/arm-linux-gnueabi-$tool" "$tc/$target/bin/$tool"
  done
}
step binutils binutils

# The kernel's user-space headers, as Debian ships them for armel; musl has
# no sys/soundcard.h, which the kernel's own header stands in for.
kernel_headers() {
  local dir
  mkdir -p "$sysroot/usr/include/sys"
  for dir in $(dpkg -L linux-libc-dev-armel-cross | grep -E '^/usr/arm-linux-gnueabi/include/[^/]+$'); do
    cp -a "$dir" "$sysroot/usr/include/"
  done
  printf '#include <linux/soundcard.h>\n' > "$sysroot/usr/include/sys/soundcard.h"
}
step kernel-headers kernel_headers

# musl, compiled by Debian's armel compiler for ARMv4T in ARM mode, made
# for the console's kernel: Linux 2.4 of the old ARM ABI on one core
# (armv4t-patches/musl-linux24-*.patch; each says what it changes, and
# tests/platform/oabi/ holds a program for each behaviour).
musl() {
  unpack musl musl
  cd "$work/musl"
  local patch
  for patch in "$here"/armv4t-patches/musl-linux24-*.patch; do
    patch -p1 < "$patch"
  done
  CROSS_COMPILE=arm-linux-gnueabi- CC=arm-linux-gnueabi-gcc CFLAGS="-O2 -march=armv4t -marm -mfloat-abi=soft" \
    ./configure --target=$target --prefix=/usr --syslibdir=/lib --disable-shared
  make -j"$jobs"
  make install DESTDIR="$sysroot"
}
step musl musl

# GCC 12 from Debian's gcc-12-source (the upstream tarball inside it),
# C and C++ only, one stage, static by default: there is no shared libc
# to link against, and libtool drops a -static given on its command line.
# The compiler's own code is built at -O1 without debug information: on
# two cores that took 13.5 minutes where the usual -O2 -g took 20, and the
# libraries it builds for the console keep -O2.
gcc_build() {
  rm -rf "$work/gcc" "$work/gcc-build"
  mkdir -p "$work/gcc" "$work/gcc-build"
  tar xf /usr/src/gcc-12/gcc-12.*-dfsg.tar.xz -C "$work/gcc" --strip-components=1
  # libgcc's atomics take the C library's lock, not the kernel's helper page.
  patch -d "$work/gcc" -p1 < "$here/armv4t-patches/libgcc-linux24-atomics.patch"
  export PATH="$tc/bin:$PATH"
  cd "$work/gcc-build"
  "$work/gcc/configure" --target=$target --prefix="$tc" --with-sysroot="$sysroot" \
    --with-arch=armv4t --with-tune=arm920t --with-mode=arm --with-float=soft --with-abi=aapcs-linux \
    --with-specs='%{!shared:%{!static:%{!static-pie:-static}}}' \
    --enable-languages=c,c++ --enable-threads=posix --disable-shared --disable-multilib \
    --disable-bootstrap --disable-nls --disable-lto --disable-plugin --disable-libsanitizer \
    --disable-libssp --disable-libgomp --disable-libquadmath --disable-libitm --disable-libvtv \
    --disable-libcc1 --disable-libstdcxx-pch --disable-werror --without-isl \
    CFLAGS="-O1 -g0" CXXFLAGS="-O1 -g0" \
    CFLAGS_FOR_TARGET="-O2 -g" CXXFLAGS_FOR_TARGET="-O2 -g" LDFLAGS_FOR_TARGET=-static
  # The Debian tarball leaves out the documentation, so the check that
  # compares the generated target macros' manual with the shipped one has
  # nothing to compare with; it changes nothing in the compiler.
  mkdir -p gcc
  touch gcc/s-tm-texi
  make -j"$jobs" all-gcc
  touch gcc/s-tm-texi
  make -j"$jobs" all-target-libgcc
  make install-gcc install-target-libgcc
  make -j"$jobs" all-target-libstdc++-v3 all-target-libatomic
  make install-target-libstdc++-v3 install-target-libatomic
  rm -rf "$work/gcc" "$work/gcc-build"
}
step gcc gcc_build

# Autotools libraries: static only, into the sysroot, their libtool
# archives removed (they name the build's own paths).
autotools() {
  ./configure --host=$target --prefix=/usr --disable-shared --enable-static "$@"
  make -j"$jobs"
  make install DESTDIR="$sysroot"
  find "$sysroot/usr/lib" -name '*.la' -delete
}

zlib() {
  cross_env
  unpack zlib zlib
  cd "$work/zlib"
  CHOST=$target ./configure --prefix=/usr --static
  make -j"$jobs" libz.a
  make install DESTDIR="$sysroot"
}
step zlib zlib

libogg() {
  cross_env
  unpack libogg libogg
  cd "$work/libogg"
  autotools
}
step libogg libogg

tremor() {
  cross_env
  unpack libvorbisidec tremor
  cd "$work/tremor"
  autoreconf -fi
  autotools
}
step tremor tremor

# libmad's pkg-config file is Debian's addition, written here.
libmad() {
  cross_env
  unpack libmad libmad
  cd "$work/libmad"
  patch -p1 < "$here/armv4t-patches/libmad-force-mem.patch"
  # Its ARM assembly file says nothing of the stack, which the linker then
  # takes for a wish to execute it.
  CCASFLAGS="-Wa,--noexecstack" autotools
  local version
  version=$(sed -n 's/^PACKAGE_VERSION=.\([^"'\'']*\).*/\1/p' configure)
  mkdir -p "$sysroot/usr/lib/pkgconfig"
  cat > "$sysroot/usr/lib/pkgconfig/mad.pc" <<EOF
prefix=/usr
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: mad
Description: MPEG audio decoder library
Version: $version
Libs: -L\${libdir} -lmad
Cflags: -I\${includedir}
EOF
}
step libmad libmad

libvorbis() {
  cross_env
  unpack libvorbis libvorbis
  cd "$work/libvorbis"
  autotools --disable-docs --disable-examples --disable-oggtest
}
step libvorbis libvorbis

# LAME encodes the tests' MP3 fixtures; upstream ships no pkg-config file.
lame() {
  cross_env
  unpack lame lame
  cd "$work/lame"
  autotools --disable-frontend --disable-gtktest --disable-decoder
  cat > "$sysroot/usr/lib/pkgconfig/lame.pc" <<'EOF'
prefix=/usr
libdir=${prefix}/lib
includedir=${prefix}/include

Name: lame
Description: MP3 encoding library
Version: 3.100
Libs: -L${libdir} -lmp3lame
Libs.private: -lm
Cflags: -I${includedir}
EOF
}
step lame lame

# SDL 1.2 with what the console's Linux offers: the frame buffer console,
# OSS sound, the Linux joystick and event devices; the dummy and disk
# drivers for the tests. Nothing loaded at run time: the program is static.
sdl() {
  cross_env
  unpack libsdl1.2 sdl
  cd "$work/sdl"
  tar xf "$src"/libsdl1.2_*.debian.tar.* debian/patches
  local patch
  grep -v '^#' debian/patches/series | while read -r patch; do
    patch -p1 < "debian/patches/$patch"
  done
  autotools --disable-rpath --disable-sdl-dlopen --disable-loadso \
    --enable-video-fbcon --enable-video-dummy --disable-video-x11 --disable-video-directfb \
    --disable-video-opengl --disable-video-svga --disable-video-vgl --disable-video-wscons \
    --disable-video-aalib --disable-video-caca --disable-video-ggi --disable-video-qtopia \
    --disable-video-picogui --disable-video-ps3 --disable-video-fbcon-dummy \
    --enable-oss --enable-diskaudio --enable-dummyaudio --disable-alsa --disable-esd \
    --disable-pulseaudio --disable-arts --disable-nas --disable-pth --enable-pthreads \
    --enable-joystick --enable-input-events --disable-input-tslib --disable-cdrom --disable-nasm \
    --disable-altivec --disable-mmx --disable-3dnow --disable-sse --disable-sse2
}
step sdl sdl

# SDL_mixer 1.2 playing Ogg through Tremor, so that one Vorbis decoder is
# linked, not two, and MP3 through libmad (the song select's previews of
# MP3 songs; the game decodes its music itself). CMake reads only a .pc
# file's Libs, so what a static link needs goes there.
sdl_mixer() {
  cross_env
  unpack sdl-mixer1.2 sdl-mixer
  cd "$work/sdl-mixer"
  # sdl-config names the prefix it was built for; this one points into the sysroot.
  sed "s|^prefix=.*|prefix=$sysroot/usr|" "$sysroot/usr/bin/sdl-config" > sdl-config
  chmod +x sdl-config
  SDL_CONFIG=$PWD/sdl-config LIBS="-logg" autotools --disable-sdltest \
    --enable-music-ogg --enable-music-ogg-tremor --disable-music-ogg-shared \
    --enable-music-wave --disable-music-mod --disable-music-midi --disable-music-mp3 \
    --enable-music-mp3-mad-gpl --disable-music-flac --disable-smpegtest
  sed -i 's/^Libs: \(.*\)$/Libs: \1 -lvorbisidec -logg -lmad/' "$sysroot/usr/lib/pkgconfig/SDL_mixer.pc"
}
step sdl-mixer sdl_mixer

# Applies the patches a Debian source package's series names, in order.
debian_patches() {
  local package=$1
  tar xf "$src/${package}"_*.debian.tar.* debian/patches
  local patch
  grep -v '^#' debian/patches/series | while read -r patch; do
    patch -p1 < "debian/patches/$patch"
  done
}

# libpng with Debian's security fixes; only the library, its headers and
# its pkg-config file (no tools, no manuals, no NEON: the console has none).
libpng() {
  cross_env
  unpack libpng1.6 libpng
  cd "$work/libpng"
  debian_patches libpng1.6
  # One patch adds a test to Makefile.am; the generated files stay newer
  # than it, so that make does not run automake again.
  touch aclocal.m4 configure Makefile.in config.h.in
  ./configure --host=$target --prefix=/usr --disable-shared --enable-static \
    --disable-hardware-optimizations --disable-arm-neon --disable-dependency-tracking
  make -j"$jobs" bin_PROGRAMS= dist_man_MANS= install DESTDIR="$sysroot"
  find "$sysroot/usr/lib" -name '*.la' -delete
}
step libpng libpng

# libjpeg-turbo's plain C code (its SIMD code is NEON or newer), only the
# static libjpeg: none of its programs, TurboJPEG or manuals, so the
# library, its headers and its pkg-config file are installed by hand.
libjpeg() {
  cross_env
  unpack libjpeg-turbo libjpeg
  local build=$work/libjpeg-build
  cmake -S "$work/libjpeg" -B "$build" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=arm \
    -DCMAKE_C_COMPILER=$target-gcc -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF
  cmake --build "$build" -j"$jobs" --target jpeg-static
  install -m 644 "$build/libjpeg.a" "$sysroot/usr/lib/"
  install -m 644 "$build/jconfig.h" "$work/libjpeg/jerror.h" "$work/libjpeg/jmorecfg.h" "$work/libjpeg/jpeglib.h" \
    "$sysroot/usr/include/"
  install -m 644 "$build/pkgscripts/libjpeg.pc" "$sysroot/usr/lib/pkgconfig/"
}
step libjpeg libjpeg

# SDL_image 1.2 reading PNG and JPEG only, both linked in (the program is
# static); BMP stays with SDL's own reader, which the game checks first.
sdl_image() {
  cross_env
  unpack sdl-image1.2 sdl-image
  cd "$work/sdl-image"
  sed "s|^prefix=.*|prefix=$sysroot/usr|" "$sysroot/usr/bin/sdl-config" > sdl-config
  chmod +x sdl-config
  SDL_CONFIG=$PWD/sdl-config ./configure --host=$target --prefix=/usr --disable-shared --enable-static \
    --disable-dependency-tracking --disable-sdltest \
    --enable-png --disable-png-shared --enable-jpg --disable-jpg-shared \
    --disable-bmp --disable-gif --disable-lbm --disable-pcx --disable-pnm --disable-tga --disable-tif \
    --disable-xcf --disable-xpm --disable-xv --disable-webp --disable-imageio
  # The library alone, not its showimage program.
  make -j"$jobs" noinst_PROGRAMS= install DESTDIR="$sysroot"
  find "$sysroot/usr/lib" -name '*.la' -delete
  sed -i 's/^Libs: \(.*\)$/Libs: \1 -lpng16 -ljpeg -lz/' "$sysroot/usr/lib/pkgconfig/SDL_image.pc"
}
step sdl-image sdl_image

# CMake projects, static, into the sysroot.
cmake_project() {
  local package=$1 name=$2
  shift 2
  cross_env
  unpack "$package" "$name"
  cmake -S "$work/$name" -B "$work/$name-build" -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=arm \
    -DCMAKE_C_COMPILER=$target-gcc -DCMAKE_CXX_COMPILER=$target-g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work/$name-build" -j"$jobs"
  DESTDIR="$sysroot" cmake --install "$work/$name-build"
}
step googletest cmake_project googletest googletest -DBUILD_GMOCK=ON
# The benchmarks' library (bench/), without its own tests.
step benchmark cmake_project benchmark benchmark -DBENCHMARK_ENABLE_TESTING=OFF \
  -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LIBPFM=OFF

# The work folders are only needed while a step runs.
rm -rf "$work"
echo "$root"
