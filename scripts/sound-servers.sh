# Sound servers for the sound and rest checks, sourced by them: a null sink
# `zeb` at 48,000 Hz on a PulseAudio or a PipeWire of our own, in a runtime
# directory of its own, started without a desktop and stopped again.
#
#   start_server pulseaudio|pipewire   exports XDG_RUNTIME_DIR (and for
#                                      PipeWire DBUS_SESSION_BUS_ADDRESS);
#                                      server_pids holds its processes
#   stop_server                        stops it and removes the directory
#
# Needs pulseaudio and pulseaudio-utils, or pipewire, pipewire-pulse,
# wireplumber and dbus (scripts/install-deps.sh installs them).
server_pids=()
run_dir=""

start_server() {
  run_dir=$(mktemp -d)
  export XDG_RUNTIME_DIR=$run_dir
  case $1 in
    pulseaudio)
      pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load="module-null-sink sink_name=zeb rate=48000" \
        --load=module-native-protocol-unix 2>/dev/null
      ;;
    pipewire)
      # No desktop: a private session bus, then the graph, its session
      # manager and its PulseAudio server.
      dbus-daemon --session --fork --address="unix:path=$run_dir/bus" --print-pid >"$run_dir/dbus.pid"
      export DBUS_SESSION_BUS_ADDRESS="unix:path=$run_dir/bus"
      pipewire >"$run_dir/pipewire.log" 2>&1 &
      server_pids+=($!)
      sleep 0.5
      wireplumber >"$run_dir/wireplumber.log" 2>&1 &
      server_pids+=($!)
      pipewire-pulse >"$run_dir/pipewire-pulse.log" 2>&1 &
      server_pids+=($!)
      # No client before its socket is there: a PulseAudio client makes
      # $XDG_RUNTIME_DIR/pulse when it looks for the server, and a
      # pipewire-pulse that finds it made (slow to start on a busy host,
      # or logging) gives up.
      for _ in $(seq 100); do [ -S "$run_dir/pulse/native" ] && break; sleep 0.1; done
      ;;
    *) echo "no such sound server: $1" >&2; return 1 ;;
  esac
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null
  if [ "$1" = pipewire ]; then
    pactl load-module module-null-sink sink_name=zeb rate=48000 >/dev/null
    pactl set-default-sink zeb
  else
    server_pids+=("$(cat "$run_dir/pulse/pid")")
  fi
  sleep 0.5
}

stop_server() {
  local pid
  [ -n "$run_dir" ] && { pactl exit 2>/dev/null || true; }
  for pid in "${server_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${server_pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  server_pids=()
  if [ -n "$run_dir" ]; then
    [ -f "$run_dir/dbus.pid" ] && kill "$(cat "$run_dir/dbus.pid")" 2>/dev/null || true
    rm -rf "$run_dir"
    run_dir=""
  fi
}
