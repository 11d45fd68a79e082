#!/usr/bin/env python3
"""The date picker in a real Win32 window under Wine on an X server, worked only from outside.

usage: calend_x11_test.py HOST_COMMAND...   (the C host example under Wine: wine-run.sh ... pick.exe)

The host calls CALEND on 12/25/97 with the Win32 backend; Wine maps the dialog to an X window,
its client area. The test finds it with xdotool by its title, checks its size, types a date and
Tab, "+", opens the about dialog with its button and closes it with OK, and closes the picker
with Alt+F4, as a user would, all through the X server. At each stage the window's pixels, read
back with xwd, must be those of the headless picture of the same state, taken by the same host
and DLL: the same glyphs, the same painter, pixel for pixel. Runs on the server in DISPLAY; exits
77 (skipped) when there is none. scripts/windows.sh runs it on a private Xvfb with openbox.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cli"))
import xserver  # noqa: E402

HOST = None
SERVER = None
START = "12/25/97"
# Where the pointer rests while a picture is read: off the dialog, so that no hint shows over it.
AWAY = ("900", "700")
# The about dialog's OK button, in its client area: the bottom panel at 0, 226, the button at
# 118, 4 in it, 63 x 27.
ABOUT_OK = (118 + 31, 226 + 4 + 13)
ABOUT_BUTTON = (160, 148)


def rgb(command_input, fmt):
    """The pixels of a picture file (or xwd bytes) as 8-bit RGB bytes."""
    return subprocess.run(["convert", fmt + ":-", "-depth", "8", "rgb:-"], input=command_input,
                          capture_output=True, check=True, timeout=60).stdout


def wine_path(path):
    """A path of this file system as Wine shows it."""
    return "Z:" + path


def run_host(env, out, wait=True):
    """The host on START, its output into the file `out`. Not into a pipe: the desktop process that
    Wine starts with the first window inherits the output and outlives the host for a while, and
    a reader of a pipe would wait for it."""
    with open(out, "wb") as f:
        host = subprocess.Popen([*HOST, START], env=env, stdout=f, stderr=subprocess.STDOUT)
    if wait:
        host.wait(timeout=120)
    return host


class CalendOnX11Test(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vespra-calend-x11-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def headless(self, steps):
        """The dialog's picture after the script's steps, from the same host on the headless backend."""
        shot = os.path.join(self.dir, "headless-%d.png" % len(steps))
        env = SERVER.env(VESPRA_BACKEND="headless",
                         VESPRA_INPUT="; ".join(steps + ["shot " + wine_path(shot), "close"]))
        host = run_host(env, shot + ".out")
        self.assertEqual(host.returncode, 0)
        with open(shot, "rb") as f:
            return rgb(f.read(), "png")

    def click(self, window, point):
        """A left click at a point of the window's client area (the X window's own coordinates)."""
        SERVER.xdotool("mousemove", "--window", window, "--sync", str(point[0]), str(point[1]))
        SERVER.xdotool("click", "1")

    def shown(self, window):
        xwd = subprocess.run(["xwd", "-silent", "-id", window], env=SERVER.env(), capture_output=True,
                             check=True, timeout=60).stdout
        return rgb(xwd, "xwd")

    def assert_shows(self, window, expected, what):
        """The window comes to show the expected pixels (it may take a moment to be painted)."""
        # Not with --sync: xdotool then waits for the pointer to be seen moving, which under Wine
        # can take fifteen seconds; the pictures are waited for below anyway.
        SERVER.xdotool("mousemove", *AWAY)
        last = []

        def same():
            last[:] = [self.shown(window)]
            return last[0] == expected
        try:
            xserver.wait_until(same, what, timeout=20)
        except AssertionError:
            got = last[0]
            wrong = [i // 3 for i in range(0, min(len(got), len(expected)), 3)
                     if got[i:i + 3] != expected[i:i + 3]]
            self.fail("%s: %d bytes shown for %d, %d pixels differ, the first at %s" % (
                what, len(got), len(expected), len(wrong), [(p % 191, p // 191) for p in wrong[:3]]))

    def test_the_dialog_worked_from_outside_looks_as_headless_at_every_step(self):
        typed = ["type 7/4/99", "key Tab", "key plus"]
        about = ["click %d %d" % ABOUT_BUTTON, "key Return"]
        expected = [self.headless([]), self.headless(typed), self.headless(typed + about)]

        out = os.path.join(self.dir, "host.out")
        host = run_host(SERVER.env(), out, wait=False)
        self.addCleanup(lambda: host.poll() is None and host.kill())
        window = SERVER.find_window("^Vespra$")
        info = subprocess.run(["xwininfo", "-id", window], env=SERVER.env(), capture_output=True,
                              text=True, check=True).stdout
        size = tuple(int(re.search(name + r":\s+(\d+)", info).group(1)) for name in ("Width", "Height"))
        self.assertEqual(size, (191, 160))
        self.assert_shows(window, expected[0], "the dialog as it opens")

        SERVER.xdotool("windowfocus", "--sync", window)
        SERVER.xdotool("type", "--delay", "30", "7/4/99")
        SERVER.xdotool("key", "--delay", "30", "Tab", "plus")
        self.assert_shows(window, expected[1], "after the typed date, Tab and +")

        self.click(window, ABOUT_BUTTON)
        about = SERVER.find_window(r"^About\.\.\. Vespra$")
        self.click(about, ABOUT_OK)
        xserver.wait_until(lambda: not subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", r"^About\.\.\. Vespra$"], env=SERVER.env(),
            capture_output=True).stdout.strip(), "the about dialog to close")
        self.assert_shows(window, expected[2], "after the about dialog's OK")

        SERVER.xdotool("windowfocus", "--sync", window)
        SERVER.xdotool("key", "alt+F4")
        host.wait(timeout=60)
        with open(out, "rb") as f:
            printed = f.read().decode("cp1252")
        self.assertEqual(host.returncode, 0, printed)
        # The host prints the date box's text in the layout WIN.INI gives: the typed day, one on.
        self.assertRegex(printed, r"^7/5/(19)?99\r?\n$")


def main():
    global HOST, SERVER
    HOST = sys.argv[1:]
    SERVER = xserver.the_display()
    return xserver.run_cases(sys.argv[0]) if SERVER else xserver.SKIP


if __name__ == "__main__":
    sys.exit(main())
