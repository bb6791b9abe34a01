#!/usr/bin/env python3
"""The walk-through in the real window.

Runs the built editor under Xvfb, drives it with xdotool along
tests/fixtures/walkthrough_steps.txt (load a WAV file made by sox, Echo,
"UNDO", Echo again, play, save as WAV, quit with YES), with SDL's disk audio
driver standing in for the sound card. The same steps run first on the
scripted host (test_walkthrough), which leaves its framebuffer pictures, its
saved file and the sample the effect functions give; this script then checks:

  - every picture of the window, scaled down to 640 x 480, equals the
    scripted host's picture apart from the pointer (and, on the title
    screen, the blinking frame);
  - the captured sound lasts as long as the sample at the playback rate and
    is not silent;
  - the credits roll, the window closes, the exit text is printed, exit status 1;
  - `sox --i` reads the saved file as 8-bit unsigned mono at 12,000 samples
    a second, and its bytes equal the effect functions' result.

With --tone RATE,BITS,CHANNELS the sample is a tone of that form (the
default 12000,8,1 is one ZEB keeps byte for byte); any other is decoded
and converted on loading, then followed against sox's own conversion and
heard at 440 Hz.

usage: walkthrough.py --zeb BUILD/zeb --scripted BUILD/test_walkthrough --steps STEPS
                      [--tone RATE,BITS,CHANNELS] [--keep DIR]
Exits 77 (skipped) when Xvfb, xdotool, xdpyinfo, ImageMagick or sox is missing.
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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from zeb_window import Window, check, finish, run, start_xvfb, write_config  # noqa: E402

SKIP = 77
PLAY_RATE = 1193182 / 100          # sample positions per second during playback
AUDIO_RATE = 48000                 # SDL's disk audio file: 48 kHz, 2 channels, s16
PALETTE = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
           0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
POINTER_BOX = 24                   # differences must fit in a box this size: the pointer
TITLE_FRAME = (348, 173, 512, 292) # the title screen's frame, blinking solid and dotted
TOOLS = ["Xvfb", "xdotool", "xdpyinfo", "import", "convert", "sox"]



def read_steps(path):
    steps = []
    for line in open(path):
        words = line.split("#")[0].split()
        if words:
            steps.append(words)
    return steps


def rgb(pic, i):
    return pic[3 * i] << 16 | pic[3 * i + 1] << 8 | pic[3 * i + 2]


WINDOW_WAIT = 60   # seconds; a loaded host with a software GL can be slow to open the window


class Editor:
    """The built editor on a fresh Xvfb display, with SDL's disk audio driver
    as its sound card; `wid` is its window, None when none appeared."""

    def __init__(self, binary, root, start):
        self.xvfb, self.display = start_xvfb(1600, 1200, 100 + os.getpid() % 300)
        # SDL's own software renderer: Xvfb has no GPU, and starting a
        # software OpenGL on a loaded host can take longer than the test.
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="disk",
                        SDL_DISKAUDIOFILE=os.path.join(root, "audio.raw"), SDL_RENDER_DRIVER="software",
                        XDG_STATE_HOME=os.path.join(root, "state"))   # no kept sample of the user's named
        # A sanitizer build: what the desktop libraries under SDL keep at exit is not ours.
        self.env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        self.out_path, self.err_path = os.path.join(root, "stdout.txt"), os.path.join(root, "stderr.txt")
        self.out, self.err = open(self.out_path, "wb"), open(self.err_path, "wb")
        self.prog = subprocess.Popen([os.path.abspath(binary)], cwd=start, env=self.env,
                                     stdout=self.out, stderr=self.err, stdin=subprocess.DEVNULL)
        self.wid = None
        end = time.time() + WINDOW_WAIT
        while time.time() < end and self.prog.poll() is None:
            ids = run(["xdotool", "search", "--onlyvisible", "--name", "^ZEB$"], env=self.env,
                      text=True).stdout.split()
            if ids:
                self.wid = ids[0]
                break
            time.sleep(0.1)

    def state(self):
        status = self.prog.poll()
        return "still ran" if status is None else "ended with status %s" % status

    def errors(self):
        return open(self.err_path, errors="replace").read()[-3000:]

    def close(self):
        if self.prog.poll() is None:
            self.prog.kill()
            self.prog.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        self.out.close()
        self.err.close()


def compare(name, pic, idx_path):
    ref = b"".join(struct.pack("BBB", c >> 16, c >> 8 & 255, c & 255)
                   for c in (PALETTE[b & 15] for b in open(idx_path, "rb").read()))
    diff = [] if pic == ref else [i for i in range(640 * 480) if pic[3 * i:3 * i + 3] != ref[3 * i:3 * i + 3]]
    if name == "title":
        l, t, r, b = TITLE_FRAME
        diff = [i for i in diff if not (l <= i % 640 <= r and t <= i // 640 <= b)]
    if not diff:
        return check(True, "picture %-12s equals the scripted host's" % name)
    xs, ys = [i % 640 for i in diff], [i // 640 for i in diff]
    box = (min(xs), min(ys), max(xs), max(ys))
    small = box[2] - box[0] < POINTER_BOX and box[3] - box[1] < POINTER_BOX
    return check(small, "picture %-12s equals the scripted host's apart from the pointer "
                 "(%d pixels differ in (%d, %d)-(%d, %d))" % ((name, len(diff)) + box))


def save_picture(pic, path):
    """Writes a 640 x 480 RGB picture as a PNG through ImageMagick."""
    run(["convert", "-size", "640x480", "-depth", "8", "rgb:-", path], input=pic)


def loud_span(path, window=240):
    """The stretch of the capture where the sound swings widely: the 5 ms windows
    whose peak-to-peak on the left channel reaches a fifth of the loudest one (the
    fading offset a held level leaves behind swings far less). Gives start and end
    in seconds, the rms of both channels and the frequency heard."""
    raw = open(path, "rb").read()
    n = len(raw) // 4
    samples = struct.unpack("<%dh" % (2 * n), raw[: n * 4])
    left, right = samples[0::2], samples[1::2]
    swing = [max(left[k:k + window]) - min(left[k:k + window]) for k in range(0, n - window, window)]
    if not swing or max(swing) < 2000:
        return None
    loud = [k for k, v in enumerate(swing) if v >= max(swing) / 5]
    a, b = loud[0] * window, (loud[-1] + 1) * window
    rms = lambda ch: math.sqrt(sum(v * v for v in ch[a:b]) / (b - a))
    return a / AUDIO_RATE, b / AUDIO_RATE, rms(left), rms(right), tone(left[a:b]), held_gaps(left, right, a, b)


def held_gaps(left, right, a, b, shortest=AUDIO_RATE // 1000):
    """Seconds inside [a, b) where one frame is held unchanged for 1 ms or more:
    where the sound card asked before the machine had rendered its sound (a
    real-time window on a starved host) and the last frame was held. A played
    tone never holds still that long."""
    held, run = 0, 1
    for i in range(a + 1, b):
        if left[i] == left[i - 1] and right[i] == right[i - 1]:
            run += 1
            continue
        if run >= shortest:
            held += run
        run = 1
    if run >= shortest:
        held += run
    return held / AUDIO_RATE


def tone(wave):
    """Frequency from the mean period between rising zero crossings, leaving out
    the ringing near a crossing and periods far from the usual one."""
    crossings = []
    for i in range(1, len(wave)):
        if wave[i - 1] < 0 <= wave[i] and (not crossings or i - crossings[-1] > 20):
            crossings.append(i)
    periods = sorted(b - a for a, b in zip(crossings, crossings[1:]))
    if not periods:
        return 0.0
    usual = periods[len(periods) // 2]
    regular = [p for p in periods if abs(p - usual) <= usual / 10]
    return AUDIO_RATE * len(regular) / sum(regular)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--zeb", required=True)
    ap.add_argument("--scripted", required=True)
    ap.add_argument("--steps", required=True)
    ap.add_argument("--tone", default="12000,8,1", help="rate, bits and channels of the sample file")
    ap.add_argument("--keep", help="copy the pictures and files here")
    args = ap.parse_args()

    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print("SKIP: the walk-through in the real window needs %s (scripts/install-deps.sh "
              "installs them)" % ", ".join(missing))
        return SKIP

    root = tempfile.mkdtemp(prefix="zeb-walkthrough-")
    start, scripted, shots = (os.path.join(root, d) for d in ("start", "scripted", "window"))
    for d in (start, shots):
        os.makedirs(d)
    steps = read_steps(args.steps)
    try:
        return walk(args, root, start, scripted, shots, steps)
    finally:
        if args.keep:
            shutil.copytree(root, args.keep, dirs_exist_ok=True)
        shutil.rmtree(root, ignore_errors=True)


def walk(args, root, start, scripted, shots, steps):
    source = os.path.join(start, "Tone.wav")
    rate, bits, channels = (int(v) for v in args.tone.split(","))
    encoding = "unsigned-integer" if bits == 8 else "signed-integer"
    r = run(["sox", "-n", "-r", str(rate), "-b", str(bits), "-e", encoding, "-c", str(channels), source,
             "synth", "0.5", "sine", "440", "vol", "0.5"])
    if not check(r.returncode == 0, "sox made the sample Tone.wav (%d a second, %d-bit, %d channels)"
                 % (rate, bits, channels)):
        return 1
    write_config(start)
    # Loading keeps an 8-bit mono file near the playback rate as stored and
    # decodes and converts any other; the scripted host follows sox then.
    decoded = not (bits == 8 and channels == 1 and abs(rate / PLAY_RATE - 1) <= 0.01)

    # The same steps on the scripted host first.
    env = dict(os.environ, ZEB_WALK_DIR=start, ZEB_WALK_OUT=scripted)
    if decoded:
        reference = os.path.join(root, "sox.raw")
        r = run(["sox", "-D", source, "-r", "11932", "-c", "1", "-b", "8", "-e", "unsigned-integer",
                 "-t", "raw", reference])
        if not check(r.returncode == 0, "sox converted Tone.wav to the playback rate"):
            return 1
        env["ZEB_WALK_REFERENCE"] = reference
    r = run([args.scripted, "--gtest_filter=Walkthrough.*"], env=env, text=True)
    if not check(r.returncode == 0, "the scripted host's walk passed"):
        print(r.stdout[-3000:], r.stderr[-3000:])
        return 1
    expected = open(os.path.join(scripted, "expected.raw"), "rb").read()
    saved_name = "echo.WAV"

    # Then the real window.
    for attempt in (1, 2):
        editor = Editor(args.zeb, root, start)
        if editor.wid:
            break
        print("no window titled ZEB within %d s (attempt %d); the editor %s; its error output:\n%s"
              % (WINDOW_WAIT, attempt, editor.state(), editor.errors()))
        print(run(["xwininfo", "-root", "-tree"], env=editor.env, text=True).stdout[-2000:])
        editor.close()
    if not check(editor.wid is not None, "a window titled ZEB appeared"):
        return 1
    prog, env, display, wid = editor.prog, editor.env, editor.display, editor.wid
    try:
        time.sleep(0.3)
        win = Window(env, wid, display)
        print("window %dx%d, scale %d" % (*win.size(), win.placement()[0]))

        for st in steps:
            kind = st[0]
            if prog.poll() is not None:
                check(False, "the editor still runs before step %s" % " ".join(st))
                return 1
            if kind == "shot":
                pic = win.settled()
                save_picture(pic, os.path.join(shots, st[1] + ".png"))
                compare(st[1], pic, os.path.join(scripted, st[1] + ".idx"))
            elif kind == "click":
                win.click(int(st[1]), int(st[2]))
                win.settled()
            elif kind == "type":
                win.type(st[1])
                win.settled()
            elif kind == "key":
                win.key(st[1])
                win.settled()
            elif kind == "play":
                time.sleep(len(expected) / PLAY_RATE + 0.2)
                win.settled()
            elif kind == "quit":
                clicked = time.time()
                win.click(int(st[1]), int(st[2]))
                time.sleep(0.8)
                pic = win.picture()
                if check(pic is not None, "the window still shows after YES"):
                    save_picture(pic, os.path.join(shots, "credits.png"))
                    frame = [rgb(pic, 200 * 640 + x) for x in range(225, 416)] + \
                            [rgb(pic, y * 640 + 225) for y in range(200, 252)]
                    inside = [rgb(pic, y * 640 + x) for y in range(201, 250) for x in range(226, 415)]
                    check(all(p == PALETTE[5] for p in frame) and any(p != 0 for p in inside),
                          "the credits roll in their magenta window")
                try:
                    status = prog.wait(timeout=60)
                except subprocess.TimeoutExpired:
                    status = None
                rolled = time.time() - clicked
                check(status == 1, "the editor ended with exit status 1 (got %s), %.1f s after YES"
                      % (status, rolled))
                check(rolled > 2.5, "the credits took their time (at least the 2.5 s of the "
                      "trailing steps)")
                gone = run(["xdotool", "search", "--onlyvisible", "--name", "^ZEB$"], env=env,
                           text=True).stdout.split()
                check(not gone, "the window closed")
            else:
                check(False, "known step %s" % kind)
                return 1
    finally:
        editor.close()

    said = open(editor.out_path, "rb").read()
    scripted_said = open(os.path.join(scripted, "stdout.txt"), "rb").read()
    check(said == scripted_said and b"Goodbye." in said,
          "the exit text was printed, as on the scripted host (%d bytes)" % len(said))

    # The sound that reached the sound card.
    span = loud_span(os.path.join(root, "audio.raw"))
    if check(span is not None, "the captured sound is not silent"):
        a, b, rms_l, rms_r, heard, gaps = span
        want = len(expected) / PLAY_RATE
        # Gaps where the card ran short on a starved host lengthen the sound
        # by their own length and are left out; the sound check
        # (scripts/sound-check.sh) is where gaps are measured.
        check(abs((b - a - gaps) - want) < 0.03, "the sound lasts %.3f s (%.3f s of it held where "
              "the card ran short), the sample %d samples at %.1f a second: %.3f s"
              % (b - a, gaps, len(expected), PLAY_RATE, want))
        if decoded:
            want = 440
            check(abs(heard - want) < 2, "it is the 440 Hz tone, converted to the playback rate: "
                  "%.1f Hz" % heard)
        else:
            want = 440 * PLAY_RATE / rate
            check(abs(heard - want) < 2, "it is the 440 Hz tone of %d samples a second played at "
                  "the playback rate, %.1f Hz: %.1f Hz" % (rate, want, heard))
        check(rms_l > 3000 and abs(rms_l - rms_r) < 0.05 * rms_l,
              "it is heard on both speakers (rms %.0f and %.0f)" % (rms_l, rms_r))

    # The saved file.
    saved = os.path.join(start, saved_name)
    if not check(os.path.exists(saved), "the window's walk saved %s" % saved_name):
        return 1
    info = run(["soxi", saved] if shutil.which("soxi") else ["sox", "--i", saved], text=True).stdout
    fields = {k.strip(): v.strip() for k, _, v in (l.partition(":") for l in info.splitlines()) if v}
    check(fields.get("Channels") == "1" and fields.get("Sample Rate") == "12000"
          and fields.get("Precision") == "8-bit"
          and fields.get("Sample Encoding") == "8-bit Unsigned Integer PCM"
          and ("= %d samples" % len(expected)) in fields.get("Duration", ""),
          "sox --i reads it as 8-bit unsigned mono, 12,000 a second, %d samples" % len(expected))
    data = open(saved, "rb").read()
    check(data[44:] == expected, "its sample bytes equal what the effect functions give")
    check(data == open(os.path.join(scripted, saved_name), "rb").read(),
          "it equals the file saved on the scripted host")

    return finish("walk-through passed")


if __name__ == "__main__":
    sys.exit(main())
