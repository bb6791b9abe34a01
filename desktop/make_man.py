#!/usr/bin/env python3
"""Makes a program's manual page from its own --help and --version texts,
so that the two cannot drift, with the NAME line, EXAMPLES, SEE ALSO and
(where the --help text has none) FILES from a small page file beside this script:

    make_man.py PROGRAM PAGE OUT      (PAGE: desktop/zeb.page, say)

The --help text is read as it is laid out: the "Usage:" lines are the
SYNOPSIS, the paragraphs after them the DESCRIPTION, two-column lines
("  -x, --opt  what it does") the OPTIONS, and a paragraph that starts
with "Keys:", "Files:", "Environment:" or "Exit status:" a section of
that name.
"""
import datetime
import os
import re
import subprocess
import sys

SECTIONS = ("Keys", "Files", "Environment", "Exit status")
ITEM = re.compile(r"^  (\S.*?)(?:\s{2,}(\S.*))?$")


def escape(text):
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return ("\\&" + text) if text[:1] in (".", "'") else text


def paragraphs(lines):
    block = []
    for line in lines:
        if line.strip():
            block.append(line.rstrip())
        elif block:
            yield block
            block = []
    if block:
        yield block


def items(block):
    """Two-column lines as (term, text) pairs; a line indented past the
    term column continues the text above it."""
    out = []
    for line in block:
        if out and re.match(r"^ {3,}\S", line):
            out[-1][1].append(line.strip())
            continue
        m = ITEM.match(line)
        if not m:
            return None
        out.append((m.group(1).strip(), [m.group(2)] if m.group(2) else []))
    return out


def page_parts(path):
    parts, name = {}, None
    with open(path) as f:
        for line in f:
            m = re.match(r"^\[(.+)\]\s*$", line)
            if m:
                name = m.group(1)
                parts[name] = []
            elif name:
                parts[name].append(line.rstrip("\n"))
    return {k: "\n".join(v).strip("\n") for k, v in parts.items()}


def render_block(block, out):
    listed = items(block)
    if listed:
        for term, text in listed:
            out.append(".TP")
            out.append(".B " + escape(term) if " " not in term else '.B "%s"' % escape(term))
            out.append(escape(" ".join(text)))
    else:
        out.append(".PP")
        out.extend(escape(l.strip()) for l in block)


def section_seen(out, name):
    return ".SH " + name in out


def manual(program, page):
    name = os.path.basename(program)
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    version = subprocess.run([program, "--version"], capture_output=True, text=True, check=True).stdout.strip()
    parts = page_parts(page)
    stamp = int(os.environ.get("SOURCE_DATE_EPOCH", "0")) or None
    date = datetime.datetime.fromtimestamp(stamp, datetime.timezone.utc) if stamp else datetime.datetime.now(datetime.timezone.utc)

    out = ['.TH %s 1 "%s" "%s" "User Commands"' % (name.upper(), date.strftime("%B %Y"), escape(version)),
           ".nh", ".ad l", ".SH NAME", parts["NAME"]]
    blocks = list(paragraphs(help_text.splitlines()))
    usage = blocks.pop(0)
    out.append(".SH SYNOPSIS")
    for line in usage:
        words = re.sub(r"^(?i:usage:)?\s*", "", line).split(" ", 1)
        out.append(".B " + escape(words[0]))
        if len(words) > 1:
            out.append(escape(words[1]))
        out.append(".br")
    section = "DESCRIPTION"
    out.append(".SH DESCRIPTION")
    for block in blocks:
        head = re.match(r"^(%s):\s*(.*)$" % "|".join(SECTIONS), block[0])
        if head:
            section = head.group(1).upper()
            out.append(".SH " + section)
            rest = ([head.group(2)] if head.group(2) else []) + block[1:]
            if rest:
                render_block(rest, out)
            continue
        if items(block) and section == "DESCRIPTION":
            section = "OPTIONS"
            out.append(".SH OPTIONS")
        render_block(block, out)
    for extra in ("FILES", "EXAMPLES", "SEE ALSO"):
        if extra in parts and not (extra == "FILES" and section_seen(out, extra)):
            out.append(".SH " + extra)
            out.append(parts[extra])
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: make_man.py PROGRAM PAGE OUT")
    text = manual(sys.argv[1], sys.argv[2])
    with open(sys.argv[3] + ".tmp", "w") as f:
        f.write(text)
    os.replace(sys.argv[3] + ".tmp", sys.argv[3])


if __name__ == "__main__":
    main()
