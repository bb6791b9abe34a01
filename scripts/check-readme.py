#!/usr/bin/env python3
"""Runs every command of README's example blocks (the indented blocks after
a line `<!-- examples: ... -->`) as written, from the project's directory,
and checks that each succeeds and that the work tree is as clean afterwards
as before (`git status --porcelain`). An editor command that opens the
window (`build/zeb` with no option or with a FILE or DIR) counts when the
editor is still running, without a display of its own (SDL's offscreen
video, no sound card), after its start: it is then stopped.

usage: check-readme.py [ROOT]
"""
import os
import re
import signal
import subprocess
import sys
import time

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def example_commands(text):
    commands, lines, i = [], text.splitlines(), 0
    while i < len(lines):
        if lines[i].startswith("<!-- examples"):
            i += 1
            while i < len(lines) and not lines[i].strip():
                i += 1
            while i < len(lines) and lines[i].startswith("    "):
                commands.append(lines[i][4:])
                i += 1
        i += 1
    return commands


def without_comment(command):
    return re.sub(r"\s+#\s.*$", "", command).strip()


def status():
    return subprocess.run(["git", "status", "--porcelain"], cwd=root, capture_output=True, text=True).stdout


def main():
    commands = example_commands(open(os.path.join(root, "README.md")).read())
    check(len(commands) > 0, "README has example blocks (%d commands)" % len(commands))
    before = status()
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
    for command in commands:
        line = without_comment(command)
        if re.match(r"^build/zeb(\s+[^-]\S*)?$", line):
            proc = subprocess.Popen(["bash", "-c", "exec " + line], cwd=root, env=env, stdout=subprocess.PIPE,
                                    stderr=subprocess.STDOUT, start_new_session=True)
            time.sleep(3)
            alive = proc.poll() is None
            if alive:
                os.killpg(proc.pid, signal.SIGKILL)
            out = proc.communicate()[0].decode("latin-1")
            check(alive, "%s: the editor runs (%s)" % (line, out.strip()[-200:]))
        else:
            got = subprocess.run(["bash", "-c", "set -o pipefail; " + line], cwd=root, env=env,
                                 capture_output=True, text=True, timeout=120)
            check(got.returncode == 0, "%s (status %d %s)" % (line, got.returncode, got.stderr.strip()[-200:]))
    after = status()
    check(after == before, "the work tree is as clean as before %s" % sorted(set(after.splitlines()) - set(before.splitlines())))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
