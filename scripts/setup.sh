#!/usr/bin/env bash
# Installs what the build needs (Debian packages) and configures and builds
# the tree into BUILD_DIR. Safe to run again: packages already installed are
# not touched and the build is incremental.
#   scripts/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libegl1 libegl-mesa0 libgl1-mesa-dri libgles2
  googletest libgtest-dev libbenchmark-dev
  openjdk-17-jdk-headless
  libmp3lame-dev
  libpugixml-dev nlohmann-json3-dev
)
# The fonts' packages come from the font manifest's last column, so the
# manifest and what a new machine installs cannot drift apart.
while read -r font_package; do
  packages+=("$font_package")
done < <(awk '!/^[[:space:]]*(#|$)/ { print $NF }' "$here/assets/fonts.txt" | sort -u)

# `setup.sh --packages` lists what a build needs and touches nothing.
if [ "${1:-}" = "--packages" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
build_dir="${1:-$here/build}"
shift || true
# The fuzz build (scripts/fuzz.sh, -DWR_FUZZ=ON) is made with clang and its
# libFuzzer runtime; other builds do not need them.
for arg in "$@"; do
  if [ "$arg" = "-DWR_FUZZ=ON" ]; then packages+=(clang libclang-rt-14-dev); fi
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="$(nproc 2>/dev/null || echo 4)"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
elif [ "$#" -gt 0 ]; then
  cmake "$build_dir" "$@"
fi
cmake --build "$build_dir" -j "$jobs"
