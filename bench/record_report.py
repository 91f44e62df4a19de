#!/usr/bin/env python3
"""Writes BENCHMARKS.md (to standard output) from the outputs bench/record.sh collected in WORK.

Usage: record_report.py WORK RUNS
"""
import json
import os
import re
import sys

# Why a figure may miss its goal on this machine; printed under the table for each miss.
MISS_CAUSES = {
    "page_growth_loop": (
        "Likely cause: the 12 MB page's subject, match offsets and 400 000 cells outgrow the "
        "per-core L2 cache the 1.2 MB page's working set mostly fits in, and the page's GBK text "
        "and the benchmark's own rows still come from fresh pages when the allocator has handed "
        "the previous repetition's back to the kernel. Load from the other builds on this 2-core "
        "machine widens both."),
    "page_growth_once": (
        "Likely cause: a fresh process faults in every page of the 12 MB subject and its results "
        "for the first time, and the cache effect of the in-process figure applies too. Load "
        "from the other builds on this 2-core machine widens it."),
    "text": (
        "Likely cause: the 10 MB input and its result outgrow the caches the 1 MB one fits in, "
        "and load from the other builds on this 2-core machine lands on some repetitions."),
    "fill": (
        "Likely cause: the window's thread, which takes every row, shares the 2 cores with the "
        "query thread, the key thread and the other builds on this machine."),
}


def read(work, name):
    with open(os.path.join(work, name), encoding="utf-8") as f:
        return f.read()


def verdict(ok):
    return "pass" if ok else "**miss**"


def number(pattern, text):
    match = re.search(pattern, text, re.M)
    if not match:
        raise SystemExit(f"record_report.py: no match for {pattern!r} in:\n{text}")
    return [float(group) for group in match.groups()]


def main():
    work, runs = sys.argv[1], sys.argv[2]
    machine = dict(line.split("=", 1) for line in read(work, "machine").splitlines())
    rows, misses = [], []

    def figure(key, what, goal, measured, ratio, ok, command):
        rows.append(f"| {what} | {goal} | {measured} | {ratio} | {verdict(ok)} | `{command}` |")
        if not ok:
            misses.append((what, MISS_CAUSES.get(key, "No cause known; see the output below.")))

    text = read(work, "text.out")
    text_cmd = f"bench/text_growth.py build/default/bench/text_bench --benchmark_repetitions={runs}"
    ops = re.findall(r"^(\S+)\s+(ascii|double-byte)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)$", text, re.M)
    for op, mix, small, large, ratio in ops:
        figure("text", f"`{op}`, {mix}: 10 MB / 1 MB", "at most 12x",
               f"{small} ms / {large} ms", f"{ratio}x", float(ratio) <= 12, text_cmd)

    page = read(work, "page.out")
    page_cmd = f"REPEAT={runs} bench/page_pipeline.sh build/default"
    for key, way in (("loop", "repeated in one process"), ("once", "one run per process")):
        part = page.split(way, 1)[1]
        cells = r"rows.*?([\d.]+)ms\s+([\d.]+)ms\s+([\d.]+)x"
        c_small, p_small, r_small = number(r"10 000 " + cells, part)
        c_large, p_large, r_large = number(r"100 000 " + cells, part)
        c_growth, p_growth = number(r"C\+\+ ([\d.]+)x the time, Python ([\d.]+)x", part)
        figure(f"page_speed_{key}", f"Page pipeline, 12 MB page, {way}: Python / C++",
               "at least 5x", f"C++ {c_large:.0f} ms, Python {p_large:.0f} ms",
               f"{r_large:.1f}x", r_large >= 5, page_cmd)
        figure(f"page_growth_{key}", f"Page pipeline, {way}: 12 MB / 1.2 MB (C++)",
               "at most 12x", f"{c_small:.1f} ms / {c_large:.1f} ms",
               f"{c_growth:.1f}x (Python {p_growth:.1f}x)", c_growth <= 12, page_cmd)
    c_rss, p_rss = number(r"C\+\+ ([\d.]+) MB, Python ([\d.]+) MB", page)
    figure("page_memory", "Page pipeline, peak memory of one run on the 12 MB page",
           "no more than Python", f"C++ {c_rss:.0f} MB, Python {p_rss:.0f} MB",
           f"{c_rss / p_rss:.2f}x", c_rss <= p_rss, page_cmd)
    same = "the same in both" in page
    figure("page_rows", "Page pipeline, rows and cell digest of C++ and Python", "identical",
           "identical" if same else "DIFFERENT", "-", same, page_cmd)

    window = {b["run_name"]: b for b in json.loads(read(work, "window.out"))["benchmarks"]
              if b.get("aggregate_name") == "median"}
    window_cmd = (f"build/default/bench/window_bench --benchmark_repetitions={runs} "
                  "--benchmark_report_aggregates_only=true")
    query = next(b for name, b in window.items() if name.startswith("BM_QueryClick"))
    fill = next(b for name, b in window.items() if name.startswith("BM_FillTenThousand"))
    figure("query", "30-row query, click on 查询 to filled list (offscreen)",
           "median under 20 ms", f"{query['real_time']:.1f} ms", "-", query["real_time"] < 20,
           window_cmd)
    figure("fill", "10 000 rows filled from a query thread, keys every 5 ms", "under 1 s",
           f"{fill['real_time']:.0f} ms (longest key wait {fill['longest_key_wait_ms']:.1f} ms)",
           "-", fill["real_time"] < 1000, window_cmd)

    print("# Benchmarks\n")
    print("Generated by `bench/record.sh` (builds the default preset, runs every benchmark below "
          "in one go and writes this file). Each C++/Python ratio comes from the two sides "
          "measured side by side in the same run.\n")
    print("## Machine\n")
    print(f"- Date: {machine['date']}, commit {machine['commit']}")
    print(f"- CPU: {machine['cpu']}, {machine['cores']} cores; memory {machine['memory']}")
    print(f"- Kernel: {machine['kernel']}")
    print(f"- Load average (1, 5, 15 min) at the start: {machine['load_start']}, "
          f"at the end: {machine['load_end']}. The machine is a virtual machine on a shared "
          "host: whatever else runs there, builds and tests or other machines, lands on some "
          "figures.")
    print(f"- Repetitions: {runs} per benchmark; every figure is the median of them.\n")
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
    for name, title in (("text", "Text operations"), ("page", "Page pipeline"),
                        ("window", "Window")):
        status = read(work, f"{name}.status").strip()
        print(f"### {title} (load at its start {read(work, f'{name}.load').strip()}, "
              f"exit status {status})\n")
        body = read(work, f"{name}.out")
        if name == "window":
            body = "\n".join(
                f"{b['run_name']}: median {b['real_time']:.2f} ms"
                + "".join(f", {k} {b[k]:g}" for k in ("longest_key_wait_ms", "keys_posted",
                                                      "keys_handled") if k in b)
                for b in window.values())
        print("```")
        print(body.rstrip())
        print("```\n")


if __name__ == "__main__":
    main()
