#!/bin/sh
# The real editor where there is no display: it says so on standard error
# and ends with status 1 before it opens a window or the sound card. A
# video driver chosen through SDL_VIDEODRIVER is left to SDL: with
# "offscreen" the editor goes on to the sound card and keeps running.
# Usage: no_display.sh ZEB
zeb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
ok() { echo "ok: $1"; }
failed() { echo "FAILED: $1"; fail=1; }

# No display: no X or Wayland display named, no Wayland runtime directory
# to find a default one in, no driver asked for. SDL's disk audio driver
# would leave a file behind had the sound card been opened.
(cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER \
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/none.raw" "$zeb" >"$dir/out" 2>"$dir/err" </dev/null)
status=$?
if [ $status -eq 1 ]; then ok "exit status 1 without a display"; else failed "exit status 1 without a display (got $status)"; fi
said=$(grep '^zeb: cannot open a window: .' "$dir/err")
if [ -n "$said" ]; then ok "standard error says: $said"; else failed "the reason on standard error"; fi
if [ ! -s "$dir/out" ]; then ok "nothing on standard output"; else failed "nothing on standard output"; fi
if [ ! -e "$dir/none.raw" ]; then ok "the sound card was not opened"; else failed "the sound card was not opened"; fi
if [ ! -e "$dir/zeb.cfg" ]; then ok "no settings file was written"; else failed "no settings file was written"; fi

# A driver chosen by the user stands: the editor opens its (invisible)
# window and then the sound card, and runs on until it is stopped.
(cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$dir/sound.raw" "$zeb" >"$dir/out2" 2>"$dir/err2" </dev/null) &
pid=$!
while [ ! -s "$dir/sound.raw" ] && kill -0 $pid 2>/dev/null; do sleep 0.1; done
if kill -0 $pid 2>/dev/null; then
    ok "with SDL_VIDEODRIVER=offscreen the editor runs on and reaches the sound card"
    kill $pid
else
    failed "with SDL_VIDEODRIVER=offscreen the editor runs on and reaches the sound card"
fi
wait $pid 2>/dev/null
if ! grep -q 'cannot open a window' "$dir/err2"; then ok "and does not say it has no window"
else failed "and does not say it has no window"; fi
[ $fail -eq 0 ] || { echo "--- standard error:"; cat "$dir/err" "$dir/err2"; }
exit $fail
