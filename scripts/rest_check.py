#!/usr/bin/env python3
"""How much the editor costs the host when it does nothing, and while it plays.

Runs build/zeb in a real window on an Xvfb display, and a plain SDL window
that waits for events with a silent audio device open at SDL's default
block (build/zeb_plain_window), one after the other, with the same SDL
audio driver. Measures, from /proc, over all threads:

  - the plain window alone at rest, over IDLE seconds, and the sound
    server's processes meanwhile (--server-pids);
  - the editor alone at rest in the main menu, over IDLE seconds, and the
    server meanwhile: CPU (% of one core) and wakeups a second (context
    switches), and the ratios to the plain window's;
  - playing: "Play sample" of a 65,530-sample WAV file, over PLAY seconds
    from the click: the editor's CPU, its program thread's (zeb:cpu) and
    the server's.

Prints a table, and each thread of the editor. Exits 1 when the editor
takes more than 0.5 % of a core or 60 wakeups a second at rest, when the
server spends more than 1.5 times on the resting editor what it spends on
the resting plain window, or, with a sound server, when the program thread
takes more than 0.5 % of a core while it plays (with SDL's disk driver,
which writes the sound to a file, the limit while playing is 25 % for the
whole editor and the sound is checked in the file).

usage: rest_check.py --zeb build/zeb --plain build/zeb_plain_window [--idle 20] [--play 5]
                     [--audio-driver disk|native|pulseaudio|pipewire] [--server-pids PID,PID,...]
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

from sound_cost import threads, write_tone
from zeb_window import Window, find_window, stop_xvfb, write_config

IDLE_LIMIT = 0.5          # % of one core
WAKE_LIMIT = 60.0         # wakeups a second at rest
SERVER_RATIO = 1.5        # the server's CPU at the editor's rest over the plain window's
PROGRAM_PLAY_LIMIT = 0.5  # the program thread while playing through a sound server
PLAY_LIMIT = 25.0         # the whole editor while playing to a file
TOOLS = ["Xvfb", "xdotool", "xdpyinfo"]


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def sample(pids):
    """{(pid, tid): (name, cpu seconds, context switches)} for every live thread."""
    out = {}
    for pid in pids:
        for tid, (name, ns, _, switches) in threads(pid).items():
            out[(pid, tid)] = (name.removesuffix(" [main]"), ns / 1e9, switches)
    return out


def difference(before, after, seconds):
    """Per thread and in total: (% of a core, wakeups a second)."""
    rows, cpu, wakes = [], 0.0, 0
    for key, (name, c1, s1) in after.items():
        c0, s0 = (before[key][1], before[key][2]) if key in before else (0.0, 0)
        rows.append((name, key[1], 100.0 * (c1 - c0) / seconds, (s1 - s0) / seconds))
        cpu += c1 - c0
        wakes += s1 - s0
    return 100.0 * cpu / seconds, wakes / seconds, rows


def stop(proc):
    if proc.poll() is None:
        proc.kill()
    proc.wait()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zeb", required=True)
    ap.add_argument("--plain", required=True)
    ap.add_argument("--idle", type=float, default=20.0)
    ap.add_argument("--play", type=float, default=5.0)
    ap.add_argument("--audio-driver", default="disk",
                    help="SDL audio driver of both programs, or native: the editor's own card beside SDL's "
                         "pulseaudio driver (the sound is checked with disk only)")
    ap.add_argument("--server-pids", default="", help="the sound server's processes, comma-separated")
    args = ap.parse_args()
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("rest check: missing " + ", ".join(missing))
        return 1
    server = [int(p) for p in args.server_pids.split(",") if p]

    # On a memory file system when there is one: the sound file's writes
    # then cost what /dev/null costs the plain window.
    shm = "/dev/shm" if os.access("/dev/shm", os.W_OK) else None
    work = tempfile.mkdtemp(prefix="zeb-rest-", dir=shm)
    display = ":%d" % (200 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "2600x1000x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    procs = []
    try:
        sound = os.path.join(work, "sound.raw")
        # native: the editor's own card (the server's stream) beside the
        # plain window on SDL's pulseaudio driver.
        native = args.audio_driver == "native"
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="pulseaudio" if native else args.audio_driver,
                   SDL_DISKAUDIOFILE=sound)
        zeb_env = dict(env)
        if native:
            del zeb_env["SDL_AUDIODRIVER"]
        disk = args.audio_driver == "disk"
        for _ in range(50):
            if run(["xdpyinfo", "-display", display]).returncode == 0:
                break
            time.sleep(0.1)

        # The plain window alone.
        plain = subprocess.Popen([os.path.abspath(args.plain)], env=dict(env, SDL_DISKAUDIOFILE="/dev/null"),
                                 stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(plain)
        if find_window(env, "plain window", plain) is None:
            print("rest check: the plain window did not appear")
            return 1
        time.sleep(3.0)
        p0, ps0, t0 = sample([plain.pid]), sample(server), time.monotonic()
        time.sleep(args.idle / 2)
        p1, ps1, t1 = sample([plain.pid]), sample(server), time.monotonic()
        plain_cpu, plain_wakes, _ = difference(p0, p1, t1 - t0)
        plain_server_cpu, plain_server_wakes, _ = difference(ps0, ps1, t1 - t0)
        stop(plain)

        # The editor alone.
        write_config(work)
        write_tone(os.path.join(work, "Tone.wav"), 65530)
        out = open(os.path.join(work, "zeb.out"), "w")
        zeb = subprocess.Popen([os.path.abspath(args.zeb)], cwd=work, env=zeb_env, stdout=out,
                               stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        procs.append(zeb)
        wid = find_window(env, "ZEB", zeb)
        if wid is None:
            print("rest check: the editor's window did not appear")
            return 1
        win = Window(env, wid)
        time.sleep(1.0)
        win.click(320, 240)            # past the title screen
        time.sleep(4.0)                # the main menu is drawn; the pointer rests; the card rests
        z0, s0, t0 = sample([zeb.pid]), sample(server), time.monotonic()
        time.sleep(args.idle)
        z1, s1, t1 = sample([zeb.pid]), sample(server), time.monotonic()
        idle_cpu, idle_wakes, idle_rows = difference(z0, z1, t1 - t0)
        server_cpu, server_wakes, _ = difference(s0, s1, t1 - t0)

        win.click(60, 298)             # "Load file"
        time.sleep(1.5)
        win.click(60, 318)             # row 2 of the chooser: Tone.wav
        time.sleep(2.0)
        heard_from = os.path.getsize(sound) if disk else 0
        if os.environ.get("REST_SHOT"):
            run(["import", "-display", display, "-window", "root", os.environ["REST_SHOT"]])
        win.click(60, 358)             # "Play sample": 65,530 samples, 5.5 s
        z2, s2, t2 = sample([zeb.pid]), sample(server), time.monotonic()
        time.sleep(args.play)
        z3, s3, t3 = sample([zeb.pid]), sample(server), time.monotonic()
        # The tone went out: frames that are not silent, since the click.
        frames = b""
        if disk:
            with open(sound, "rb") as f:
                f.seek(heard_from)
                frames = f.read()
        loud = sum(1 for i in range(0, len(frames) - 3, 4) if abs(struct.unpack_from("<h", frames, i)[0]) > 1000)
        heard = loud / 48000.0
        play_cpu, play_wakes, play_rows = difference(z2, z3, t3 - t2)
        play_server_cpu, play_server_wakes, _ = difference(s2, s3, t3 - t2)
        program_play = sum(cpu for name, _, cpu, _ in play_rows if name == "zeb:cpu")
        if zeb.poll() is not None:
            print("rest check: the editor ended early (status %s)" % zeb.returncode)
            return 1

        def ratio(a, b):
            return "%.1f" % (a / b) if b > 0 else "-"

        print("rest check, SDL audio driver %s%s" % (args.audio_driver, "" if server else " (no server measured)"))
        print("%-40s %12s %12s" % ("", "CPU % core", "wakeups/s"))
        print("%-40s %12.3f %12.1f" % ("plain SDL window at rest (%.0f s)" % (args.idle / 2), plain_cpu, plain_wakes))
        if server:
            print("%-40s %12.3f %12.1f" % ("  the server meanwhile", plain_server_cpu, plain_server_wakes))
        print("%-40s %12.3f %12.1f" % ("editor at rest (%.0f s)" % args.idle, idle_cpu, idle_wakes))
        if server:
            print("%-40s %12.3f %12.1f" % ("  the server meanwhile", server_cpu, server_wakes))
        print("%-40s %12s %12s" % ("ratio editor / plain", ratio(idle_cpu, plain_cpu), ratio(idle_wakes, plain_wakes)))
        if server:
            print("%-40s %12s %12s" % ("ratio server: editor / plain", ratio(server_cpu, plain_server_cpu),
                                       ratio(server_wakes, plain_server_wakes)))
        print("%-40s %12.3f %12.1f" % ("editor playing (%.0f s)" % args.play, play_cpu, play_wakes))
        print("%-40s %12.3f %12s" % ("  its program thread (zeb:cpu)", program_play, ""))
        if server:
            print("%-40s %12.3f %12.1f" % ("  the server meanwhile", play_server_cpu, play_server_wakes))
        if disk:
            print("sound heard while playing: %.2f s above silence" % heard)
        for title, rows in (("at rest", idle_rows), ("playing", play_rows)):
            print("editor threads %s:" % title)
            for name, tid, cpu, wakes in sorted(rows, key=lambda r: -r[2]):
                print("  %-16s %8s %10.3f %10.1f" % (name, tid, cpu, wakes))
        ok = idle_cpu <= IDLE_LIMIT and idle_wakes <= WAKE_LIMIT
        if server:
            ok = ok and server_cpu <= SERVER_RATIO * max(plain_server_cpu, 0.01)
        if disk:
            ok = ok and play_cpu <= PLAY_LIMIT and heard >= 0.8 * args.play
        else:
            ok = ok and program_play <= PROGRAM_PLAY_LIMIT
        print("rest check: %s (limits: %.1f %% and %.0f wakeups/s at rest; the server at most %.1f x at the plain "
              "window's; playing: %s)" % ("ok" if ok else "FAILED", IDLE_LIMIT, WAKE_LIMIT, SERVER_RATIO,
                                         "%.0f %% to a file" % PLAY_LIMIT if disk else
                                         "the program thread %.1f %%" % PROGRAM_PLAY_LIMIT))
        return 0 if ok else 1
    finally:
        for p in procs:
            stop(p)
        stop_xvfb(xvfb)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
