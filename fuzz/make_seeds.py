#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/.

Each target reads its input with libFuzzer's FuzzedDataProvider: numbers
are taken from the end of the input, strings and bytes from the front.
Input() builds an input in that layout, so that a seed says plainly what
it asks for: a WAV file of 1,045 bytes, a full zeb.cfg, 200 files."""
import os
import sys


class Input:
    def __init__(self):
        self.front = bytearray()
        self.back = []          # bytes in the order they are taken from the end

    def number(self, value, top, bottom=0):
        """A number taken with ConsumeIntegralInRange(bottom, top)."""
        span, size = top - bottom, 0
        while size < 8 and (span >> (8 * size)) > 0:
            size += 1
        value -= bottom
        self.back += [(value >> (8 * (size - 1 - i))) & 0xFF for i in range(size)]
        return self

    def byte(self, value):
        return self.number(value, 255)

    def word(self, value):
        return self.number(value, 65535)

    def text(self, s, longest=None):
        """A string taken with ConsumeRandomLengthString(longest):
        backslashes doubled, ended by a backslash and another character
        unless it is `longest` characters long."""
        raw = s.encode() if isinstance(s, str) else s
        self.front += raw.replace(b"\\", b"\\\\")
        if longest is None or len(raw) < longest:
            self.front += b"\\x"
        return self

    def data(self, raw):
        """Bytes taken with ConsumeBytes, or all that is left."""
        self.front += raw.encode() if isinstance(raw, str) else raw
        return self

    def bytes(self):
        return bytes(self.front) + bytes(reversed(self.back))


def sample_file(forms, flags, form, old_length, content, tail=None, name=None):
    """The input of the loader and mixer targets: `forms` is their highest
    form index; a name is (first letter, middle)."""
    seed = Input().byte(flags).number(form, forms).word(old_length).byte(0x33)
    if flags & 0x80:
        seed.number(tail[0], 70000).byte(tail[1])
    if flags & 0x20:
        middle = name[1].encode()
        seed.byte(name[0]).byte(len(middle))
        seed.data(middle)
    return seed.data(content)


def load(*args, **kw):
    return sample_file(8, *args, **kw)


def mix(*args, **kw):
    return sample_file(4, *args, **kw)


def config_file(flags, lines, end=b"\r\n"):
    body = end.join(l.encode("latin-1") if isinstance(l, str) else l for l in lines) + end
    return Input().byte(flags).data(body)


def ramp(n):
    return bytes(i * 7 & 0xFF for i in range(n))


WAV = b"RIFF" + bytes(40)
COLOURS = ["15", "2", "9", "15", "7", "15", "15", "4", "0", "8", "3", "14", "8", "9"]
SEEDS = {
    "load": {
        "raw_1001": load(0, 0, 640, ramp(1001)),
        "amiga_raw": load(1, 0, 640, bytes([0, 0x7F, 0x80, 0xFF]) * 50),
        "wav_1045": load(0, 1, 640, WAV + ramp(1001)),
        "wav_45": load(0, 1, 640, WAV + b"\x01"),
        "long_tail_whole_view": load(0x86, 0, 65530, b"\x10", tail=(69999, 0xC0)),
        "wav_lower_case_ext": load(0, 2, 10, WAV + ramp(100)),
        "odd_name": load(0x20, 0, 640, ramp(300), name=(5, "ile \xe9 with  spaces.and.dots")),
        "unreadable": load(0x40, 0, 640, ramp(100)),
        "empty": load(0, 3, 640, b""),
    },
    "mixer": {
        "raw_100_into_1000": mix(0, 0, 1000, bytes([128]) * 100),
        "wav_10": mix(0, 1, 640, WAV + ramp(10)),
        "longer_than_sample": mix(0x80, 0, 300, b"", tail=(5000, 0)),
        "odd_name": mix(0x21, 4, 640, ramp(700), name=(12, "ix \xc3\xa9 .x.")),
        "unreadable": mix(0x40, 0, 640, ramp(10)),
    },
    "config": {
        "as_written": config_file(0, ["0", "0"] + COLOURS + [b"\x02", "TMP\\SAMPLES", "SMP"]),
        "negative_root_wav": config_file(0, ["4", "1"] + ["-3"] * 14 + [b"\x02", "", "WAV"]),
        "drive_is_line_feed": config_file(1, ["5", "1"] + COLOURS + [b"\x0a", "A\\B", "*"]),
        "drive_a_unix_ends": config_file(0, ["1", "0"] + COLOURS + [b"\x00", "X", "wav"], end=b"\n"),
        "too_long": config_file(0, ["9", "7"] + ["99999999999"] * 14 + [b"\x40", "D" * 5000, "LONGER"]),
        "ends_early": config_file(0, ["2", "1", "-1"]),
        "missing": config_file(6, []),
    },
    "listing": {
        "odd_names": Input().number(1, 1).text("SMP", 3)
            .number(0, 7).text("Long name with spaces, more than twelve.smp")
            .number(0, 7).text("caf\xe9 \u266b.SMP")
            .number(1, 7).text("Dir With Spaces")
            .number(2, 7).text("locked dir")
            .number(3, 7).text("locked.smp")
            .number(0, 7).text(".hidden.smp")
            .number(0, 7).text("back\\slash.smp")
            .number(6, 7).text("dangling.smp")
            .number(7, 7).text("loop")
            .bytes(),
        "fills_the_list": Input().number(1, 1).text("*")
            .number(4, 7).text("f").number(200, 260, 1)
            .number(5, 7).text("d").number(20, 60, 1)
            .bytes(),
        "directories_only": Input().number(0, 1).text("WAV", 3)
            .number(1, 7).text("dir.ext").number(1, 7).text("dir.")
            .number(0, 7).text("a.wav").bytes(),
    },
    "names": {
        "star_dot_smp": Input().text("*.SMP").text("two.dots.smp").bytes(),
        "question_marks": Input().text("AB??.?").text("ab").bytes(),
        "dots": Input().text("*.").text("...").text("..").number(16, 90).text(".").number(16, 90).bytes(),
        "cases": Input().text("Zeb").text("zEB").text("[A:]").number(65, 90).text("_x").number(32, 90).bytes(),
    },
}
def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
    for target, seeds in SEEDS.items():
        os.makedirs(os.path.join(root, target), exist_ok=True)
        for name, seed in seeds.items():
            with open(os.path.join(root, target, name), "wb") as f:
                f.write(seed if isinstance(seed, bytes) else seed.bytes())
    return 0


if __name__ == "__main__":
    sys.exit(main())
