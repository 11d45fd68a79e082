#!/usr/bin/env python3
"""The real `vespra` on a private X server, driven only from outside with xdotool.

usage: x11_e2e.py VESPRA_COMMAND EDITION [CASES...]   (EDITION is us or fr)
CASES are unittest names (a class, or Class.test_name) so that the groups can run side by side;
without them every case runs. Each case starts the command, works the dialog as a user would, and checks what the command
printed and its exit status. Exits 77 (skipped) when Xvfb is not installed.
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import xserver  # noqa: E402

COMMAND = None
EDITION = None
ABOUT_TITLE = {"us": "^About\\.\\.\\. Vespra$", "fr": "^A propos de\\.\\.\\. Vespra$"}

# Client coordinates of the dialog's controls (its client area is 191 x 160).
DATE_BOX = (96, 12)
CLOSE = (32, 148)
TODAY = (96, 148)
ABOUT = (160, 148)
OK_IN_ABOUT = (118 + 31, 226 + 4 + 13)  # the OK button on the about form's bottom panel


def cell(column, row):
    """The centre of a cell of the month grid (row 0 is the weekday header)."""
    # The grid stands at 0, 24, 193 x 113, inside a 2-pixel 3-D border; its cells are
    # (client size - 6 grid lines) / 7 and a grid line of 1 pixel follows each.
    width, height = (193 - 4 - 6) // 7, (113 - 4 - 6) // 7
    return 2 + column * (width + 1) + width // 2, 24 + 2 + row * (height + 1) + height // 2


class Dialog:
    """One run of the command on a server."""

    def __init__(self, server, *args):
        self.server = server
        self.proc = subprocess.Popen([COMMAND, "--edition", EDITION, *args],
                                     env=server.env(LC_ALL="C.UTF-8"),
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            self.window = server.find_window("^Vespra$")
        except AssertionError:
            self.proc.kill()
            out, err = self.proc.communicate()
            raise AssertionError("the dialog did not show: " + err)
        server.xdotool("windowfocus", "--sync", self.window)

    def keys(self, *names):
        for name in names:
            self.server.xdotool("key", name)

    def type(self, text):
        self.server.xdotool("type", "--delay", "20", text)

    def click(self, x, y):
        self.server.click(self.window, x, y)

    def result(self):
        try:
            out, err = self.proc.communicate(timeout=60)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            out, err = self.proc.communicate()
            raise AssertionError("the command did not end: " + err)
        return self.proc.returncode, out, err


class PlainServerTest(unittest.TestCase):
    """No window manager: the dialog's own handling of every key and click."""

    def setUp(self):
        self.server = xserver.XServer()
        self.server.start()
        self.addCleanup(self.server.stop)

    def check(self, dialog, text):
        code, out, err = dialog.result()
        self.assertEqual((code, out), (0, text + "\n"), err)

    def test_the_dialog_opens_at_200_99_with_its_stored_client_size(self):
        d = Dialog(self.server)
        self.assertEqual(self.server.geometry(d.window), (200, 99, 191, 160))
        d.keys("alt+F4")
        self.assertEqual(d.result()[0], 0)

    def test_typed_date_then_tab_is_taken_and_close_returns_it(self):
        d = Dialog(self.server, "--date", "12/25/97")
        d.type("2/3/97")
        d.keys("Tab")
        d.click(*CLOSE)
        self.check(d, "2/3/97")

    def test_tab_restores_a_date_that_does_not_exist(self):
        d = Dialog(self.server, "--date", "12/25/97")
        d.type("2/30/97")
        d.keys("Tab")
        d.click(*CLOSE)
        self.check(d, "12/25/97")

    def test_plus_and_minus_step_by_a_day_and_alt_f4_closes(self):
        d = Dialog(self.server, "--date", "12/31/97")
        d.keys("plus", "plus", "minus")
        d.keys("alt+F4")
        self.check(d, "1/1/98")

    def test_alt_f4_returns_what_was_typed_as_it_stands(self):
        d = Dialog(self.server, "--date", "12/25/97")
        d.type("garbage")
        d.keys("alt+F4")
        self.check(d, "garbage")

    def test_auto_close_click_on_a_day_cell_returns_that_day(self):
        # February 1997 begins on a Saturday. Row 3, column 5 is Friday 14 when the week starts
        # on Sunday and Saturday 15 when it starts on Monday.
        for week_start, text in (("0", "2/14/97"), ("1", "2/15/97")):
            with self.subTest(week_start=week_start):
                d = Dialog(self.server, "--date", "2/3/97", "--week-start", week_start,
                           "--auto-close")
                d.click(*cell(5, 3))
                self.check(d, text)

    def test_about_button_and_its_ok_then_close(self):
        d = Dialog(self.server, "--date", "3/5/97")
        d.click(*ABOUT)
        about = self.server.find_window(ABOUT_TITLE[EDITION])
        self.server.click(about, *OK_IN_ABOUT)
        xserver.wait_until(lambda: not self.visible(about), "the about dialog to close")
        d.click(*CLOSE)
        self.check(d, "3/5/97")

    def visible(self, window):
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ABOUT_TITLE[EDITION]],
                           env=self.server.env(), capture_output=True, text=True)
        return window in r.stdout.split()

    def test_the_display_going_away_ends_the_run_without_a_date(self):
        d = Dialog(self.server, "--date", "3/5/97")
        self.server.stop()
        code, out, err = d.result()
        self.assertEqual((code, out), (1, ""), err)


class WindowManagerTest(unittest.TestCase):
    def test_the_window_managers_close_returns_the_date(self):
        with xserver.XServer(window_manager=True) as server:
            d = Dialog(server, "--date", "3/5/97")
            tree = subprocess.run(["xwininfo", "-children", "-id", d.window], env=server.env(),
                                  capture_output=True, text=True).stdout
            self.assertNotIn("(the root window)", tree.split("Parent window id:")[1].splitlines()[0],
                             "openbox has not framed the dialog")
            d.keys("plus")
            d.keys("alt+F4")  # taken by openbox, which asks the window to close
            code, out, err = d.result()
            self.assertEqual((code, out), (0, "3/6/97\n"), err)


class PictureTest(unittest.TestCase):
    def test_the_x_server_shows_what_the_headless_backend_draws(self):
        with tempfile.TemporaryDirectory() as tmp:
            headless = os.path.join(tmp, "headless.png")
            env = dict(os.environ, VESPRA_BACKEND="headless", VESPRA_INPUT="shot " + headless,
                       LC_ALL="C.UTF-8")
            env.pop("DISPLAY", None)
            r = subprocess.run([COMMAND, "--edition", EDITION, "--date", "12/25/97"], env=env,
                               capture_output=True, text=True, timeout=120)
            self.assertEqual(r.returncode, 1, r.stderr)  # the script ran out
            with xserver.XServer() as server:
                d = Dialog(server, "--date", "12/25/97")
                shown = os.path.join(tmp, "x11.png")
                previous = None
                # The first frames may still be on their way; take pictures until two agree.
                for attempt in range(40):
                    server.capture(d.window, shown)
                    with open(shown, "rb") as f:
                        data = f.read()
                    if data == previous:
                        break
                    previous = data
                self.assertEqual(xserver.picture_size(shown), xserver.picture_size(headless))
                diff = xserver.differing_pixels(shown, headless)
                d.keys("alt+F4")
                d.result()
            width, height = xserver.picture_size(headless)
            # The caret blinks on its own clock in each backend; allow for it and little else.
            self.assertIsNotNone(diff)
            self.assertLessEqual(diff, width * height // 200, "pixels that differ")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    COMMAND, EDITION = sys.argv[1], sys.argv[2]
    if not xserver.have_xvfb():
        print("Xvfb is not installed; skipped")
        sys.exit(xserver.SKIP)
    # The default date layout (m/d/yy), whatever settings file the user has.
    with tempfile.NamedTemporaryFile("w", suffix=".ini", prefix="vespra-") as ini:
        ini.write("[intl]\n")
        ini.flush()
        os.environ["VESPRA_WIN_INI"] = ini.name
        result = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
