#!/usr/bin/env bash
# Times zebfx against sox as whole processes, start-up included, on one
# 65,530-sample file (8-bit mono WAV at 12,000 samples a second): echo,
# reverse, a fade and a plain copy, each run many times in a row, and
# prints one table of the mean wall time per run. Exits non-zero when
# zebfx takes longer than sox for any of them.
#
# Like with like: zebfx saves as the editor does, durably (its file and
# the rename are synced to the disk), and sox syncs nothing. So both read
# and write on a memory file system (/dev/shm, or $XDG_RUNTIME_DIR), where
# a sync costs nothing and the work alone is compared. On a disk (--dir,
# or when there is no memory file system) zebfx's syncs are timed with it
# and sox's writes are not; the script says so.
#
# Timing: hyperfine when it is installed, else `perf stat -r`, else a
# plain loop over the shell's clock.
# Usage: scripts/zebfx-bench.sh [--runs N] [--dir DIR] [--zebfx PATH]
#   --runs N      runs of each command (default 300)
#   --dir DIR     where the files are made and written (default a new
#                 directory on a memory file system, removed at the end)
#   --zebfx PATH  the program (default build/zebfx)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=300
dir=""
zebfx="$root/build/zebfx"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --zebfx) zebfx=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--dir DIR] [--zebfx PATH]" >&2; exit 2 ;;
  esac
done
command -v sox >/dev/null || { echo "zebfx-bench: sox is not installed" >&2; exit 1; }
[ -x "$zebfx" ] || { echo "zebfx-bench: no $zebfx (build it first: make)" >&2; exit 1; }
zebfx=$(cd "$(dirname "$zebfx")" && pwd)/$(basename "$zebfx")
# The file system's type under a directory, as stat names it.
fs_type() { stat -f -c %T "$1" 2>/dev/null || echo unknown; }
in_memory() { case "$(fs_type "$1")" in tmpfs | ramfs) return 0 ;; *) return 1 ;; esac; }

if [ -z "$dir" ]; then
  base="${TMPDIR:-/tmp}"
  for d in /dev/shm "${XDG_RUNTIME_DIR:-}"; do
    if [ -n "$d" ] && [ -d "$d" ] && [ -w "$d" ] && in_memory "$d"; then
      base=$d
      break
    fi
  done
  dir=$(mktemp -d "$base/zebfx-bench.XXXXXX")
  trap 'rm -rf "$dir"' EXIT
fi
mkdir -p "$dir"
cd "$dir"
if in_memory "$dir"; then
  compared="both on $(fs_type "$dir"), where zebfx's syncs cost nothing: the work alone"
else
  compared="on $(fs_type "$dir"), a disk: zebfx syncs its file and the rename, sox syncs nothing"
fi

# 65,530 samples of a 440 Hz tone.
sox -n -r 12000 -b 8 -e unsigned-integer -c 1 in.wav synth 5.4608333 sine 440 vol 0.8 2>/dev/null
samples=$(sox --i -s in.wav)
[ "$samples" = 65530 ] || { echo "zebfx-bench: in.wav holds $samples samples, not 65530" >&2; exit 1; }

# name | zebfx's arguments after IN OUT | sox's effects
cases=(
  "echo|echo=10|echo 1 1 100 0.5"
  "reverse|reverse|reverse"
  "fade|fadeout=75|fade t 0 5.4608333 1.3652083"
  "copy||"
)

if command -v hyperfine >/dev/null; then
  timer="hyperfine"
elif command -v perf >/dev/null && perf stat -r 1 true >/dev/null 2>&1; then
  timer="perf stat -r"
else
  timer="a timed loop"
fi

# Mean seconds per run of the command line "$@".
mean_seconds() {
  if [ "$timer" = hyperfine ]; then
    hyperfine -N --warmup 20 --runs "$runs" --export-json t.json "$*" >/dev/null 2>&1
    python3 -c 'import json; print(json.load(open("t.json"))["results"][0]["mean"])'
  elif [ "${timer%% *}" = perf ]; then
    "$@" >/dev/null 2>&1
    perf stat -r "$runs" "$@" 2>&1 >/dev/null | awk '/seconds time elapsed/ {print $1}'
  else
    "$@" >/dev/null 2>&1
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" -v n="$runs" 'BEGIN {print (e - s) / n / 1e9}'
  fi
}

# The median of its arguments.
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# The runs of each command go in rounds, the two programs taking turns, so
# that a change in the machine's load meets both alike; the figure is the
# median of the rounds' means.
rounds=5
per_round=$(( (runs + rounds - 1) / rounds ))
runs=$per_round
echo "zebfx-bench: $((per_round * rounds)) runs each in $rounds rounds, timed by $timer, in $dir"
echo "zebfx-bench: compared $compared"
printf '%-8s %10s %10s %8s\n' effect "zebfx ms" "sox ms" ratio
slower=0
for c in "${cases[@]}"; do
  IFS='|' read -r name fx_args sox_args <<<"$c"
  zs=()
  ss=()
  for ((r = 0; r < rounds; r++)); do
    # shellcheck disable=SC2086  # the arguments are words on purpose
    zs+=("$(mean_seconds "$zebfx" in.wav out_zebfx.wav $fx_args)")
    # shellcheck disable=SC2086
    ss+=("$(mean_seconds sox in.wav out_sox.wav $sox_args)")
  done
  z=$(median "${zs[@]}")
  s=$(median "${ss[@]}")
  awk -v n="$name" -v z="$z" -v s="$s" 'BEGIN {printf "%-8s %10.3f %10.3f %8.2f\n", n, z * 1000, s * 1000, z / s}'
  if awk -v z="$z" -v s="$s" 'BEGIN {exit !(z > s)}'; then slower=1; fi
done
[ "$slower" = 0 ] || { echo "zebfx-bench: zebfx took longer than sox"; exit 1; }
