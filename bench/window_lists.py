#!/usr/bin/env python3
"""The window's list, timed until it has painted the rows (bench/window_bench.cpp, offscreen
platform): a click on 查询 for the 30 roles of 1000000007, and generated result pages of 10 000
and 100 000 rows (bench/make_result_page.py) from a query thread while key presses arrive every
5 ms. The repetitions of all three run in random order in one process.

Prints the median click; for each page the median time, the longest any key press waited and
the median CPU time of all the process's threads meanwhile; and the growth with ten times the
rows.

Usage: bench/window_lists.py [BUILD_DIR]   (default build/default, built beforehand)
       REPEAT=N sets the repetitions of each (default 7).
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile

BENCH_DIR = os.path.dirname(os.path.abspath(__file__))
PAGE_ROWS = (10000, 100000)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    repeat = int(os.environ.get("REPEAT", "7"))
    bench = os.path.join(build, "bench/window_bench")
    if not os.access(bench, os.X_OK):
        sys.exit(f"window_lists.py: {bench} is missing; build the window_bench target first")
    with tempfile.TemporaryDirectory() as work:
        pages = []
        for rows in PAGE_ROWS:
            pages.append(os.path.join(work, f"rows_{rows}.html"))
            subprocess.run([sys.executable, os.path.join(BENCH_DIR, "make_result_page.py"),
                            str(rows), pages[-1]], check=True)
        result = os.path.join(work, "window_bench.json")
        status = subprocess.run(
            [bench, f"--benchmark_repetitions={repeat}",
             "--benchmark_enable_random_interleaving=true", f"--benchmark_out={result}",
             "--benchmark_out_format=json"] + pages,
            stdout=subprocess.DEVNULL, env=dict(os.environ, QT_QPA_PLATFORM="offscreen")).returncode
        with open(result) as f:
            runs = [b for b in json.load(f)["benchmarks"] if b["run_type"] == "iteration"]
        sizes = [os.path.getsize(page) / 1e6 for page in pages]

    def of(prefix):
        chosen = [b for b in runs if b["run_name"].startswith(prefix) and "error_occurred" not in b]
        if len(chosen) != repeat:
            sys.exit(f"window_lists.py: {prefix} ran {len(chosen)} of {repeat} times")
        return chosen

    click = statistics.median(b["real_time"] for b in of("BM_QueryClickToPaintedList"))
    print(f"window_bench, offscreen platform, {repeat} repetitions of each in random order:")
    print(f"  click on 查询 to the painted list, 30 rows: median {click:.2f} ms "
          "(a repetition is the mean of 10 clicks)")
    print(f"  {'page to painted list':<26}{'median':>10}{'longest key wait':>18}{'CPU':>10}")
    medians, cpu = [], []
    for rows, size in zip(PAGE_ROWS, sizes):
        fills = of(f"BM_PageToPaintedList/rows_{rows}.html")
        medians.append(statistics.median(b["real_time"] for b in fills))
        cpu.append(statistics.median(b["cpu_ms"] for b in fills))
        wait = max(b["longest_key_wait_ms"] for b in fills)
        label = f"{rows:,} rows ({size:.1f} MB)".replace(",", " ")
        print(f"  {label:<26}{medians[-1]:>8.1f}ms{wait:>16.1f}ms{cpu[-1]:>8.1f}ms")
    print(f"  10x rows cost {medians[1] / medians[0]:.1f}x the time "
          f"({cpu[1] / cpu[0]:.1f}x the CPU time of all threads)")
    sys.exit(status)


if __name__ == "__main__":
    main()
