#!/usr/bin/env bash
# Installs every Debian package that the build, the programs and the tests need.
# Idempotent: apt is asked only for the packages that are missing.
set -euo pipefail

packages=(
  build-essential clang cmake ninja-build ccache lld pkg-config git
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql
  qt6-charts-dev libqt6opengl6-dev qt6-multimedia-dev qt6-serialport-dev qt6-tools-dev-tools qt6-translations-l10n
  libgl-dev
  libxlsxwriter-dev libmstch-dev libespeak-ng-dev espeak-ng-data
  libicu-dev zlib1g-dev libfontconfig-dev
  postgresql postgresql-contrib
  xvfb xauth fonts-noto-cjk fonts-wqy-microhei
  poppler-utils imagemagick sqlite3 socat unzip
  gstreamer1.0-plugins-good gstreamer1.0-libav
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
