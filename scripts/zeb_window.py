"""The editor's window under Xvfb, for the scripts that drive it from
outside (the walk-through, the desktop and package tests, the rest check):
its zeb.cfg, finding the window, clicking and typing at the program's own
coordinates and reading its picture back at 640 x 480; and the checks
those scripts count."""
import os
import subprocess
import time

# The YES buttons of the box asked before the sample is given up and of the
# box asked before a file is replaced, at the program's coordinates.
SURE_YES = (290, 393)
REPLACE_YES = (270, 410)

# The checks that failed, in order; the script's summary reads them.
failures = []


def check(ok, what):
    """One check, said on its own line ("ok" or "FAIL") and counted."""
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)
    return ok


def run(cmd, **kw):
    """A command run to its end, its output kept."""
    return subprocess.run(cmd, capture_output=True, **kw)


def until(what, timeout=60, proc=None):
    """Polls `what` every 0.1 s until it gives something true, `timeout`
    seconds pass or `proc` ends; its last answer."""
    end = time.time() + timeout
    while True:
        got = what()
        if got or time.time() > end or (proc is not None and proc.poll() is not None):
            return got
        time.sleep(0.1)


def finish(passed):
    """A script's last words: how many checks failed, or `passed`; its exit
    status."""
    if failures:
        print("%d checks failed" % len(failures))
        return 1
    print(passed)
    return 0


def run_tool(cmd, timeout=15, **kw):
    """An X tool's run, given up after `timeout` seconds as a failure with no
    output: `import` on a window that has just gone away waits for ever."""
    try:
        return subprocess.run(cmd, capture_output=True, timeout=timeout, **kw)
    except subprocess.TimeoutExpired:
        empty = "" if kw.get("text") else b""
        return subprocess.CompletedProcess(cmd, -1, stdout=empty, stderr=empty)


_run = run_tool


def write_config(start, extension="WAV"):
    """zeb.cfg in `start`: PC samples, the default colours, `start` itself as
    the sample directory and `extension` as the sample extension."""
    colours = [15, 2, 9, 15, 7, 15, 15, 4, 0, 8, 3, 14, 8, 9]
    dos_dir = "\\".join(p for p in os.path.abspath(start).split("/") if p)
    lines = ["0", "0"] + [str(c) for c in colours] + ["\x02", dos_dir, extension]
    with open(os.path.join(start, "zeb.cfg"), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


def find_window(env, name, proc, timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        ids = _run(["xdotool", "search", "--onlyvisible", "--name", name], env=env, text=True).stdout.split()
        if ids:
            return ids[0]
        if proc.poll() is not None:
            return None
        time.sleep(0.2)
    return None


def display_in_use(n):
    """Whether display :n is held by a live X server. A lock whose server is
    gone (one that was killed leaves its lock and socket behind) is not: an
    X server started there takes it over."""
    try:
        with open("/tmp/.X%d-lock" % n) as f:
            pid = int(f.read().strip())
    except FileNotFoundError:
        return os.path.exists("/tmp/.X11-unix/X%d" % n)
    except (OSError, ValueError):
        return True
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def stop_xvfb(xvfb):
    """Ends an Xvfb so that it removes its lock and socket."""
    xvfb.terminate()
    try:
        xvfb.wait(timeout=10)
    except subprocess.TimeoutExpired:
        xvfb.kill()
        xvfb.wait()


def start_xvfb(width, height, base):
    """An Xvfb of width x height on a display number of our own, from `base`
    on, that answers; (process, ":N"). (Xvfb's -displayfd was seen to fail
    to report its number on a loaded host.) Stop it with stop_xvfb()."""
    for n in range(base, base + 40):
        if display_in_use(n):
            continue
        xvfb = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.time() + 20
        while time.time() < end and xvfb.poll() is None:
            if _run(["xdpyinfo", "-display", ":%d" % n]).returncode == 0:
                return xvfb, ":%d" % n
            time.sleep(0.1)
        stop_xvfb(xvfb)
    raise RuntimeError("no Xvfb display could be started")


class Window:
    """The editor's window on an Xvfb display, seen and driven from outside.
    The picture's place is worked out anew from the window's size at each
    use, as the editor places it: scaled by a whole number, centred."""

    def __init__(self, env, wid, display=None):
        self.env, self.wid, self.display = env, wid, display

    def xdo(self, *args):
        return _run(["xdotool", *args], env=self.env, text=True).stdout

    def name(self):
        return self.xdo("getwindowname", self.wid).strip()

    def geometry(self):
        """(x, y, width, height) of the window; zeros when it is gone."""
        g = dict(l.split("=") for l in self.xdo("getwindowgeometry", "--shell", self.wid).split() if "=" in l)
        return tuple(int(g.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def size(self):
        return self.geometry()[2:]

    def placement(self):
        """Scale and offset of the picture in the window."""
        w, h = self.size()
        s = max(1, min(w // 640, h // 480))
        return s, (w - 640 * s) // 2, (h - 480 * s) // 2

    def at(self, x, y):
        """The window's point over the middle of picture pixel x, y."""
        s, ox, oy = self.placement()
        return str(ox + x * s + s // 2), str(oy + y * s + s // 2)

    def point(self, x, y):
        self.xdo("mousemove", "--window", self.wid, *self.at(x, y))

    def click(self, x, y, pause=0.08):
        self.point(x, y)
        time.sleep(pause)
        self.xdo("mousedown", "1")
        time.sleep(pause)
        self.xdo("mouseup", "1")

    def type(self, text):
        self.xdo("type", "--window", self.wid, "--delay", "40", text)

    def key(self, name):
        self.xdo("key", "--window", self.wid, name)

    def shot(self):
        """(width, height, RGB bytes) of the window's content, or None."""
        w, h = self.size()
        raw = _run(["import", "-display", self.display, "-window", self.wid, "-depth", "8", "rgb:-"]).stdout
        return (w, h, raw) if len(raw) == w * h * 3 else None

    def raw(self):
        """The window's content as ImageMagick reads it: RGB bytes, or None."""
        shot = self.shot()
        return shot[2] if shot else None

    def picture(self, raw=None):
        """The window's content scaled down to 640 x 480: RGB bytes, or None."""
        raw = raw or self.raw()
        if raw is None:
            return None
        w = self.size()[0]
        s, ox, oy = self.placement()
        cols = [3 * (ox + x * s + s // 2) for x in range(640)]
        out = bytearray()
        for y in range(480):
            start = (oy + y * s + s // 2) * w * 3
            row = raw[start:start + w * 3]
            out += bytes(b for c in cols for b in row[c:c + 3])
        return bytes(out)

    def settled(self, timeout=10.0):
        """A picture once the window has stood still for three looks in a row."""
        time.sleep(0.1)
        last, same, end = None, 0, time.time() + timeout
        while time.time() < end:
            raw = self.raw()
            if raw is not None and raw == last:
                same += 1
                if same == 2:
                    break
            else:
                same = 0
            last = raw
            time.sleep(0.1)
        return self.picture(last)
