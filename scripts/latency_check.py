#!/usr/bin/env python3
"""A player's latency: from the mouse button's release on "Play sample" to
the first sound at the sound server's sink, for the editor and, beside it,
for a plain SDL program with the same block that starts a tone on release
(build/zeb_click_tone).

Needs a sound server with a null sink named `zeb` (scripts/sound-check.sh
starts one) and runs both programs in windows on an Xvfb display of its own.
The sink's monitor is read through parec in 1 ms pieces, each stamped with
the host's clock as it arrives; a release is made through the XTest
extension, stamped the same way, after the pointer has rested on the button
for a while as a user's would. The time from the stamp of the release to
that of the first sample above a tenth of full scale is one try; both
programs meet the same monitor latency, so the two are compared as they
are measured.

Prints each program's tries and median; exits 1 when the editor's median
passes --limit (ms).

The editor uses its own card, the sound server's stream (--card native,
the default), or SDL's driver of that name (--card pulseaudio); the plain
program SDL's driver SDL_AUDIODRIVER names (pulseaudio by default).

usage: latency_check.py --zeb build/zeb --plain build/zeb_click_tone [--card native] [--tries 10] [--limit 15]
"""
import argparse
import array
import ctypes
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from sound_cost import write_tone
from zeb_window import Window, find_window, start_xvfb, stop_xvfb, write_config

RATE = 48000
THRESHOLD = 3276   # a tenth of full scale
AIM = 1.0          # seconds the pointer rests on the button before the press
HOLD = 0.1         # seconds the button is held


class Monitor:
    """The sink's monitor, read as it comes, with the host time of every frame."""

    def __init__(self, env):
        self.proc = subprocess.Popen(["parec", "-d", "zeb.monitor", "--raw", "--format=s16le", "--rate=%d" % RATE,
                                      "--channels=2", "--latency-msec=1"], env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.lock = threading.Lock()
        self.onset = None      # host time of the first loud frame since arm()
        self.armed_at = None
        self.loud_at = 0.0     # host time of the latest loud frame
        self.thread = threading.Thread(target=self.read, daemon=True)
        self.thread.start()

    def read(self):
        fd = self.proc.stdout.fileno()
        pending = b""
        while True:
            data = os.read(fd, 4096)
            now = time.monotonic()
            if not data:
                return
            data = pending + data
            whole = len(data) // 4 * 4
            pending = data[whole:]
            frames = whole // 4
            left = array.array("h", data[:whole])[0::2]
            if not left or (max(left) <= THRESHOLD and min(left) >= -THRESHOLD):
                continue
            first = next(i for i, v in enumerate(left) if abs(v) > THRESHOLD)
            with self.lock:
                self.loud_at = now
                at = now - (frames - 1 - first) / RATE
                if self.armed_at is not None and self.onset is None and at >= self.armed_at - 0.5:
                    self.onset = at

    def arm(self, at):
        with self.lock:
            self.armed_at, self.onset = at, None

    def wait_onset(self, timeout):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self.lock:
                if self.onset is not None:
                    return self.onset
            time.sleep(0.002)
        return None

    def quiet_since(self):
        with self.lock:
            return self.loud_at

    def close(self):
        self.proc.terminate()
        self.proc.wait()


class XTest:
    """Pointer and button through the XTest extension, at once."""

    def __init__(self, display):
        self.x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + display)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XFlush(self.dpy)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, 1, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)
        return time.monotonic()


def tries(monitor, xtest, win, point, count, settle):
    """Latencies in ms of `count` releases on picture point `point` of `win`."""
    out = []
    x0, y0, _, _ = win.geometry()
    px, py = (int(v) for v in win.at(*point))
    for _ in range(count):
        # Silence first, then the pointer onto the button, as a user aims.
        while time.monotonic() - monitor.quiet_since() < settle:
            time.sleep(0.05)
        xtest.move(x0 + px + 3, y0 + py)
        time.sleep(0.05)
        xtest.move(x0 + px, y0 + py)
        time.sleep(AIM)
        xtest.button(True)
        time.sleep(HOLD)
        monitor.arm(time.monotonic())
        released = xtest.button(False)
        onset = monitor.wait_onset(3.0)
        out.append(None if onset is None else 1000.0 * (onset - released))
        time.sleep(0.3)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zeb", required=True)
    ap.add_argument("--plain", required=True)
    ap.add_argument("--tries", type=int, default=10)
    ap.add_argument("--limit", type=float, default=15.0)
    ap.add_argument("--card", default="native")
    args = ap.parse_args()
    for tool in ("Xvfb", "xdotool", "xdpyinfo", "parec"):
        if shutil.which(tool) is None:
            print("latency check: missing " + tool)
            return 1
    work = tempfile.mkdtemp(prefix="zeb-latency-")
    xvfb, display = start_xvfb(2600, 1000, 300)
    env = dict(os.environ, DISPLAY=display)
    env.setdefault("SDL_AUDIODRIVER", "pulseaudio")
    zeb_env = dict(env)
    if args.card == "native":
        del zeb_env["SDL_AUDIODRIVER"]
    else:
        zeb_env["SDL_AUDIODRIVER"] = args.card
    procs = []
    monitor = None
    try:
        monitor = Monitor(env)
        xtest = XTest(display)
        write_config(work)
        write_tone(os.path.join(work, "Tone.wav"), 3000)   # 0.25 s
        out = open(os.path.join(work, "zeb.out"), "w")
        zeb = subprocess.Popen([os.path.abspath(args.zeb)], cwd=work, env=zeb_env, stdout=out, stderr=subprocess.STDOUT,
                               stdin=subprocess.DEVNULL)
        procs.append(zeb)
        plain = subprocess.Popen([os.path.abspath(args.plain)], env=env, stdin=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        procs.append(plain)
        wid = find_window(env, "ZEB", zeb)
        pid = find_window(env, "click tone", plain)
        if wid is None or pid is None:
            print("latency check: a window did not appear")
            return 1
        win, pwin = Window(env, wid, display), Window(env, pid, display)
        time.sleep(1.0)
        results = {}
        # The plain program first: once past its title screen the editor
        # keeps the pointer inside its own window.
        results["plain SDL program, block 512"] = tries(monitor, xtest, pwin, (320, 240), args.tries, 0.5)
        win.click(320, 240)            # past the title screen
        time.sleep(3.0)
        win.click(60, 298)             # "Load file"
        time.sleep(1.5)
        win.click(60, 318)             # row 2 of the chooser: Tone.wav
        time.sleep(2.0)
        results["editor: Play sample"] = tries(monitor, xtest, win, (60, 358), args.tries, 0.5)
        ok = True
        print("release to first sound at the sink (ms), %d tries each (editor's card %s, plain program's "
              "SDL driver %s)" % (args.tries, args.card, env["SDL_AUDIODRIVER"]))
        for name, values in results.items():
            got = [v for v in values if v is not None]
            med = statistics.median(got) if got else float("nan")
            print("  %-30s median %6.1f  min %6.1f  max %6.1f  missed %d   [%s]" % (
                name, med, min(got) if got else float("nan"), max(got) if got else float("nan"),
                len(values) - len(got), " ".join("%.1f" % v if v is not None else "-" for v in values)))
            print("latency %s median=%.1f" % (name.split(":")[0].split(",")[0].replace(" ", "_"), med))
            if name.startswith("editor"):
                ok = bool(got) and len(got) == len(values) and med <= args.limit
        print("latency check: %s (limit: median %.0f ms)" % ("ok" if ok else "FAILED", args.limit))
        return 0 if ok else 1
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
            p.wait()
        if monitor:
            monitor.close()
        stop_xvfb(xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
