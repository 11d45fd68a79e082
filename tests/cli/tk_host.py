#!/usr/bin/env python3
"""A Tk program that asks for a date with CALEND in its own process, the way a host does.

usage: tk_host.py LIBRARY
Its 600 x 400 window at 0, 0 ("Tk host") has a button on its left half that calls CALEND and
prints "calling N" before and "picked TEXT" after the call, and a probe on its right half that
prints "probe" when clicked, so that a test can tell which clicks the program got, and when.
"""
import ctypes
import sys
import tkinter

library = ctypes.CDLL(sys.argv[1])
library.CALEND.restype = ctypes.c_char_p
library.CALEND.argtypes = (ctypes.c_char_p, ctypes.c_uint16, ctypes.c_uint16)
calls = 0


def pick():
    global calls
    calls += 1
    print("calling", calls, flush=True)
    date = ctypes.create_string_buffer(b"12/25/97", 256)
    library.CALEND(date, 0, 0)
    print("picked", date.value.decode(), flush=True)


root = tkinter.Tk()
root.title("Tk host")
root.geometry("600x400+0+0")
tkinter.Button(root, text="Pick a date", command=pick).place(x=0, y=0, width=300, height=400)
probe = tkinter.Label(root, text="probe")
probe.place(x=300, y=0, width=300, height=400)
probe.bind("<Button-1>", lambda event: print("probe", flush=True))
root.mainloop()
