#!/usr/bin/env bash
# Runs one fuzz target for a fixed number of runs.
#   run.sh FUZZER RUNS WORKDIR SEEDS [libFuzzer options...]
# New inputs go to WORKDIR/corpus (kept from run to run), failing inputs
# to WORKDIR/artifacts; SEEDS, a directory read but never written, is
# read first when it exists. The program's console text is not shown;
# libFuzzer's report is. With FRESH=1 the corpus of earlier runs is
# dropped first, so that a run repeats exactly.
set -euo pipefail
fuzzer=$1 runs=$2 work=$3
seeds=()
if [ -d "$4" ]; then seeds=("$4"); fi
shift 4
if [ "${FRESH:-0}" = 1 ]; then rm -rf "$work/corpus"; fi
mkdir -p "$work/corpus" "$work/artifacts"
# The targets build their files and directories under TMPDIR, many per
# run: on a memory file system when there is one, as a disk's inode
# allocation would take most of the time. Removed when the run ends.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  scratch=$(mktemp -d /dev/shm/zeb-fuzz.XXXXXX)
else
  scratch=$(mktemp -d "$work/scratch.XXXXXX")
fi
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
# Leaks inside the decoding libraries (fuzz/lsan.supp) are not the editor's.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
# No one allocation may take more than 200 MB: reading a file of any size
# holds a bounded amount of it.
"$fuzzer" -runs="$runs" -close_fd_mask=1 -print_final_stats=1 -malloc_limit_mb=200 \
  -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "${seeds[@]}"
