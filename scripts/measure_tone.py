#!/usr/bin/env python3
"""Measures the tones in a sound file written by SDL's disk audio driver
(48,000 Hz, 2 channels, signed 16-bit): for each burst, its frequency from
the mean period between rising zero crossings, and its length from the
first to the last regular crossing plus one period.

usage: measure_tone.py AUDIO.RAW [THRESHOLD]
"""
import struct
import sys

RATE = 48000


def bursts(left, threshold):
    """Runs of regular periods, split where a gap of more than 50 ms falls."""
    crossings = []
    for i in range(1, len(left)):
        # ringing around a crossing is no new period
        if left[i - 1] < 0 <= left[i] and (not crossings or i - crossings[-1] > 20):
            crossings.append(i)
    loud = [c for c in crossings if max(abs(v) for v in left[c:c + 200]) > threshold]
    out, run = [], []
    for c in loud:
        if run and c - run[-1] > RATE // 20:
            out.append(run)
            run = []
        run.append(c)
    if run:
        out.append(run)
    return out


def main():
    raw = open(sys.argv[1], "rb").read()
    threshold = int(sys.argv[2]) if len(sys.argv) > 2 else 3000
    n = len(raw) // 4
    samples = struct.unpack("<%dh" % (2 * n), raw[: n * 4])
    left, right = samples[0::2], samples[1::2]
    for run in bursts(left, threshold):
        if len(run) < 3:
            continue
        periods = [b - a for a, b in zip(run, run[1:])]
        period = sum(periods) / len(periods)
        length = (run[-1] - run[0] + period) / RATE
        rms_l = (sum(v * v for v in left[run[0]:run[-1]]) / (run[-1] - run[0])) ** 0.5
        rms_r = (sum(v * v for v in right[run[0]:run[-1]]) / (run[-1] - run[0])) ** 0.5
        print("at %.3f s: %.2f Hz, %.4f s long, rms left %.0f right %.0f"
              % (run[0] / RATE, RATE / period, length, rms_l, rms_r))


if __name__ == "__main__":
    main()
