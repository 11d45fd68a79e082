#!/usr/bin/env python3
"""Time from process start to a dialog on screen, and peak resident memory, on a private Xvfb.

Runs the bare Xlib window (bench/bare_window) and `vespra` for each edition interleaved
(A B C A B C ...), each until it writes its on-screen marker on a pipe of its own (named to it as
VESPRA_BENCH_MARK=fd:N), and reports medians and the ratios to the bare window. The dialogs run at
scale 1 and at scale 2 (VESPRA_SCALE), each beside a bare window of its own device size (191 x 160
and 382 x 320), and their ratios are to that one. Peak resident memory is the process's VmHWM when
the marker is seen; every subject is still running then, waiting as a dialog waits for its user.
zenity and yad are measured the same way when installed (to the map of their window, seen by
bench/map_watch). Prints figures only; asserts nothing.

usage: startup.py BUILD_DIR [--runs N] [--window-manager COMMAND]
"""
import argparse
import os
import shutil
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MARK = b"VESPRA_FRAME_ON_SCREEN"


def start_xvfb():
    if not shutil.which("Xvfb"):
        sys.exit("startup: Xvfb is not installed")
    r, w = os.pipe()
    # -noreset: by default the server starts over each time its last client leaves, and the
    # next client to connect waits some 40 ms for it; every subject here would pay for that.
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                             "-noreset"],
                            pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            sys.exit("startup: Xvfb did not start")
        number += chunk
    os.close(r)
    return proc, ":" + number.decode().strip()


def start_window_manager(command, display):
    """Starts a window manager on the display and waits until it has taken the screen (it names
    itself on the root window, as every EWMH manager does); None when `command` is empty."""
    if not command:
        return None
    if not shutil.which(command[0]):
        sys.exit(f"startup: {command[0]} is not installed")
    env = dict(os.environ, DISPLAY=display)
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                               capture_output=True, text=True)
        if "window id" in check.stdout:
            return proc
        time.sleep(0.05)
    proc.kill()
    sys.exit(f"startup: {command[0]} did not take the screen")


def stop(*processes):
    """Ends the window manager (None when there is none) and the server, in that order."""
    for proc in processes:
        if proc:
            proc.terminate()
            proc.wait()


def peak_rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def end_subject(proc):
    """Ends a measured subject, which waits for its user: asked first, then killed."""
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=5)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def run_watched(cmd, env, watcher, timeout_s=10.0):
    """Starts cmd under bench/damage_watch and returns (ms, rss_kb): the time from its start to
    the last change of its first window's contents, as a compositor sees it, and its peak memory
    then. (None, None) when the watcher saw no window in time."""
    watch = subprocess.Popen([watcher], stdout=subprocess.PIPE, env=env, text=True)
    ms = rss = None
    try:
        if watch.stdout.readline().strip() != "ready":
            return None, None
        t0 = time.clock_gettime(time.CLOCK_MONOTONIC) * 1000.0
        proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
        if select.select([watch.stdout], [], [], timeout_s)[0]:
            fields = watch.stdout.readline().split()
            if len(fields) == 3:
                ms = float(fields[1]) - t0
                rss = peak_rss_kb(proc.pid)
        end_subject(proc)
    finally:
        watch.kill()
        watch.wait()
    return ms, rss


def run_marked(cmd, env, watch=None, timeout_s=10.0):
    """Starts cmd, waits for the marker on its marker pipe (or on the watcher's stdout), returns
    (ms, rss_kb)."""
    watcher = None
    if watch:
        watcher = subprocess.Popen(watch, stdout=subprocess.PIPE, env=env, bufsize=0)
        watcher.stdout.readline()  # "ready"
        fd = watcher.stdout.fileno()
        write_end = None
    else:
        fd, write_end = os.pipe()
        env = dict(env, VESPRA_BENCH_MARK=f"fd:{write_end}")
    t0 = time.perf_counter()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env,
                            pass_fds=(write_end,) if write_end is not None else ())
    if write_end is not None:
        os.close(write_end)
    ms = rss = None
    # A subject that never shows its marker (missing, broken, or an old build) must not hang
    # the run: lines are read as they come, until the marker, end of output or the time limit.
    deadline = t0 + timeout_s
    pending = b""
    while ms is None:
        left = deadline - time.perf_counter()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            break
        chunk = os.read(fd, 4096)
        if not chunk:
            break
        pending += chunk
        if MARK in pending:
            ms = (time.perf_counter() - t0) * 1000.0
            rss = peak_rss_kb(proc.pid)
        pending = pending[-len(MARK):]
    end_subject(proc)
    if watcher:
        watcher.kill()
        watcher.wait()
    else:
        os.close(fd)
    return ms, rss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--runs", type=int, default=21)
    ap.add_argument("--window-manager", default="", help="a window manager to run on the server, e.g. openbox")
    args = ap.parse_args()
    build = os.path.abspath(args.build)

    xvfb, display = start_xvfb()
    manager = start_window_manager(args.window_manager.split(), display)
    env = dict(os.environ, DISPLAY=display)
    env.pop("VESPRA_BACKEND", None)
    env.pop("VESPRA_INPUT", None)
    with tempfile.TemporaryDirectory() as home:
        env["XDG_CONFIG_HOME"] = home
        bare = os.path.join(build, "bench", "bare_window")
        vespra = os.path.join(build, "cli", "vespra")
        watch = [os.path.join(build, "bench", "map_watch")]
        subjects, skipped = [], []
        # (name, command, watcher, environment, the name of the bare window it is measured
        # against). A subject that is not there is named and left out; the others are still
        # measured.
        for scale, size in (("1", "191x160"), ("2", "382x320")):
            floor = f"bare Xlib window {size}"
            for name, cmd in [(floor, [bare, size])] + [
                    (f"vespra --edition {ed} at {scale}x", [vespra, "--edition", ed]) for ed in ("us", "fr")]:
                if os.access(cmd[0], os.X_OK):
                    subjects.append((name, cmd, None, {"VESPRA_SCALE": scale}, floor))
                else:
                    skipped.append(f"{name}: {cmd[0]} is not built, not measured")
        for peer, cmd in (("zenity", ["zenity", "--calendar"]), ("yad", ["yad", "--calendar"])):
            if not shutil.which(peer):
                skipped.append(f"{peer}: not installed, not measured")
            elif not os.access(watch[0], os.X_OK):
                skipped.append(f"{peer}: {watch[0]} is not built, not measured")
            else:
                subjects.append((peer + " --calendar", cmd, watch, {}, "bare Xlib window 191x160"))
        results = {name: ([], []) for name, _, _, _, _ in subjects}
        settle = [bare] if os.access(bare, os.X_OK) else None
        try:
            for _ in range(args.runs):
                for name, cmd, w, extra, _ in subjects:
                    ms, rss = run_marked(cmd, dict(env, **extra), w)
                    if w and settle:
                        # A peer (tens of megabytes of toolkit) leaves the caches cold and slows
                        # whatever runs next by most of a millisecond; an unmeasured run of the
                        # bare window takes that, so the measured subjects all start alike.
                        run_marked(settle, env)
                    if ms is not None:
                        results[name][0].append(ms)
                    if rss is not None:
                        results[name][1].append(rss)
        finally:
            stop(manager, xvfb)

    def median(values):
        return statistics.median(values) if values else None

    def ratio(value, base):
        return f"{value / base:7.2f}" if value is not None and base else f"{'-':>7}"

    print(f"{'subject':34} {'runs':>4} {'median ms':>10} {'x bare':>7} {'peak RSS MB':>12} {'x bare':>7}")
    for name, _, _, _, floor in subjects:
        times, rss = results[name]
        if not times:
            print(f"{name:34} no marker seen")
            continue
        base = results.get(floor, ([], []))
        base_ms, base_kb = median(base[0]), median(base[1])
        ms, kb = median(times), median(rss)
        rss_text = f"{kb / 1024:12.2f}" if kb is not None else f"{'-':>12}"
        print(f"{name:34} {len(times):4d} {ms:10.2f} {ratio(ms, base_ms)} {rss_text} {ratio(kb, base_kb)}")
    for line in skipped:
        print(line)


if __name__ == "__main__":
    main()
