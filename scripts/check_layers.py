#!/usr/bin/env python3
"""Checks the layering of src/: which part may include which.

Every #include of a file under src/, quoted or in angle brackets, that
names a file of src/ is held against the table of src/layers.txt, in the
way of Chromium's checkdeps. The table is the one cmake/zeb_libraries.cmake
builds and links the libraries from; its head says how it reads. Each
forbidden include is one line:

    src/core/sure.cpp:5: zeb_core may not include files/load.h (zeb_core may use: zeb_state, zeb_machine (machine/machine.h only))

Tests, benchmarks and fuzz targets may include anything and are not read.

Usage: check_layers.py [SRC_DIR]      (default: the src/ beside scripts/)
       check_layers.py --self-test    (the checker against cases of its own)
"""
import os
import re
import sys

# Both forms: "files/load.h" and <files/load.h>.
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')
TABLE = "layers.txt"


class Row:
    def __init__(self, kind, name, keys, uses, offers):
        self.kind, self.name, self.keys, self.uses, self.offers = kind, name, keys, uses, offers


def parse_table(text):
    """The rows of a layer table, by name, in the table's order; and the
    problems of its lines."""
    rows, problems, lines = {}, [], []
    for number, line in enumerate(text.splitlines(), 1):
        line = line.split("#", 1)[0].rstrip()
        if not line:
            continue
        if line[0] in " \t" and lines:
            lines[-1] = (lines[-1][0], lines[-1][1] + " " + line.strip())
        else:
            lines.append((number, line))
    for number, line in lines:
        words = line.split()
        if words[0] not in ("library", "program") or len(words) < 3:
            problems.append(f"{TABLE}:{number}: not a row: {line}")
            continue
        part, parts = "keys", {"keys": [], "uses": [], "offers": []}
        for word in words[2:]:
            if word in ("uses", "offers"):
                part = word
            else:
                parts[part].append(word)
        if words[1] in rows:
            problems.append(f"{TABLE}:{number}: {words[1]} is a row already")
        rows[words[1]] = Row(words[0], words[1], parts["keys"], parts["uses"], parts["offers"])
    return rows, problems


def row_of(path, rows):
    """The row a path relative to src/ belongs to, or None: the row of the
    longest key that is its folder or its path less the extension."""
    stem = os.path.splitext(path)[0]
    best, length = None, -1
    for row in rows.values():
        for key in row.keys:
            if (path.startswith(key + "/") or stem == key) and len(key) > length:
                best, length = row.name, len(key)
    return best


def inside(row, other):
    """Whether every key of `row` lies under a key of `other`."""
    return all(any(k.startswith(o + "/") for o in other.keys) for k in row.keys)


def allows(row, include, rows):
    """Whether `row` may include `include` (a path relative to src/)."""
    owner = row_of(include, rows)
    if owner == row.name:
        return True
    for entry in row.uses:
        if entry.endswith(".h"):
            if include == entry:
                return True
        elif entry == owner:
            used = rows[entry]
            if not used.offers or include in used.offers or inside(row, used):
                return True
    return False


def uses_text(row, rows):
    shown = []
    for entry in row.uses:
        used = rows.get(entry)
        if used is not None and used.offers and not inside(row, used):
            entry += " (" + ", ".join(used.offers) + " only)"
        shown.append(entry)
    return ", ".join(shown) or "nothing else"


def table_problems(rows, files):
    """Entries naming nothing, keys of two rows, offered headers of other
    rows, and cycles among the libraries."""
    problems, owners = [], {}
    for row in rows.values():
        for key in row.keys:
            if key in owners:
                problems.append(f"layer table: {key} is a key of {owners[key]} and of {row.name}")
            owners[key] = row.name
    for row in rows.values():
        for entry in row.uses:
            if entry.endswith(".h"):
                if entry not in files:
                    problems.append(f"layer table: {row.name} uses {entry}, which is no header of src/")
            elif entry not in rows:
                problems.append(f"layer table: {row.name} uses {entry}, which is no row")
            elif rows[entry].kind != "library":
                problems.append(f"layer table: {row.name} uses {entry}, which is a program")
        for header in row.offers:
            if row_of(header, rows) != row.name or header not in files:
                problems.append(f"layer table: {row.name} offers {header}, which is no header of its own")
    state = {}

    def visit(name, trail):
        state[name] = "open"
        for entry in rows[name].uses:
            if entry not in rows:
                continue
            if state.get(entry) == "open":
                problems.append("layer table: a cycle: " + " -> ".join(trail[trail.index(entry):] + [entry]))
            elif entry not in state:
                visit(entry, trail + [entry])
        state[name] = "done"

    for name in rows:
        if name not in state:
            visit(name, [name])
    return problems


def check(files, rows, top="src"):
    """Violations of `rows` in `files`, a dict of path relative to src/ ->
    text; `top` is what the lines name src/ by."""
    problems = table_problems(rows, files)
    for path in sorted(files):
        owner = row_of(path, rows)
        if owner is None:
            problems.append(f"{top}/{path}: in no row of the layer table ({top}/{TABLE})")
            continue
        row = rows[owner]
        for number, line in enumerate(files[path].splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            # As the compiler looks: a quoted name beside the file first,
            # then from src/; a name in angle brackets from src/ only. Names
            # found in neither are the system's.
            beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
            include = beside if quoted and beside in files else os.path.normpath(name)
            if include not in files:
                if quoted:
                    problems.append(f"{top}/{path}:{number}: {name} is no file of {top}/")
                continue
            if not allows(row, include, rows):
                problems.append(f"{top}/{path}:{number}: {owner} may not include {name} "
                                f"({owner} may use: {uses_text(row, rows)})")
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
    table = """
# a comment
library lib_clock lib/clock
library lib_base lib uses lib_clock
  offers lib/api.h
library lib_core core uses lib_base
library lib_files files uses lib_core lib_base
program tool main uses lib_files lib/impl.h
"""
    rows, problems = parse_table(table)
    tree = {
        "lib/api.h": "", "lib/impl.h": "", "lib/clock.h": "", "lib/clock.cpp": "", "lib/deep/x.h": "",
        "core/state.h": "", "files/load.h": "", "main.cpp": "",
    }
    cases = [
        # (file, its text, the lines expected)
        ("core/panels.cpp", '#include "core/state.h"\n#include "files/load.h"\n',
         ["src/core/panels.cpp:2: lib_core may not include files/load.h "
          "(lib_core may use: lib_base (lib/api.h only))"]),
        ("core/sure.cpp", "#include <cstdio>\n#include <files/load.h>\n",
         ["src/core/sure.cpp:2: lib_core may not include files/load.h "
          "(lib_core may use: lib_base (lib/api.h only))"]),
        ("files/save.cpp", '#include "core/state.h"\n#  include "lib/api.h"\n#include <files/load.h>\n', []),
        ("core/view.cpp", '#include "state.h"\n// #include "files/load.h"\n', []),
        ("core/view.cpp", '#include "lib/impl.h"\n',
         ["src/core/view.cpp:1: lib_core may not include lib/impl.h (lib_core may use: lib_base (lib/api.h only))"]),
        ("core/view.cpp", '#include "lib/nowhere.h"\n', ["src/core/view.cpp:1: lib/nowhere.h is no file of src/"]),
        ("lib/deep/y.cpp", '#include "lib/impl.h"\n#include "lib/clock.h"\n', []),
        ("lib/clock.cpp", '#include "lib/impl.h"\n',
         ["src/lib/clock.cpp:1: lib_clock may not include lib/impl.h (lib_clock may use: nothing else)"]),
        ("main.cpp", '#include "lib/impl.h"\n#include "files/load.h"\n#include "core/state.h"\n',
         ["src/main.cpp:3: tool may not include core/state.h (tool may use: lib_files, lib/impl.h)"]),
        ("stray/x.cpp", "", ["src/stray/x.cpp: in no row of the layer table (src/layers.txt)"]),
    ]
    failures = [f"the table reads with problems: {problems}"] if problems else []
    for path, text, expected in cases:
        got = check(dict(tree, **{path: text}), rows)
        if got != expected:
            failures.append(f"{path}: expected {expected}, got {got}")
    table_cases = [
        ("library a x uses b\nlibrary b y uses a\n", ["layer table: a cycle: a -> b -> a"]),
        ("library a x uses nowhere\n", ["layer table: a uses nowhere, which is no row"]),
        ("library a x uses x/none.h\n", ["layer table: a uses x/none.h, which is no header of src/"]),
        ("library a x\nlibrary b x\n", ["layer table: x is a key of a and of b"]),
        ("program p x\nlibrary a y uses p\n", ["layer table: a uses p, which is a program"]),
        ("library a x offers y/h.h\nlibrary b y\n", ["layer table: a offers y/h.h, which is no header of its own"]),
    ]
    for text, expected in table_cases:
        got = table_problems(parse_table(text)[0], {"x/h.h": "", "y/h.h": ""})
        if got != expected:
            failures.append(f"table {text!r}: expected {expected}, got {got}")
    if parse_table("librar a x\n")[1] != [f"{TABLE}:1: not a row: librar a x"]:
        failures.append("a line that is no row is not reported")
    for failure in failures:
        print(failure)
    total = len(cases) + len(table_cases) + 1
    print(f"check_layers self-test: {total - len(failures)} of {total} cases right")
    return 1 if failures else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    src = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src")
    src = os.path.normpath(src)
    with open(os.path.join(src, TABLE), encoding="utf-8") as f:
        rows, problems = parse_table(f.read())
    files = read_tree(src)
    problems += check(files, rows, os.path.basename(src))
    for problem in problems:
        print(problem)
    includes = sum(1 for text in files.values() for line in text.splitlines() if INCLUDE.match(line))
    print(f"check_layers: {len(files)} files, {includes} includes, {len(problems)} forbidden")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
