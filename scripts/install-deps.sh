#!/usr/bin/env bash
# Installs the Debian packages the editor and its tests need, and any
# named on the command line, when missing.
set -euo pipefail
packages=(g++ cmake make pkg-config libsdl2-dev libgtest-dev libgmock-dev libbenchmark-dev
          libsndfile1-dev libsoxr-dev
          xvfb evilwm xdotool x11-utils sox imagemagick python3 clang clang-format libclang-rt-14-dev ccache
          debhelper dpkg-dev lintian desktop-file-utils appstream man-db "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
