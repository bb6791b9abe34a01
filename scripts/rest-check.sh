#!/usr/bin/env bash
# Rest check: what the editor costs the host in a real window (Xvfb) when it
# does nothing and while it plays, beside a plain SDL window with a silent
# audio device at SDL's default block, and what the sound server spends on
# each (scripts/rest_check.py): with SDL's disk driver, through PulseAudio
# (the editor's own card, "native", and SDL's pulseaudio driver) and through
# PipeWire (native, SDL's pipewire and pulseaudio drivers). Exits non-zero
# when a limit is passed.
#
# Needs (installed when missing): Xvfb, xdotool, and for the servers
# pulseaudio, pulseaudio-utils, pipewire, pipewire-pulse, wireplumber, dbus.
#
# usage: bash scripts/rest-check.sh [--servers "disk pulseaudio pipewire"] [rest_check.py options]
set -euo pipefail
cd "$(dirname "$0")/.."
servers="disk pulseaudio pipewire"
if [ "${1:-}" = --servers ]; then
  servers=$2
  shift 2
fi
bash scripts/install-deps.sh pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON >/dev/null
cmake --build build --target zeb zeb_plain_window -j "$(nproc)"

. scripts/sound-servers.sh
trap stop_server EXIT
trap 'exit 130' INT TERM

failed=0
summary=()
for server in $servers; do
  if [ "$server" = disk ]; then
    echo "== SDL's disk driver"
    if python3 scripts/rest_check.py --zeb build/zeb --plain build/zeb_plain_window "$@"; then r=ok; else r=FAILED; failed=1; fi
    summary+=("disk: $r")
    continue
  fi
  start_server "$server"
  drivers="native pulseaudio"
  [ "$server" = pipewire ] && drivers="native pipewire pulseaudio"
  for driver in $drivers; do
    echo "== $server, card $driver"
    pids=$(IFS=,; echo "${server_pids[*]}")
    if python3 scripts/rest_check.py --zeb build/zeb --plain build/zeb_plain_window --audio-driver "$driver" \
        --server-pids "$pids" "$@"; then r=ok; else r=FAILED; failed=1; fi
    summary+=("$server, card $driver: $r")
  done
  stop_server
done
echo
printf 'rest check: %s\n' "${summary[@]}"
exit "$failed"
