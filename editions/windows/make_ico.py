#!/usr/bin/env python3
"""Builds a Windows icon file from a picture in the text form of platform/gfx/Bitmap.h.

usage: make_ico.py OUT.ico PICTURE.pic BITMAP.cpp PALETTE.h

One image of the picture's size in 16 colours: a 4-bit colour image over the standard palette
and a 1-bit mask that makes the '_' pixels transparent. The colours are read where the tree
defines them: the letters of the text form in BITMAP.cpp (platform/gfx/Bitmap.cpp), the colour
of each name in PALETTE.h (platform/gfx/Palette.h). The letters' order is the standard
palette's, which is also the order of the icon's colour table.
"""
import re
import struct
import sys


def palette(bitmap_source, palette_source):
    """The (letter, (r, g, b)) pairs of the text form, in the palette's order."""
    colours = {name: (int(r), int(g), int(b)) for name, r, g, b in
               re.findall(r"\b(\w+) = Rgb\((\d+),\s*(\d+),\s*(\d+)\)", palette_source)}
    letters = re.findall(r"\{'(.)',\s*palette::(\w+)\}", bitmap_source)
    if len(letters) != 16 or any(name not in colours for _, name in letters):
        raise ValueError("expected 16 letters of named palette colours, found %r" % letters)
    return [(letter, colours[name]) for letter, name in letters]


def picture(text):
    lines = [l.rstrip("\r") for l in text.split("\n")]
    lines = [l for l in lines if not l.startswith("#")]
    while lines and not lines[0].strip():
        lines.pop(0)
    header = lines[0].split()
    if len(header) != 3 or header[0] != "picture":
        raise ValueError("no 'picture W H' header")
    width, height = int(header[1]), int(header[2])
    rows = lines[1:1 + height]
    if len(rows) != height or any(len(r) != width for r in rows):
        raise ValueError("the rows do not match %d x %d" % (width, height))
    return width, height, rows


def icon(width, height, rows, colours):
    index = {letter: i for i, (letter, _) in enumerate(colours)}
    colour_rows, mask_rows = [], []
    for row in reversed(rows):  # bitmaps are stored bottom-up
        nibbles = [0 if c == "_" else index[c] for c in row]
        nibbles += [0] * (-len(nibbles) % 8)  # rows of whole 32-bit words
        colour_rows.append(bytes(nibbles[i] << 4 | nibbles[i + 1] for i in range(0, len(nibbles), 2)))
        bits = [1 if c == "_" else 0 for c in row]
        bits += [0] * (-len(bits) % 32)
        mask_rows.append(bytes(sum(bits[i + k] << (7 - k) for k in range(8)) for i in range(0, len(bits), 8)))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for _, (r, g, b) in colours)
    pixels = b"".join(colour_rows) + b"".join(mask_rows)
    # The image's header gives twice the height: the colour image and the mask, one above the other.
    info = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    image = info + table + pixels
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    out, pic, bitmap_source, palette_source = sys.argv[1:5]
    with open(bitmap_source, encoding="utf-8") as b, open(palette_source, encoding="utf-8") as p:
        colours = palette(b.read(), p.read())
    with open(pic, encoding="ascii") as f:
        width, height, rows = picture(f.read())
    with open(out, "wb") as f:
        f.write(icon(width, height, rows, colours))


if __name__ == "__main__":
    main()
