#!/usr/bin/env python3
"""What the editor costs a user's machine to start and to play a sample,
beside a plain SDL window and the desktop's own players.

On a private Xvfb display (which renders in software) with a private
PulseAudio server playing into a null sink, ROUNDS times in turn:

  - the editor started through zeb_first_picture, which watches the X
    server's damage reports: exec to its first picture and to its title
    screen, the windows it made, then (after the title screen's click) its
    resident memory, threads and whether OpenGL was loaded (/proc/PID/maps)
    at the main screen; then "Load file", a 5 s tone, "Play sample": CPU by
    thread and wakeups a second while it plays (/proc/PID/task/*: CPU from
    schedstat in ns, stat's ticks beside it), and the sound server's CPU;
  - a plain SDL window of the editor's size started the same way, on the
    same framebuffer path (SDL_RENDER_DRIVER=software,
    SDL_FRAMEBUFFER_ACCELERATION=0): exec to first picture, memory, threads;
  - `paplay` and sox `play` of the same tone: CPU over their whole run.

Prints the medians and which of the targets hold: the editor at most 1.0 %
of a core while playing and at most 3 times sox `play`; exec to first
picture at most 2 times and resident memory at most 3 times the plain
window's. Exits 1 when a measurement failed, or when the editor made more
than one window or loaded OpenGL on this software-only display.

usage: play_cost.py --zeb build/zeb --plain build/zeb_plain_window
                    --first-picture build/zeb_first_picture [--rounds 5] [--seconds 5]
"""
import argparse
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from sound_cost import threads, write_tone
from zeb_window import Window, find_window, start_xvfb, write_config

TOOLS = ["Xvfb", "xdotool", "xdpyinfo", "pulseaudio", "pactl", "paplay", "play"]
SCREEN = (1920, 1080)      # the editor opens at scale 2 there: 1280 x 960
WINDOW = "1280x960"        # the plain window's size, the editor's
OPENGL = ("libGLX_mesa", "libGL.so", "swrast_dri", "libgallium", "libLLVM")
TICK = os.sysconf("SC_CLK_TCK")


def cost(before, after, seconds):
    """({name: (% of a core, stat ticks, wakeups a second)} by thread name, total % core, total wakeups/s)."""
    by_name, cpu, wakes = {}, 0.0, 0.0
    for tid, (name, ns, ticks, sw) in after.items():
        ns0, ticks0, sw0 = before[tid][1:] if tid in before else (0, 0, 0)
        c, t, w = 100.0 * (ns - ns0) / 1e9 / seconds, ticks - ticks0, (sw - sw0) / seconds
        p = by_name.get(name, (0.0, 0, 0.0))
        by_name[name] = (p[0] + c, p[1] + t, p[2] + w)
        cpu += c
        wakes += w
    return by_name, cpu, wakes


def resident_mb(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) / 1024.0
    return float("nan")


def opengl_loaded(pid):
    maps = open("/proc/%d/maps" % pid).read()
    return sorted({lib for lib in OPENGL if lib in maps})


class Watched:
    """A program started through zeb_first_picture; its reports as they come."""

    def __init__(self, helper, argv, env, cwd):
        self.proc = subprocess.Popen([helper, *argv], env=env, cwd=cwd, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, text=True, bufsize=1)
        self.events, self.pid = {}, None
        self.windows_created = 0

    def read_until(self, key, timeout=30.0):
        end = time.time() + timeout
        while key not in self.events and time.time() < end:
            ready, _, _ = select.select([self.proc.stdout], [], [], max(0.0, end - time.time()))
            if not ready:
                break
            line = self.proc.stdout.readline()
            if not line:
                break
            word, _, value = line.strip().partition(" ")
            if word == "window_created":
                self.windows_created += 1
            if word == "pid":
                self.pid = int(value)
            self.events.setdefault(word, float(value.split()[0]) if value else 0.0)
        return self.events.get(key)

    def stop(self):
        if self.pid is not None:
            try:
                os.kill(self.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.read_until("windows", timeout=10.0)
        self.proc.wait()
        return int(self.events.get("windows", self.windows_created))


def editor_round(args, env, work, server_pid):
    w = Watched(args.first_picture, [args.zeb], env, work)
    r = {}
    try:
        r["first_picture"] = w.read_until("first_picture")
        r["title"] = w.read_until("first_content")
        if r["title"] is None or w.pid is None:
            raise RuntimeError("the editor showed no title screen")
        wid = find_window(env, "^ZEB", w.proc)
        win = Window(env, wid)
        time.sleep(0.5)
        win.click(320, 240)            # past the title screen
        time.sleep(2.0)                # the main screen, the pointer at rest
        r["rss"] = resident_mb(w.pid)
        r["threads"] = len(threads(w.pid))
        r["opengl"] = opengl_loaded(w.pid)
        win.click(60, 298)             # "Load file"
        time.sleep(1.5)
        win.click(60, 318)             # row 2 of the chooser: Tone.wav
        time.sleep(2.0)
        server0 = threads(server_pid)
        t0, z0 = time.monotonic(), threads(w.pid)
        win.click(60, 358)             # "Play sample"
        time.sleep(args.seconds)
        t1, z1 = time.monotonic(), threads(w.pid)
        server1 = threads(server_pid)
        r["by_thread"], r["cpu"], r["wakes"] = cost(z0, z1, t1 - t0)
        r["server"] = cost(server0, server1, t1 - t0)[1]
    finally:
        r["windows"] = w.stop()
    return r


def plain_round(args, env):
    w = Watched(args.first_picture, [args.plain, WINDOW],
                dict(env, SDL_RENDER_DRIVER="software", SDL_FRAMEBUFFER_ACCELERATION="0"), None)
    r = {}
    try:
        r["first_picture"] = w.read_until("first_picture")
        if r["first_picture"] is None or w.pid is None:
            raise RuntimeError("the plain window showed nothing")
        time.sleep(1.0)
        r["rss"] = resident_mb(w.pid)
        r["threads"] = len(threads(w.pid))
        r["opengl"] = opengl_loaded(w.pid)
    finally:
        r["windows"] = w.stop()
    return r


def player_round(cmd, env, seconds):
    """% of a core over the player's whole run, and its wall time."""
    t0 = time.monotonic()
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = status
    wall = time.monotonic() - t0
    if status != 0 or wall < 0.8 * seconds:
        raise RuntimeError("%s ended with %d after %.2f s" % (cmd[0], status, wall))
    return 100.0 * (usage.ru_utime + usage.ru_stime) / wall, wall


def start_pulse(env):
    subprocess.run(["pulseaudio", "--daemonize=yes", "--exit-idle-time=-1", "-n",
                    "--load=module-null-sink sink_name=zeb rate=48000", "--load=module-native-protocol-unix"],
                   env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0:
            break
        time.sleep(0.1)
    pid_file = os.path.join(env["XDG_RUNTIME_DIR"], "pulse", "pid")
    return int(open(pid_file).read().split()[0])


def med(values):
    values = [v for v in values if v is not None]
    return statistics.median(values) if values else float("nan")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zeb", required=True)
    ap.add_argument("--plain", required=True)
    ap.add_argument("--first-picture", required=True)
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--card", default="native",
                    help="the editor's card: native (the sound server's stream) or an SDL audio driver")
    ap.add_argument("--seconds", type=float, default=5.0, help="length of the tone, and of the editor's measure")
    args = ap.parse_args()
    args.zeb, args.plain, args.first_picture = (os.path.abspath(p) for p in (args.zeb, args.plain,
                                                                               args.first_picture))
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("play cost: missing " + ", ".join(missing))
        return 1

    work = tempfile.mkdtemp(prefix="zeb-play-cost-")
    runtime = tempfile.mkdtemp(prefix="zeb-play-cost-run-")
    xvfb, display = start_xvfb(SCREEN[0], SCREEN[1], 600 + os.getpid() % 200)
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER="pulseaudio",
               AUDIODRIVER="pulseaudio")
    for k in ("SDL_RENDER_DRIVER", "SDL_FRAMEBUFFER_ACCELERATION", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY",
              "PULSE_SERVER"):
        env.pop(k, None)
    zeb_env = dict(env)
    if args.card == "native":
        del zeb_env["SDL_AUDIODRIVER"]
    else:
        zeb_env["SDL_AUDIODRIVER"] = args.card
    failed = []
    try:
        server = start_pulse(env)
        write_config(work)
        tone = os.path.join(work, "Tone.wav")
        write_tone(tone, int(12000 * args.seconds))
        eds, plains, paplays, plays = [], [], [], []
        for n in range(args.rounds):
            print("round %d of %d" % (n + 1, args.rounds), flush=True)
            for what, run, into in (("editor", lambda: editor_round(args, zeb_env, work, server), eds),
                                    ("plain window", lambda: plain_round(args, env), plains),
                                    ("paplay", lambda: player_round(["paplay", tone], env, args.seconds), paplays),
                                    ("sox play", lambda: player_round(["play", "-q", tone], env, args.seconds),
                                     plays)):
                try:
                    into.append(run())
                except (RuntimeError, OSError, subprocess.SubprocessError) as e:
                    failed.append("%s: %s" % (what, e))
                    print("  %s failed: %s" % (what, e), flush=True)
        if not eds or not plains or not paplays or not plays:
            print("play cost: FAILED, nothing to compare (%s)" % "; ".join(failed))
            return 1

        def ratio(a, b):
            return a / b if b > 0 else float("nan")

        ed_first, pl_first = med([r["first_picture"] for r in eds]), med([r["first_picture"] for r in plains])
        ed_rss, pl_rss = med([r["rss"] for r in eds]), med([r["rss"] for r in plains])
        ed_cpu, sox_cpu = med([r["cpu"] for r in eds]), med([p[0] for p in plays])
        print()
        print("Start-up on Xvfb (software only), %s window, median of %d" % (WINDOW, len(eds)))
        print("%-40s %12s %14s %8s" % ("", "editor", "plain window", "ratio"))
        print("%-40s %12.1f %14.1f %8.2f" % ("exec to first picture (ms)", ed_first, pl_first, ratio(ed_first, pl_first)))
        print("%-40s %12.1f %14s" % ("exec to the title screen (ms)", med([r["title"] for r in eds]), "-"))
        print("%-40s %12s %14s" % ("windows made (each round)", ",".join(str(r["windows"]) for r in eds),
                                   ",".join(str(r["windows"]) for r in plains)))
        print("%-40s %12.1f %14.1f %8.2f" % ("resident memory at the main screen (MB)", ed_rss, pl_rss,
                                             ratio(ed_rss, pl_rss)))
        print("%-40s %12d %14d" % ("threads", med([r["threads"] for r in eds]), med([r["threads"] for r in plains])))
        gl = sorted({lib for r in eds for lib in r["opengl"]})
        print("%-40s %12s %14s" % ("OpenGL loaded", ", ".join(gl) or "no",
                                   ", ".join(sorted({l for r in plains for l in r["opengl"]})) or "no"))
        print()
        print("Playing a %.0f s tone through a PulseAudio null sink, median of %d" % (args.seconds, len(eds)))
        print("%-40s %12s %14s" % ("", "CPU % core", "wakeups/s"))
        print("%-40s %12.3f %14.1f" % ("editor, all threads", ed_cpu, med([r["wakes"] for r in eds])))
        names = sorted({name for r in eds for name in r["by_thread"]},
                       key=lambda nm: -med([r["by_thread"].get(nm, (0, 0, 0))[0] for r in eds]))
        idle = []
        for name in names:
            row = [r["by_thread"].get(name, (0.0, 0, 0.0)) for r in eds]
            if all(c == 0 and w == 0 for c, _, w in row):
                idle.append(name)
                continue
            print("  %-38s %12.3f %14.1f   (stat: %s ticks)" % (name, med([c for c, _, _ in row]),
                                                                med([w for _, _, w in row]),
                                                                ",".join(str(t) for _, t, _ in row)))
        if idle:
            print("  %d threads that never ran: %s" % (len(idle), ", ".join(sorted(idle))))
        print("%-40s %12.3f" % ("the sound server while the editor plays", med([r["server"] for r in eds])))
        print("%-40s %12.3f %14s" % ("paplay, its whole run", med([p[0] for p in paplays]), "-"))
        print("%-40s %12.3f %14s" % ("sox play, its whole run", sox_cpu, "-"))
        print()
        targets = [
            ("the editor at most 1.0 %% of a core while playing (%.2f)" % ed_cpu, ed_cpu <= 1.0),
            ("at most 3 times sox play (%.1f times)" % ratio(ed_cpu, sox_cpu), ed_cpu <= 3 * sox_cpu),
            ("exec to first picture at most 2 times the plain window's (%.2f)" % ratio(ed_first, pl_first),
             ed_first <= 2 * pl_first),
            ("resident memory at most 3 times the plain window's (%.2f)" % ratio(ed_rss, pl_rss), ed_rss <= 3 * pl_rss),
            ("the window made once", all(r["windows"] == 1 for r in eds)),
            ("no OpenGL loaded", not gl),
        ]
        for what, held in targets:
            print("%-8s %s" % ("held" if held else "NOT HELD", what))
        must = all(r["windows"] == 1 for r in eds) and not gl
        for f in failed:
            print("failed: " + f)
        ok = must and not failed
        print("play cost: %s" % ("ok" if ok else "FAILED"))
        return 0 if ok else 1
    finally:
        subprocess.run(["pactl", "exit"], env=env, capture_output=True)
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
