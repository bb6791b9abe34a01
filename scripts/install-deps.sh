#!/usr/bin/env bash
# Installs the Debian packages a step needs, when missing:
#   install-deps.sh run    what the programs need to build and run (make, make run)
#   install-deps.sh deb    that and the package's build tools (make deb)
#   install-deps.sh test   everything: the tests, benchmarks, fuzzers, window and package checks (make test)
# Further packages may follow the step's name (or stand alone: the test step's, and those).
set -euo pipefail
step=test
case "${1:-}" in run | deb | test) step=$1; shift ;; esac
run=(g++ cmake make pkg-config python3 libsdl2-dev libpulse-dev libx11-dev libsndfile1-dev libmpg123-dev libsoxr-dev)
deb=(debhelper dpkg-dev lintian)
test=(libgtest-dev libgmock-dev libbenchmark-dev xvfb evilwm xdotool x11-utils sox imagemagick
      clang clang-format libclang-rt-14-dev ccache desktop-file-utils appstream man-db strace pulseaudio)
case "$step" in
  run) packages=("${run[@]}") ;;
  deb) packages=("${run[@]}" "${deb[@]}") ;;
  test) packages=("${run[@]}" "${deb[@]}" "${test[@]}") ;;
esac
packages+=("$@")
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
