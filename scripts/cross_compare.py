#!/usr/bin/env python3
"""Compares what tests/cross/cross_driver printed on Linux and on Windows for the same cases,
and the requests the recording server received from each. Differences of the kinds that
docs/platform-differences.md explains are counted by kind; any other is printed and fails.

  cross_compare.py CASES LINUX WINDOWS LINUX_REQUESTS WINDOWS_REQUESTS
"""
import sys
from collections import Counter

REPLACEMENTS = (b"?", "\ufffd".encode("utf-16-le"))


def unhex(text):
    return b"" if text == "-" else bytes.fromhex(text)


def known_conversion(linux, windows):
    """Both sides replaced something: which replacement, and how many, is each converter's."""
    l, w = unhex(linux), unhex(windows)
    if any(r in l for r in REPLACEMENTS) and any(r in w for r in REPLACEMENTS):
        return "replacement"
    if len(l) != len(w) and (b"?" in l or b"?" in w):
        return "replacement"
    return None


def known_regex(case, linux, windows):
    _, flags, pattern, subject = case.split()
    pattern, subject = unhex(pattern), unhex(subject)
    if b"." in pattern and b"\r" in subject:
        return "Wine: dot refuses CR"
    if b"$" in pattern:
        return "terminator unit: $ not at the end"
    if (b"\\" in pattern and b"(" in pattern) or b")+" in pattern or b")*" in pattern:
        return "captures in repeated groups and backreferences to them"
    return None


def requests(path):
    data = open(path, "rb").read()
    out, at = [], 0
    while at < len(data):
        newline = data.index(b"\n", at)
        length = int(data[at:newline])
        out.append(data[newline + 1:newline + 1 + length])
        at = newline + 1 + length
    return out


def request_shape(request):
    """Request line, the header lines in a canonical order, the body: the order in which
    libcurl and WinInet put Host, User-Agent and Content-Length around the block differs."""
    head, _, body = request.partition(b"\r\n\r\n")
    lines = head.split(b"\r\n")
    return lines[0], sorted(lines[1:]), body


def main():
    cases = open(sys.argv[1]).read().splitlines()
    linux = open(sys.argv[2]).read().splitlines()
    windows = open(sys.argv[3]).read().splitlines()
    known, unknown = Counter(), []
    for case, l, w in zip(cases, linux, windows):
        if l == w:
            continue
        kind = case.split()[0]
        if kind in ("gbk", "utf16", "utf8"):
            reason = known_conversion(l, w)
        elif kind == "regex":
            reason = known_regex(case, l, w)
        else:
            reason = None
            lf, wf = l.split(), w.split()
            # The raw header block: WinInet keeps the empty line that ends it.
            if lf[0] == wf[0] and lf[2:] == wf[2:] and unhex(wf[1]) == unhex(lf[1]) + b"\r\n":
                reason = "raw headers end with an empty line"
        if reason:
            known[kind + ": " + reason] += 1
        else:
            unknown.append((case, l, w))
    if len(linux) != len(cases) or len(windows) != len(cases):
        unknown.append(("line count", str(len(linux)), str(len(windows))))
    for lr, wr in zip(requests(sys.argv[4]), requests(sys.argv[5])):
        if request_shape(lr) == request_shape(wr):
            continue
        line, headers, body = request_shape(wr)
        without_no_cache = [h for h in headers if h != b"Cache-Control: no-cache"]
        if not line.startswith(b"GET ") and request_shape(lr) == (line, without_no_cache, body):
            known["web: WinInet asks caches not to answer a POST or HEAD it keeps out of its own"] += 1
        else:
            unknown.append(("request", repr(lr), repr(wr)))
    for reason, count in sorted(known.items()):
        print("known difference  %6d  %s" % (count, reason))
    for case, l, w in unknown[:20]:
        print("DIFFERS: %s\n  linux:   %s\n  windows: %s" % (case[:800], l[:800], w[:800]))
    print("cross_check: %d cases, %d explained differences, %d unexplained"
          % (len(cases), sum(known.values()), len(unknown)))
    return 1 if unknown else 0


if __name__ == "__main__":
    sys.exit(main())
