#!/usr/bin/env bash
# Fails, naming each file and line, when a C++ source differs from what
# clang-format makes of it with the project's .clang-format.
# Usage: scripts/check_format.sh [ROOT]    (default: the project directory)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
formatter=$(command -v clang-format || command -v clang-format-14 || true)
if [ -z "$formatter" ]; then
  echo "SKIP: clang-format is not installed"
  exit 77
fi
mapfile -t files < <(find src tests fuzz bench desktop -name '*.cpp' -o -name '*.h' | sort)
"$formatter" --dry-run --Werror "${files[@]}"
echo "${#files[@]} sources formatted as .clang-format says"
