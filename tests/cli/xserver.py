"""A private X server for a test: Xvfb on a free display, optionally with openbox, always stopped.

Also the few xdotool and picture helpers the end-to-end tests share. Waits here are bounded so
that a hung run fails instead of blocking; none of them measures anything.
"""
import os
import shutil
import subprocess
import tempfile
import time
import unittest

SKIP = 77  # the exit status CTest is told means "skipped"


def have_xvfb():
    return shutil.which("Xvfb") is not None


class XServer:
    def __init__(self, window_manager=False, size="1024x768x24"):
        self.window_manager = window_manager
        self.size = size
        self.xvfb = None
        self.wm = None
        self.display = None
        self.home = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()

    def start(self):
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.size, "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as f:
            number = f.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode()
        if self.window_manager:
            # A home of its own, so openbox takes its stock settings (Alt+F4 closes a window).
            self.home = tempfile.mkdtemp(prefix="vespra-openbox-")
            # It runs the start-up command only once it manages windows; a window mapped before
            # that is left unmanaged and unmapped.
            ready = os.path.join(self.home, "ready")
            self.wm = subprocess.Popen(["openbox", "--sm-disable", "--startup", "touch " + ready],
                                       env=self.env(HOME=self.home),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_until(lambda: os.path.exists(ready) and self.has_window_manager(),
                       "openbox to take the screen")

    def has_window_manager(self):
        r = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env(),
                           capture_output=True, text=True)
        return "window id" in r.stdout

    def stop(self):
        for proc in (self.wm, self.xvfb):
            if proc and proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        self.wm = self.xvfb = None
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)
            self.home = None

    def env(self, **extra):
        env = dict(os.environ)
        env.pop("VESPRA_BACKEND", None)
        env.pop("VESPRA_INPUT", None)
        env["DISPLAY"] = self.display
        env.update(extra)
        return env

    def xdotool(self, *args):
        r = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True,
                           timeout=60)
        if r.returncode != 0:
            raise RuntimeError("xdotool %s failed: %s" % (" ".join(args), r.stderr.strip()))
        return r.stdout

    def find_window(self, name_regex, timeout=30):
        """The id of a visible window whose name matches, waiting for it to be mapped."""
        found = []

        def look():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name_regex],
                               env=self.env(), capture_output=True, text=True)
            found[:] = r.stdout.split()
            return bool(found)

        wait_until(look, "a window named %r" % name_regex, timeout)
        return found[-1]

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", window)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def click(self, window, x, y):
        """A left click at client coordinates of the window."""
        left, top, _, _ = self.geometry(window)
        # xdotool's --sync waits for the pointer to move, which it never does when it stands
        # there already (the same cell clicked twice); that wait only ends after some seconds.
        here = dict(v.split(":", 1) for v in self.xdotool("getmouselocation").split() if ":" in v)
        if (int(here["x"]), int(here["y"])) != (left + x, top + y):
            self.xdotool("mousemove", "--sync", str(left + x), str(top + y))
        self.xdotool("click", "1")

    def capture(self, window, png):
        """The window's contents as the X server holds them, written as PNG."""
        xwd = png + ".xwd"
        subprocess.run(["xwd", "-silent", "-id", window, "-out", xwd], env=self.env(), check=True,
                       timeout=60)
        subprocess.run(["convert", "xwd:" + xwd, "png:" + png], check=True, timeout=60)
        os.unlink(xwd)


def the_display():
    """The X server that DISPLAY names (one a wrapper started for the tests), or None, said on
    standard output, when DISPLAY is not set."""
    if not os.environ.get("DISPLAY"):
        print("no X server (DISPLAY is not set): skipped")
        return None
    server = XServer()
    server.display = os.environ["DISPLAY"]
    return server


def run_cases(argv0):
    """Runs the unittest cases of the main module; the exit status for CTest."""
    result = unittest.main(module="__main__", argv=[argv0, "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


def wait_until(condition, what, timeout=30):
    deadline = time.monotonic() + timeout
    while True:
        if condition():
            return
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + what)
        time.sleep(0.05)


def differing_pixels(a_png, b_png, fuzz="10%"):
    """How many pixels differ between two pictures of the same size (None if sizes differ)."""
    r = subprocess.run(["compare", "-metric", "AE", "-fuzz", fuzz, a_png, b_png, "null:"],
                       capture_output=True, text=True, timeout=60)
    text = r.stderr.strip().split()[0] if r.stderr.strip() else ""
    try:
        return int(float(text))
    except ValueError:
        return None


def picture_size(png):
    r = subprocess.run(["identify", "-format", "%w %h", png], capture_output=True, text=True,
                       check=True, timeout=60)
    w, h = r.stdout.split()
    return int(w), int(h)
