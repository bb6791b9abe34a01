#!/usr/bin/env bash
# Runs one fuzz target for a fixed number of runs.
#   run.sh FUZZER RUNS WORKDIR SEEDS [libFuzzer options...]
# New inputs go to WORKDIR/corpus (kept from run to run), failing inputs
# to WORKDIR/artifacts; SEEDS, a directory read but never written, is
# read first when it exists. The program's
# console text is not shown; libFuzzer's report is. With FRESH=1 the
# corpus of earlier runs is dropped first, so that a run repeats exactly.
set -euo pipefail
fuzzer=$1 runs=$2 work=$3
seeds=()
if [ -d "$4" ]; then seeds=("$4"); fi
shift 4
if [ "${FRESH:-0}" = 1 ]; then rm -rf "$work/corpus"; fi
rm -rf "$work/tmp"
mkdir -p "$work/corpus" "$work/artifacts" "$work/tmp"
# The targets make their scratch directories under TMPDIR; keep them, and
# anything a crash leaves behind, in the work directory.
export TMPDIR="$work/tmp"
exec "$fuzzer" -runs="$runs" -close_fd_mask=1 -print_final_stats=1 \
     -artifact_prefix="$work/artifacts/" "$@" "$work/corpus" "${seeds[@]}"
