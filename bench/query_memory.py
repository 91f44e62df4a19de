#!/usr/bin/env python3
"""Peak memory of a whole zerulin-query process on a large result page, as a multiple of the
page's size: the page's bytes are let go of once converted to code page 936, so that the fill
meets the converted text alone.

A loopback server answers the form post and then serves a result page of ROWS role rows
(bench/make_result_page.py); bench/query_process asks it for one number and prints the rows to
/dev/null. Prints the page's size, the median peak memory (maximum resident set) of REPEAT runs
and their ratio.

Usage: bench/query_memory.py [BUILD_DIR]   (default build/default, built beforehand)
       ROWS=N sets the page's rows (default 400 000, about 48 MB); REPEAT=N the runs (default 3).
"""
import http.server
import os
import statistics
import subprocess
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_result_page  # noqa: E402


def serve(page):
    """A server on a free loopback port that answers every POST with "{}" and every GET with
    `page`."""

    class Handler(http.server.BaseHTTPRequestHandler):
        def answer(self, body):
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_POST(self):
            self.rfile.read(int(self.headers.get("Content-Length", "0")))
            self.answer(b"{}")

        def do_GET(self):
            self.answer(page)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def peak_megabytes(command):
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env={k: v for k, v in os.environ.items() if "proxy" not in k.lower()})
    _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        sys.exit(f"query_memory.py: the query ended with status {status >> 8}")
    return usage.ru_maxrss / 1024


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    rows = int(os.environ.get("ROWS", "400000"))
    repeat = int(os.environ.get("REPEAT", "3"))
    query = os.path.join(build, "bench/query_process")
    if not os.access(query, os.X_OK):
        sys.exit(f"query_memory.py: {query} is missing; build the query_process target first")
    page = make_result_page.page(rows).encode("utf-8")
    server = serve(page)
    try:
        host = f"127.0.0.1:{server.server_address[1]}"
        peaks = [peak_megabytes([query, host, "1000000007"]) for _ in range(repeat)]
    finally:
        server.shutdown()
    size = len(page) / 2**20
    peak = statistics.median(peaks)
    print(f"page of {rows} rows: {size:.1f} MB; peak memory of the query process, median of "
          f"{repeat}: {peak:.1f} MB, {peak / size:.2f}x the page")


if __name__ == "__main__":
    main()
