"""The editor's window under Xvfb, for the scripts that drive it from
outside (the walk-through, the rest check): its zeb.cfg, finding the
window, clicking and typing at the program's own coordinates and reading
its picture back at 640 x 480."""
import os
import subprocess
import time


def _run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, **kw)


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


class Window:
    """The editor's window on an Xvfb display, seen and driven from outside."""

    def __init__(self, env, wid, display=None):
        self.env, self.wid, self.display = env, wid, display
        g = dict(l.split("=") for l in self.xdo("getwindowgeometry", "--shell", wid).split() if "=" in l)
        self.w, self.h = int(g["WIDTH"]), int(g["HEIGHT"])
        self.scale = min(self.w / 640.0, self.h / 480.0)
        self.ox = (self.w - 640 * self.scale) / 2
        self.oy = (self.h - 480 * self.scale) / 2

    def xdo(self, *args):
        return _run(["xdotool", *args], env=self.env, text=True).stdout

    def at(self, x, y):
        return str(int(self.ox + (x + 0.5) * self.scale)), str(int(self.oy + (y + 0.5) * self.scale))

    def click(self, x, y):
        self.xdo("mousemove", "--window", self.wid, *self.at(x, y))
        time.sleep(0.08)
        self.xdo("mousedown", "1")
        time.sleep(0.08)
        self.xdo("mouseup", "1")

    def type(self, text):
        self.xdo("type", "--window", self.wid, "--delay", "40", text)

    def key(self, name):
        self.xdo("key", "--window", self.wid, name)

    def raw(self):
        """The window's content as ImageMagick reads it: RGB bytes, or None."""
        raw = _run(["import", "-display", self.display, "-window", self.wid, "-depth", "8", "rgb:-"]).stdout
        return raw if len(raw) == self.w * self.h * 3 else None

    def picture(self, raw=None):
        """The window's content scaled down to 640 x 480: RGB bytes, or None."""
        raw = raw or self.raw()
        if raw is None:
            return None
        cols = [3 * int(self.ox + (x + 0.5) * self.scale) for x in range(640)]
        out = bytearray()
        for y in range(480):
            start = int(self.oy + (y + 0.5) * self.scale) * self.w * 3
            row = raw[start:start + self.w * 3]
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
