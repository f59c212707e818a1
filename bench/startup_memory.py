#!/usr/bin/env python3
"""Start-up time and peak memory of the desktop game, headless, with and without the JVM.

Start-up: wall time from exec to the end of the first frame that shows the main menu. The headless
view steps the frame loop at a fixed 1/60 s without waiting, so the splash's second passes in
simulated time; the launcher runs exactly that many frames and prints its summary line right after
the last one, before tearing down, and that line's arrival is the end of the measurement.

Peak memory: the largest resident set of a run that goes on for 600 menu frames after the splash.

Usage: bench/startup_memory.py [--binary build/release/app/game_desktop] [--runs 7]
Build the release preset first: cmake --preset release && cmake --build --preset release -j8
"""

import argparse
import hashlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

# Frames until the first menu frame: the splash shows for one second, 60 frames of 1/60 s; the menu
# replaces it in frame 60. Checked below against screenshots of frames 59 and 60.
FIRST_MENU_FRAME = 60
MENU_FRAMES = 600


def command(binary, frames, java, writable, extra=()):
    args = [binary, "--headless", "--frames", str(frames), "--writable", writable]
    if not java:
        args.append("--no-java")
    return args + list(extra)


def time_to_first_menu_frame(binary, java, writable):
    start = time.perf_counter()
    proc = subprocess.Popen(command(binary, FIRST_MENU_FRAME, java, writable), stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    elapsed = None
    for line in proc.stdout:
        if line.startswith(b"game_desktop: "):
            elapsed = time.perf_counter() - start
            break
    proc.stdout.close()
    proc.wait()
    if elapsed is None:
        sys.exit("the game printed no frame summary (exit %d)" % proc.returncode)
    return elapsed * 1000.0


def peak_memory_mib(binary, java, writable):
    proc = subprocess.Popen(command(binary, FIRST_MENU_FRAME + MENU_FRAMES, java, writable),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("the game failed (exit %d)" % proc.returncode)
    return usage.ru_maxrss / 1024.0


def check_first_menu_frame(binary, writable):
    """The frame counted as the first menu frame must be the first that differs from the splash."""
    digests = []
    for frames in (1, FIRST_MENU_FRAME - 1, FIRST_MENU_FRAME):
        shot = os.path.join(writable, "frame%d.png" % frames)
        subprocess.run(command(binary, frames, False, writable, ["--screenshot", shot]), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(shot, "rb") as f:
            digests.append(hashlib.sha256(f.read()).hexdigest())
    if digests[0] != digests[1] or digests[1] == digests[2]:
        sys.exit("frame %d is not the first menu frame any more: update FIRST_MENU_FRAME" % FIRST_MENU_FRAME)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", default="build/release/app/game_desktop")
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="rungun-startup-") as writable:
        check_first_menu_frame(args.binary, writable)
        for java in (False, True):
            # One run first so the files the game reads are in the page cache for every measured run.
            time_to_first_menu_frame(args.binary, java, writable)
            times = [time_to_first_menu_frame(args.binary, java, writable) for _ in range(args.runs)]
            peaks = [peak_memory_mib(args.binary, java, writable) for _ in range(max(3, args.runs // 2))]
            print("%-12s first menu frame: median %6.1f ms (min %6.1f, max %6.1f)   "
                  "peak memory over %d menu frames: median %6.1f MiB (max %6.1f)"
                  % ("with JVM" if java else "without JVM", statistics.median(times), min(times), max(times),
                     MENU_FRAMES, statistics.median(peaks), max(peaks)))


if __name__ == "__main__":
    main()
