#!/usr/bin/env python3
"""The Debian package as a user gets it, so that it cannot rot:

  - lintian on the .deb reports no error and no warning;
  - it holds the programs, the manual pages, the system's default
    settings, the desktop entry, the AppStream metadata and the icons,
    and its Depends names the libraries the programs load (also those
    zebfx opens only when it needs them);
  - from a copy extracted with dpkg-deb: both programs run; each manual
    page shows with `man -l` and holds every line of its program's --help
    text; the desktop entry and the metadata validate; the icons are
    PNGs of their sizes;
  - the extracted editor in a real window (Xvfb, a window manager):
    started without a zeb.cfg, with HOME and XDG_CONFIG_DIRS pointing at
    a home of its own and the package's etc/xdg, it says nothing about
    zeb.cfg, lists WAV files in the file chooser at once, and leaving the
    configuration menu writes ~/.config/zeb/zeb.cfg (or, with
    XDG_CONFIG_HOME set, the file there) and nothing in the start
    directory; a zeb.cfg in the start directory is still the one used
    and written.

usage: check_package.py DEB
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from zeb_window import SURE_YES, Window, check, failures, find_window, run_tool, start_xvfb, write_config  # noqa: E402
import zeb_window  # noqa: E402

WAIT = 60
MENU_X, LOAD_Y, CONFIGURE_Y, QUIT_Y = 60, 298, 318, 378
CONFIG_QUIT_Y = 422
WHITE, BLUE = 0xFFFFFF, 0x5555FF


def run(cmd, **kw):
    return zeb_window.run(cmd, text=True, **kw)


def words(text):
    return " ".join(text.split())


def package(deb, root):
    lint = run(["lintian", deb])
    bad = [l for l in lint.stdout.splitlines() if re.match(r"^[EW]: ", l)]
    check(lint.returncode == 0 and not bad, "lintian: no error and no warning %s" % (bad or ""))

    listing = run(["dpkg-deb", "-c", deb]).stdout
    files = {l.split()[-1].lstrip(".") for l in listing.splitlines() if l.strip()}
    for want in ("/usr/bin/zeb", "/usr/bin/zebfx", "/usr/share/man/man1/zeb.1.gz", "/usr/share/man/man1/zebfx.1.gz",
                 "/etc/xdg/zeb/zeb.cfg", "/usr/share/applications/org.example.zeb.desktop",
                 "/usr/share/metainfo/org.example.zeb.metainfo.xml", "/usr/share/icons/hicolor/scalable/apps/zeb.svg",
                 "/usr/share/icons/hicolor/256x256/apps/zeb.png", "/usr/share/doc/zeb/copyright"):
        check(want in files, "the package holds %s" % want)
    conffiles = run(["dpkg-deb", "-f", deb, "Conffiles"]).stdout
    info = run(["dpkg-deb", "-I", deb, "conffiles"]).stdout
    check("/etc/xdg/zeb/zeb.cfg" in conffiles + info, "/etc/xdg/zeb/zeb.cfg is a conffile")
    depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
    for lib in ("libsdl2", "libsndfile1", "libsoxr0"):
        check(re.search(r"(^|[ ,])%s" % lib, depends) is not None, "Depends names %s (%s)" % (lib, depends.strip()))

    ext = os.path.join(root, "ext")
    check(run(["dpkg-deb", "-x", deb, ext]).returncode == 0, "dpkg-deb -x extracts it")
    return ext


def programs(ext, root):
    zeb, zebfx = os.path.join(ext, "usr/bin/zeb"), os.path.join(ext, "usr/bin/zebfx")
    got = run([zeb, "--version"])
    check(got.returncode == 0 and got.stdout.startswith("ZEB "), "zeb --version: %r" % got.stdout.strip())
    work = os.path.join(root, "work")
    os.makedirs(work)
    bell = os.path.join(work, "bell.wav")
    made = run([zebfx, "--patch", "type=4", bell])
    check(made.returncode == 0 and os.path.getsize(bell) > 44, "zebfx makes a patch as bell.wav (%s)" % made.stderr.strip())
    echoed = run([zebfx, bell, os.path.join(work, "echo.SMP"), "echo=25", "reverse"])
    check(echoed.returncode == 0 and os.path.getsize(os.path.join(work, "echo.SMP")) > 0,
          "zebfx applies effects to it (%s)" % echoed.stderr.strip())

    for name, program in (("zeb", zeb), ("zebfx", zebfx)):
        page = os.path.join(ext, "usr/share/man/man1/%s.1.gz" % name)
        shown = run(["man", "--warnings", "-l", page], env=dict(os.environ, MANWIDTH="80", MAN_KEEP_FORMATTING=""))
        text = re.sub(r".\x08", "", shown.stdout)
        check(shown.returncode == 0 and "SYNOPSIS" in text and shown.stderr.strip() == "",
              "man -l shows %s.1 without warnings %s" % (name, shown.stderr.strip()[:200]))
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES", "EXIT STATUS", "EXAMPLES"):
            check(re.search(r"^%s$" % section, text, re.M) is not None, "%s.1 has %s" % (name, section))
        usage = run([program, "--help"]).stdout
        flat = words(text)
        missing = []
        for line in usage.splitlines():
            # The usage lines' leading word and the section headings are the page's own layout.
            line = re.sub(r"^(Usage:|usage:)\s*", "", line.strip())
            line = re.sub(r"^(Keys|Files|Environment|Exit status):\s*", "", line)
            if line and words(line) not in flat:
                missing.append(line)
        check(not missing, "%s.1 holds every line of %s --help %s" % (name, name, missing[:3]))

    desktop = os.path.join(ext, "usr/share/applications/org.example.zeb.desktop")
    got = run(["desktop-file-validate", desktop])
    check(got.returncode == 0 and not got.stdout.strip(), "desktop-file-validate %s" % got.stdout.strip())
    entry = open(desktop).read()
    check("Exec=zeb %f" in entry and "Icon=zeb" in entry, "the entry starts zeb %f with its icon")
    for mime in ("audio/x-wav", "audio/x-aiff", "audio/flac", "audio/ogg", "audio/mpeg"):
        check(mime in entry, "the entry opens %s" % mime)
    got = run(["appstreamcli", "validate", "--no-net", "--pedantic",
               os.path.join(ext, "usr/share/metainfo/org.example.zeb.metainfo.xml")])
    check(got.returncode == 0, "appstreamcli validate --no-net --pedantic: %s" % got.stdout.strip().splitlines()[-1:])

    for size in (16, 22, 24, 32, 48, 64, 128, 256):
        with open(os.path.join(ext, "usr/share/icons/hicolor/%dx%d/apps/zeb.png" % (size, size)), "rb") as f:
            head = f.read(24)
        check(head[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", head[16:24]) == (size, size),
              "the %dx%d icon is a PNG of that size" % (size, size))
    return zeb, zebfx, bell


def pixel(shot, x, y):
    w, h, raw = shot
    at = (((h - 480) // 2 + y) * w + (w - 640) // 2 + x) * 3
    return raw[at] << 16 | raw[at + 1] << 8 | raw[at + 2]


def until(what, proc, timeout=WAIT):
    end = time.time() + timeout
    while True:
        got = what()
        if got or time.time() > end or proc.poll() is not None:
            return got
        time.sleep(0.1)


def session(zeb, env, start, label, row_name, written, untouched):
    """One run of the editor from `start`: past the title screen, "Load
    file" and the chooser's third row (`row_name` must be it), then the
    configuration menu left with Quit, which must write `written`; then
    Quit, YES. The files of `untouched` must keep their bytes."""
    before = {p: open(p, "rb").read() if os.path.exists(p) else None for p in untouched}
    out_path = os.path.join(start, "..", label + ".out")
    out = open(out_path, "wb")
    proc = subprocess.Popen([zeb], cwd=start, env=env, stdout=out, stderr=out, stdin=subprocess.DEVNULL)
    try:
        wid = find_window(env, "^ZEB", proc, WAIT)
        if not check(wid is not None, "%s: the installed editor opens a window" % label):
            return
        w = Window(env, wid, env["DISPLAY"])

        def shows(test):
            return until(lambda: (lambda s: s is not None and test(s))(w.shot()), proc)

        title = shows(lambda s: sum(pixel(s, x, 164) == WHITE for x in range(310, 520)) > 10)
        check(bool(title), "%s: the title screen" % label)
        time.sleep(0.3)
        w.click(320, 240, pause=0.15)
        time.sleep(1.0)
        w.click(MENU_X, LOAD_Y, pause=0.15)
        check(bool(shows(lambda s: pixel(s, 50, 425) == BLUE)), "%s: the file chooser" % label)
        time.sleep(0.3)
        w.click(MENU_X, LOAD_Y + 20, pause=0.15)
        got = until(lambda: w.name() == "ZEB - " + row_name, proc)
        check(bool(got), "%s: the chooser lists %s at once; clicked, it loads (title %r)" % (label, row_name, w.name()))
        time.sleep(0.5)
        w.click(MENU_X, CONFIGURE_Y, pause=0.15)
        time.sleep(1.0)
        w.click(MENU_X, CONFIG_QUIT_Y, pause=0.15)
        check(bool(until(lambda: os.path.exists(written), proc)),
              "%s: leaving the configuration menu writes %s" % (label, written))
        time.sleep(0.5)
        w.click(MENU_X, QUIT_Y, pause=0.15)
        time.sleep(1.0)
        w.click(*SURE_YES, pause=0.15)
        try:
            proc.wait(WAIT)
        except subprocess.TimeoutExpired:
            pass
        check(proc.returncode == 1, "%s: Quit, YES ends the editor (status %s)" % (label, proc.returncode))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        out.close()
    said = open(out_path, "rb").read().decode("latin-1")
    complaints = [m for m in ("error opening ZEB.CFG", "zeb.cfg failed", "zeb.cfg cannot", "zeb.cfg is not used")
                  if m in said]
    check(not complaints, "%s: no message about zeb.cfg %s" % (label, complaints))
    for p, old in before.items():
        now = open(p, "rb").read() if os.path.exists(p) else None
        check(now == old, "%s: %s left as it was" % (label, p))


def settings(zeb, bell, ext, root):
    for tool in ("Xvfb", "evilwm", "xdotool", "xdpyinfo", "import"):
        if shutil.which(tool) is None:
            check(False, "%s is installed (scripts/install-deps.sh)" % tool)
            return
    xvfb, display = start_xvfb(1024, 768, 300 + os.getpid() % 100)
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_") and not k.startswith("SDL_")}
    env.update(DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=os.path.join(root, "sound.raw"),
               HOME=os.path.join(root, "home"), XDG_CONFIG_DIRS=os.path.join(ext, "etc/xdg"))
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    os.makedirs(env["HOME"])
    wm = subprocess.Popen(["evilwm", "--bw", "0"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)
        start = os.path.join(root, "start")
        os.makedirs(start)
        shutil.copy(bell, os.path.join(start, "tone.wav"))
        with open(os.path.join(start, "other.SMP"), "wb") as f:
            f.write(bytes(range(200)))
        user_cfg = os.path.join(env["HOME"], ".config", "zeb", "zeb.cfg")
        system_cfg = os.path.join(ext, "etc/xdg/zeb/zeb.cfg")
        session(zeb, env, start, "no zeb.cfg anywhere", "tone.wav", user_cfg,
                [system_cfg, os.path.join(start, "zeb.cfg")])
        if os.path.exists(user_cfg):
            check(open(user_cfg, "rb").read().endswith(b"\r\nWAV\r\n"), "the user's zeb.cfg keeps the extension WAV")

        other = os.path.join(root, "xdg-home")
        session(zeb, dict(env, XDG_CONFIG_HOME=other), start, "XDG_CONFIG_HOME set", "tone.wav",
                os.path.join(other, "zeb", "zeb.cfg"), [system_cfg, user_cfg, os.path.join(start, "zeb.cfg")])

        own = os.path.join(root, "own")
        os.makedirs(own)
        write_config(own, "SMP")
        with open(os.path.join(own, "a.SMP"), "wb") as f:
            f.write(bytes(range(100)))
        shutil.copy(bell, os.path.join(own, "b.wav"))
        marker = os.path.join(own, "zeb.cfg")
        old = open(marker, "rb").read()
        os.utime(marker, (1, 1))
        session(zeb, env, own, "a zeb.cfg in the start directory", "a.SMP", marker, [system_cfg, user_cfg])
        check(os.stat(marker).st_mtime != 1 and open(marker, "rb").read().endswith(b"\r\nSMP\r\n") and old,
              "a zeb.cfg in the start directory is the one written")
    finally:
        wm.kill()
        xvfb.kill()
        wm.wait()
        xvfb.wait()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check_package.py DEB")
    root = tempfile.mkdtemp(prefix="zeb-package-")
    try:
        ext = package(sys.argv[1], root)
        zeb, _, bell = programs(ext, root)
        settings(zeb, bell, ext, root)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("%d failed" % len(failures) if failures else "the package holds")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
