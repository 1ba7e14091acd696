#!/usr/bin/env python3
"""Draws the animated GIFs of Resource.dll.

    gifgen.py OUTDIR

Writes one GIF89a per animation into OUTDIR and OUTDIR/anigif.rc, which
lists them as "ANIGIF" resources. Like skingen.py, whose drawing it shares,
the output depends on nothing but these two files.

The animations are those of the Internet connect button: each frame is the
button's round face of its status (the normal image of its state bitmap)
with something that moves on it, so the picture does not jump when the
mouse leaves the button and the animation takes over again.

To add an animation, add a function to ANIMATIONS below.
"""

import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import skingen  # noqa: E402

DELAY = 40  # hundredths of a second; the button's own timer paces it anyway


# ---- GIF writing --------------------------------------------------------------

def lzw(indices, min_size):
    """LZW-compressed image data of palette indices, as GIF wants it."""
    clear, eoi = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    acc = bits = 0

    def emit(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    def fresh():
        return {(i,): i for i in range(clear)}, eoi + 1, min_size + 1

    table, nxt, size = fresh()
    emit(clear, size)
    w = (indices[0],)
    for k in indices[1:]:
        wk = w + (k,)
        if wk in table:
            w = wk
            continue
        emit(table[w], size)
        # The decoder widens its codes one code later than it adds an entry.
        if nxt >= (1 << size) and size < 12:
            size += 1
        if nxt >= 4095:
            emit(clear, size)
            table, nxt, size = fresh()
        else:
            table[wk] = nxt
            nxt += 1
        w = (k,)
    emit(table[w], size)
    if nxt >= (1 << size) and size < 12:
        size += 1
    emit(eoi, size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def gif(frames, delay=DELAY):
    """A looping GIF89a of equally sized skingen.Image frames."""
    w, h = frames[0].w, frames[0].h
    colours = []
    for f in frames:
        for row in f.px:
            for c in row:
                if c not in colours:
                    colours.append(c)
    if len(colours) > 256:
        raise ValueError("more than 256 colours")
    depth = max(1, (len(colours) - 1).bit_length())
    palette = colours + [(0, 0, 0)] * ((1 << depth) - len(colours))
    index = {c: i for i, c in enumerate(colours)}
    out = bytearray(b"GIF89a")
    out += struct.pack("<HHBBB", w, h, 0x80 | ((depth - 1) << 4) | (depth - 1), 0, 0)
    out += b"".join(bytes(c) for c in palette)
    out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
    min_size = max(2, depth)
    for f in frames:
        out += b"\x21\xF9\x04" + struct.pack("<BHBB", 1 << 2, delay, 0, 0)  # disposal 1: keep
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, w, h, 0)
        out.append(min_size)
        out += sub_blocks(lzw([index[c] for row in f.px for c in row], min_size))
    out += b"\x3B"
    return bytes(out)


# ---- the connect button's animations -------------------------------------------

def orbit(kind, steps, clockwise):
    """A white dot running round the face's ring."""
    frames = []
    n = skingen.CONNECT_SIZE
    c, r = n / 2, n / 2 - 6.5
    for i in range(steps):
        img = skingen.connect_face(kind)
        a = 2 * math.pi * i / steps * (1 if clockwise else -1) - math.pi / 2
        img.disc(c + r * math.cos(a), c + r * math.sin(a), 3, skingen.WHITE)
        frames.append(img)
    return frames


def pulse(kind, amounts):
    """The ring growing lighter and darker again."""
    frames = []
    base = skingen.CONNECT_COLOURS[kind]
    for amount in amounts:
        img = skingen.connect_face(kind)
        lit = skingen.shade(base, amount)
        for row in img.px:
            for x, px in enumerate(row):
                if px == base:
                    row[x] = lit
        frames.append(img)
    return frames


# id -> (file name, frames)
ANIMATIONS = {
    11013: ("connect_connected", lambda: pulse("connected", (0, 0.15, 0.3, 0.15))),
    11014: ("connect_connecting", lambda: orbit("busy", 8, True)),
    11015: ("connect_idle", lambda: pulse("idle", (0, 0.2, 0.4, 0.2))),
    11016: ("connect_disconnecting", lambda: orbit("busy", 8, False)),
    11293: ("connect_unavailable", lambda: pulse("unavailable", (0, 0.2))),
}
import skin_dialogs  # noqa: E402

_DIALOG_ANIMATIONS = skin_dialogs.animations(skingen.Image, skingen.WHITE, skingen.EDGE, skingen.ACCENT,
                                             skingen.ACCENT_LIGHT)
assert not ANIMATIONS.keys() & _DIALOG_ANIMATIONS.keys(), "an animation id is drawn twice"
ANIMATIONS.update(_DIALOG_ANIMATIONS)
import skin_olproc  # noqa: E402

_SYNC_ANIMATIONS = skin_olproc.animations(skingen.Image, skingen.WHITE, skingen.EDGE, skingen.ACCENT,
                                          skingen.ACCENT_LIGHT, skingen.ACCENT_DARK)
assert not ANIMATIONS.keys() & _SYNC_ANIMATIONS.keys(), "an animation id is drawn twice"
ANIMATIONS.update(_SYNC_ANIMATIONS)


def main(argv):
    if len(argv) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    out = argv[0]
    os.makedirs(out, exist_ok=True)
    lines = ["// Drawn by gifgen.py at build time; do not edit.\n"]
    for rid in sorted(ANIMATIONS):
        name, frames = ANIMATIONS[rid]
        data = gif(frames())
        path = os.path.join(out, f"{rid}_{name}.gif")
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old != data:
            with open(path, "wb") as f:
                f.write(data)
        lines.append(f'{rid} ANIGIF "{rid}_{name}.gif"\n')
    # Written every time: it is the build's record that the GIFs are current.
    with open(os.path.join(out, "anigif.rc"), "w") as f:
        f.write("".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
