#!/usr/bin/env python3
"""Start-up of the zerulin window against a minimal Qt window: from the moment this script starts
the process to the end of its first paint, on the offscreen platform and, when Xvfb is
installed, on a virtual X screen of its own.

Both programs are built with bench/first_paint.cpp, which prints the time of the first paint
and ends the process: window_start is the zerulin program, minimal_window an empty QTableView in
a window of the same size. They run in turns after one unmeasured run each (the files they read
are then in the page cache, as for a user who has started a program before). Prints the median
time to the first paint and the CPU time (user + sys) of each, and the zerulin/minimal ratio.

Usage: bench/window_start.py [BUILD_DIR]   (default build/default, built beforehand)
       REPEAT=N sets the runs of each program per platform (default 21).
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PROGRAMS = ("zerulin", "minimal")


def first_paint(command, env):
    """Milliseconds from the start of the process to its first paint, and its CPU milliseconds."""
    start = time.monotonic_ns()
    process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=env)
    stuck = threading.Timer(30, process.kill)
    stuck.start()
    report = process.stdout.read()
    _, _, usage = os.wait4(process.pid, 0)
    stuck.cancel()
    process.stdout.close()
    if not report.strip().isdigit():
        sys.exit(f"window_start.py: {command[0]} did not report a first paint")
    return (int(report) - start) / 1e6, (usage.ru_utime + usage.ru_stime) * 1000


def start_xvfb():
    """An Xvfb on a display number of its own, listening on no network address."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-screen", "0", "1280x800x24"], pass_fds=(write_end,),
                            stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as display:
        number = display.readline().strip()
    if not number:
        xvfb.kill()
        sys.exit("window_start.py: Xvfb did not start")
    return xvfb, f":{number}"


def measure(commands, env, repeat):
    for name in PROGRAMS:
        first_paint(commands[name], env)
    runs = {name: [] for name in PROGRAMS}
    for turn in range(repeat):
        for name in PROGRAMS[turn % 2:] + PROGRAMS[:turn % 2]:
            runs[name].append(first_paint(commands[name], env))
    return {name: [statistics.median(r[k] for r in runs[name]) for k in (0, 1)]
            for name in PROGRAMS}


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    repeat = int(os.environ.get("REPEAT", "21"))
    commands = {"zerulin": [os.path.join(build, "bench/window_start")],
                "minimal": [os.path.join(build, "bench/minimal_window")]}
    for command in commands.values():
        if not os.access(command[0], os.X_OK):
            sys.exit(f"window_start.py: {command[0]} is missing; build it first")
    with tempfile.TemporaryDirectory() as runtime:
        os.chmod(runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        platforms = [("offscreen", dict(env, QT_QPA_PLATFORM="offscreen"))]
        xvfb = None
        if shutil.which("Xvfb"):
            xvfb, display = start_xvfb()
            platforms.append(("xcb (Xvfb)", dict(env, QT_QPA_PLATFORM="xcb", DISPLAY=display)))
        try:
            print(f"process start to first paint, median of {repeat} runs each, in turns:")
            print(f"  {'platform':<12}{'zerulin':>10}{'minimal':>10}{'ratio':>8}"
                  f"{'CPU zerulin':>14}{'CPU minimal':>13}")
            for platform, platform_env in platforms:
                m = measure(commands, platform_env, repeat)
                print(f"  {platform:<12}{m['zerulin'][0]:>8.1f}ms{m['minimal'][0]:>8.1f}ms"
                      f"{m['zerulin'][0] / m['minimal'][0]:>7.2f}x"
                      f"{m['zerulin'][1]:>12.1f}ms{m['minimal'][1]:>11.1f}ms")
        finally:
            if xvfb:
                xvfb.terminate()
                xvfb.wait()


if __name__ == "__main__":
    main()
