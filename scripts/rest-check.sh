#!/usr/bin/env bash
# Rest check: what the editor costs the host in a real window (Xvfb) when it
# does nothing and while it plays, beside a plain SDL window with a silent
# audio device (scripts/rest_check.py). Exits non-zero when a limit is passed.
#
# usage: bash scripts/rest-check.sh [rest_check.py options]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zeb zeb_plain_window -j "$(nproc)"
exec python3 scripts/rest_check.py --zeb build/zeb --plain build/zeb_plain_window "$@"
