#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/.

Each target reads its input with libFuzzer's FuzzedDataProvider: numbers
are taken from the end of the input, strings and bytes from the front.
Input() builds an input in that layout, so that a seed says plainly what
it asks for: a WAV file of 1,045 bytes, a full zeb.cfg, 200 files."""
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile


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


# Entries named like the editor's temporary files: the forms
# ".zeb-XXXXXXXX.tmp", "zeb.tmp", ".zeb-save.tmp" and what each is.
UNIQUE, OLD_NAME, SAVE_NAME = range(3)
FILE, DIRECTORY, LINK_OUT, LINK_IN, LINK_NOWHERE = range(5)


def sample_file(forms, flags, form, old_length, content, tail=None, name=None, temps=()):
    """The input of the loader and mixer targets: `forms` is their highest
    form index; a name is (first letter, middle); temps (flag 10h) are
    (form, kind, letters as a 64-bit number)."""
    seed = Input().byte(flags).number(form, forms).word(old_length).byte(0x33)
    if flags & 0x80:
        seed.number(tail[0], 70000).byte(tail[1])
    if flags & 0x20:
        middle = name[1].encode()
        seed.byte(name[0]).byte(len(middle))
        seed.data(middle)
    if flags & 0x10:
        seed.number(len(temps), 4, 1)
        for temp_form, kind, letters in temps:
            seed.number(temp_form, 2).number(kind, 4)
            if temp_form == UNIQUE:
                seed.number(letters, (1 << 64) - 1)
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


def chunk(cid, body, declared=None, big=False):
    size = len(body) if declared is None else declared
    pad = b"\0" if len(body) % 2 else b""
    return cid + struct.pack(">I" if big else "<I", size) + body + pad


def fmt(channels, rate, bits, tag=1):
    align = channels * bits // 8
    return chunk(b"fmt ", struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits))


def wav(chunks, form=b"RIFF"):
    body = b"WAVE" + b"".join(chunks)
    return form + struct.pack("<I", len(body)) + body


def tone(n, bits, channels, unsigned=False, big=False):
    """n frames of a 440 Hz tone at 11,932 a second, in every channel."""
    top = (1 << (bits - 1)) - 1
    out = bytearray()
    for i in range(n):
        v = int(top * 0.7 * math.sin(2 * math.pi * 440 * i / 11932))
        if unsigned:
            v += top + 1
        out += v.to_bytes(bits // 8, "big" if big else "little", signed=not unsigned) * channels
    return bytes(out)


LIST_INFO = chunk(b"LIST", b"INFO" + chunk(b"ICMT", b"a comment\0"))


def rf64(channels, rate, bits, data):
    ds64 = struct.pack("<QQQI", 0, len(data), len(data) // (channels * bits // 8), 0)
    return wav([chunk(b"ds64", ds64), fmt(channels, rate, bits), chunk(b"data", data, 0xFFFFFFFF)], b"RF64")


def extended(rate):
    """An integer rate as AIFF's 80-bit extended number."""
    e = rate.bit_length() - 1
    return struct.pack(">HQ", 16383 + e, rate << (63 - e))


def aiff(channels, rate, bits, data, kind=b"AIFF"):
    comm = struct.pack(">HIH", channels, len(data) // (channels * bits // 8), bits) + extended(rate)
    chunks = []
    if kind == b"AIFC":
        chunks.append(chunk(b"FVER", struct.pack(">I", 0xA2805140), big=True))
        comm += b"NONE" + bytes([14]) + b"not compressed" + b"\0"
    chunks += [chunk(b"COMM", comm, big=True), chunk(b"SSND", bytes(8) + data, big=True)]
    body = kind + b"".join(chunks)
    return b"FORM" + struct.pack(">I", len(body)) + body


def id3(content):
    """An ID3v2.3 tag with a title, before `content`."""
    title = b"\0tone"
    frame = b"TIT2" + struct.pack(">IH", len(title), 0) + title
    n = len(frame)
    size = bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])
    return b"ID3\x03\0\0" + size + frame + content


# Silent MPEG-2.5 layer III frames, 12,000 a second, mono, 8 kbit/s: a
# header and 44 zero bytes each (side information and main data of nothing).
MPEG_SILENCE = (bytes([0xFF, 0xE3, 0x14, 0xC0]) + bytes(44)) * 12


def sox_file(suffix, args):
    """A small file made by sox (installed with the tests), the same each time
    (-R), or None without sox."""
    if shutil.which("sox") is None:
        return None
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "seed" + suffix)
        subprocess.run(["sox", "-R", "-D", "-n"] + args + [path, "synth", "0.05", "sine", "440"], check=True)
        return open(path, "rb").read()


def decode(flags, content):
    """The decoder target's whole-file form."""
    return Input().byte(flags).number(0, 4).data(content)


def decode_built(flags, form, kind, channels, rate_index, data, rate=None, past=None):
    """A WAV (1), RF64 (2) or AIFF (3) file built by the decoder target from
    numbers: kind 0-5 is 8, 16, 24, 32-bit integers, 32 and 64-bit floats."""
    seed = Input().byte(flags).number(form, 4).number(kind, 3 if form == 3 else 5)
    seed.number(channels, 6, 1).number(rate_index, 15)
    if rate_index == 15:
        seed.number(rate, 300000, 1)
    if flags & 0x40:
        seed.byte(past)
    return seed.data(data)


def decode_signature(flags, index, rest):
    """Fuzz bytes behind signature `index` (RIFF, RF64, AIFF, AIFC, fLaC, OggS, ID3)."""
    return Input().byte(flags).number(4, 4).number(index, 6).data(rest)


WAV = b"RIFF" + bytes(40)
TEMP, TOP_KIND = 8, 8   # the listing target's kind of a temporary name, and its highest kind
COLOURS = ["15", "2", "9", "15", "7", "15", "15", "4", "0", "8", "3", "14", "8", "9"]
FLAC = sox_file(".flac", ["-r", "12000", "-b", "16", "-c", "1"])
OGG = sox_file(".ogg", ["-r", "12000", "-c", "1"])
WAV16 = wav([fmt(2, 11932, 16), chunk(b"data", tone(300, 16, 2))])
DECODE = {
    "wav_u8_own_form": decode(0, wav([fmt(1, 12000, 8), chunk(b"data", tone(400, 8, 1, unsigned=True))])),
    "wav_s16_stereo_list": decode(1, wav([fmt(2, 11932, 16), LIST_INFO, chunk(b"data", tone(300, 16, 2))])),
    "wav_s24_22050": decode(0, wav([fmt(1, 22050, 24), chunk(b"data", tone(300, 24, 1))])),
    "wav_float": decode(0, wav([fmt(1, 11932, 32, 3), chunk(b"data", struct.pack("<8f", 0, 0.5, -0.5, 2, -2, 1e-3, 1, -1))])),
    "wav_data_past_the_end": decode(0, WAV16[:-200]),
    "wav_fmt_of_2_bytes": decode(0, wav([chunk(b"fmt ", b"\x01\0"), chunk(b"data", tone(100, 16, 1))])),
    "rf64_s16": decode(1, rf64(1, 11932, 16, tone(300, 16, 1))),
    "aiff_s16": decode(0, aiff(2, 11932, 16, tone(300, 16, 2, big=True))),
    "aifc_s8_44100": decode(0, aiff(1, 44100, 8, tone(300, 8, 1, big=True), b"AIFC")),
    "mp3_behind_id3": decode(1, id3(MPEG_SILENCE)),
    "id3_cut": decode(0, id3(MPEG_SILENCE)[:14]),
    "mp3_long_tail": decode(0x88, id3(MPEG_SILENCE)),
    "wav_long_tail": decode(0xA8, WAV16),
    "built_wav_s16_list": decode_built(0x02, 1, 1, 2, 0, tone(200, 16, 2)),
    "built_wav_u8_own_form": decode_built(0x01, 1, 0, 1, 1, tone(300, 8, 1, unsigned=True)),
    "built_wav_float_extensible_converted": decode_built(0x04, 1, 4, 2, 13, bytes(800)),
    "built_rf64_s24_past_the_end": decode_built(0x40, 2, 2, 1, 0, tone(100, 24, 1), past=30),
    "built_aiff_s8_own_rate": decode_built(0, 3, 0, 1, 15, tone(300, 8, 1, big=True), rate=11990),
    "built_wav_cut_in_the_header": decode_built(0x30, 1, 1, 1, 0, tone(100, 16, 1)),
}
for k, sig in enumerate(["riff", "rf64", "aiff", "aifc", "flac", "ogg", "id3"]):
    DECODE["noise_after_" + sig] = decode_signature(0, k, bytes((i * 73 + 11) & 0xFF for i in range(300)))
if FLAC:
    DECODE["flac_s16"] = decode(1, FLAC)
    DECODE["flac_stream_cut"] = decode(0, FLAC[: len(FLAC) * 2 // 3])
if OGG:
    DECODE["ogg_vorbis"] = decode(1, OGG)
    DECODE["ogg_stream_cut"] = decode(0, OGG[: len(OGG) * 2 // 3])
    DECODE["ogg_long_tail"] = decode(0xA8, OGG)
    DECODE["ogg_cut_long_tail"] = decode(0x88, OGG[: len(OGG) * 2 // 3])

SEEDS = {
    "decode": DECODE,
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
        "wav_s16_decoded_amiga": load(1, 0, 640, wav([fmt(2, 22050, 16), LIST_INFO, chunk(b"data", tone(300, 16, 2))])),
        "wav_s16_data_past_the_end": load(0, 1, 640, WAV16[:-100]),
        "temp_names_beside": load(0x10, 3, 640, ramp(500),
                                  temps=[(UNIQUE, LINK_OUT, 0x0123456789ABCDEF), (OLD_NAME, LINK_IN, 0),
                                         (SAVE_NAME, LINK_NOWHERE, 0)]),
        "temp_names_before": load(0x30, 3, 640, ramp(300), name=(25, "zz"),
                                  temps=[(OLD_NAME, FILE, 0), (UNIQUE, FILE, 7), (SAVE_NAME, LINK_OUT, 0)]),
    },
    "mixer": {
        "raw_100_into_1000": mix(0, 0, 1000, bytes([128]) * 100),
        "wav_10": mix(0, 1, 640, WAV + ramp(10)),
        "longer_than_sample": mix(0x80, 0, 300, b"", tail=(5000, 0)),
        "odd_name": mix(0x21, 4, 640, ramp(700), name=(12, "ix \xc3\xa9 .x.")),
        "unreadable": mix(0x40, 0, 640, ramp(10)),
        "wav_s16_decoded": mix(0, 1, 640, WAV16),
        "temp_names_before": mix(0x30, 3, 1000, ramp(700), name=(25, "zz"),
                                 temps=[(OLD_NAME, LINK_OUT, 0), (UNIQUE, FILE, 99), (SAVE_NAME, DIRECTORY, 0)]),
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
            .number(0, TOP_KIND).text("Long name with spaces, more than twelve.smp")
            .number(0, TOP_KIND).text("caf\xe9 \u266b.SMP")
            .number(1, TOP_KIND).text("Dir With Spaces")
            .number(2, TOP_KIND).text("locked dir")
            .number(3, TOP_KIND).text("locked.smp")
            .number(0, TOP_KIND).text(".hidden.smp")
            .number(0, TOP_KIND).text("back\\slash.smp")
            .number(6, TOP_KIND).text("dangling.smp")
            .number(7, TOP_KIND).text("loop")
            .bytes(),
        "fills_the_list": Input().number(1, 1).text("*")
            .number(4, TOP_KIND).text("f").number(200, 260, 1)
            .number(5, TOP_KIND).text("d").number(20, 60, 1)
            .bytes(),
        "temp_names": Input().number(1, 1).text("*")
            .number(0, TOP_KIND).text("plain.smp")
            .number(TEMP, TOP_KIND).text("abcdefgh").number(UNIQUE, 2).number(FILE, 4)
            .number(TEMP, TOP_KIND).text("").number(OLD_NAME, 2).number(LINK_OUT, 4)
            .number(TEMP, TOP_KIND).text("").number(SAVE_NAME, 2).number(LINK_IN, 4)
            .number(TEMP, TOP_KIND).text("zz").number(UNIQUE, 2).number(LINK_NOWHERE, 4)
            .number(TEMP, TOP_KIND).text("dir").number(UNIQUE, 2).number(DIRECTORY, 4)
            .bytes(),
        "directories_only": Input().number(0, 1).text("WAV", 3)
            .number(1, TOP_KIND).text("dir.ext").number(1, TOP_KIND).text("dir.")
            .number(0, TOP_KIND).text("a.wav").bytes(),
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
