#!/usr/bin/env python3
"""Start-up of two builds of the tree side by side, against the bare window, in one interleaved run.

Runs, in turn, the bare Xlib window and `vespra --edition ED` of the build BEFORE and of the build
AFTER (each command loading its own build's edition), at scale 1 and at scale 2, on one private
Xvfb, with the measurement of startup.py; prints the medians, each dialog's ratio to the bare window
of its device size, and AFTER's time as a share of BEFORE's. The two builds take turns at running first. The machine's load moves every figure;
only the ratios within one run mean something. Prints figures only; asserts nothing.

With --to-last-damage, each time runs to the last change of the window's contents as a
compositor sees it (bench/damage_watch), instead of to the marker: a dialog that paints again once
it is up is charged for it, and the bare window for its picture sent after the map.

usage: compare_trees.py BEFORE_BUILD AFTER_BUILD [--runs N] [--edition us|fr] [--window-manager COMMAND]
                        [--to-last-damage]
"""
import argparse
import os
import statistics
import tempfile

from startup import run_marked, run_watched, start_window_manager, start_xvfb, stop


def swapped(subjects):
    """The subjects with each scale's two builds in the other order."""
    out = list(subjects)
    for i in range(0, len(out), 3):
        out[i + 1], out[i + 2] = out[i + 2], out[i + 1]
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("before")
    ap.add_argument("after")
    ap.add_argument("--runs", type=int, default=41)
    ap.add_argument("--edition", default="us", choices=("us", "fr"))
    ap.add_argument("--window-manager", default="", help="a window manager to run on the server, e.g. openbox")
    ap.add_argument("--to-last-damage", action="store_true", help="time to the last change on the screen, not the marker")
    args = ap.parse_args()
    builds = {"before": os.path.abspath(args.before), "after": os.path.abspath(args.after)}
    bare = os.path.join(builds["after"], "bench", "bare_window")
    watcher = os.path.join(builds["after"], "bench", "damage_watch") if args.to_last_damage else None

    subjects = []
    for scale, size in (("1", "191x160"), ("2", "382x320")):
        subjects.append((f"bare window {size}", scale, [bare, size]))
        for name, build in builds.items():
            subjects.append((f"{name} at {scale}x", scale, [os.path.join(build, "cli", "vespra"), "--edition",
                                                            args.edition]))

    xvfb, display = start_xvfb()
    manager = start_window_manager(args.window_manager.split(), display)
    env = dict(os.environ, DISPLAY=display)
    env.pop("VESPRA_BACKEND", None)
    env.pop("VESPRA_INPUT", None)
    times = {name: [] for name, _, _ in subjects}
    rss = {name: [] for name, _, _ in subjects}
    with tempfile.TemporaryDirectory() as home:
        env["XDG_CONFIG_HOME"] = home
        try:
            for run in range(args.runs):
                # The subject that follows another dialog starts some 4 % faster (the caches are
                # warm with what they share), so the two builds take turns at going first.
                order = subjects if run % 2 == 0 else swapped(subjects)
                for name, scale, cmd in order:
                    if watcher:
                        ms, kb = run_watched(cmd, dict(env, VESPRA_SCALE=scale), watcher)
                    else:
                        ms, kb = run_marked(cmd, dict(env, VESPRA_SCALE=scale))
                    if ms is not None:
                        times[name].append(ms)
                    if kb is not None:
                        rss[name].append(kb)
        finally:
            stop(manager, xvfb)

    def median(values):
        return statistics.median(values) if values else float("nan")

    measure = "to the last damage" if watcher else "to the marker"
    print(f"{args.edition.upper()} edition, {args.runs} interleaved runs, {measure}")
    print(f"{'subject':22} {'median ms':>10} {'x bare':>7} {'peak RSS MB':>12} {'x bare':>7}")
    for scale, size in (("1", "191x160"), ("2", "382x320")):
        floor = f"bare window {size}"
        base_ms, base_kb = median(times[floor]), median(rss[floor])
        for name in (floor, f"before at {scale}x", f"after at {scale}x"):
            ms, kb = median(times[name]), median(rss[name])
            print(f"{name:22} {ms:10.2f} {ms / base_ms:7.3f} {kb / 1024:12.2f} {kb / base_kb:7.3f}")
        share = median(times[f"after at {scale}x"]) / median(times[f"before at {scale}x"])
        print(f"{'after / before':22} {share:10.3f}")


if __name__ == "__main__":
    main()
