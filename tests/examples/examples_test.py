#!/usr/bin/env python3
"""The host examples as built in the tree, each edition, headless and on a private X server.

usage: examples_test.py PICK_US PICK_FR VESPRAUS_SO VESPRAFR_SO PICK_PY WORKER_US WORKER_FR
"""
import os
import select
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
import xserver  # noqa: E402

ARGS = None


def hosts():
    """(name, argv) for each host and edition; every host is given the start date 12/25/97."""
    pick_us, pick_fr, lib_us, lib_fr, pick_py, worker_us, worker_fr = ARGS
    return [("c-us", [pick_us, "12/25/97"]), ("c-fr", [pick_fr, "12/25/97"]),
            ("python-us", [sys.executable, pick_py, lib_us, "12/25/97"]),
            ("python-fr", [sys.executable, pick_py, lib_fr, "12/25/97"]),
            ("worker-us", [worker_us, "12/25/97"]), ("worker-fr", [worker_fr, "12/25/97"])]


def read_available(fd):
    """Whatever the pipe holds right now, without waiting."""
    data = b""
    while select.select([fd], [], [], 0)[0]:
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        data += chunk
    return data


def wait_for_line(fd, start, timeout=60):
    """The first whole line written after what has been read; a bound, not a measurement."""
    data = b""
    while b"\n" not in data:
        if not select.select([fd], [], [], timeout)[0]:
            raise AssertionError("nothing was written for %d s after %r" % (timeout, start))
        chunk = os.read(fd, 4096)
        if not chunk:
            raise AssertionError("the host ended after %r" % start)
        data += chunk
    return data.split(b"\n")[0].decode()


class ExamplesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.ini = os.path.join(self.tmp.name, "win.ini")
        with open(self.ini, "w") as f:
            f.write("[intl]\n")

    def test_headless(self):
        for name, argv in hosts():
            with self.subTest(host=name):
                env = dict(os.environ, VESPRA_BACKEND="headless", VESPRA_WIN_INI=self.ini,
                           VESPRA_INPUT="key plus; key plus; close")
                env.pop("DISPLAY", None)
                r = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=120)
                self.assertEqual((r.returncode, r.stdout), (0, "12/27/97\n"), r.stderr)

    def test_python_host_says_what_went_wrong_once_and_without_a_traceback(self):
        pick_py, lib_us = ARGS[4], ARGS[2]
        usage = subprocess.run([sys.executable, pick_py], capture_output=True, text=True, timeout=60)
        self.assertEqual(usage.returncode, 2)
        self.assertIn("usage: pick.py LIBRARY [DATE]", usage.stderr)
        self.assertNotIn("Traceback", usage.stderr)
        # Without a display the buffer comes back as it was, and the reason is said once. The
        # sanitizer run preloads its run time into the interpreter, which has no C++ run time of
        # its own for it to find, so the library's exceptions cannot be followed there; the
        # normal run checks this.
        if "libasan" in os.environ.get("LD_PRELOAD", ""):
            return
        env = dict(os.environ, VESPRA_WIN_INI=self.ini)
        for name in ("DISPLAY", "VESPRA_BACKEND", "VESPRA_INPUT"):
            env.pop(name, None)
        r = subprocess.run([sys.executable, pick_py, lib_us, "12/25/97"], env=env,
                           capture_output=True, text=True, timeout=60)
        self.assertEqual((r.returncode, r.stdout), (0, "12/25/97\n"))
        self.assertEqual(r.stderr, "vespra: cannot show the date picker: DISPLAY is not set\n")

    def test_on_an_x_server(self):
        if not xserver.have_xvfb():
            self.skipTest("Xvfb is not installed")
        with xserver.XServer() as server:
            for name, argv in hosts():
                with self.subTest(host=name):
                    proc = subprocess.Popen(argv, env=server.env(VESPRA_WIN_INI=self.ini),
                                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                            text=True)
                    try:
                        window = server.find_window("^Vespra$")
                        server.xdotool("windowfocus", "--sync", window)
                        server.xdotool("key", "minus")
                        server.xdotool("key", "alt+F4")
                        out, err = proc.communicate(timeout=60)
                    finally:
                        if proc.poll() is None:
                            proc.kill()
                            proc.communicate()
                    self.assertEqual((proc.returncode, out), (0, "12/24/97\n"), err)

    def test_a_worker_threads_call_leaves_the_main_loop_running(self):
        if not xserver.have_xvfb():
            self.skipTest("Xvfb is not installed")
        worker_us = ARGS[5]
        with xserver.XServer() as server:
            proc = subprocess.Popen([worker_us, "12/25/97"],
                                    env=server.env(VESPRA_WIN_INI=self.ini),
                                    stdout=subprocess.PIPE, stderr=subprocess.PIPE)
            try:
                window = server.find_window("^Vespra$")
                # The dialog is open and waits for its user; what the main thread wrote before
                # is set aside, so the next frame is one drawn while the call was blocked.
                seen = read_available(proc.stderr.fileno()).decode()
                frame = wait_for_line(proc.stderr.fileno(), seen)
                self.assertRegex(frame, r"^frame \d+$")
                server.xdotool("windowfocus", "--sync", window)
                server.xdotool("key", "alt+F4")
                out, _ = proc.communicate(timeout=60)
            finally:
                if proc.poll() is None:
                    proc.kill()
                    proc.communicate()
            self.assertEqual((proc.returncode, out), (0, b"12/25/97\n"))


if __name__ == "__main__":
    ARGS = sys.argv[1:8]
    if len(ARGS) != 7:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    unittest.main(argv=[sys.argv[0], "-v"])
