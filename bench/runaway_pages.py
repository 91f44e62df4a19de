#!/usr/bin/env python3
"""The page pipeline on long honest pages and on hostile ones, in C++ and in the Python
reference, on the same pages in one run: what the runaway bound costs an honest page and what
it saves on a hostile one.

bench/stress_pages writes the pages: the long pages of the tests up to 20 MB, whose rows the row
pattern reads in work proportional to their length, and pages that make it backtrack without
end or scan far for nothing. Each honest page runs REPEAT times in each language, in turns, one
process per run, and both must read the same rows; each hostile page runs three times in C++,
where the pattern must fail within its bound or find what Python finds, and once in Python,
given at most PY_TIMEOUT seconds. Prints the medians, the Python/C++ ratios, and the longest
honest page and the hostile page C++ takes longest on.

Usage: bench/runaway_pages.py [BUILD_DIR]   (default build/default, built beforehand)
       REPEAT=N sets the runs of each honest page (default 7); PY_TIMEOUT=S (default 10).
"""
import os
import statistics
import subprocess
import sys
import tempfile

HOSTILE_RUNS = 3


def run(command, timeout=None):
    """One run's output fields: seconds, then rows and digest or "failed"; None on timeout."""
    try:
        out = subprocess.run(command, capture_output=True, text=True, check=True,
                             timeout=timeout).stdout
    except subprocess.TimeoutExpired:
        return None
    return out.split()


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    repeat = int(os.environ.get("REPEAT", "7"))
    py_timeout = float(os.environ.get("PY_TIMEOUT", "10"))
    bench = os.path.join(build, "bench")
    for program in ("stress_pages", "page_pipeline_bench"):
        if not os.access(os.path.join(bench, program), os.X_OK):
            sys.exit(f"runaway_pages.py: {bench}/{program} is missing; build it first")
    cpp = [os.path.join(bench, "page_pipeline_bench")]
    py = [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                       "page_pipeline.py")]
    with tempfile.TemporaryDirectory() as work:
        listing = subprocess.run([os.path.join(bench, "stress_pages"), work], check=True,
                                 capture_output=True, text=True).stdout
        pages = [line.split("\t") for line in listing.splitlines()]
        results = []
        for path, kind, name in pages:
            size = os.path.getsize(path) / 1e6
            if kind == "honest":
                cpp_runs, py_runs = [], []
                for _ in range(repeat):
                    cpp_runs.append(run(cpp + [path]))
                    py_runs.append(run(py + [path]))
                same = {tuple(r[1:]) for r in cpp_runs + py_runs}
                c = statistics.median(float(r[0]) for r in cpp_runs)
                p = statistics.median(float(r[0]) for r in py_runs)
                results.append((kind, name, size, c, cpp_runs[0][1], p, py_runs[0][1],
                                len(same) == 1))
            else:
                cpp_runs = [run(cpp + [path]) for _ in range(HOSTILE_RUNS)]
                c = statistics.median(float(r[0]) for r in cpp_runs)
                py_run = run(py + [path], timeout=py_timeout)
                p = float(py_run[0]) if py_run else None
                c_rows = cpp_runs[0][1]
                ok = c_rows == "failed" or py_run is None or py_run[1] == c_rows
                results.append((kind, name, size, c, c_rows, p, py_run[1] if py_run else "-", ok))

    print(f"median of {repeat} runs of each honest page, {HOSTILE_RUNS} of each hostile page in "
          f"C++, one in Python (at most {py_timeout:.0f} s); rows, or failed:")
    print(f"  {'page':<66}{'MB':>6}{'C++':>11}{'rows':>8}{'Python':>11}{'rows':>8}"
          f"{'Python/C++':>12}")
    for kind, name, size, c, c_rows, p, p_rows, ok in results:
        python = f"{p * 1000:9.1f}ms" if p is not None else f"{'>' + format(py_timeout, '.0f'):>9} s"
        ratio = f"{p / c:11.1f}x" if p is not None else f"{'>' + format(py_timeout / c, '.0f'):>11}x"
        print(f"  {kind + ': ' + name:<66}{size:6.1f}{c * 1000:9.1f}ms{c_rows:>8}{python}"
              f"{p_rows:>8}{ratio}{'' if ok else '  WRONG'}")
    honest = [r for r in results if r[0] == "honest"]
    hostile = [r for r in results if r[0] == "hostile"]
    longest = max(honest, key=lambda r: r[2])
    worst = max(hostile, key=lambda r: r[3])
    print(f"longest honest page, {longest[1]} ({longest[2]:.1f} MB): C++ {longest[3] * 1000:.1f} "
          f"ms, Python {longest[5] * 1000:.1f} ms, {longest[5] / longest[3]:.1f}x")
    python = (f"Python {worst[5]:.1f} s, {worst[5] / worst[3]:.1f}x" if worst[5] is not None
              else f"Python over {py_timeout:.0f} s")
    print(f"worst hostile page for C++, {worst[1]} ({worst[2]:.1f} MB): C++ {worst[3]:.2f} s "
          f"({worst[4]}), {python}")
    wrong = [r[1] for r in results if not r[7]]
    print("every honest page read alike by both, every hostile one failed in C++ or read alike: "
          + ("yes" if not wrong else "NO: " + ", ".join(wrong)))
    sys.exit(1 if wrong else 0)


if __name__ == "__main__":
    main()
