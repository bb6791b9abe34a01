#!/usr/bin/env bash
# Makes the example sample README's examples start from, examples/bell.wav,
# with the built zebfx: a warp-1 patch of one second with envelope 3.
# Usage: scripts/make-examples.sh [BUILD]    (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
"$build/zebfx" --patch type=warp-1 duration=100 envelope=3 "$root/examples/bell.wav"
echo "made examples/bell.wav"
