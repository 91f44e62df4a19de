#!/usr/bin/env python3
"""A loopback HTTP server for tests of a cross-built client: it records the exact bytes of
every request and answers with bytes the test scripts beforehand. A connection stays open for
the next request after a reply that announces its length, as an HTTP/1.1 server keeps it; after
any other reply, a reply to HEAD or a request with "Connection: close" it is closed. (Closing
after every reply leaves the client a pooled connection that it may reuse in the moment before
the close arrives, and the request sent on it is lost.)

  recorder.py start STATE_DIR   listens on a free port of 127.0.0.1 in the background, and
                                with TLS (the certificate of tests/http) on another, and
                                writes STATE_DIR/port, STATE_DIR/tls_port and STATE_DIR/pid
  recorder.py stop STATE_DIR    ends the server started there

Control requests (never recorded):
  POST /control/reply?path=P    the body is the reply to send for requests of path P
                                (up to "?"); "@" in it stands for "127.0.0.1:<port>"
  GET /control/requests?prefix=P  every request so far whose target starts with P, each as
                                "<length>\\n<bytes>", in order of arrival; they leave the record
Any other request is recorded and answered with its path's reply, by default 200 "ok".
"""
import os
import signal
import socket
import sys
import ssl
import threading

HERE = os.path.dirname(os.path.abspath(__file__))
TLS_CERTIFICATE = os.path.join(HERE, "loopback_tls_cert.pem")
TLS_KEY = os.path.join(HERE, "loopback_tls_key.pem")
DEFAULT_REPLY = b"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"


def loopback_listener():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(64)
    return listener


class Recorder:
    def __init__(self):
        self.lock = threading.Lock()
        self.requests = []
        self.replies = {}
        self.listener = loopback_listener()
        self.port = self.listener.getsockname()[1]
        self.tls_listener = loopback_listener()
        self.tls_port = self.tls_listener.getsockname()[1]
        self.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        self.tls.load_cert_chain(TLS_CERTIFICATE, TLS_KEY)

    def serve(self):
        threading.Thread(target=self.accept, args=(self.tls_listener, True), daemon=True).start()
        self.accept(self.listener, False)

    def accept(self, listener, tls):
        while True:
            connection, _ = listener.accept()
            threading.Thread(target=self.answer_on, args=(connection, tls), daemon=True).start()

    def answer_on(self, connection, tls):
        if tls:
            try:
                connection.settimeout(30)
                connection = self.tls.wrap_socket(connection, server_side=True)
            except (OSError, ssl.SSLError):
                connection.close()
                return
        self.answer(connection)

    def answer(self, connection):
        with connection:
            connection.settimeout(30)
            pending = b""
            while True:
                request, pending = read_request(connection, pending)
                if request is None:
                    return
                reply = self.reply_to(request)
                connection.sendall(reply)
                if not keeps_open(request, reply):
                    connection.shutdown(socket.SHUT_WR)
                    return

    def reply_to(self, request):
        target = target_of(request)
        path = target.split(b"?", 1)[0]
        if path == b"/control/reply":
            key = target.split(b"path=", 1)[1]
            body = request.split(b"\r\n\r\n", 1)[1]
            body = body.replace(b"@", b"127.0.0.1:%d" % self.port)
            with self.lock:
                self.replies[key] = body
            return DEFAULT_REPLY
        if path == b"/control/requests":
            prefix = target.split(b"prefix=", 1)[1] if b"prefix=" in target else b""
            with self.lock:
                recorded = [r for r in self.requests if target_of(r).startswith(prefix)]
                self.requests = [r for r in self.requests if r not in recorded]
            listing = b"".join(b"%d\n" % len(r) + r for r in recorded)
            return b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(listing) + listing
        with self.lock:
            self.requests.append(request)
            return self.replies.get(path, DEFAULT_REPLY)


def header_values(head, name):
    values = []
    for line in head.split(b"\r\n")[1:]:
        key, _, value = line.partition(b":")
        if key.strip().lower() == name:
            values.append(value.strip().lower())
    return values


def keeps_open(request, reply):
    """Whether the connection stays usable: a reply of the length it announces, to a request
    other than HEAD, and neither side asking for the close."""
    request_head = request.split(b"\r\n\r\n", 1)[0]
    if request.startswith(b"HEAD ") or b"close" in header_values(request_head, b"connection"):
        return False
    if b"\r\n\r\n" not in reply:
        return False
    head, body = reply.split(b"\r\n\r\n", 1)
    if not head.startswith(b"HTTP/1.1 ") or b"close" in header_values(head, b"connection"):
        return False
    lengths = header_values(head, b"content-length")
    return lengths == [b"%d" % len(body)]


def target_of(request):
    parts = request.split(b" ", 2)
    return parts[1] if len(parts) == 3 else b""


def read_request(connection, data):
    """The next request's bytes (the head and as many body bytes as Content-Length announces)
    and what arrived after them; no request when the client closed first."""
    while b"\r\n\r\n" not in data:
        try:
            piece = connection.recv(65536)
        except (ConnectionError, socket.timeout):
            piece = b""
        if not piece:
            return (data or None), b""
        data += piece
    head, body = data.split(b"\r\n\r\n", 1)
    lengths = header_values(head, b"content-length")
    length = int(lengths[0]) if lengths else 0
    while len(body) < length:
        piece = connection.recv(65536)
        if not piece:
            break
        body += piece
    return head + b"\r\n\r\n" + body[:length], body[length:]


def main():
    command, state = sys.argv[1], sys.argv[2]
    if command == "stop":
        try:
            with open(os.path.join(state, "pid")) as f:
                os.kill(int(f.read()), signal.SIGTERM)
        except (FileNotFoundError, ProcessLookupError):
            pass
        for name in ("pid", "port", "tls_port"):
            try:
                os.remove(os.path.join(state, name))
            except FileNotFoundError:
                pass
        return
    os.makedirs(state, exist_ok=True)
    recorder = Recorder()  # already listening: connections wait for the child
    child = os.fork()
    if child != 0:
        with open(os.path.join(state, "pid"), "w") as f:
            f.write(str(child))
        with open(os.path.join(state, "tls_port"), "w") as f:
            f.write(str(recorder.tls_port))
        with open(os.path.join(state, "port"), "w") as f:
            f.write(str(recorder.port))
        return
    os.setsid()
    # Let go of the starter's output, which ctest waits on until every holder closes it.
    devnull = os.open(os.devnull, os.O_RDWR)
    for fd in (0, 1, 2):
        os.dup2(devnull, fd)
    recorder.serve()


if __name__ == "__main__":
    main()
