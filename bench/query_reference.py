#!/usr/bin/env python3
"""A role query scripted in Python with the standard library alone: the reference that a whole
zerulin-query process is timed against.

Posts qq=NUMBER to http://HOST/index/ajax_lol.html and fetches http://HOST/NUMBER.html with one
cookie jar and no proxy, so the page request carries the session the post set; then takes the
page through the pipeline of bench/page_pipeline.py and prints the rows as zerulin-query does:
the column titles and one line per role, each column padded to its widest cell by display width
(a CJK character takes two columns) and two spaces apart. Exits 3 when the page holds no role.

Usage: query_reference.py HOST NUMBER
"""
import http.cookiejar
import sys
import unicodedata
import urllib.request

from page_pipeline import pipeline

TITLES = ["ID", "玩家昵称", "大区", "等级", "段位"]


def display_width(text):
    width = 0
    for char in text:
        if unicodedata.east_asian_width(char) in ("W", "F"):
            width += 2
        elif unicodedata.combining(char) == 0 and unicodedata.category(char) != "Mn":
            width += 1
    return width


def print_table(lines):
    widths = [max(display_width(line[column]) for line in lines) for column in range(5)]
    for line in lines:
        printed = "".join(cell + " " * (widths[column] - display_width(cell) + 2)
                          for column, cell in enumerate(line[:-1]))
        sys.stdout.write((printed + line[-1]).rstrip(" ") + "\n")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    host, number = sys.argv[1:]
    opener = urllib.request.build_opener(
        urllib.request.ProxyHandler({}),
        urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()))
    opener.open(f"http://{host}/index/ajax_lol.html", data=f"qq={number}".encode()).read()
    page = opener.open(f"http://{host}/{number}.html").read()
    rows = pipeline(page)
    if not rows:
        sys.exit(3)
    print_table([TITLES] + [[str(n)] + [cell.decode("gbk") for cell in row]
                            for n, row in enumerate(rows, 1)])


if __name__ == "__main__":
    main()
