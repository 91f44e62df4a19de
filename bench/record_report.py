#!/usr/bin/env python3
"""Writes BENCHMARKS.md (to standard output) from the outputs bench/record.sh collected in WORK.

Usage: record_report.py WORK
"""
import os
import re
import sys

# Why a figure may miss its goal on this machine, as measured; printed under the table for each
# miss.
MISS_CAUSES = {
    "query_cpu": (
        "Start-up, not the query: a zerulin-query process that only prints its usage costs "
        "{startup} of the {whole} (see the output below). Under callgrind three quarters of a "
        "query process's instructions load and relocate its 39 shared libraries, 30 of which come "
        "with Debian's libcurl (OpenSSL, GnuTLS, Kerberos, LDAP, SSH, RTMP and their own), and a "
        "tenth go to libcurl's global set-up, which reads OpenSSL's configuration; the requests, "
        "the conversions, the pattern and the table take under a tenth. Only http:// is ever "
        "asked for, so a client without libcurl's dependency tree (or a libcurl built for HTTP "
        "alone) would remove most of it."),
    "start": (
        "About half of the difference is the libraries it loads. The program maps 74 shared "
        "libraries where the minimal window maps 48; the 26 more all come with libcurl (Qt "
        "already brings ICU and PCRE2), and symbol relocations go from 10 674 to 19 504. Under "
        "perf (40 starts of each, offscreen, load about 5.5) the dynamic loader takes 16 ms of "
        "zerulin's 52 ms of CPU against 7 of 22, the kernel (mapping, page faults) 14 against "
        "7. Linking libcurl alone into the minimal window, nothing else changed, takes its CPU "
        "from 19 to 26 ms (1.37x) and its time to the first paint from 43 to 57 ms (1.31x): the "
        "goal cannot be met while the window program links libcurl and its dependencies at "
        "start. The rest is the window itself: fontconfig, FreeType and HarfBuzz for the CJK "
        "faces (about 5 ms), Qt making the controls, the style sheet and the SVG icon (about "
        "7 ms). The window needs HTTP only once 查询 is clicked."),
    "page_growth": (
        "Likely cause: a fresh process faults in every page of the 12 MB subject and its results "
        "for the first time, and the 12 MB page's subject, match offsets and 400 000 cells "
        "outgrow the per-core L2 cache the 1.2 MB page's working set mostly fits in. Load from "
        "the other builds on this 2-core machine widens it."),
    "fill": (
        "Likely cause: the query thread and the window's thread share the 2 cores with the key "
        "thread and the other builds on this machine."),
    "fill_growth": (
        "The time grows {wall}x, the CPU time of all threads {cpu}x. What the time adds over "
        "the CPU time is waiting: on 2 cores shared with the other builds, the 10 000-row fill "
        "({small}) is over before another process gets its turn, the 100 000-row one ({large}) "
        "waits for theirs. What the CPU time adds over 10x likely comes from the working set: "
        "the 100 000-row page, its code page 936 subject, the match offsets and 400 000 cells "
        "(the page pipeline alone peaks at over 70 MB on it, below), then 500 000 strings, are "
        "read from memory where a tenth of that is served from the caches far more often; the "
        "page pipeline alone grows about as much."),
}


def read(work, name):
    with open(os.path.join(work, name), encoding="utf-8") as f:
        return f.read()


def verdict(ok):
    if ok is None:
        return "-"
    return "pass" if ok else "**miss**"


def number(pattern, text):
    match = re.search(pattern, text, re.M)
    if not match:
        raise SystemExit(f"record_report.py: no match for {pattern!r} in:\n{text}")
    return [float(group) for group in match.groups()]


def main():
    work = sys.argv[1]
    machine = dict(line.split("=", 1) for line in read(work, "machine").splitlines())
    build, runs, process_runs = machine["build"], machine["runs"], machine["process_runs"]
    rows, misses = [], []

    def figure(key, what, goal, measured, ratio, ok, command, **cause):
        rows.append(f"| {what} | {goal} | {measured} | {ratio} | {verdict(ok)} | `{command}` |")
        if ok is False:
            text = MISS_CAUSES.get(key, "No cause known; see the output below.").format(**cause)
            given = any(text == earlier for _, earlier in misses)
            misses.append((what, "As for the figure above." if given else text))

    query = read(work, "query.out")
    query_cmd = f"REPEAT={process_runs} bench/query_speed.py {build}"
    c_wall, c_cpu = number(r"^  C\+\+\s+([\d.]+)ms\s+([\d.]+)ms", query)
    p_wall, p_cpu = number(r"^  Python\s+([\d.]+)ms\s+([\d.]+)ms", query)
    s_wall, s_cpu = number(r"^  C\+\+ start-up only\s+([\d.]+)ms\s+([\d.]+)ms", query)
    what = "`zerulin-query 1000000007` (30 rows), whole process"
    figure("query_wall", f"{what}: wall time, Python / C++", "at least 6x",
           f"C++ {c_wall:.1f} ms, Python {p_wall:.1f} ms", f"{p_wall / c_wall:.1f}x",
           p_wall / c_wall >= 6, query_cmd)
    figure("query_cpu", f"{what}: CPU (user + sys)", "under 6 ms",
           f"{c_cpu:.2f} ms (start-up alone {s_cpu:.2f} ms; Python {p_cpu:.1f} ms)", "-",
           c_cpu < 6, query_cmd, startup=f"{s_cpu:.2f} ms", whole=f"{c_cpu:.2f} ms")
    if "callgrind" in query:
        (instructions,) = number(r"callgrind\): ([\d.]+) M", query)
        (loading,) = number(r"([\d.]+)%  loading", query)
        figure("query_ir", f"{what}: instructions (callgrind)", "a record",
               f"{instructions:.1f} M, {loading:.0f}% loading the shared libraries", "-", None,
               query_cmd)
    same = "printed by both: yes" in query
    figure("query_rows", f"{what}: the table C++ and Python print", "identical",
           "identical" if same else "DIFFERENT", "-", same, query_cmd)

    start = read(work, "start.out")
    start_cmd = f"REPEAT={process_runs} bench/window_start.py {build}"
    for platform, label in (("offscreen", "offscreen"), (r"xcb \(Xvfb\)", "Xvfb")):
        match = re.search(rf"^  {platform}\s+([\d.]+)ms\s+([\d.]+)ms\s+([\d.]+)x", start, re.M)
        if match:
            zerulin, minimal, ratio = (float(g) for g in match.groups())
            figure("start", f"Window start to first paint ({label}): zerulin / minimal Qt window",
                   "at most 1.2x", f"{zerulin:.1f} ms / {minimal:.1f} ms", f"{ratio:.2f}x",
                   ratio <= 1.2, start_cmd)

    lists = read(work, "lists.out")
    lists_cmd = f"REPEAT={runs} bench/window_lists.py {build}"
    (click,) = number(r"30 rows: median ([\d.]+) ms", lists)
    figure("click", "Click on 查询 to the painted list, 30 rows (offscreen)",
           "median under 10 ms", f"{click:.2f} ms", "-", click < 10, lists_cmd)
    small, small_wait = number(r"^  10 000 rows.*?([\d.]+)ms\s+([\d.]+)ms", lists)
    large, large_wait = number(r"^  100 000 rows.*?([\d.]+)ms\s+([\d.]+)ms", lists)
    figure("fill", "100 000 rows from a query thread to the painted list (offscreen)",
           "under 1 s", f"{large:.0f} ms", "-", large < 1000, lists_cmd)
    (cpu_growth,) = number(r"\(([\d.]+)x the CPU time", lists)
    figure("fill_growth", "Rows to the painted list: 100 000 / 10 000 rows", "at most 11x",
           f"{small:.1f} ms / {large:.0f} ms", f"{large / small:.1f}x (CPU {cpu_growth:.1f}x)",
           large / small <= 11, lists_cmd, wall=f"{large / small:.1f}", cpu=f"{cpu_growth:.1f}",
           small=f"{small:.0f} ms", large=f"{large:.0f} ms")
    wait = max(small_wait, large_wait)
    figure("fill", "Longest key wait while rows are filled (keys every 5 ms)", "at most 50 ms",
           f"{wait:.1f} ms", "-", wait <= 50, lists_cmd)

    page = read(work, "page.out")
    page_cmd = f"REPEAT={runs} bench/page_pipeline.sh {build}"
    cells = r"rows.*?([\d.]+)ms\s+([\d.]+)ms\s+([\d.]+)x"
    c_small, p_small, r_small = number(r"10 000 " + cells, page)
    c_large, p_large, r_large = number(r"100 000 " + cells, page)
    c_growth, p_growth = number(r"C\+\+ ([\d.]+)x the time, Python ([\d.]+)x", page)
    for name, c, p, r in (("1.2 MB", c_small, p_small, r_small),
                          ("12 MB", c_large, p_large, r_large)):
        figure("page_speed", f"Page pipeline, {name} page, one run per process: Python / C++",
               "C++ at least as fast", f"C++ {c:.1f} ms, Python {p:.1f} ms", f"{r:.1f}x",
               r >= 1, page_cmd)
    figure("page_growth", "Page pipeline, one run per process: 12 MB / 1.2 MB (C++)",
           "at most 12x", f"{c_small:.1f} ms / {c_large:.1f} ms",
           f"{c_growth:.1f}x (Python {p_growth:.1f}x)", c_growth <= 12, page_cmd)
    c_rss, p_rss = number(r"C\+\+ ([\d.]+) MB, Python ([\d.]+) MB", page)
    figure("page_memory", "Page pipeline, peak memory of one run on the 12 MB page",
           "no more than Python", f"C++ {c_rss:.0f} MB, Python {p_rss:.0f} MB",
           f"{c_rss / p_rss:.2f}x", c_rss <= p_rss, page_cmd)
    same = "the same in both" in page
    figure("page_rows", "Page pipeline, rows and cell digest of C++ and Python", "identical",
           "identical" if same else "DIFFERENT", "-", same, page_cmd)

    runaway = read(work, "runaway.out")
    runaway_cmd = f"REPEAT={runs} bench/runaway_pages.py {build}"
    match = re.search(r"^longest honest page, (.*) \(([\d.]+) MB\): C\+\+ ([\d.]+) ms, "
                      r"Python ([\d.]+) ms, ([\d.]+)x", runaway, re.M)
    if not match:
        raise SystemExit(f"record_report.py: no longest honest page in:\n{runaway}")
    name, size, c, p, r = match.group(1), *(float(g) for g in match.groups()[1:])
    figure("runaway_honest", f"Longest honest page ({name}, {size:.0f} MB), one run per "
           "process: Python / C++", "C++ at least as fast", f"C++ {c:.1f} ms, Python {p:.1f} ms",
           f"{r:.1f}x", r >= 1, runaway_cmd)
    match = re.search(r"^worst hostile page for C\+\+, (.*) \(([\d.]+) MB\): C\+\+ ([\d.]+) s "
                      r"\((\w+)\), Python (?:([\d.]+) s|over ([\d.]+) s)", runaway, re.M)
    if not match:
        raise SystemExit(f"record_report.py: no worst hostile page in:\n{runaway}")
    name, size, c, outcome = match.group(1), float(match.group(2)), float(match.group(3)), \
        match.group(4)
    p = float(match.group(5) or match.group(6))
    figure("runaway_hostile", f"Worst hostile page for C++ ({name}): C++ ends within its bound",
           "faster than Python", f"C++ {c:.2f} s ({outcome}), Python "
           f"{'over ' if match.group(6) else ''}{p:.1f} s",
           f"{'>' if match.group(6) else ''}{p / c:.0f}x", p > c, runaway_cmd)
    alike = "read alike: yes" in runaway
    figure("runaway_rows", "Long honest pages: rows of C++ and Python; hostile pages fail in C++",
           "identical; fail", "yes" if alike else "NO", "-", alike, runaway_cmd)

    memory = read(work, "memory.out")
    memory_cmd = f"bench/query_memory.py {build}"
    page_mb, peak_mb, times = number(r"([\d.]+) MB; .*?: ([\d.]+) MB, ([\d.]+)x", memory)
    figure("query_memory", f"Whole query of a {page_mb:.0f} MB page: peak memory of the process",
           "under 8x the page (8.3x when the page's bytes stay through the fill)",
           f"{peak_mb:.0f} MB", f"{times:.2f}x", times < 8, memory_cmd)

    body = read(work, "body.out")
    body_cmd = f"bench/body_memory.py {build}"
    (body_ratio,) = number(r"per byte of body: ([\d.]+)x", body)
    figure("body_memory", "One large body (300 MB three ways, one without end): peak memory, "
           "less a fetch's baseline, per byte of body", "at most 1.25x", f"{body_ratio:.2f}x", "-",
           body_ratio <= 1.25, body_cmd)

    if os.path.exists(os.path.join(work, "windows.out")):
        windows = read(work, "windows.out")
        windows_cmd = f"REPEAT={runs} bench/windows_query.py build/windows {build}"
        w_page, = number(r"page of \d+ rows: ([\d.]+) MB", windows)
        w_zerulin, w_zerulin_peak = number(r"^  zerulin-query.exe\s+([\d.]+)s\s+([\d.]+) MB", windows)
        w_minimal, = number(r"^  minimal C program\s+([\d.]+)s", windows)
        w_linux_peak, w_times = number(r"Linux ([\d.]+) MB: ([\d.]+)x", windows)
        what = f"Whole Windows query of a {w_page:.0f} MB page under Wine"
        figure("windows_wall", f"{what}: zerulin-query.exe / minimal C program (WinInet, VBScript)",
               "at most 1.2x", f"{w_zerulin:.2f} s / {w_minimal:.2f} s",
               f"{w_zerulin / w_minimal:.2f}x", w_zerulin / w_minimal <= 1.2, windows_cmd)
        figure("windows_memory", f"{what}: peak memory, Windows (with Wine's own) / Linux",
               "at most 1.5x", f"{w_zerulin_peak:.0f} MB / {w_linux_peak:.0f} MB",
               f"{w_times:.2f}x", w_times <= 1.5, windows_cmd)
        w_stand_in, w_stand_in_peak = number(r"^  without VBScript\s+([\d.]+)s\s+([\d.]+) MB",
                                             windows)
        figure("windows_stand_in", f"{what}: without VBScript (the built-in engine)", "a record",
               f"{w_stand_in:.2f} s, {w_stand_in_peak:.0f} MB", "-", None, windows_cmd)

    print("# Benchmarks\n")
    print("Generated by `bench/record.sh` (builds the benchmark programs, runs every benchmark "
          "below in one go and writes this file). What a user waits for: a `zerulin-query` "
          "process, the window's start, a click on 查询 and large result pages until the list "
          "has painted them, and the page pipeline. Every ratio comes from the two sides run in "
          "turns (or, in the list benchmark, in random order) in the same run.\n")
    print("## Machine\n")
    print(f"- Date: {machine['date']}, commit {machine['commit']}, built in `{build}` "
          f"(RelWithDebInfo); Qt {machine['qt']}, Python {machine['python']}")
    print(f"- CPU: {machine['cpu']}, {machine['cores']} cores; memory {machine['memory']}")
    print(f"- Kernel: {machine['kernel']}")
    print(f"- Load average (1, 5, 15 min) after the build: {machine['load_start']}, at the end: "
          f"{machine['load_end']}. The machine is a virtual machine on a shared host: whatever "
          "else runs there, builds and tests or other machines, lands on some figures.")
    print(f"- Repetitions: {process_runs} runs of each whole process, {runs} of each page and "
          "list benchmark; every figure is the median of them (the longest key wait is the "
          "longest of all).\n")
    print("## Figures\n")
    print("| Figure | Goal | Median(s) | Ratio | Result | Command |")
    print("|---|---|---|---|---|---|")
    print("\n".join(rows))
    print()
    if misses:
        print("## Misses\n")
        for what, cause in misses:
            print(f"- {what}: {cause}")
        print()
    print("## Output of each benchmark\n")
    for name, title in (("query", "zerulin-query against the Python script"),
                        ("start", "Window start"), ("lists", "Window list"),
                        ("page", "Page pipeline"), ("runaway", "Long and hostile pages"),
                        ("memory", "Memory of a whole query"),
                        ("body", "Memory of one large body"),
                        ("windows", "A whole Windows query under Wine")):
        if not os.path.exists(os.path.join(work, f"{name}.out")):
            continue
        status = read(work, f"{name}.status").strip()
        print(f"### {title} (load at its start {read(work, f'{name}.load').strip()}, "
              f"exit status {status})\n")
        print("```")
        print(read(work, f"{name}.out").rstrip())
        if status != "0":
            print(read(work, f"{name}.err").rstrip())
        print("```\n")


if __name__ == "__main__":
    main()
