#!/usr/bin/env python3
"""Writes the program's short sounds as PCM WAVE files into the folder given.

usage: wavgen.py OUTDIR
"""
import math
import os
import struct
import sys

RATE = 22050

# id -> (file name, tones as (frequency in Hz, seconds))
SOUNDS = {
    11180: ("new_message", [(880, 0.09), (1175, 0.14)]),
    11263: ("chat_message", [(660, 0.07)]),
}


def wave(tones):
    samples = []
    for freq, secs in tones:
        n = int(RATE * secs)
        for i in range(n):
            # A short fade at both ends keeps the tone free of clicks.
            env = min(1.0, i / 200, (n - i) / 200)
            samples.append(int(9000 * env * math.sin(2 * math.pi * freq * i / RATE)))
    data = b"".join(struct.pack("<h", s) for s in samples)
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    for rid, (name, tones) in SOUNDS.items():
        path = os.path.join(out, f"{rid}_{name}.wav")
        data = wave(tones)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
