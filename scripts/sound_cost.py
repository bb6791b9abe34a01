"""What the sound scripts share: the tone they play, and each thread's CPU
time and wakeups read from /proc (scripts/rest_check.py,
scripts/play_cost.py, scripts/latency_check.py)."""

import math
import os
import struct


def write_tone(path, samples):
    """An 8-bit mono WAV file at 12,000 Hz: `samples` of a 440 Hz tone."""
    data = bytes(int(128 + 100 * math.sin(2 * math.pi * 440 * i / 12000)) for i in range(samples))
    fmt = struct.pack("<HHIIHH", 1, 1, 12000, 12000, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def threads(pid):
    """{tid: (name, cpu ns, stat ticks, context switches)} of every live thread
    of `pid`; the main thread's name marked, as threads may share a name."""
    out = {}
    try:
        tids = os.listdir("/proc/%d/task" % pid)
    except FileNotFoundError:
        return out
    for tid in tids:
        base = "/proc/%d/task/%s/" % (pid, tid)
        try:
            ns = int(open(base + "schedstat").read().split()[0])
            stat = open(base + "stat").read()
            fields = stat[stat.rindex(")") + 2:].split()
            ticks = int(fields[11]) + int(fields[12])   # utime, stime
            name = stat[stat.index("(") + 1:stat.rindex(")")] + (" [main]" if tid == str(pid) else "")
            switches = sum(int(l.split()[1]) for l in open(base + "status")
                           if l.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")))
        except (FileNotFoundError, ProcessLookupError, ValueError):
            continue
        out[tid] = (name, ns, ticks, switches)
    return out
