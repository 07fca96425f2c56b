#!/usr/bin/env bash
# Installs the Debian packages that the build, the programs and the tests need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev libgl-dev
  zlib1g-dev libzip-dev
  googletest libgtest-dev libgmock-dev
  fonts-liberation2 fonts-dejavu-core locales-all
  proj-bin geographiclib-tools gdal-bin python3-ezdxf libxml2-utils unzip unrtf poppler-utils
  clang libclang-rt-14-dev lld ccache ninja-build
  rtklib gpsd-clients
  xvfb openbox xdotool wmctrl x11-utils imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
