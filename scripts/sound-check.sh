#!/usr/bin/env bash
# Sound check: plays a 5 s, 440 Hz sample through play_sample() into a null
# sink, records the sink's monitor and measures the recording
# (scripts/analyze_recording.py), for the Sound Blaster and the DAC on LPT1,
# through PulseAudio (the editor's own card, the server's stream: "native";
# and SDL's pulseaudio driver) and through PipeWire (native, SDL's pipewire
# and pulseaudio drivers), on an idle host, with one busy loop per core and
# with three; beside each, paplay --latency-msec=11 of the same tone
# through the same sink and load. Then the latency check
# (scripts/latency_check.py) on each server and card. Prints one table; exits
# non-zero if any run of the editor fails.
#
# Needs (installed when missing): pulseaudio, pulseaudio-utils (pactl,
# parec, paplay), pipewire, pipewire-pulse, wireplumber, dbus, and Xvfb and
# xdotool for the latency check. Not part of `make test`.
#
# usage: bash scripts/sound-check.sh [--servers "pulseaudio pipewire"] [--loads "0 1 3"]
set -euo pipefail
cd "$(dirname "$0")/.."

servers="pulseaudio pipewire"
loads="0 1 3"
while [ $# -gt 0 ]; do
  case $1 in
    --servers) servers=$2; shift 2 ;;
    --loads) loads=$2; shift 2 ;;
    *) echo "usage: bash scripts/sound-check.sh [--servers \"pulseaudio pipewire\"] [--loads \"0 1 3\"]" >&2; exit 2 ;;
  esac
done

# ---- what is needed
bash scripts/install-deps.sh pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build --target zeb zeb_sound_check zeb_click_tone -j "$(nproc)"

# ---- background processes, always cleaned up
work=$(mktemp -d)
busy_pids=()
parec_pid=""
probe_pid=""
# the servers: start_server, stop_server
. scripts/sound-servers.sh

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
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_busy() {
  local per_core=$1 n
  n=$(( per_core * $(nproc) ))
  for _ in $(seq "$n"); do
    bash -c 'while :; do :; done' &
    busy_pids+=($!)
  done
}

# key=value from a line of key=value words
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<" $2" | head -n 1; }

# The server's view of the playback stream, looked at mid-tone: buffer and
# sink latency in ms.
pulse_latency() {
  awk '/Buffer Latency:/ { b = $3 } /Sink Latency:/ { s = $3 }
       END { if (b != "") printf "%.1f+%.1f", b / 1000, s / 1000; else printf "-" }' "$1"
}

# The monitor in 50 ms pieces: with the server's default piece (2 s on
# PipeWire) the recording came in 2.048 s steps and the piece under way when
# parec stopped was lost, cutting the tone's end.
start_recording() {
  parec -d zeb.monitor --raw --format=s16le --rate=48000 --channels=2 --latency-msec=50 "$1" &
  parec_pid=$!
  sleep 0.3
  (sleep 3; pactl list sink-inputs >"$2" 2>&1) &
  probe_pid=$!
}

# Let the monitor's last pieces arrive.
end_recording() {
  wait "$probe_pid" 2>/dev/null || true
  probe_pid=""
  sleep 1.5
  stop_parec
}

rows=()
failed=0

# One playback through the editor's play_sample().
run_editor() {
  local server=$1 driver=$2 load=$3 device=$4
  local name="$server-$driver-$load-$device" rec="$work/$server-$driver-$load-$device.raw"
  echo "== $server, card $driver, $load busy loop(s) a core, $device"
  start_recording "$rec" "$work/$name.pa"
  local check_rc=0
  local card_env=(env "SDL_AUDIODRIVER=$driver")
  [ "$driver" = native ] && card_env=(env -u SDL_AUDIODRIVER)
  "${card_env[@]}" timeout 90 build/zeb_sound_check --device "$device" \
    >"$work/$name.out" 2>"$work/$name.err" || check_rc=$?
  end_recording
  sed 's/^/  /' "$work/$name.out" "$work/$name.err"
  local analyze_rc=0
  python3 scripts/analyze_recording.py "$rec" >"$work/$name.analysis" || analyze_rc=$?
  sed 's/^/  /' "$work/$name.analysis"
  local stats result verdict
  stats=$(grep '^stats ' "$work/$name.out" || true)
  result=$(grep '^result ' "$work/$name.analysis" || true)
  if [ "$check_rc" -eq 124 ]; then verdict="HUNG"
  elif [ "$check_rc" -ne 0 ]; then verdict="ERROR($check_rc)"
  elif [ "$analyze_rc" -ne 0 ]; then verdict="FAIL"
  else verdict="PASS"; fi
  [ "$verdict" = PASS ] || failed=1
  local lead="-"
  [ -n "$stats" ] && lead="$(field lead_mean_ms "$stats")/$(field lead_worst_ms "$stats")/$(field lead_least_ms "$stats")"
  rows+=("$(printf '%-10s %-10s %2s %-6s %8s %9s %5s | %4s %7s %20s %6s %5s %8s | %11s | %s' \
    "$server" "$driver" "$load" "$device" "$(field length "$result")" "$(field hz "$result")" \
    "$(field dropouts "$result")" "$(field dropouts "$stats")" "$(field bridged "$stats")" "$lead" \
    "$(field wait_max_ms "$stats")" "$(field lead_end_ms "$stats")" "$(field machine_s "$stats")" \
    "$(pulse_latency "$work/$name.pa")" "$verdict")")
}

# The same tone as a 48,000 Hz WAV file through paplay, for comparison.
run_paplay() {
  local server=$1 load=$2
  local name="$server-paplay-$load" rec="$work/$server-paplay-$load.raw"
  echo "== $server, paplay --latency-msec=11, $load busy loop(s) a core"
  start_recording "$rec" "$work/$name.pa"
  sleep 0.5
  paplay --latency-msec=11 "$work/tone48k.wav" || true
  sleep 0.5
  end_recording
  local verdict=PASS
  python3 scripts/analyze_recording.py "$rec" >"$work/$name.analysis" || verdict=FAIL
  sed 's/^/  /' "$work/$name.analysis"
  local result
  result=$(grep '^result ' "$work/$name.analysis" || true)
  rows+=("$(printf '%-10s %-10s %2s %-6s %8s %9s %5s | %4s %7s %20s %6s %5s %8s | %11s | %s' \
    "$server" "paplay" "$load" "-" "$(field length "$result")" "$(field hz "$result")" \
    "$(field dropouts "$result")" "-" "-" "-" "-" "-" "-" "$(pulse_latency "$work/$name.pa")" "($verdict)")")
}

python3 - "$work/tone48k.wav" <<'EOF'
import math, struct, sys
rate, n = 48000, 5 * 48000
data = b"".join(struct.pack("<hh", v, v) for v in (int(100 * 256 * math.sin(2 * math.pi * 440 * i / rate)) for i in range(n)))
fmt = struct.pack("<HHIIHH", 1, 2, rate, rate * 4, 4, 16)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
open(sys.argv[1], "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
EOF

latency_lines=()
for server in $servers; do
  start_server "$server"
  drivers="native pulseaudio"
  [ "$server" = pipewire ] && drivers="native pipewire pulseaudio"
  # The busy loops once per load for all the runs of that load, and stopped
  # at once after them.
  for load in $loads; do
    [ "$load" != 0 ] && start_busy "$load"
    for driver in $drivers; do
      for device in sb lpt1; do
        run_editor "$server" "$driver" "$load" "$device"
      done
    done
    run_paplay "$server" "$load"
    stop_busy
  done
  # The limit holds for the editor's own card through PulseAudio; the
  # other figures are shown beside the plain program's (SDL's driver of the
  # row, or pulseaudio beside the editor's own card).
  for driver in $drivers; do
    echo "== $server, card $driver: latency"
    limit=15
    { [ "$server" = pipewire ] || [ "$driver" != native ]; } && limit=1000
    plain_driver=$driver
    [ "$driver" = native ] && plain_driver=pulseaudio
    if SDL_AUDIODRIVER=$plain_driver python3 scripts/latency_check.py --zeb build/zeb --plain build/zeb_click_tone \
        --card "$driver" --limit "$limit" >"$work/latency-$server-$driver.out" 2>&1; then verdict=ok; else verdict=FAILED; failed=1; fi
    [ "$limit" = 1000 ] && verdict="(shown, no limit)"
    sed 's/^/  /' "$work/latency-$server-$driver.out"
    latency_lines+=("$(printf '%-10s %-10s ' "$server" "$driver")$(awk '
        /^  plain/ { for (i = 1; i <= NF; i++) if ($i == "median") p = $(i + 1) }
        /^  editor/ { for (i = 1; i <= NF; i++) if ($i == "median") e = $(i + 1) }
        END { printf "editor %s ms, plain SDL program %s ms", e, p }' "$work/latency-$server-$driver.out") $verdict")
  done
  stop_server
done

echo
echo "Sound check: 440 Hz for 5 s through play_sample(), recorded from a null sink ($(nproc) cores; load: busy loops a core)"
echo "wanted: length 5.00 s +- 30 ms, 440 +- 2 Hz, 0 dropouts in the recording"
printf '%-10s %-10s %2s %-6s %8s %9s %5s | %4s %7s %20s %6s %5s %8s | %11s | %s\n' \
  server card ld device "length" "Hz" drops ring bridged "ring ms mean/max/min" "cb gap" lead "machine" "pa buf+sink" result
printf '%s\n' "------------------------------------------------------------------------------------------------------------------------------------------"
printf '%s\n' "${rows[@]}"
echo "(length, Hz, drops: the recording; ring, bridged, ring ms: the audio ring during play_sample() (what it held"
echo " at the callbacks); cb gap: the longest host time between two callbacks, ms; lead: the card pace's playing"
echo " lead at the end, ms; machine: machine seconds play_sample() took; pa buf+sink: the server's buffer and sink"
echo " latency in ms, mid-tone; paplay rows are for comparison)"
echo
echo "Release to first sound at the sink, median of 10 (limit 15 ms for the editor's own card through PulseAudio):"
printf '  %s\n' "${latency_lines[@]}"
exit "$failed"
