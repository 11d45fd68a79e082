#!/usr/bin/env python3
"""Writes an edition's Windows resource script from the same sources the Linux build embeds.

usage: make_rc.py OUT.rc EDITION.cpp ICON.ico LAYOUT...

- STRINGTABLE: every {id, "text"} entry of the `Strings` table in EDITION.cpp (editions/us or
  editions/fr), the one list of the edition's platform texts. The C string literals are decoded
  to their code page 1252 bytes (hex escapes and split literals included) and written back with
  octal escapes for every byte outside printable ASCII, so the resource compiler, told that the
  script is code page 1252, stores exactly those characters.
- MAINICON: the icon file built from editions/common/MAINICON.pic.
- One RCDATA resource per stored layout, named after its file (TFORM1.layout -> TFORM1).
No version resource: the editions carry none.
"""
import os
import re
import sys

ENTRY = re.compile(r'\{\s*(\d+)\s*,\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+)\}')
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
SIMPLE_ESCAPES = {"n": 10, "t": 9, "r": 13, "a": 7, "b": 8, "f": 12, "v": 11,
                  "\\": 92, "'": 39, '"': 34, "?": 63, "0": 0}


def decode_literal(body):
    """The bytes of one C string literal's body (no prefix, code page 1252 source)."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode("cp1252")
            i += 1
            continue
        e = body[i + 1]
        if e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            out.append(int(m.group(0), 16) & 0xFF)
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(int(m.group(0), 8) & 0xFF)
            i += 1 + len(m.group(0))
        elif e in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[e])
            i += 2
        else:
            raise ValueError("unknown escape \\%s" % e)
    return bytes(out)


def string_table(source):
    """The (id, bytes) pairs of the `Strings` table in an edition's source."""
    m = re.search(r"\bStrings\[\]\s*=\s*\{(.*?)\n\};", source, re.S)
    if not m:
        raise ValueError("no Strings[] table found")
    body = re.sub(r"//[^\n]*", "", m.group(1))
    entries = [(int(i), b"".join(decode_literal(l) for l in LITERAL.findall(lits)))
               for i, lits in ENTRY.findall(body)]
    if not entries:
        raise ValueError("the Strings[] table has no entries")
    return entries


def rc_string(data):
    out = []
    for b in data:
        if b == 0x22:
            out.append('""')
        elif 0x20 <= b < 0x7F and b != 0x5C:
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


def rc_path(path):
    return '"' + os.path.abspath(path).replace("\\", "/") + '"'


def main():
    out, edition, icon, *layouts = sys.argv[1:]
    with open(edition, encoding="cp1252") as f:
        strings = string_table(f.read())
    lines = ["// Generated from %s and the edition's files at build time; do not edit." % edition,
             "LANGUAGE 0, 0", "", "STRINGTABLE", "BEGIN"]
    lines += ["  %d, %s" % (i, rc_string(text)) for i, text in strings]
    lines += ["END", "", "MAINICON ICON " + rc_path(icon)]
    for layout in sorted(layouts):
        name = os.path.splitext(os.path.basename(layout))[0]
        lines.append("%s RCDATA %s" % (name, rc_path(layout)))
    text = "\n".join(lines) + "\n"
    if os.path.exists(out) and open(out, encoding="ascii").read() == text:
        return
    with open(out, "w", encoding="ascii") as f:
        f.write(text)


if __name__ == "__main__":
    main()
