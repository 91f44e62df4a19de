#!/usr/bin/env python3
"""A whole zerulin-query process for the thirty roles of 1000000007 against the Python reference
(bench/query_reference.py), both asking the demo service on a free loopback port.

Checks that both print the same table, then runs them in turns, together with a zerulin-query
process that only starts and ends (no arguments: the usage), so its start-up shows apart from
the query. Prints the median wall time and CPU time (user + sys) of each, the Python/C++ ratio,
and, under callgrind (valgrind) when it is installed, the instructions of one query process and
where they go.

Usage: bench/query_speed.py [BUILD_DIR]   (default build/default, built beforehand)
       REPEAT=N sets the runs of each (default 21).
"""
import os
import re
import shutil
import socket
import statistics
import subprocess
import sys
import tempfile
import time

NUMBER = "1000000007"
BENCH_DIR = os.path.dirname(os.path.abspath(__file__))

# Inclusive instructions of these functions tell where a query process spends them.
PHASES = [
    ("loading and relocating the shared libraries", r"rtld\.c:_dl_start "),
    ("their initializers", r"dl-init\.c:_dl_init "),
    ("libcurl's global set-up (OpenSSL's configuration)", r":curl_global_init "),
    ("the two requests", r":zerulin::WebAccess\("),
    ("the page from UTF-8 to code page 936", r":zerulin::Utf8ToGbk\("),
    ("the row pattern and the rows", r":zerulin::FillRoleTable\("),
    ("the table on the terminal", r":zerulin::TerminalView::PrintTable\("),
    ("  of the last three: opening ICU's converters, data included", r":ucnv_open_\d+ "),
    ("the exit", r"exit\.c:exit "),
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_service(build):
    """The demo service on a free loopback port, once it accepts connections."""
    for _ in range(5):
        port = free_port()
        service = subprocess.Popen(
            [os.path.join(build, "tools/zerulin-demo-service"), str(port),
             os.path.join(BENCH_DIR, "../tools/demo_accounts.tsv")], stderr=subprocess.DEVNULL)
        for _ in range(200):
            if service.poll() is not None:
                break
            try:
                socket.create_connection(("127.0.0.1", port), timeout=1).close()
                return service, f"127.0.0.1:{port}"
            except OSError:
                time.sleep(0.01)
        service.kill()
        service.wait()
    sys.exit("query_speed.py: the demo service did not start")


def run(command, env):
    """Wall seconds and CPU seconds (user + sys) of one process."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=env)
    _, _, usage = os.wait4(process.pid, 0)
    return time.perf_counter() - start, usage.ru_utime + usage.ru_stime


def callgrind(command, env, work):
    out = os.path.join(work, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + command,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env, check=True)
    report = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", out],
                            capture_output=True, text=True, check=True).stdout
    total = int(re.search(r"^([\d,]+) .*PROGRAM TOTALS", report, re.M).group(1).replace(",", ""))
    print(f"instructions of one query process (callgrind): {total / 1e6:.1f} M")
    for what, pattern in PHASES:
        line = next((line for line in report.splitlines() if re.search(pattern, line)), None)
        if line:
            count = int(line.split()[0].replace(",", ""))
            print(f"  {count / 1e6:6.2f} M {100 * count / total:5.1f}%  {what}")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    repeat = int(os.environ.get("REPEAT", "21"))
    query = os.path.join(build, "bench/query_process")
    if not os.access(query, os.X_OK):
        sys.exit(f"query_speed.py: {query} is missing; build the query_process target first")
    # No proxy: every request stays on the loopback.
    env = {k: v for k, v in os.environ.items() if "proxy" not in k.lower()}
    service, host = start_service(build)
    try:
        commands = {
            "C++": [query, host, NUMBER],
            "Python": [sys.executable, os.path.join(BENCH_DIR, "query_reference.py"), host,
                       NUMBER],
            "C++ start-up only": [query],
        }
        tables = [subprocess.run(commands[side], capture_output=True, env=env).stdout
                  for side in ("C++", "Python")]
        same = tables[0] == tables[1] and tables[0].count(b"\n") == 31
        times = {side: [] for side in commands}
        for turn in range(repeat):
            sides = list(commands)
            for side in sides[turn % 3:] + sides[:turn % 3]:
                times[side].append(run(commands[side], env))
        print(f"median of {repeat} runs each, in turns, {sys.executable} for Python:")
        print(f"  {'process':<20}{'wall':>10}{'CPU':>10}")
        medians = {}
        for side, runs in times.items():
            medians[side] = [statistics.median(r[k] for r in runs) * 1000 for k in (0, 1)]
            print(f"  {side:<20}{medians[side][0]:>8.2f}ms{medians[side][1]:>8.2f}ms")
        print(f"Python/C++ wall time: {medians['Python'][0] / medians['C++'][0]:.1f}x")
        print(f"the same 30 rows printed by both: {'yes' if same else 'NO'}")
        if shutil.which("valgrind"):
            with tempfile.TemporaryDirectory() as work:
                callgrind(commands["C++"], env, work)
    finally:
        service.terminate()
        service.wait()
    sys.exit(0 if same else 1)


if __name__ == "__main__":
    main()
