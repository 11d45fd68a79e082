#!/usr/bin/env python3
"""The Win32 display backend under Wine on an X server, worked only from outside.

usage: win32_display_test.py PROBE_COMMAND...   (the probe under Wine, e.g. wine-run.sh ... probe.exe)

Wine maps each Win32 window to an X window: its client area, framed by the window manager. Each case
starts the probe (Win32WindowProbe.cpp), finds its window with xdotool by its title, looks at it
with xwininfo and xwd, sends keys and clicks with xdotool, and checks the events the seam
delivered, as the probe writes them (EventText.h). Runs on the server in DISPLAY; exits 77
(skipped) when there is none. scripts/windows.sh runs it on a private Xvfb with openbox.
"""
import os
import queue
import re
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "cli"))
import xserver  # noqa: E402

PROBE = None
SERVER = None
# What varies between servers and xdotool versions, as in the X11 tests: the modifier keys' own
# events, pointer moves, exposures and focus changes.
NOISE = re.compile(r"^(MouseMove|MouseLeave|Expose|Focus).*| key=(16|17|18|35)( |$)")
# xdotool may let go of the modifiers before the key, so a key's release carries none.
RELEASE_MODIFIERS = re.compile(r"^(KeyUp .*?)( \+(shift|ctrl|alt))+$")
MARKER = "KeyUp w1 key=35"  # the End key, sent after each input


def probe_picture(width, height):
    """The probe's picture as rows of (r, g, b), as EventText.h's ProbePicture makes it."""
    return [[((x * 7 + y) & 255, (y * 5 + x * 3) & 255, ((x ^ y) * 11) & 255) for x in range(width)]
            for y in range(height)]


class Probe:
    def __init__(self, *args):
        self.proc = subprocess.Popen([*PROBE, *args], env=SERVER.env(), stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()
        self.frame = self.read_until("shown")[0]

    def _read(self):
        for raw in self.proc.stdout:
            self.lines.put(raw.decode("cp1252").rstrip("\r\n"))
        self.lines.put(None)

    def read_until(self, wanted, timeout=30):
        seen = []
        while True:
            try:
                line = self.lines.get(timeout=timeout)
            except queue.Empty:
                raise AssertionError("gave up waiting for %r after %r" % (wanted, seen))
            if line is None:
                raise AssertionError("the probe ended before %r: %r" % (wanted, seen))
            if line == wanted:
                return seen
            seen.append(line)

    def send(self, *xdotool_args):
        """Sends input, then the End key, and returns the events up to it without the noise."""
        SERVER.xdotool(*xdotool_args)
        SERVER.xdotool("key", "End")
        return [RELEASE_MODIFIERS.sub(r"\1", line) for line in self.read_until(MARKER)
                if not NOISE.search(line)]

    def close(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        self.proc.stdout.close()


class Win32DisplayTest(unittest.TestCase):
    def start(self, *args, title="Vespra probe"):
        probe = Probe("--title", title, *args)
        self.addCleanup(probe.close)
        window = SERVER.find_window("^%s$" % re.escape(title))
        SERVER.xdotool("windowfocus", "--sync", window)
        return probe, window

    def test_a_dialog_stands_where_asked_with_its_client_size_and_title(self):
        probe, window = self.start("--x", "200", "--y", "99", title="Vespra probe \u00e9")
        self.assertEqual(probe.frame, "frame 200,99")
        info = subprocess.run(["xwininfo", "-id", window], env=SERVER.env(), capture_output=True,
                              text=True, check=True).stdout
        field = lambda name: int(re.search(name + r":\s+(-?\d+)", info).group(1))
        self.assertEqual((field("Width"), field("Height")), (191, 160))
        # The X window is the client area, inside the frame whose corner Windows puts at 200, 99.
        self.assertTrue(200 < field("Absolute upper-left X") < 210, info)
        self.assertTrue(99 < field("Absolute upper-left Y") < 140, info)

    def test_the_shown_dialog_is_the_active_window(self):
        probe = Probe("--title", "Vespra focus")
        self.addCleanup(probe.close)
        probe.read_until("FocusIn w1")
        window = SERVER.find_window("^Vespra focus$")
        self.assertEqual(SERVER.xdotool("getactivewindow").split()[0], window)

    def test_typed_keys_arrive_as_keys_and_code_page_1252_characters(self):
        probe, _ = self.start()
        self.assertEqual(probe.send("type", "--delay", "30", "1/a"), [
            "KeyDown w1 key=49", "Char w1 char=49", "KeyUp w1 key=49",
            "KeyDown w1 key=191", "Char w1 char=47", "KeyUp w1 key=191",
            "KeyDown w1 key=65", "Char w1 char=97", "KeyUp w1 key=65"])
        self.assertEqual(probe.send("key", "Tab", "plus", "Return"), [
            "KeyDown w1 key=9", "Char w1 char=9", "KeyUp w1 key=9",
            "KeyDown w1 key=187 +shift", "Char w1 char=43 +shift", "KeyUp w1 key=187",
            "KeyDown w1 key=13", "Char w1 char=13", "KeyUp w1 key=13"])

    def test_alt_f4_closes_once(self):
        # The window manager takes Alt+F4 and asks the window to close; Wine turns that into the
        # system menu's close, WM_CLOSE. (Without a window manager the key reaches the window as
        # a key, and the class library closes the form: the message-level cases show that.)
        probe, _ = self.start()
        self.assertEqual(probe.send("key", "alt+F4"), ["Close w1"])

    def test_clicks_and_a_double_click_in_client_coordinates(self):
        probe, window = self.start()
        # Relative to the X window, which is the client area.
        SERVER.xdotool("mousemove", "--window", window, "--sync", "10", "20")
        self.assertEqual(probe.send("click", "1"), ["MouseDown w1 10,20", "MouseUp w1 10,20"])
        SERVER.xdotool("mousemove", "--window", window, "--sync", "30", "40")
        self.assertEqual(probe.send("click", "--repeat", "2", "--delay", "80", "1"), [
            "MouseDown w1 30,40", "MouseUp w1 30,40", "MouseDown w1 30,40 double", "MouseUp w1 30,40"])
        self.assertEqual(probe.send("click", "3"), ["MouseDown w1 right 30,40", "MouseUp w1 right 30,40"])

    def test_the_presented_picture_is_on_the_screen(self):
        _, window = self.start()
        xwd = subprocess.run(["xwd", "-silent", "-id", window], env=SERVER.env(), capture_output=True,
                             check=True).stdout
        rgb = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd,
                             capture_output=True, check=True).stdout
        expected = probe_picture(191, 160)
        self.assertEqual(len(rgb), 191 * 160 * 3)
        wrong = [(x, y) for y in range(160) for x in range(191)
                 if tuple(rgb[(y * 191 + x) * 3:(y * 191 + x) * 3 + 3]) != expected[y][x]]
        self.assertEqual(wrong[:5], [], "%d pixels differ" % len(wrong))

    def test_timers_fire_for_their_window(self):
        probe, _ = self.start("--timer", "50")
        probe.read_until("Timer w1 id=1")
        probe.read_until("Timer w1 id=1")

    def test_a_popup_shows_without_taking_the_activation(self):
        probe, window = self.start("--popup")
        # The popup is an X window of its own, mapped below the dialog; typing still reaches the
        # dialog, which stays the active window.
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=SERVER.env(), capture_output=True,
                              text=True, check=True).stdout
        self.assertRegex(tree, r"60x16\+210\+299")
        self.assertEqual(probe.send("key", "a"), ["KeyDown w1 key=65", "Char w1 char=97", "KeyUp w1 key=65"])


def main():
    global PROBE, SERVER
    PROBE = sys.argv[1:]
    SERVER = xserver.the_display()
    return xserver.run_cases(sys.argv[0]) if SERVER else xserver.SKIP


if __name__ == "__main__":
    sys.exit(main())
