#!/usr/bin/env bash
# Makes the armel sysroot for the cross build: the armel -dev packages the
# build links against and every library they need at link and run time,
# fetched with apt-get download and unpacked with dpkg -x. Multiarch
# installation of the -dev packages beside the host's own does not work,
# so nothing is installed: the packages are only unpacked into the folder.
#
#   scripts/armel-sysroot.sh SYSROOT
#
# The folder is kept between runs; it is made again only when the list of
# packages or their versions change.
set -euo pipefail

sysroot=$(realpath -m "$1")
debs="$sysroot.debs"
arch=armel
roots=(
  libsdl1.2-dev libsdl-mixer1.2-dev libvorbisidec-dev libogg-dev libvorbis-dev
  libgtest-dev libbenchmark-dev zlib1g-dev libmad0-dev libmp3lame-dev
  libsdl-image1.2-dev libjpeg62-turbo-dev
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
  echo "Adding the $arch architecture to apt"
  $sudo dpkg --add-architecture "$arch"
  $sudo apt-get update -qq
elif ! apt-cache show "libsdl1.2-dev:$arch" >/dev/null 2>&1; then
  $sudo apt-get update -qq
fi

# The packages to unpack, as name:armel=version. From the dependency graph
# (Depends and Pre-Depends), the first choice of every alternative is
# followed (for a virtual package, its first provider). Only packages built
# for armel and installed per architecture belong in a sysroot: tools and
# data (Multi-Arch: foreign, Architecture: all) come from the host, and so
# does the compiler's own C and C++ development files, so neither they nor
# their dependencies are followed. Nor are -dev packages other than the roots
# (headers and static libraries that only the roots' own -dev packages
# need): the libraries they describe come in through the runtime packages.
resolve() {
  local graph
  graph=$(apt-cache depends --recurse --important "${roots[@]/%/:$arch}")
  mapfile -t names < <(grep "^[^ <].*:$arch\$" <<<"$graph" | sort -u)
  {
    apt-cache show --no-all-versions "${names[@]}" | awk -v arch="$arch" '
      function flush() {
        if (name != "") print "P", name ":" arch, (a == arch && ma != "foreign") ? 1 : 0, version
        name = ""
      }
      /^Package:/ { flush(); name = $2; a = ""; ma = ""; version = "" }
      /^Architecture:/ { a = $2 }
      /^Multi-Arch:/ { ma = $2 }
      /^Version:/ { version = $2 }
      END { flush() }'
    echo "G"
    printf '%s\n' "$graph"
  } | awk -v roots="${roots[*]}" -v arch="$arch" '
    $1 == "P" { usable[$2] = $3; version[$2] = $4; next }
    $1 == "G" { graph = 1; next }
    !graph { next }
    /^[^ ]/ { current = $1; alternative = 0; next }
    /^ [ |](Pre)?Depends:/ {
      taking = !alternative
      alternative = ($1 ~ /^\|/)
      virtual = 0
      if (!taking) next
      if ($2 ~ /^</) { virtual = 1; next }
      edges[current] = edges[current] " " $2
      next
    }
    /^    / { if (virtual) { edges[current] = edges[current] " " $1; virtual = 0 } }
    END {
      n = split(roots, queue, " ")
      for (i = 1; i <= n; ++i) { queue[i] = queue[i] ":" arch; isRoot[queue[i]] = 1 }
      for (i = 1; i <= n; ++i) {
        p = queue[i]
        if (p in seen) continue
        seen[p] = 1
        if (!usable[p]) continue
        if (p ~ /-dev:/ && !(p in isRoot)) continue
        print p "=" version[p]
        m = split(edges[p], next_, " ")
        for (j = 1; j <= m; ++j) queue[++n] = next_[j]
      }
    }' | sort
}
mapfile -t pinned < <(resolve)
stamp="$sysroot/.packages"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$(printf '%s\n' "${pinned[@]}")" ]; then
  exit 0
fi

echo "Making the $arch sysroot from ${#pinned[@]} packages"
rm -rf "$sysroot"
mkdir -p "$sysroot" "$debs"
deb_file() {
  local name=${1%%=*} version=${1#*=}
  echo "$debs/${name%:*}_${version//:/%3a}_$arch.deb"
}
missing=()
for package in "${pinned[@]}"; do
  [ -f "$(deb_file "$package")" ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  # As root, apt would hand the download to its own user, who cannot write here.
  sandbox=()
  if [ "$(id -u)" -eq 0 ]; then sandbox=(-o APT::Sandbox::User=root); fi
  (cd "$debs" && apt-get download -qq "${sandbox[@]}" "${missing[@]}" >/dev/null)
fi
for package in "${pinned[@]}"; do
  dpkg -x "$(deb_file "$package")" "$sysroot"
done

# Absolute symlinks (libz.so -> /lib/...) would point into the host: make
# them relative to the sysroot.
find "$sysroot" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
done
printf '%s\n' "${pinned[@]}" > "$stamp"
