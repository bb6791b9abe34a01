#!/usr/bin/env python3
"""The editor ended by the desktop, as a real process in a real window.

--part window (Xvfb, evilwm, xdotool, ImageMagick):
  - the window's close request (evilwm's own close, Ctrl+Alt+Escape: the
    window manager sends WM_DELETE_WINDOW, as a close button does; evilwm
    draws none) ends an editor with nothing
    to lose at once; after a change it shows the "Waveform data will be
    lost!" box over the FX menu, NO gives back the very picture and the
    editor goes on, YES ends it with nothing kept;
  - SIGTERM, SIGHUP and SIGINT after a change end it with status 1, the
    sample kept as a WAV file under $XDG_STATE_HOME/zeb, or
    ~/.local/state/zeb when that is unset or empty, and one line naming
    it; the next start names it once, on standard output and standard
    error, the start after that does not;
  - the X server killed under an editor with a change: it keeps the sample
    the same way before it ends, status 1;
  - with a save's fsync slowed (strace), SIGTERM or the close request that
    comes while its temporary file stands lets the save finish: the file
    whole, no temporary file, nothing kept, status 1; a second SIGTERM ends
    the editor at once, the save's temporary file removed.
--part zebfx (strace): zebfx's save slowed the same way and ended by
  SIGTERM, SIGINT or SIGHUP leaves no temporary file, and OUT as it was.

usage: ends.py --zeb BUILD/zeb --zebfx BUILD/zebfx --part window|zebfx
Exits 77 (skipped) when a tool the part needs is missing.
"""
import argparse
import glob
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from zeb_window import Window, check, failures, finish, run_tool, start_xvfb, write_config  # noqa: E402
import zeb_window  # noqa: E402

SKIP = 77
WAIT = 60             # seconds for a window event; a loaded host can be slow
SLOW_FSYNC = 2000000  # microseconds strace holds each fsync
MENU_X, SAVE_Y, EDIT_Y = 60, 308, 348
FX_Y, REVERSE_Y = 318, 348            # "FX..." in the edit menu, "Reverse" in the FX menu
NO_X, YES_X, ANSWER_Y = 350, 298, 393
WINDOW_TOOLS = ["Xvfb", "evilwm", "xdotool", "xdpyinfo", "import"]
TONE = bytes((i * 7 + i // 50) & 255 for i in range(3001))   # loads as its first 3,000 bytes


def until(what, timeout=WAIT, proc=None):
    return zeb_window.until(what, timeout, proc)


def white_in(picture, left, top, right, bottom):
    if picture is None:
        return 0
    return sum(picture[3 * (640 * y + x):3 * (640 * y + x) + 3] == b"\xff\xff\xff"
               for y in range(top, bottom + 1) for x in range(left, right + 1))


def blue_at(picture, x, y):
    return picture is not None and picture[3 * (640 * y + x):3 * (640 * y + x) + 3] == b"\x55\x55\xff"


def temps_below(*dirs):
    return [p for d in dirs for p in glob.glob(os.path.join(d, "**", ".zeb-*.tmp"), recursive=True)]


def wav_of(samples):
    n = len(samples)
    return (b"RIFF" + (n + 36).to_bytes(4, "little") + b"WAVEfmt " + (16).to_bytes(4, "little") +
            (1).to_bytes(2, "little") + (1).to_bytes(2, "little") + (12000).to_bytes(4, "little") +
            (12000).to_bytes(4, "little") + (1).to_bytes(2, "little") + (8).to_bytes(2, "little") + b"data" +
            n.to_bytes(4, "little") + samples)


class Editor:
    """One run of the editor in the window, its output in files of its own."""

    def __init__(self, desk, env, name, args=("tone.smp",), wrap=()):
        self.desk, self.name = desk, name
        self.out = os.path.join(desk.root, name + ".out")
        self.err = os.path.join(desk.root, name + ".err")
        with open(self.out, "wb") as out, open(self.err, "wb") as err:
            self.proc = subprocess.Popen([*wrap, desk.zeb, *args], cwd=desk.start, env=env, stdout=out,
                                         stderr=err, stdin=subprocess.DEVNULL)
        self.window = None

    def pid(self):
        """The editor's own process (under strace, strace's child)."""
        if self.proc.args[0] == self.desk.zeb:
            return self.proc.pid
        kids = run_tool(["pgrep", "-P", str(self.proc.pid)], text=True).stdout.split()
        return int(kids[0]) if kids else None

    def shown(self):
        """The window, once its title screen waits for the click; then past it."""
        # The window of this process: one of an earlier run may still be going away.
        def own():
            pid = self.pid()
            ids = run_tool(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^ZEB"],
                           env=self.desk.env, text=True).stdout.split() if pid else []
            return ids[0] if ids else None
        wid = until(own, proc=self.proc)
        if wid is None:
            seen = run_tool(["xdotool", "search", "--name", "^ZEB"], env=self.desk.env, text=True).stdout.split()
            print("      no window of pid %s (running: %s; windows named ZEB: %s)"
                  % (self.pid(), self.proc.poll() is None, seen), flush=True)
            return False
        self.window = Window(self.desk.env, wid, self.desk.display)
        # The title screen's line of text, white, before the click past it.
        if not until(lambda: white_in(self.window.picture(), 310, 160, 520, 168) > 30, proc=self.proc):
            print("      window %s of pid %s: no title screen seen" % (wid, self.pid()), flush=True)
            return False
        self.click(320, 240)
        return True

    def click(self, x, y):
        self.window.click(x, y, pause=0.12)
        return self.window.settled()

    def change(self):
        """The sample reversed in the FX menu, which stays open; its picture."""
        self.click(MENU_X, EDIT_Y)
        self.click(MENU_X, FX_Y)
        return self.click(MENU_X, REVERSE_Y)

    def close_request(self):
        """The window manager's close of the window under the pointer."""
        self.window.xdo("key", "ctrl+alt+Escape")

    def ended(self, timeout=WAIT):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def said(self):
        return open(self.out, errors="replace").read(), open(self.err, errors="replace").read()

    def stop(self):
        if self.proc.poll() is None:
            pid = self.pid()
            if pid is not None and pid != self.proc.pid:
                try:
                    os.kill(pid, signal.SIGKILL)   # strace's child would outlive it
                except ProcessLookupError:
                    pass
            self.proc.kill()
            self.proc.wait()


class Desk:
    def __init__(self, zeb):
        self.zeb = zeb
        self.root = tempfile.mkdtemp(prefix="zeb-ends-")
        self.start = os.path.join(self.root, "start")
        self.home = os.path.join(self.root, "home")
        self.state = os.path.join(self.root, "state")
        os.makedirs(self.start)
        os.makedirs(self.home)
        with open(os.path.join(self.start, "tone.smp"), "wb") as f:
            f.write(TONE)
        write_config(self.start, extension="SMP")
        self.xvfb, self.display = start_xvfb(1300, 980, 600 + os.getpid() % 200)
        print("Xvfb on %s" % self.display, flush=True)
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="disk", HOME=self.home,
                        XDG_STATE_HOME=self.state, SDL_DISKAUDIOFILE=os.path.join(self.root, "sound.raw"))
        self.env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        self.wm = subprocess.Popen(["evilwm", "--bw", "0"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def close(self):
        self.wm.kill()
        self.wm.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.root, ignore_errors=True)


def kept_in(d):
    return sorted(glob.glob(os.path.join(d, "tone-*.wav")))


def close_requests(desk):
    # Nothing to lose: the close ends the editor at once.
    ed = Editor(desk, desk.env, "close-at-once")
    try:
        if not check(ed.shown(), "a window, past its title screen"):
            return
        ed.close_request()
        status = ed.ended(10)
        check(status == 1, "with nothing to lose the close request ends the editor at once, status 1 (%s)" % status)
    finally:
        ed.stop()

    ed = Editor(desk, desk.env, "close-asks")
    try:
        if not ed.shown():
            return
        ed.change()
        ed.window.point(600, 470)   # the pointer somewhere of its own
        before = ed.window.settled()
        ed.close_request()
        box = until(lambda: blue_at(ed.window.picture(), 430, 400), timeout=10, proc=ed.proc)
        check(box and ed.proc.poll() is None, "after a change the close request shows the box, the editor waits")
        ed.click(NO_X, ANSWER_Y)
        after = until(lambda: (lambda p: p if p == before else None)(ed.window.settled()), timeout=10)
        check(after == before, "NO gives back the very picture the close came over")
        check(ed.proc.poll() is None, "and the editor goes on")
        ed.click(MENU_X, REVERSE_Y)   # the FX menu still answers: reversed back, nothing to lose
        ed.close_request()
        check(ed.ended(10) == 1, "reversed back, the next close request ends it at once")
        check(kept_in(os.path.join(desk.state, "zeb")) == [], "nothing was kept")
    finally:
        ed.stop()

    ed = Editor(desk, desk.env, "close-yes")
    try:
        if not ed.shown():
            return
        ed.change()
        ed.close_request()
        check(until(lambda: blue_at(ed.window.picture(), 430, 400), timeout=10, proc=ed.proc), "the box again")
        ed.click(YES_X, ANSWER_Y)
        check(ed.ended(10) == 1, "YES in the box ends the editor, status 1")
        check(kept_in(os.path.join(desk.state, "zeb")) == [], "with nothing kept")
    finally:
        ed.stop()


def signals(desk):
    reversed_tone = TONE[:3000][::-1]
    runs = [(signal.SIGTERM, {"XDG_STATE_HOME": desk.state}, os.path.join(desk.state, "zeb")),
            (signal.SIGHUP, {"XDG_STATE_HOME": ""}, os.path.join(desk.home, ".local", "state", "zeb")),
            (signal.SIGINT, {}, os.path.join(desk.home, ".local", "state", "zeb"))]
    for sig, extra, where in runs:
        env = dict(desk.env, **extra)
        if not extra:
            env.pop("XDG_STATE_HOME")
        how = "%s (XDG_STATE_HOME %s)" % (sig.name, repr(extra["XDG_STATE_HOME"]) if extra else "unset")
        before = set(kept_in(where))
        ed = Editor(desk, env, "signal-" + sig.name)
        try:
            if not ed.shown():
                check(False, how + ": a window")
                continue
            ed.change()
            os.kill(ed.proc.pid, sig)
            status = ed.ended(20)
            new = sorted(set(kept_in(where)) - before)
            check(status == 1, "%s after a change: the editor ends, status 1 (%s)" % (how, status))
            if not check(len(new) == 1, "%s: the sample kept in %s (%s)" % (how, where, new)):
                continue
            path = new[0]
            check(open(path, "rb").read() == wav_of(reversed_tone), "%s: as the editor's WAV of the reversed tone"
                  % how)
            check(os.stat(path).st_mode & 0o777 == 0o600, "%s: private to the user" % how)
            out, err = ed.said()
            check(out.count("kept the unsaved sample: %s\n" % path) == 1, "%s: one line naming it (%r)"
                  % (how, out[-300:]))
            check(temps_below(desk.start, where) == [], "%s: no temporary file left" % how)
        finally:
            ed.stop()

        # The next start names it, once; the one after does not.
        for n, named in ((1, True), (2, False)):
            nxt = Editor(desk, env, "after-%s-%d" % (sig.name, n))
            try:
                nxt.shown()
                nxt.close_request()
                check(nxt.ended(10) == 1, "%s: start %d ends on the close request (nothing to lose)" % (how, n))
                out, err = nxt.said()
                line = "kept from an earlier run: %s\n" % path
                check((out.count(line), err.count("zeb: " + line)) == ((1, 1) if named else (0, 0)),
                      "%s: start %d %s on standard output and error" % (how, n, "names it" if named
                                                                        else "does not name it again"))
            finally:
                nxt.stop()


def slowed_saves(desk):
    if shutil.which("strace") is None:
        print("skip  the slowed saves: no strace")
        return
    wrap = ("strace", "-f", "--seccomp-bpf", "-qq", "-o", "/dev/null", "-e", "trace=fsync",
            "-e", "inject=fsync:delay_enter=%d" % SLOW_FSYNC)
    for how in ("SIGTERM", "close request", "a second SIGTERM"):
        name = "slow" + {"SIGTERM": "T", "close request": "C"}.get(how, "S")
        if os.path.exists(os.path.join(desk.start, name + ".SMP")):
            os.remove(os.path.join(desk.start, name + ".SMP"))   # a new file: no question asked
        kept_before = kept_in(os.path.join(desk.state, "zeb"))
        ed = Editor(desk, desk.env, "slow-" + name, wrap=wrap)
        try:
            if not check(ed.shown(), "under strace: a window"):
                continue
            ed.change()
            ed.click(MENU_X, 428)               # the FX menu's "Quit"
            ed.click(MENU_X, 388)               # the edit menu's "Quit"
            ed.window.click(MENU_X, SAVE_Y)     # "Save file": the name prompt
            time.sleep(1.0)
            ed.window.type(name)
            time.sleep(0.5)
            ed.window.key("Return")
            under_way = until(lambda: temps_below(desk.start), timeout=20, proc=ed.proc)
            check(bool(under_way), "%s: the save's temporary file stands (%s)" % (how, under_way))
            if how == "close request":
                ed.close_request()
            else:
                os.kill(ed.pid(), signal.SIGTERM)
            if how == "a second SIGTERM":
                time.sleep(0.3)
                os.kill(ed.pid(), signal.SIGTERM)
            status = ed.ended(60)
            saved = os.path.join(desk.start, name + ".SMP")
            check(status == 1, "%s during the save: the editor ends, status 1 (%s)" % (how, status))
            if how == "a second SIGTERM":
                # Insisted on: the editor ends at once, the save given up.
                check(not os.path.exists(saved), "%s: the save given up, no file of that name" % how)
            else:
                check(os.path.exists(saved) and open(saved, "rb").read() == TONE[:3000][::-1],
                      "%s: the save finished first, the file whole" % how)
            check(temps_below(desk.start, desk.state) == [], "%s: no temporary file left" % how)
            check(kept_in(os.path.join(desk.state, "zeb")) == kept_before, "%s: nothing to keep once saved" % how)
        finally:
            ed.stop()


def display_loss(desk):
    where = os.path.join(desk.state, "zeb")
    before = set(kept_in(where))
    ed = Editor(desk, desk.env, "display-lost")
    try:
        if not check(ed.shown(), "a window, for the display's loss"):
            return
        ed.change()
        desk.xvfb.kill()
        desk.xvfb.wait()
        status = ed.ended(20)
        new = sorted(set(kept_in(where)) - before)
        check(status == 1, "the X server killed: the editor ends, status 1 (%s)" % status)
        check(len(new) == 1 and open(new[0], "rb").read() == wav_of(TONE[:3000][::-1]),
              "having kept the sample (%s)" % new)
        check(temps_below(desk.start, where) == [], "no temporary file left")
    finally:
        ed.stop()


def window(zeb):
    desk = Desk(zeb)
    try:
        close_requests(desk)
        signals(desk)
        slowed_saves(desk)
        display_loss(desk)   # the last: it takes the display away
    finally:
        if failures:
            for f in sorted(glob.glob(os.path.join(desk.root, "*.out")) + glob.glob(os.path.join(desk.root, "*.err"))):
                text = open(f, errors="replace").read()
                if text.strip():
                    print("--- %s:\n%s" % (os.path.basename(f), text[-1500:]))
        desk.close()


def zebfx_saves(zebfx):
    root = tempfile.mkdtemp(prefix="zeb-ends-fx-")
    try:
        src = os.path.join(root, "in.smp")
        with open(src, "wb") as f:
            f.write(TONE)
        for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            out = os.path.join(root, "out.smp")
            with open(out, "wb") as f:
                f.write(b"old")
            proc = subprocess.Popen(["strace", "--seccomp-bpf", "-qq", "-o", "/dev/null", "-e", "trace=fsync",
                                     "-e", "inject=fsync:delay_enter=%d" % SLOW_FSYNC, zebfx, src, out, "reverse"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            under_way = until(lambda: temps_below(root), timeout=20, proc=proc)
            check(bool(under_way), "zebfx %s: the save's temporary file stands" % sig.name)
            kids = run_tool(["pgrep", "-P", str(proc.pid)], text=True).stdout.split()
            if kids:
                os.kill(int(kids[0]), sig)
            try:
                proc.wait(30)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
            check(temps_below(root) == [], "zebfx %s during its save: no temporary file left" % sig.name)
            check(open(out, "rb").read() == b"old", "zebfx %s: OUT as it was" % sig.name)
            check(proc.returncode != 0, "zebfx %s: not a success (%s)" % (sig.name, proc.returncode))
    finally:
        shutil.rmtree(root, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zeb")
    ap.add_argument("--zebfx")
    ap.add_argument("--part", choices=["window", "zebfx"], required=True)
    args = ap.parse_args()
    if args.part == "zebfx":
        if shutil.which("strace") is None:
            print("SKIP: zebfx's interrupted save needs strace (scripts/install-deps.sh installs it)")
            return SKIP
        zebfx_saves(os.path.abspath(args.zebfx))
    else:
        missing = [t for t in WINDOW_TOOLS if shutil.which(t) is None]
        if missing:
            print("SKIP: the desktop's ends need %s (scripts/install-deps.sh installs them)" % ", ".join(missing))
            return SKIP
        window(os.path.abspath(args.zeb))
    return finish("passed")


if __name__ == "__main__":
    sys.exit(main())
