#!/usr/bin/env python3
"""A Python host: asks the user for a date through an edition loaded with ctypes.

usage: pick.py LIBRARY [DATE]    e.g. pick.py $(pkg-config --variable=VESPRAUS vespra) 12/25/97
"""
import ctypes
import sys

if len(sys.argv) not in (2, 3):
    print(__doc__.strip(), file=sys.stderr)
    sys.exit(2)

try:
    vespra = ctypes.CDLL(sys.argv[1])
except OSError as e:
    sys.exit("pick.py: cannot load %s: %s" % (sys.argv[1], e))
vespra.CALEND.argtypes = [ctypes.c_char_p, ctypes.c_uint16, ctypes.c_uint16]
vespra.CALEND.restype = ctypes.c_char_p

try:
    start = sys.argv[2].encode("cp1252") if len(sys.argv) > 2 else b""
except UnicodeEncodeError:
    sys.exit("pick.py: the date holds a character outside code page 1252")
date = ctypes.create_string_buffer(start, 256)
# The buffer is left as it was when the dialog could not be shown; the library has said why on
# standard error, once.
vespra.CALEND(date, 1, 0)  # Monday first, no auto-close
print(date.value.decode("cp1252"))
