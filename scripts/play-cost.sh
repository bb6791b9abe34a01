#!/usr/bin/env bash
# Play cost: the editor's start-up (exec to first picture, windows made,
# memory, OpenGL) beside a plain SDL window on the same framebuffer path,
# and its CPU by thread while it plays a 5 s tone through a PulseAudio null
# sink, beside paplay and sox play, on a private Xvfb display
# (scripts/play_cost.py). Exits non-zero when a measurement fails, or when
# the editor makes more than one window or loads OpenGL there.
#
# usage: bash scripts/play-cost.sh [play_cost.py options, e.g. --rounds 5 --zeb OTHER/zeb]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh pulseaudio pulseaudio-utils libsox-fmt-pulse libx11-dev libxdamage-dev
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build --target zeb zeb_plain_window zeb_first_picture -j "$(nproc)"
exec python3 scripts/play_cost.py --zeb build/zeb --plain build/zeb_plain_window \
  --first-picture build/zeb_first_picture "$@"
