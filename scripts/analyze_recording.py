#!/usr/bin/env python3
"""Measures a tone recorded from the sound card (raw s16le, 2 channels,
48,000 Hz, as `parec --raw --format=s16le --rate=48000 --channels=2` writes
it): how long it played, its frequency and where it stopped short.

  tone span      from the first to the last window of one period of the
                 expected tone whose max - min is at least half the
                 recording's peak-to-peak: where the tone is (a level a DAC
                 holds after the last sample, and the step when it lets go,
                 are not)
  played length  from the first to the last sample in the tone span whose
                 magnitude exceeds THRESHOLD (a fraction of the peak
                 magnitude); exact to about a period
  frequency      from the rising zero crossings (with hysteresis, linearly
                 interpolated) over the played region, 50 ms in from each
                 end, where a DC step and its filter have settled
  dropouts       runs of 1 ms windows (every 0.25 ms) inside the played
                 region whose max - min is below FLAT (a fraction of the
                 peak-to-peak) and after which the tone goes on: the signal
                 stopped moving

Both channels are measured when they differ; the worst of them counts.

usage: analyze_recording.py FILE [--length S] [--hz F] [--threshold T] [--flat F]
Exit status 0 on PASS, 1 on FAIL, 2 when the file cannot be read.
"""
import argparse
import array
import sys

RATE = 48000
LENGTH_TOLERANCE = 0.030     # seconds
HZ_TOLERANCE = 2.0
WINDOW = RATE // 1000        # 1 ms
HOP = WINDOW // 4
SETTLE = RATE // 20          # 50 ms kept out of the frequency at each end
MIN_PEAK = 1000              # below this nothing was played


def read_channels(path):
    samples = array.array("h")
    with open(path, "rb") as f:
        data = f.read()
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples[0::2], samples[1::2]


def tone_span(x, period):
    """[start, end) of the one-period windows that hold the tone, or None."""
    swing = max(x) - min(x)
    hop = max(1, period // 4)
    first = last = None
    for start in range(0, len(x) - period + 1, hop):
        w = x[start:start + period]
        if max(w) - min(w) >= swing / 2:
            if first is None:
                first = start
            last = start
    return None if first is None else (first, last + period)


def played_region(x, threshold, period):
    """(peak, first, last, span): the played samples, both ends included."""
    peak = max((abs(v) for v in x), default=0)
    span = tone_span(x, period) if peak >= MIN_PEAK else None
    if span is None:
        return peak, None, None, None
    level = threshold * peak
    first = next(i for i in range(span[0], span[1]) if abs(x[i]) > level)
    last = next(i for i in range(span[1] - 1, span[0] - 1, -1) if abs(x[i]) > level)
    return peak, first, last, span


def frequency(x, first, last):
    """Mean frequency between the first and the last rising crossing."""
    lo, hi = first + SETTLE, last - SETTLE
    if hi - lo < RATE // 10:
        lo, hi = first, last
    seg = x[lo:hi]
    h = 0.05 * (max(seg) - min(seg))   # a crossing counts only after the signal went below -h
    crossings = []
    armed = False
    for i in range(1, len(seg)):
        a, b = seg[i - 1], seg[i]
        if b < -h:
            armed = True
        elif armed and a < 0 <= b:
            crossings.append(lo + i - 1 + (-a) / (b - a))
            armed = False
    if len(crossings) < 2:
        return None, len(crossings)
    periods = len(crossings) - 1
    return periods * RATE / (crossings[-1] - crossings[0]), periods


def dropouts(x, first, last, flat, resumed_by):
    """Runs [start, end) in frames inside first..last where a 1 ms window
    hardly moved, each ending by `resumed_by` (the last tone window's start)."""
    seg = x[first:last + 1]
    limit = flat * (max(x) - min(x))
    runs = []
    for start in range(0, len(seg) - WINDOW + 1, HOP):
        w = seg[start:start + WINDOW]
        if max(w) - min(w) < limit:
            a, b = first + start, first + start + WINDOW
            if runs and a <= runs[-1][1]:
                runs[-1][1] = b
            else:
                runs.append([a, b])
    return [r for r in runs if r[1] <= resumed_by]


def measure(x, args):
    period = round(RATE / args.hz)
    peak, first, last, span = played_region(x, args.threshold, period)
    if first is None:
        return {"peak": peak, "played": False}
    hz, periods = frequency(x, first, last)
    runs = dropouts(x, first, last, args.flat, span[1] - period)
    return {"peak": peak, "played": True, "first": first, "last": last,
            "length": (last - first + 1) / RATE, "hz": hz, "periods": periods, "runs": runs}


def report(name, x, m, args):
    if not m["played"]:
        print("%s: no tone (peak magnitude %d)" % (name, m["peak"]))
        return
    print("%s: played %.4f s, from %.4f s to %.4f s (threshold %.0f %% of the peak %d)"
          % (name, m["length"], m["first"] / RATE, m["last"] / RATE, 100 * args.threshold, m["peak"]))
    if m["hz"] is None:
        print("%s: no frequency (%d crossings)" % (name, m["periods"]))
    else:
        print("%s: %.3f Hz over %d periods" % (name, m["hz"], m["periods"]))
    runs = m["runs"]
    flat_ms = sum(b - a for a, b in runs) * 1000 / RATE
    print("%s: %d dropouts, %.2f ms flat in all" % (name, len(runs), flat_ms))
    for a, b in runs[:10]:
        # 0: silence put in downstream (the server); another level: one held (the ring bridging)
        level = sorted(x[a:b])[(b - a) // 2]
        print("    at %.4f s into the tone (%.4f s in the file), %.2f ms at level %d"
              % ((a - m["first"]) / RATE, a / RATE, (b - a) * 1000 / RATE, level))
    if len(runs) > 10:
        print("    ... and %d more" % (len(runs) - 10))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("file")
    p.add_argument("--length", type=float, default=5.0, help="expected played length, seconds")
    p.add_argument("--hz", type=float, default=440.0, help="expected frequency")
    p.add_argument("--threshold", type=float, default=0.1, help="played-region threshold, fraction of the peak")
    p.add_argument("--flat", type=float, default=0.1, help="dropout limit, fraction of the peak-to-peak")
    args = p.parse_args()
    try:
        left, right = read_channels(args.file)
    except OSError as e:
        print("cannot read %s: %s" % (args.file, e.strerror))
        return 2
    print("recording: %s, %.3f s of 48,000 Hz stereo" % (args.file, len(left) / RATE))

    channels = [("both channels", left)] if left == right else [("left", left), ("right", right)]
    results = []
    for name, x in channels:
        m = measure(x, args)
        report(name, x, m, args)
        results.append(m)

    failures = []
    length = hz = None
    count = 0
    if not all(m["played"] for m in results):
        failures.append("no tone")
    else:
        length = max((m["length"] for m in results), key=lambda v: abs(v - args.length))
        if all(m["hz"] is not None for m in results):
            hz = max((m["hz"] for m in results), key=lambda v: abs(v - args.hz))
        count = max(len(m["runs"]) for m in results)
        if abs(length - args.length) > LENGTH_TOLERANCE:
            failures.append("length %.4f s" % length)
        if hz is None or abs(hz - args.hz) > HZ_TOLERANCE:
            failures.append("frequency %s" % ("unknown" if hz is None else "%.3f Hz" % hz))
        if count:
            failures.append("%d dropouts" % count)

    print("result length=%s hz=%s dropouts=%d" % ("-" if length is None else "%.4f" % length,
                                                  "-" if hz is None else "%.3f" % hz, count))
    wanted = "length %.2f s +- %.0f ms, %.0f +- %.0f Hz, 0 dropouts" % (
        args.length, LENGTH_TOLERANCE * 1000, args.hz, HZ_TOLERANCE)
    if failures:
        print("FAIL: %s (wanted %s)" % (", ".join(failures), wanted))
        return 1
    print("PASS: %s" % wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main())
