#!/usr/bin/env python3
"""A whole Windows zerulin-query on a large result page under Wine, against the least a C
program does for the same query (bench/minimal_wininet_query.c: the two WinInet requests, the
page to UTF-16, VBScript.RegExp and the cells in UTF-8), and its peak memory against the Linux
build's on the same page.

A loopback server answers the form post and serves a page of ROWS role rows
(bench/make_result_page.py). The two Windows programs run in turns in the same Wine prefix
(the tests'), each process timed whole; the Linux query_process runs on the same page for its
peak memory. Prints the median wall time of each and their ratio, and the median peak memory
(maximum resident set of the process: the Windows program with Wine's own share) of the
Windows and the Linux query, and theirs; and zerulin-query.exe once more with VBScript switched
off, where its built-in stand-in engine reads the page.

Usage: bench/windows_query.py [WINDOWS_BUILD [LINUX_BUILD]]
       (default build/windows, configured by the windows preset when it is not there yet, and
       build/default; the Windows programs are built here, the Linux query_process beforehand)
       ROWS=N sets the page's rows (default 100 000, about 12 MB); REPEAT=N the runs of each
       (default 5).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_result_page  # noqa: E402
import query_memory  # noqa: E402

NUMBER = "1000000007"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WINE = "/usr/lib/wine/wine64"


def build_windows_programs(build):
    configure = (["cmake", "-S", ROOT, "-B", build]
                 if os.path.exists(os.path.join(build, "CMakeCache.txt"))
                 else ["cmake", "--preset", "windows"])
    subprocess.run(configure + ["-DZERULIN_BUILD_BENCH=ON"], check=True, cwd=ROOT,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j2", "--target", "query_process",
                    "minimal_wininet_query"], check=True, stdout=subprocess.DEVNULL)


def wine_environment(build):
    environment = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
    environment.update(WINEPREFIX=os.path.abspath(os.path.join(build, "wine")), WINEDEBUG="-all",
                       LANG="zh_CN.UTF-8", LC_ALL="zh_CN.UTF-8",
                       WINEDLLOVERRIDES="mscoree,mshtml=")
    return environment


def run(command, environment=None):
    """Wall time in seconds, peak memory in MB and the number of lines printed."""
    start = time.monotonic()
    with tempfile.TemporaryFile() as errors:
        process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors,
                                   env=environment)
        output = process.stdout.read()
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - start
        if status != 0:
            errors.seek(0)
            sys.exit(f"windows_query.py: {' '.join(command)} ended with status {status >> 8}:\n"
                     f"{errors.read().decode(errors='replace')}")
    return wall, usage.ru_maxrss / 1024, output.count(b"\n")


def main():
    windows = sys.argv[1] if len(sys.argv) > 1 else "build/windows"
    linux = sys.argv[2] if len(sys.argv) > 2 else "build/default"
    rows = int(os.environ.get("ROWS", "100000"))
    repeat = int(os.environ.get("REPEAT", "5"))
    linux_query = os.path.join(linux, "bench/query_process")
    if not os.access(linux_query, os.X_OK):
        sys.exit(f"windows_query.py: {linux_query} is missing; build the query_process target")
    build_windows_programs(windows)
    environment = wine_environment(windows)
    zerulin = [WINE, os.path.join(windows, "bench/query_process.exe")]
    minimal = [WINE, os.path.join(windows, "bench/minimal_wininet_query.exe")]

    without_vbscript = dict(environment)
    without_vbscript["WINEDLLOVERRIDES"] += ";vbscript=d"
    page = make_result_page.page(rows).encode("utf-8")
    server = query_memory.serve(page)
    try:
        host, port = "127.0.0.1", server.server_address[1]
        commands = {"zerulin": zerulin + [f"{host}:{port}", NUMBER],
                    "minimal": minimal + [host, str(port), NUMBER],
                    "stand-in": zerulin + [f"{host}:{port}", NUMBER]}
        environments = {"zerulin": environment, "minimal": environment,
                        "stand-in": without_vbscript}
        # A first run of each starts Wine's server and fills the file cache.
        lines = {name: run(command, environments[name])[2] for name, command in commands.items()}
        times = {name: [] for name in commands}
        peaks = {name: [] for name in commands}
        for turn in range(repeat):
            order = list(commands) if turn % 2 == 0 else list(reversed(commands))
            for name in order:
                wall, peak, _ = run(commands[name], environments[name])
                times[name].append(wall)
                peaks[name].append(peak)
        linux_peaks = [run([linux_query, f"{host}:{port}", NUMBER])[1] for _ in range(repeat)]
    finally:
        server.shutdown()

    wall = {name: statistics.median(values) for name, values in times.items()}
    peak = {name: statistics.median(values) for name, values in peaks.items()}
    linux_peak = statistics.median(linux_peaks)
    print(f"page of {rows} rows: {len(page) / 2**20:.1f} MB; median of {repeat} runs each, "
          f"in turns, in one Wine prefix:")
    print("  process                    wall   peak memory   lines printed")
    for name, label in (("zerulin", "zerulin-query.exe"), ("minimal", "minimal C program"),
                        ("stand-in", "without VBScript")):
        print(f"  {label:<20} {wall[name]:>8.2f}s {peak[name]:>10.1f} MB {lines[name]:>10}")
    print(f"zerulin-query.exe / minimal C program, wall time: "
          f"{wall['zerulin'] / wall['minimal']:.2f}x")
    print(f"peak memory of the query: Windows (Wine) {peak['zerulin']:.1f} MB, Linux "
          f"{linux_peak:.1f} MB: {peak['zerulin'] / linux_peak:.2f}x")


if __name__ == "__main__":
    main()
