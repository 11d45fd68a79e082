#!/usr/bin/env python3
"""The dialog among other programs' windows, under openbox on a private Xvfb.

usage: transient_test.py VESPRA_COMMAND LIBRARY
A real Tk program (tk_host.py) calls CALEND in its own process through ctypes, and the command is
attached to that program's window with --attach. Everything is looked at from outside: xprop for
what the dialog tells the window manager, `xwininfo -children -root` for the stacking order (its
top first), xdotool for the clicks. Exits 77 (skipped) when a tool or tkinter is missing.
"""
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xserver  # noqa: E402

COMMAND = None
LIBRARY = None
# A preloaded run time (the sanitizers', for a library built with them) is the Tk host's alone:
# the X server, the window manager and the tools are none of ours.
HOST_PRELOAD = os.environ.pop("LD_PRELOAD", None)
HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tk_host.py")

# Points of the host's window (600 x 400 at 0, 0) that the dialog (191 x 160 near 200, 99)
# leaves uncovered: its button that calls CALEND, and its probe.
HOST_BUTTON = (50, 370)
HOST_PROBE = (500, 370)
CLOSE = (32, 148)  # the dialog's Close button, in its client area
# Long enough for openbox to have acted on a click (it raises and focuses at once); a slower run
# can only miss a fault here, never make one up.
SETTLE = 0.5


class HostTest(unittest.TestCase):
    """One server, window manager and Tk host for every case; each case closes what it opened."""

    @classmethod
    def setUpClass(cls):
        cls.server = xserver.XServer(window_manager=True)
        cls.server.start()
        host_env = cls.server.env(**({"LD_PRELOAD": HOST_PRELOAD} if HOST_PRELOAD else {}))
        cls.host = subprocess.Popen([sys.executable, HOST, LIBRARY], env=host_env,
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        # Its lines, read as they come, so that a host that stops talking fails the case.
        cls.lines = queue.Queue()
        threading.Thread(target=lambda: [cls.lines.put(line.strip()) for line in cls.host.stdout],
                         daemon=True).start()
        cls.host_window = cls.server.find_window("^Tk host$")

    @classmethod
    def tearDownClass(cls):
        cls.host.kill()
        cls.host.wait()
        cls.host.stdout.close()
        cls.server.stop()

    def setUp(self):
        # The host as the active window, as a user who just worked in it would leave it.
        self.server.xdotool("windowactivate", "--sync", self.host_window)
        xserver.wait_until(lambda: self.active() == int(self.host_window), "the host to be active")

    def run_x(self, *args):
        return subprocess.run(list(args), env=self.server.env(), capture_output=True, text=True,
                              timeout=60).stdout

    def active(self):
        found = re.search(r"window id # (0x[0-9a-f]+)", self.run_x("xprop", "-root", "_NET_ACTIVE_WINDOW"))
        return int(found.group(1), 16) if found else 0

    def host_line(self):
        try:
            return self.lines.get(timeout=30)
        except queue.Empty:
            self.fail("the host said nothing more")

    def position(self, window):
        """The client area's top-left corner on the screen."""
        out = self.run_x("xwininfo", "-id", str(window))
        x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", out).group(1))
        y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", out).group(1))
        return x, y

    def click(self, window, point):
        """A real click at client coordinates of the window (xdotool's own geometry counts the
        frame in under a window manager)."""
        x, y = self.position(window)
        # One connection, so that the click comes after the move; without --sync, which waits
        # for a move that never comes when the pointer is there already.
        self.server.xdotool("mousemove", str(x + point[0]), str(y + point[1]), "click", "1")

    def transient_for(self, window):
        found = re.search(r"window id # (0x[0-9a-f]+)", self.run_x("xprop", "-id", str(window), "WM_TRANSIENT_FOR"))
        return int(found.group(1), 16) if found else 0

    def group_leader(self, window):
        found = re.search(r"group leader: (0x[0-9a-f]+)", self.run_x("xprop", "-id", str(window), "WM_HINTS"))
        return int(found.group(1), 16) if found else 0

    def frame_of(self, window):
        """The child of the root window that holds the client window (the window manager's frame)."""
        root = int(re.search(r"Root window id: (0x[0-9a-f]+)", self.run_x("xwininfo", "-root", "-tree")).group(1), 16)
        current = int(window)
        while True:
            parent = int(re.search(r"Parent window id: (0x[0-9a-f]+)",
                                   self.run_x("xwininfo", "-tree", "-id", str(current))).group(1), 16)
            if parent == root:
                return current
            current = parent

    def stacking(self):
        """The root window's children, the top one first, as xwininfo lists them."""
        return [int(m, 16) for m in re.findall(r"^\s+(0x[0-9a-f]+)", self.run_x("xwininfo", "-children", "-root"),
                                               re.MULTILINE)]

    def assert_above_host(self, dialog):
        order = self.stacking()
        self.assertLess(order.index(self.frame_of(dialog)), order.index(self.frame_of(self.host_window)),
                        "the host's window is above the dialog")

    def test_a_call_from_the_host_stays_above_it_and_the_host_takes_no_click_meanwhile(self):
        self.click(self.host_window, HOST_BUTTON)
        self.assertEqual(self.host_line(), "calling 1")
        dialog = self.server.find_window("^Vespra$")
        self.assertEqual(self.transient_for(dialog), int(self.host_window))
        self.assertEqual(self.group_leader(dialog), self.group_leader(self.host_window) or int(self.host_window))
        in_process = self.position(dialog)

        # A click on the host's button: the host comes forward, the modal dialog stays above it,
        # and the click does not wait in the host's queue to open a second dialog later.
        self.click(self.host_window, HOST_BUTTON)
        time.sleep(SETTLE)
        self.assert_above_host(dialog)
        # Nor do its keys go to the host, which would take them when the call returns.
        self.assertEqual(self.active(), int(dialog), "the host took the focus from its modal dialog")
        self.click(dialog, CLOSE)
        self.assertEqual(self.host_line(), "picked 12/25/97")
        self.click(self.host_window, HOST_PROBE)
        self.assertEqual(self.host_line(), "probe", "a click made during the call reached the host")

        # The command, another program, is not the host's: its dialog stands on its own, where
        # the dialog of the call stood.
        command = subprocess.Popen([COMMAND, "--date", "12/25/97"], env=self.server.env(LC_ALL="C.UTF-8"),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        alone = self.server.find_window("^Vespra$")
        self.assertEqual(self.transient_for(alone), 0)
        self.assertEqual(self.position(alone), in_process)
        self.click(alone, CLOSE)
        out, err = command.communicate(timeout=60)
        self.assertEqual((command.returncode, out), (0, "12/25/97\n"), err)

    def test_the_command_attached_to_a_window_stays_above_it(self):
        command = subprocess.Popen([COMMAND, "--date", "12/25/97", "--attach", hex(int(self.host_window))],
                                   env=self.server.env(LC_ALL="C.UTF-8"),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        dialog = self.server.find_window("^Vespra$")
        self.assertEqual(self.transient_for(dialog), int(self.host_window))
        # The other program goes on working: its clicks are its own.
        self.click(self.host_window, HOST_PROBE)
        self.assertEqual(self.host_line(), "probe")
        time.sleep(SETTLE)
        self.assert_above_host(dialog)
        self.click(dialog, CLOSE)
        out, err = command.communicate(timeout=60)
        self.assertEqual((command.returncode, out, err), (0, "12/25/97\n", ""))

    def test_a_window_that_is_not_there_is_said_and_the_dialog_stands_on_its_own(self):
        command = subprocess.Popen([COMMAND, "--date", "12/25/97", "--attach", "0x1ffffff0"],
                                   env=self.server.env(LC_ALL="C.UTF-8"),
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        dialog = self.server.find_window("^Vespra$")
        self.assertEqual(self.transient_for(dialog), 0)
        self.click(dialog, CLOSE)
        out, err = command.communicate(timeout=60)
        self.assertEqual((command.returncode, out), (0, "12/25/97\n"))
        self.assertIn("there is no window 0x1ffffff0 to attach the dialog to", err)


def missing():
    for tool in ("Xvfb", "openbox", "xdotool", "xprop", "xwininfo"):
        if not shutil.which(tool):
            return tool + " is not installed"
    if subprocess.run([sys.executable, "-c", "import tkinter"], capture_output=True).returncode != 0:
        return "tkinter is not installed for " + sys.executable + " (python3-tk)"
    return None


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    COMMAND, LIBRARY = sys.argv[1], sys.argv[2]
    why = missing()
    if why:
        print(why + "; skipped")
        sys.exit(xserver.SKIP)
    # The default date layout (m/d/yy), whatever settings file the user has.
    with tempfile.NamedTemporaryFile("w", suffix=".ini", prefix="vespra-") as ini:
        ini.write("[intl]\n")
        ini.flush()
        os.environ["VESPRA_WIN_INI"] = ini.name
        result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
