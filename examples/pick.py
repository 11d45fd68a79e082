#!/usr/bin/env python3
"""A Python host: asks the user for a date through an edition loaded with ctypes.

usage: pick.py LIBRARY [DATE]    e.g. pick.py $(pkg-config --variable=VESPRAUS vespra) 12/25/97
"""
import ctypes
import sys

vespra = ctypes.CDLL(sys.argv[1])
vespra.CALEND.argtypes = [ctypes.c_char_p, ctypes.c_uint16, ctypes.c_uint16]
vespra.CALEND.restype = ctypes.c_char_p

date = ctypes.create_string_buffer(sys.argv[2].encode("cp1252") if len(sys.argv) > 2 else b"", 256)
vespra.CALEND(date, 1, 0)  # Monday first, no auto-close
print(date.value.decode("cp1252"))
