#!/usr/bin/env python3
"""Checks the layering of src/: which part may include which.

Every `#include "..."` of a file under src/ is held against RULES, in the
way of Chromium's checkdeps. A file belongs to the row of the longest key
that is its folder or its own path without the extension; it may include
the headers of its own row, of the rows its row lists and the single
headers its row lists. Each forbidden include is one line:

    src/core/panels.cpp:6: core may not include files/load.h (core may use: machine/machine.h)

Tests, benchmarks and fuzz targets may include anything and are not read.
The libraries of cmake/zeb_libraries.cmake link in the same order.

Usage: check_layers.py [SRC_DIR]      (default: the src/ beside scripts/)
       check_layers.py --self-test    (the checker against cases of its own)
"""
import os
import re
import sys

# What each part of src/ may include besides its own headers. A key is a
# folder (machine/devices) or one file without its extension (machine/clock);
# an entry is a row's key, or a single header (ending in .h).
RULES = {
    # The machine, bottom up: its internals only, never the program.
    "machine/clock": ["machine/halt.h", "machine/pace/pace.h", "machine/pace/host_pace.h", "machine/pace/script_pace.h",
                      "machine/rates.h"],
    # The paces of the timeline; the card's reads the ring and the stream.
    "machine/pace": ["machine/devices", "machine/rates.h"],
    # Text from names made safe for a terminal or a title bar.
    "machine/safe_text": [],
    "machine/graphics": ["machine/machine.h"],
    "machine/bios": ["machine/machine_config.h"],
    "machine/devices": ["machine/clock", "machine/machine.h", "machine/rates.h"],
    "machine/input": ["machine/bios", "machine/clock", "machine/machine.h", "machine/machine_config.h"],
    "machine/dos": ["machine/bios", "machine/clock", "machine/machine.h", "machine/machine_config.h",
                    "machine/safe_text", "machine/rates.h"],
    "machine/desktop": ["machine/machine.h"],
    "machine/host/sdl_audio": ["machine/devices", "machine/host/alsa_messages.h", "machine/host/thread_names.h",
                               "machine/pace/sound_card.h"],
    "machine/host/alsa_messages": [],
    "machine/host/program_runner": ["machine/halt.h", "machine/host/thread_names.h"],
    # The scripted host's record of the sound, read off the devices.
    "machine/host/tick_capture": ["machine/devices"],
    # The top-level files assemble the machine and answer the program's calls.
    "machine": ["machine/bios", "machine/clock", "machine/desktop", "machine/devices", "machine/dos",
                "machine/graphics", "machine/input", "machine/pace", "machine/host/sdl_audio", "machine/safe_text"],
    # The hosts that run a machine: the SDL window, the scripted host.
    "machine/host": ["machine", "machine/graphics", "machine/host/program_runner", "machine/host/tick_capture",
                     "machine/safe_text", "machine/dos/dos_names.h"],
    # The program: each subsystem over the ones below it, and of the machine
    # only what machine/machine.h offers.
    # The effects, each described whole with its arithmetic: no machine, no
    # program state. Core's menu tables show their items, its reset puts
    # their values back.
    "effects/math": [],
    "core": ["machine/machine.h", "effects/math"],
    "files": ["core", "machine/machine.h"],
    "playback": ["core", "machine/machine.h"],
    "effects": ["core", "effects/math", "files", "playback", "machine/machine.h"],
    "synth": ["core", "playback", "machine/machine.h"],
    "editing": ["core", "effects", "playback", "synth", "machine/machine.h"],
    "config": ["core", "files", "machine/machine.h"],
    "startup": ["core", "config", "editing", "files", "playback", "machine/machine.h"],
    # zebfx, the effects and patches from the command line: of the program
    # only the parts that need no machine.
    "zebfx": ["core/state.h", "core/patch_settings.h", "effects/math", "files/load_rules.h", "files/sample_decode.h", "files/sample_read.h",
              "files/save_bytes.h", "files/save_form.h", "synth/patch_engine.h", "synth/patch_sliders.h",
              "synth/patch_state.h", "machine/dos/random.h", "machine/safe_text", "machine/rates.h"],
    # The editor's entry: the program in the SDL window.
    "main": ["startup", "machine/host/sdl_host.h", "machine/host/command_line.h", "machine/host/settings_places.h",
             "machine/safe_text"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def row_of(path, rules):
    """The row a path relative to src/ belongs to, or None."""
    stem = os.path.splitext(path)[0]
    keys = [k for k in rules if path.startswith(k + "/") or stem == k]
    return max(keys, key=len) if keys else None


def allows(entry, include, rules):
    return include == entry if entry.endswith(".h") else row_of(include, rules) == entry


def table_problems(rules):
    """Entries naming no row, and cycles among the rows."""
    problems = [f"layer table: {key} lists {entry}, which is no row"
                for key, entries in rules.items() for entry in entries
                if not entry.endswith(".h") and entry not in rules]
    state = {}

    def visit(key, trail):
        state[key] = "open"
        for entry in rules.get(key, []):
            if entry.endswith(".h") or entry not in rules:
                continue
            if state.get(entry) == "open":
                cycle = trail[trail.index(entry):] + [entry]
                problems.append("layer table: a cycle: " + " -> ".join(cycle))
            elif entry not in state:
                visit(entry, trail + [entry])
        state[key] = "done"

    for key in rules:
        if key not in state:
            visit(key, [key])
    return problems


def check(files, rules, top="src"):
    """Violations of `rules` in `files`, a dict of path relative to src/ ->
    text; `top` is what the lines name src/ by."""
    problems = table_problems(rules)
    for path in sorted(files):
        row = row_of(path, rules)
        if row is None:
            problems.append(f"{top}/{path}: in no row of the layer table (scripts/check_layers.py)")
            continue
        for number, line in enumerate(files[path].splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            # As the compiler looks: beside the file first, then from src/.
            beside = os.path.normpath(os.path.join(os.path.dirname(path), match.group(1)))
            include = beside if beside in files else os.path.normpath(match.group(1))
            if row_of(include, rules) == row or any(allows(e, include, rules) for e in rules[row]):
                continue
            uses = ", ".join(rules[row]) or "nothing else"
            problems.append(f"{top}/{path}:{number}: {row} may not include {match.group(1)} "
                            f"({row} may use: {uses})")
    return problems


def read_tree(src):
    files = {}
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith((".h", ".cpp")):
                full = os.path.join(folder, name)
                with open(full, encoding="utf-8", errors="replace") as f:
                    files[os.path.relpath(full, src)] = f.read()
    return files


def self_test():
    rules = {
        "lib": [],
        "lib/clock": [],
        "core": ["lib/api.h"],
        "files": ["core", "lib/api.h"],
    }
    tree = {
        "lib/api.h": "", "lib/impl.h": "", "lib/clock.h": "", "lib/clock.cpp": "",
        "core/state.h": "", "files/load.h": "",
    }
    cases = [
        # (file, its text, the lines expected)
        ("core/panels.cpp", '#include "core/state.h"\n#include "files/load.h"\n',
         ["src/core/panels.cpp:2: core may not include files/load.h (core may use: lib/api.h)"]),
        ("files/save.cpp", '#include "core/state.h"\n#  include "lib/api.h"\n#include "files/load.h"\n', []),
        ("core/view.cpp", '#include "state.h"\n// #include "files/load.h"\n', []),
        ("core/view.cpp", '#include "lib/impl.h"\n',
         ["src/core/view.cpp:1: core may not include lib/impl.h (core may use: lib/api.h)"]),
        ("lib/clock.cpp", '#include "lib/impl.h"\n',
         ["src/lib/clock.cpp:1: lib/clock may not include lib/impl.h (lib/clock may use: nothing else)"]),
        ("lib/other.cpp", '#include "lib/clock.h"\n',
         ["src/lib/other.cpp:1: lib may not include lib/clock.h (lib may use: nothing else)"]),
        ("stray/x.cpp", "", ["src/stray/x.cpp: in no row of the layer table (scripts/check_layers.py)"]),
    ]
    failures = []
    for path, text, expected in cases:
        got = check(dict(tree, **{path: text}), rules)
        if got != expected:
            failures.append(f"{path}: expected {expected}, got {got}")
    got = table_problems(dict(rules, core=["files"]))
    if got != ["layer table: a cycle: core -> files -> core"]:
        failures.append(f"a cycle in the table: got {got}")
    if table_problems(dict(rules, core=["nowhere"])) != ["layer table: core lists nowhere, which is no row"]:
        failures.append("an entry naming no row is not reported")
    for failure in failures:
        print(failure)
    print(f"check_layers self-test: {len(cases) + 2 - len(failures)} of {len(cases) + 2} cases right")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    files = read_tree(src)
    problems = check(files, RULES, os.path.basename(src))
    for problem in problems:
        print(problem)
    includes = sum(1 for text in files.values() for line in text.splitlines() if INCLUDE.match(line))
    print(f"check_layers: {len(files)} files, {includes} includes, {len(problems)} forbidden")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
