#!/usr/bin/env python3
"""Peak memory of a process receiving one large body, as a multiple of the body's length: what
the body buffer costs on top of the body it delivers.

A loopback server sends each body: announced with Content-Length, ended by the close of the
connection, in chunks of one byte, and without end (refused at the 2^31 - 1 byte cap, so
measured against the cap). bench/fetch_body fetches it with WebAccess; GNU time's maximum
resident set is its peak memory, a process that only starts and ends its baseline.

Usage: bench/body_memory.py [BUILD_DIR]   (default build/default, built beforehand)
       MB=N sets the length of the bodies that end (default 300).
"""
import os
import socket
import subprocess
import sys
import threading

CAP = 2**31 - 1


def serve():
    """A server on a free loopback port; the path says what to send: /announced/N, /closed/N,
    /chunks/N or /endless."""
    listener = socket.create_server(("127.0.0.1", 0))

    def answer(connection):
        with connection:
            request = connection.recv(65536).decode("latin-1")
            kind, _, length = request.split(" ")[1].strip("/").partition("/")
            length = int(length or 0)
            block = b"x" * (1 << 20)
            try:
                if kind == "chunks":
                    connection.sendall(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
                    chunks = b"1\r\nx\r\n" * (1 << 16)
                    for _ in range(length >> 16):
                        connection.sendall(chunks)
                    connection.sendall(b"0\r\n\r\n")
                    return
                head = b"HTTP/1.1 200 OK\r\n"
                if kind == "announced":
                    head += b"Content-Length: %d\r\n" % length
                connection.sendall(head + b"\r\n")
                sent = 0
                while kind == "endless" or sent < length:
                    part = block if kind == "endless" else block[:length - sent]
                    connection.sendall(part)
                    sent += len(part)
            except OSError:
                pass  # the client hung up at the cap

    def accept():
        while True:
            connection, _ = listener.accept()
            threading.Thread(target=answer, args=(connection,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    return listener.getsockname()[1]


def peak_mb(command):
    """The peak memory of running `command`, in MB, and its output."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, capture_output=True, text=True,
                          check=True, env={k: v for k, v in os.environ.items()
                                           if "proxy" not in k.lower()})
    return int(done.stderr.split()[-1]) * 1024 / 1e6, done.stdout.strip()


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/default"
    length = int(os.environ.get("MB", "300")) * 1_000_000
    fetch = os.path.join(build, "bench", "fetch_body")
    if not os.access(fetch, os.X_OK):
        sys.exit(f"body_memory.py: {fetch} is missing; build it first")
    port = serve()
    baseline, _ = peak_mb([fetch, f"http://127.0.0.1:{port}/announced/0"])
    print(f"peak memory of one fetch (a fetch of an empty body: {baseline:.1f} MB):")
    print(f"  {'body':<44}{'length':>10}{'delivered':>11}{'peak':>10}{'peak/length':>13}")
    worst = 0.0
    for name, path, measured in (
            ("announced with Content-Length", f"/announced/{length}", length),
            ("ended by the close of the connection", f"/closed/{length}", length),
            ("in chunks of one byte", f"/chunks/{length // 3}", length // 3 >> 16 << 16),
            ("without end (refused at the cap)", "/endless", CAP)):
        peak, delivered = peak_mb([fetch, f"http://127.0.0.1:{port}{path}"])
        ratio = (peak - baseline) * 1e6 / measured
        worst = max(worst, ratio)
        print(f"  {name:<44}{measured / 1e6:8.0f}MB{int(delivered) / 1e6:9.0f}MB"
              f"{peak:8.0f}MB{ratio:12.2f}x")
    print(f"largest peak, less the baseline, per byte of body: {worst:.2f}x")


if __name__ == "__main__":
    main()
