#!/usr/bin/env bash
# Sound check: plays a 5 s, 440 Hz sample through play_sample() into a
# PulseAudio null sink, records the sink's monitor and measures the
# recording (scripts/analyze_recording.py), for the Sound Blaster and the
# DAC on LPT1, on an idle machine and with every core busy. Prints one
# table at the end; exits non-zero if any run fails.
#
# usage: bash scripts/sound-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# ---- what is needed
bash scripts/install-deps.sh pulseaudio pulseaudio-utils
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target zeb_sound_check -j "$(nproc)"

# ---- background processes, always cleaned up
work=$(mktemp -d)
busy_pids=()
parec_pid=""
probe_pid=""
pulse_dir=""

stop_busy() {
  local pid
  for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${busy_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  busy_pids=()
}

stop_parec() {
  if [ -n "$parec_pid" ]; then
    kill -INT "$parec_pid" 2>/dev/null || true
    wait "$parec_pid" 2>/dev/null || true
    parec_pid=""
  fi
}

cleanup() {
  stop_busy
  stop_parec
  if [ -n "$probe_pid" ]; then kill "$probe_pid" 2>/dev/null || true; wait "$probe_pid" 2>/dev/null || true; fi
  if [ -n "$pulse_dir" ]; then
    pactl exit 2>/dev/null || pulseaudio --kill 2>/dev/null || true
    rm -rf "$pulse_dir"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- the sound server: a null sink at 48,000 Hz, recorded through its monitor
export XDG_RUNTIME_DIR=$(mktemp -d)
pulse_dir=$XDG_RUNTIME_DIR
pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-null-sink sink_name=zeb rate=48000" --load=module-native-protocol-unix
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null

# key=value from a line of key=value words
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2" | head -n 1; }

# The server's view of the playback stream, looked at mid-tone: buffer and
# sink latency in ms.
pulse_latency() {
  awk '/Buffer Latency:/ { b = $3 } /Sink Latency:/ { s = $3 }
       END { if (b != "") printf "%.1f+%.1f", b / 1000, s / 1000; else printf "-" }' "$1"
}

# All cores' busy time and total time so far, in jiffies (/proc/stat).
cpu_times() { awk '/^cpu / { t = 0; for (i = 2; i <= 9; i++) t += $i; print t - $5 - $6, t }' /proc/stat; }

rows=()
failed=0

run_one() {
  local device=$1 load=$2
  local name="$device-$load" rec="$work/$device-$load.raw"
  echo
  echo "== $device, $load"
  if [ "$load" = busy ]; then
    for _ in $(seq "$(nproc)"); do
      bash -c 'while :; do :; done' &
      busy_pids+=($!)
    done
  fi
  parec -d zeb.monitor --raw --format=s16le --rate=48000 --channels=2 "$rec" &
  parec_pid=$!
  sleep 0.3
  (sleep 3; pactl list sink-inputs >"$work/$name.pa" 2>&1) &
  probe_pid=$!

  local check_rc=0 busy0 total0 busy1 total1
  read -r busy0 total0 < <(cpu_times)
  SDL_AUDIODRIVER=pulseaudio timeout 90 build/zeb_sound_check --device "$device" \
    >"$work/$name.out" 2>"$work/$name.err" || check_rc=$?
  read -r busy1 total1 < <(cpu_times)
  local cpu=$(( total1 > total0 ? 100 * (busy1 - busy0) / (total1 - total0) : 0 ))
  wait "$probe_pid" 2>/dev/null || true
  probe_pid=""
  sleep 0.3
  stop_parec
  stop_busy
  sed 's/^/  /' "$work/$name.out" "$work/$name.err"

  local analyze_rc=0
  python3 scripts/analyze_recording.py "$rec" >"$work/$name.analysis" || analyze_rc=$?
  sed 's/^/  /' "$work/$name.analysis"

  local stats result verdict
  stats=$(grep '^stats ' "$work/$name.out" || true)
  result=$(grep '^result ' "$work/$name.analysis" || true)
  if [ "$check_rc" -eq 124 ]; then
    verdict="HUNG"
  elif [ "$check_rc" -ne 0 ]; then
    verdict="ERROR($check_rc)"
  elif [ "$analyze_rc" -ne 0 ]; then
    verdict="FAIL"
  else
    verdict="PASS"
  fi
  [ "$verdict" = PASS ] || failed=1
  local lead="-"
  [ -n "$stats" ] && lead="$(field lead_mean_ms "$stats")/$(field lead_worst_ms "$stats")/$(field lead_least_ms "$stats")"
  rows+=("$(printf '%-6s %-5s %4s %8s %9s %6s | %6s %8s %22s %6s %9s | %11s | %s' \
    "$device" "$load" "$cpu%" "$(field length "$result")" "$(field hz "$result")" "$(field dropouts "$result")" \
    "$(field dropouts "$stats")" "$(field bridged "$stats")" "$lead" "$(field block "$stats")" \
    "$(field machine_s "$stats")" "$(pulse_latency "$work/$name.pa")" "$verdict")")
}

for device in sb lpt1; do
  for load in idle busy; do
    run_one "$device" "$load"
  done
done

echo
echo "Sound check: 440 Hz for 5 s through play_sample(), recorded from a PulseAudio null sink ($(nproc) cores; busy = $(nproc) busy loops)"
echo "wanted: length 5.00 s +- 30 ms, 440 +- 2 Hz, 0 dropouts in the recording"
printf '%-6s %-5s %4s %8s %9s %6s | %6s %8s %22s %6s %9s | %11s | %s\n' \
  device load cpu "length" "Hz" drops ring "bridged" "lead ms mean/max/min" block "machine s" "pa buf+sink" result
printf '%s\n' "--------------------------------------------------------------------------------------------------------------------------------------"
printf '%s\n' "${rows[@]}"
echo "(cpu: all cores' busy time during the run, whatever ran; length, Hz, drops: the recording;"
echo " ring, bridged, lead, block: the audio ring during play_sample(); machine s: machine time"
echo " play_sample() took; pa buf+sink: the server's buffer and sink latency in ms, mid-tone)"

pactl exit
rm -rf "$pulse_dir"
pulse_dir=""
exit "$failed"
