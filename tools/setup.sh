#!/usr/bin/env bash
# Installs what is missing (Debian 12), then builds the program, the encoder
# and the tests into build/, with the application folder at build/app/.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev
          libmpv-dev libavformat-dev libavcodec-dev libavutil-dev ffmpeg libgtest-dev googletest
          xvfb xauth xdotool imagemagick locales-all libgl-dev fonts-dejavu-core
          fonts-liberation clang ccache
          librsvg2-bin desktop-file-utils appstream dpkg-dev file lintian xdg-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# VANTREL_CMAKE_FLAGS adds cache settings (CI: warnings as errors);
# VANTREL_BUILD_DIR and CXX choose another tree and compiler.
build="${VANTREL_BUILD_DIR:-build}"
read -r -a extra <<<"${VANTREL_CMAKE_FLAGS:-}"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "${extra[@]}" >/dev/null
cmake --build "$build"
