#!/usr/bin/env python3
"""The built editor as a desktop program, run as a user runs it.

--part options (no display needed):
  - `zeb --help` / `-h` print the usage on standard output, `--version` / `-V`
    the version, both with status 0 and without opening a window or the
    sound card;
  - an unknown option, or two paths, print the usage on standard error,
    status 2;
  - a directory that is not there ends at once with "zeb: no such
    directory: DIR" and status 1, before any window is opened (without a
    display, trying one would say so instead).

--part window (Xvfb, a window manager, xdotool, ImageMagick):
  - on Xvfb, which renders in software, no OpenGL library is loaded;
  - `zeb samples/tone.smp`: the window is titled "ZEB" until the title
    screen's click, then "ZEB - tone.smp"; a save names the saved file, a
    load through the chooser the loaded one;
  - Alt+Enter and F11 switch the window to the whole screen and back: the
    window covers the screen, the picture is scaled by a whole number,
    centred and framed in black, each of its pixels a block of the
    window's own picture; neither key reaches the program, which waits for
    any key in the "Save failed!" box the whole time and closes it on the
    next ordinary key.

--part pointer (the same tools and xev):
  - after the title screen, inside the window, the host pointer is brought
    to where the program places its pointer;
  - moved out of the window (to a corner of the screen, into another
    window), the host pointer stays where it was put, and the window's
    picture stands still: the program's pointer waits where it left;
  - a click out there reaches the window under the pointer (xev's, which
    records it), not the editor;
  - back in the window, the program's pointer follows it again, and the
    host pointer stays where the user put it.

usage: desktop.py --zeb BUILD/zeb --part options|window|pointer [--renderer software]
Exits 77 (skipped) when a tool the window part needs is missing.
"""
import argparse
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from zeb_window import REPLACE_YES, Window, check, failures, finish, run, run_tool, start_xvfb  # noqa: E402
import zeb_window  # noqa: E402

SKIP = 77
SCREEN_W, SCREEN_H = 1300, 980   # the window opens at scale 1, the whole screen is scale 2
WAIT = 60                        # seconds for a window event; a loaded host can be slow
MENU_X, LOAD_Y, SAVE_Y = 60, 298, 308
WHITE, BLUE = 0xFFFFFF, 0x5555FF   # the menus' text and background
TOOLS = ["Xvfb", "evilwm", "xdotool", "xdpyinfo", "import"]
POINTER_TOOLS = TOOLS + ["xev"]



def no_display_env(root):
    gone = ("DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER")
    env = {k: v for k, v in os.environ.items() if k not in gone}
    env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(root, "sound.raw"))
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    return env


def options(zeb):
    root = tempfile.mkdtemp(prefix="zeb-options-")
    try:
        env = no_display_env(root)

        def zeb_run(*args):
            r = run([zeb, *args], cwd=root, env=env, text=True, stdin=subprocess.DEVNULL, timeout=WAIT)
            return r.returncode, r.stdout, r.stderr

        status, usage, err = zeb_run("--help")
        check(status == 0 and err == "", "--help: status 0, nothing on standard error (%s)" % status)
        for word in ("Usage: zeb [FILE | DIR]", "--help", "--version", "zeb.cfg", "SDL_AUDIODRIVER",
                     "SDL_VIDEODRIVER"):
            check(word in usage, "the usage names %s" % word)
        check(zeb_run("-h") == (0, usage, ""), "-h gives the same usage")
        check(zeb_run("--version") == (0, "ZEB 1.0\n", ""), "--version prints \"ZEB 1.0\"")
        check(zeb_run("-V") == (0, "ZEB 1.0\n", ""), "-V prints the same")
        for args, said in ((["--bogus"], "unknown option: --bogus"), (["-x", "a.smp"], "unknown option: -x"),
                           (["a.smp", "b.smp"], "more than one FILE or DIR")):
            check(zeb_run(*args) == (2, "", "zeb: %s\n%s" % (said, usage)),
                  "%s: status 2, \"%s\" and the usage on standard error" % (" ".join(args), said))
        for arg, named in (("nodir/", "nodir/"), ("nodir/song.wav", "nodir"), ("/no/such/dir/", "/no/such/dir/")):
            check(zeb_run(arg) == (1, "", "zeb: no such directory: %s\n" % named),
                  "%s: status 1 and \"zeb: no such directory: %s\" at once" % (arg, named))
        check(sorted(os.listdir(root)) == [], "no sound card was opened and no zeb.cfg written (%s)"
              % sorted(os.listdir(root)))
    finally:
        shutil.rmtree(root, ignore_errors=True)


editor = None   # the editor's process: a wait ends when it has ended


def until(what, timeout=WAIT):
    """Polls `what` until it gives something true or the editor ends; its last answer."""
    return zeb_window.until(what, timeout, editor)


def pixel(shot, x, y):
    """Picture pixel x, y of a window shot, as 0xRRGGBB."""
    w, h, raw = shot
    s = max(1, min(w // 640, h // 480))
    at = (((h - 480 * s) // 2 + y * s) * w + (w - 640 * s) // 2 + x * s) * 3
    return raw[at] << 16 | raw[at + 1] << 8 | raw[at + 2]


def white_in(shot, left, top, right, bottom):
    return sum(pixel(shot, x, y) == WHITE for y in range(top, bottom + 1) for x in range(left, right + 1))


class Desktop(Window):
    """The window as these checks drive it: slower clicks, and shots of the
    window's whole content, (width, height, RGB bytes)."""

    def __init__(self, env, display, wid):
        super().__init__(env, wid, display)

    def click(self, x, y):
        super().click(x, y, pause=0.15)
        time.sleep(0.3)

    def shows(self, what, test):
        """Waits until the window's picture passes `test` (shot -> bool)."""
        ok = until(lambda: (lambda shot: shot is not None and test(shot))(self.shot()))
        return check(ok, "the window shows %s" % what)

    def still_shot(self):
        """The window's content once it has stood still for three looks in a row."""
        last, same = None, 0
        end = time.time() + WAIT
        while time.time() < end:
            time.sleep(0.15)
            now = self.shot()
            same = same + 1 if now is not None and now == last else 0
            last = now
            if same == 2:
                break
        return last


OPENGL = ("libGLX_mesa", "libGL.so", "swrast_dri", "libgallium", "libLLVM")


def opengl_loaded(pid):
    """The OpenGL libraries in the process's memory."""
    try:
        maps = open("/proc/%d/maps" % pid).read()
    except OSError:
        return ["(no /proc/%d/maps)" % pid]
    return sorted({lib for lib in OPENGL if lib in maps})


def block_mismatches(shot, picture):
    """Window pixels that are not the picture's at its scale, centred, in black."""
    w, h, raw = shot
    s = max(1, min(w // 640, h // 480))
    ox, oy = (w - 640 * s) // 2, (h - 480 * s) // 2
    black = b"\0\0\0"
    wrong = 0
    for y in range(h):
        if oy <= y < oy + 480 * s:
            line = picture[(y - oy) // s * 1920:((y - oy) // s + 1) * 1920]
            want = black * ox + b"".join(line[i:i + 3] * s for i in range(0, 1920, 3)) + black * (w - ox - 640 * s)
        else:
            want = black * w
        row = raw[y * w * 3:(y + 1) * w * 3]
        if row != want:
            wrong += sum(row[i:i + 3] != want[i:i + 3] for i in range(0, w * 3, 3))
    return s, ox, oy, wrong


@contextlib.contextmanager
def desktop_session(zeb, renderer, prefix):
    """Xvfb with evilwm and the editor started on samples/tone.smp:
    (root, env, display, samples), the editor's process in `editor`.
    Everything is ended on the way out; the editor's output is shown when a
    check failed."""
    root = tempfile.mkdtemp(prefix=prefix)
    start, samples = os.path.join(root, "start"), os.path.join(root, "start", "samples")
    os.makedirs(samples)
    with open(os.path.join(samples, "tone.smp"), "wb") as f:
        f.write(bytes((i * 7 + i // 50) & 255 for i in range(3001)))
    xvfb, display = start_xvfb(SCREEN_W, SCREEN_H, 400 + os.getpid() % 200)
    print("Xvfb on %s" % display, flush=True)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE=os.path.join(root, "sound.raw"), XDG_STATE_HOME=os.path.join(root, "state"))
    env.pop("SDL_RENDER_DRIVER", None)
    if renderer:
        env["SDL_RENDER_DRIVER"] = renderer
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    wm = subprocess.Popen(["evilwm", "--bw", "0"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    out = open(os.path.join(root, "out.txt"), "wb")
    global editor
    prog = None
    try:
        time.sleep(0.5)
        prog = editor = subprocess.Popen([zeb, "samples/tone.smp"], cwd=start, env=env, stdout=out, stderr=out,
                                         stdin=subprocess.DEVNULL)
        yield root, env, display, samples
    finally:
        if prog is not None and prog.poll() is None:
            prog.kill()
            prog.wait()
        wm.kill()
        wm.wait()
        xvfb.terminate()
        xvfb.wait()
        out.close()
        said = open(os.path.join(root, "out.txt"), errors="replace").read()
        if failures and said:
            print("--- the editor's output:\n" + said[-2000:])
        shutil.rmtree(root, ignore_errors=True)


def title_screen(env, display):
    """The window once the title screen waits for its click (SDL may have
    replaced the first window it made by then), or None."""
    def shown():
        ids = run_tool(["xdotool", "search", "--onlyvisible", "--name", "^ZEB"], env=env, text=True).stdout.split()
        for wid in ids:
            shot = Desktop(env, display, wid).shot()
            if shot is not None and white_in(shot, 310, 160, 520, 168) > 30:
                return Desktop(env, display, wid)
        return None
    return until(shown)


def window(zeb, renderer):
    with desktop_session(zeb, renderer, "zeb-desktop-") as (root, env, display, samples):
        d = title_screen(env, display)
        if not check(d is not None, "a window appeared, its title screen waiting for a click"):
            return
        check(d.name() == "ZEB", "it is titled \"ZEB\" on the title screen (%r)" % d.name())
        gl = opengl_loaded(editor.pid)
        check(not gl, "Xvfb renders in software: no OpenGL was loaded (%s)" % ", ".join(gl))
        check(d.size() == (640, 480), "at scale 1 in a %dx%d screen: %s"
              % (SCREEN_W, SCREEN_H, d.size()))

        def titled(name):
            got = until(lambda: d.name() == name)
            return check(got, "then titled %r (%r)" % (name, d.name()))

        # The editor's own moments, seen on the screen: what is given before
        # one is there would go to what was there before.
        def blue_at(x, y):
            return lambda shot: pixel(shot, x, y) == BLUE

        def typed(text):
            d.shows("the prompt for a name", blue_at(395, 345))
            d.xdo("type", "--window", d.wid, "--delay", "60", text)
            time.sleep(0.3)
            d.key("Return")

        d.click(320, 240)
        titled("ZEB - tone.smp")
        d.click(MENU_X, SAVE_Y)
        typed("k")
        titled("ZEB - k.SMP")
        check(until(lambda: os.path.exists(os.path.join(samples, "k.SMP"))),
              "saved in the file's own directory")
        d.click(MENU_X, LOAD_Y)
        d.shows("the file chooser", blue_at(50, 425))
        d.click(MENU_X, 298 + 10 * 3)   # ".", "..", "k.SMP", "tone.smp"
        titled("ZEB - tone.smp")

        # A directory where the save goes: the "Save failed!" box, which
        # any key that reaches the program closes.
        os.mkdir(os.path.join(samples, "d.SMP"))
        d.click(MENU_X, SAVE_Y)
        typed("d")
        d.shows("\"File already exists.\"", blue_at(375, 415))
        d.click(*REPLACE_YES)   # YES, replace it
        d.shows("\"Save failed!\"", lambda shot: white_in(shot, 210, 385, 380, 393) > 50)
        d.point(600, 470)
        d.shows("the pointer moved there", lambda shot: white_in(shot, 590, 466, 611, 474) > 10)
        first = d.still_shot()
        if not check(first is not None and first[:2] == (640, 480), "the failure box in the window"):
            return
        picture = first[2]
        for key, full in (("alt+Return", True), ("F11", False), ("F11", True), ("alt+Return", False)):
            d.key(key)
            want = (SCREEN_W, SCREEN_H) if full else (640, 480)
            got = until(lambda: d.size() == want)
            check(got, "%s: the window %s (%s at %s)" % (key, "covers the screen" if full else "is back",
                                                         d.size(), d.geometry()[:2]))
            if full:
                check(d.geometry()[:2] == (0, 0), "from its corner")
            # The same picture once the pointer is back on the same pixel.
            d.point(600, 470)
            last = [None]

            def same():
                shot = d.shot()
                last[0] = shot and block_mismatches(shot, picture)
                return last[0] is not None and last[0][3] == 0

            until(same)
            if check(last[0] is not None, "a picture of it"):
                check(last[0][3] == 0, "the picture at scale %d from %d,%d, black around it, each pixel the "
                      "window's: %d pixels differ" % last[0])
        check(editor.poll() is None, "the editor still runs")
        d.key("x")
        shot = until(lambda: (lambda s: s if s and s[2] != picture else None)(d.still_shot()))
        check(shot is not None, "an ordinary key closes the box: only those keys were held back")


def pointer(zeb):
    """The host pointer is the user's: free outside the window, the
    program's pointer following it inside."""
    with desktop_session(zeb, "", "zeb-pointer-") as (root, env, display, samples):
        clicks_path = os.path.join(root, "clicks.txt")
        clicks_file = open(clicks_path, "w")
        # Another program's window in the screen's top-left corner, away
        # from the editor's (centred), recording the clicks it gets.
        xev = subprocess.Popen(["xev", "-geometry", "240x160+0+0", "-name", "click-recorder", "-event", "button"],
                               env=env, stdout=clicks_file, stderr=subprocess.DEVNULL)
        try:
            pointer_checks(env, display, clicks_path)
        finally:
            xev.kill()
            xev.wait()
            clicks_file.close()


def pointer_checks(env, display, clicks_path):
    def xdo(*args):
        return run_tool(["xdotool", *args], env=env, text=True).stdout

    def location():
        got = dict(f.split(":") for f in xdo("getmouselocation").split() if ":" in f)
        return int(got.get("x", -1)), int(got.get("y", -1))

    def stays(where, seconds=1.5):
        """The host pointer's place, read again and again for `seconds`:
        the first place that differs from `where`, or `where`."""
        end = time.time() + seconds
        while time.time() < end:
            now = location()
            if now != where:
                return now
            time.sleep(0.1)
        return where

    clicks_wid = until(lambda: xdo("search", "--onlyvisible", "--name", "^click-recorder$").split())
    if not check(bool(clicks_wid), "xev's window is there"):
        return
    cx, cy, cw, ch = Window(env, clicks_wid[0], display).geometry()
    d = title_screen(env, display)
    if not check(d is not None, "a window appeared, its title screen waiting for a click"):
        return
    left, top, width, height = d.geometry()
    check(cx + cw <= left and cy + ch <= top, "xev's window %s beside the editor's %s"
          % ((cx, cy, cw, ch), (left, top, width, height)))

    # Past the title screen the program places its pointer at the main
    # menu's first place, x 20, y 300, and the host pointer is brought there.
    d.click(320, 240)
    check(until(lambda: d.name() == "ZEB - tone.smp"), "past the title screen (%r)" % d.name())
    placed = (left + 20, top + 300)
    check(until(lambda: location() == placed, timeout=10), "inside the window the host pointer is brought to "
          "where the program placed its pointer: %s (%s)" % (placed, location()))
    d.point(600, 470)
    d.shows("the program's pointer at x 600, y 470", lambda shot: white_in(shot, 590, 466, 611, 474) > 10)
    inside = d.still_shot()

    # Out of the window: the screen's corners and xev's window.
    for where in ((SCREEN_W - 10, SCREEN_H - 10), (5, 5), (cx + cw // 2, cy + ch // 2)):
        xdo("mousemove", str(where[0]), str(where[1]))
        got = stays(where)
        check(got == where, "moved out to %s, the host pointer stays there (%s)" % (where, got))
    left_at = d.still_shot()
    for where in ((SCREEN_W - 300, 40), (cx + cw // 2, cy + ch // 2)):
        xdo("mousemove", str(where[0]), str(where[1]))
        time.sleep(0.3)
    check(d.still_shot() == left_at, "the editor's picture stands still while the pointer moves outside")

    xdo("click", "1")
    said = until(lambda: open(clicks_path).read().count("ButtonRelease"), timeout=10)
    record = open(clicks_path).read()
    check(said and "ButtonPress" in record and "(%d,%d)" % (cw // 2, ch // 2) in record and "button 1" in record,
          "a click there reaches xev's window, at its own %d,%d: %r" % (cw // 2, ch // 2, record[-300:]))
    check(location() == (cx + cw // 2, cy + ch // 2), "and the pointer is still there (%s)" % (location(),))
    check(d.still_shot() == left_at, "the editor got nothing of it: its picture is as it was")

    # Back in the window: the program's pointer follows the host pointer,
    # which stays where the user put it.
    d.point(600, 470)
    back = (left + 600, top + 470)
    got = stays(back)
    check(got == back, "back in the window, the host pointer stays at %s (%s)" % (back, got))
    d.shows("the program's pointer back at x 600, y 470", lambda shot: shot == inside)
    check(editor.poll() is None, "the editor still runs")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zeb", required=True)
    ap.add_argument("--part", choices=["options", "window", "pointer"], required=True)
    ap.add_argument("--renderer", default="", help="SDL_RENDER_DRIVER for the window (default: the editor's "
                    "own choice, the window's framebuffer where there is no GPU)")
    args = ap.parse_args()
    zeb = os.path.abspath(args.zeb)
    missing = [t for t in (POINTER_TOOLS if args.part == "pointer" else TOOLS) if shutil.which(t) is None]
    if args.part == "options":
        options(zeb)
    elif missing:
        print("SKIP: the desktop test needs %s (scripts/install-deps.sh installs them)" % ", ".join(missing))
        return SKIP
    elif args.part == "pointer":
        pointer(zeb)
    else:
        window(zeb, args.renderer)
    return finish("passed")


if __name__ == "__main__":
    sys.exit(main())
