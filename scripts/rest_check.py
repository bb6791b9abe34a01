#!/usr/bin/env python3
"""How much the editor costs the host when it does nothing, and while it plays.

Runs build/zeb in a real window on an Xvfb display, with SDL's disk audio
driver, beside a plain SDL window that waits for events with a silent audio
device open (build/zeb_plain_window). Measures, from /proc, over all threads:

  - idle: the main menu with no input, over IDLE seconds: CPU (% of one
    core) and wakeups a second (context switches), for both programs, and
    their ratio;
  - playing: "Play sample" of a 65,530-sample WAV file, over PLAY seconds
    from the click: the editor's CPU.

Prints a table, and each thread of the editor. Exits 1 when the editor takes
more than 0.5 % of a core at rest or more than 25 % while it plays.

usage: rest_check.py --zeb build/zeb --plain build/zeb_plain_window [--idle 20] [--play 5]
                     [--audio-driver disk|pulseaudio|...]
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from zeb_window import Window, find_window, write_config

IDLE_LIMIT = 0.5      # % of one core
PLAY_LIMIT = 25.0
TOOLS = ["Xvfb", "xdotool", "xdpyinfo"]


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def threads(pid):
    try:
        return os.listdir("/proc/%d/task" % pid)
    except FileNotFoundError:
        return []


def sample(pid):
    """{tid: (name, cpu seconds, context switches)} for every live thread."""
    out = {}
    for tid in threads(pid):
        base = "/proc/%d/task/%s/" % (pid, tid)
        try:
            cpu_ns = int(open(base + "schedstat").read().split()[0])
            name = open(base + "comm").read().strip()
            switches = 0
            for line in open(base + "status"):
                if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                    switches += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            continue
        out[tid] = (name, cpu_ns / 1e9, switches)
    return out


def difference(before, after, seconds):
    """Per thread and in total: (% of a core, wakeups a second)."""
    rows, cpu, wakes = [], 0.0, 0
    for tid, (name, c1, s1) in after.items():
        c0, s0 = (before[tid][1], before[tid][2]) if tid in before else (0.0, 0)
        rows.append((name, tid, 100.0 * (c1 - c0) / seconds, (s1 - s0) / seconds))
        cpu += c1 - c0
        wakes += s1 - s0
    return 100.0 * cpu / seconds, wakes / seconds, rows


def write_tone(path, samples):
    """An 8-bit mono WAV file at 12,000 Hz: a 440 Hz tone."""
    data = bytes(int(128 + 100 * math.sin(2 * math.pi * 440 * i / 12000)) for i in range(samples))
    fmt = struct.pack("<HHIIHH", 1, 1, 12000, 12000, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zeb", required=True)
    ap.add_argument("--plain", required=True)
    ap.add_argument("--idle", type=float, default=20.0)
    ap.add_argument("--play", type=float, default=5.0)
    ap.add_argument("--audio-driver", default="disk",
                    help="SDL audio driver of both programs (the sound is checked with disk only)")
    args = ap.parse_args()
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("rest check: missing " + ", ".join(missing))
        return 1

    # On a memory file system when there is one: the sound file's writes
    # then cost what /dev/null costs the plain window.
    shm = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    work = tempfile.mkdtemp(prefix="zeb-rest-", dir=shm)
    display = ":%d" % (200 + os.getpid() % 100)
    # Wide enough that the plain window (at the left) never covers the
    # editor's (centred, at twice its size).
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "2600x1000x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    procs = []
    try:
        sound = os.path.join(work, "sound.raw")
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=args.audio_driver, SDL_DISKAUDIOFILE=sound)
        disk = args.audio_driver == "disk"
        for _ in range(50):
            if run(["xdpyinfo", "-display", display]).returncode == 0:
                break
            time.sleep(0.1)
        write_config(work)
        write_tone(os.path.join(work, "Tone.wav"), 65530)
        out = open(os.path.join(work, "zeb.out"), "w")
        zeb = subprocess.Popen([os.path.abspath(args.zeb)], cwd=work, env=env, stdout=out,
                               stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        procs.append(zeb)
        plain = subprocess.Popen([os.path.abspath(args.plain)], env=dict(env, SDL_DISKAUDIOFILE="/dev/null"),
                                 stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(plain)
        wid = find_window(env, "ZEB", zeb)
        if wid is None or find_window(env, "plain window", plain) is None:
            print("rest check: a window did not appear")
            return 1
        win = Window(env, wid)
        time.sleep(1.0)
        win.click(320, 240)            # past the title screen
        time.sleep(3.0)                # the main menu is drawn; the pointer rests

        z0, p0, t0 = sample(zeb.pid), sample(plain.pid), time.monotonic()
        time.sleep(args.idle)
        z1, p1, t1 = sample(zeb.pid), sample(plain.pid), time.monotonic()
        idle_cpu, idle_wakes, idle_rows = difference(z0, z1, t1 - t0)
        plain_cpu, plain_wakes, _ = difference(p0, p1, t1 - t0)

        win.click(60, 298)             # "Load file"
        time.sleep(1.5)
        win.click(60, 318)             # row 2 of the chooser: Tone.wav
        time.sleep(2.0)
        heard_from = os.path.getsize(sound) if disk else 0
        if os.environ.get("REST_SHOT"):
            run(["import", "-display", display, "-window", "root", os.environ["REST_SHOT"]])
        win.click(60, 358)             # "Play sample": 65,530 samples, 5.5 s
        z2, t2 = sample(zeb.pid), time.monotonic()
        time.sleep(args.play)
        z3, t3 = sample(zeb.pid), time.monotonic()
        # The tone went out: frames that are not silent, since the click.
        frames = b""
        if disk:
            with open(sound, "rb") as f:
                f.seek(heard_from)
                frames = f.read()
        loud = sum(1 for i in range(0, len(frames) - 3, 4) if abs(struct.unpack_from("<h", frames, i)[0]) > 1000)
        heard = loud / 48000.0
        play_cpu, play_wakes, play_rows = difference(z2, z3, t3 - t2)
        if zeb.poll() is not None:
            print("rest check: the editor ended early (status %s)" % zeb.returncode)
            return 1

        def ratio(a, b):
            return "%.1f" % (a / b) if b > 0 else "-"

        print("%-34s %12s %12s" % ("", "CPU % core", "wakeups/s"))
        print("%-34s %12.3f %12.1f" % ("editor at rest (%.0f s)" % args.idle, idle_cpu, idle_wakes))
        print("%-34s %12.3f %12.1f" % ("plain SDL window + silent audio", plain_cpu, plain_wakes))
        print("%-34s %12s %12s" % ("ratio editor / plain", ratio(idle_cpu, plain_cpu), ratio(idle_wakes, plain_wakes)))
        print("%-34s %12.3f %12.1f" % ("editor playing (%.0f s)" % args.play, play_cpu, play_wakes))
        if disk:
            print("sound heard while playing: %.2f s above silence" % heard)
        for title, rows in (("at rest", idle_rows), ("playing", play_rows)):
            print("editor threads %s:" % title)
            for name, tid, cpu, wakes in sorted(rows, key=lambda r: -r[2]):
                print("  %-16s %8s %10.3f %10.1f" % (name, tid, cpu, wakes))
        ok = idle_cpu <= IDLE_LIMIT and play_cpu <= PLAY_LIMIT and (heard >= 0.8 * args.play or not disk)
        print("rest check: %s (limits: %.1f %% at rest, %.0f %% playing)" % ("ok" if ok else "FAILED", IDLE_LIMIT, PLAY_LIMIT))
        return 0 if ok else 1
    finally:
        for p in procs:
            if p.poll() is None:
                p.kill()
            p.wait()
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
