#!/usr/bin/env python3
"""A local HTTP server that serves generated files and injects faults.

Listens on 127.0.0.1 (an ephemeral port unless --port), prints "PORT <n>" on
its first line of output and runs until its standard input closes or it gets
SIGTERM, so that it never outlives the test that started it.

Files are generated, not stored: byte o of a file with seed s is
((o mod 1048573) * 2654435761 + s * 40503) mod 2**32 >> 24, so a test can
check any byte without a copy, and a changed seed is a changed file.

Control requests (JSON bodies and answers):
  POST /_config/NAME  {"size": N, "seed": 1, "ranges": true, "etag": true,
                       "last_modified": true, "rate": 0, "length": true,
                       "faults": [...]}
      rate: bytes per second per connection (0: no cap)
      hold: once this many bytes of the file have gone out (all connections
            together), each connection trickles a byte every 0.1 s until the
            file is configured again: a test can act on a download that will
            not end meanwhile, however slowly the test itself gets to run
      length: false sends the body without Content-Length, closing at its end
      faults, each {"kind": K, "at": OFFSET, "times": 1, ...}, K one of
        reset   close the connection with a TCP reset when the body reaches `at`
        short   close it cleanly there, before the announced length
        stall   stop sending there for "seconds" (default 3600)
        status  answer with "status" (404, 500, ...) instead of the file
        full    answer a range request with 200 and the whole file
      "times" is how many requests the fault hits (-1: every one), after
      letting "skip" requests pass
  GET /_stats/NAME    {"bytes_sent": N, "requests": N}
Data: GET /files/NAME, GET /redirect/NAME (302 to /files/NAME),
      GET /redirect-to?location=URL (302 to URL).
"""
import argparse
import json
import signal
import socket
import struct
import sys
import threading
import time
from email.utils import formatdate
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

PERIOD = 1048573
_patterns = {}
_patterns_lock = threading.Lock()


def pattern(seed):
    """One period of the file's bytes, followed by 1 MiB of the next one."""
    with _patterns_lock:
        if seed not in _patterns:
            base = bytes(((i * 2654435761 + seed * 40503) & 0xFFFFFFFF) >> 24 for i in range(PERIOD))
            _patterns[seed] = memoryview(base + base[: 1 << 20])
        return _patterns[seed]


def content(seed, offset, size):
    """Bytes [offset, offset + size) of a file; size at most 1 MiB."""
    start = offset % PERIOD
    return pattern(seed)[start : start + size]


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.files = {}
        self.stats = {}

    def config(self, name):
        with self.lock:
            return self.files.get(name)

    def take_fault(self, name, kinds, at=None):
        """The first live fault of one of the kinds (at that offset), counted as used."""
        with self.lock:
            for fault in self.files.get(name, {}).get("faults", []):
                if fault["kind"] in kinds and fault.get("times", 1) != 0 and at in (None, fault.get("at")):
                    if fault.get("skip", 0) > 0:
                        fault["skip"] -= 1
                        continue
                    if fault.get("times", 1) > 0:
                        fault["times"] = fault.get("times", 1) - 1
                    return dict(fault)
        return None

    def grant(self, name, n):
        """How many of n bytes of the file may go out now (its current "hold" budget)."""
        with self.lock:
            config = self.files.get(name)
            if config is None or "hold" not in config:
                return n
            n = max(0, min(n, config["hold"] - config.get("granted", 0)))
            config["granted"] = config.get("granted", 0) + n
            return n

    def count(self, name, sent=0, request=False):
        with self.lock:
            s = self.stats.setdefault(name, {"bytes_sent": 0, "requests": 0})
            s["bytes_sent"] += sent
            s["requests"] += 1 if request else 0


STATE = State()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "fault-server/1"

    def log_message(self, *args):
        pass

    def reply(self, status, body=b"", headers=()):
        self.send_response(status)
        for key, value in headers:
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        path = urlsplit(self.path).path
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if not path.startswith("/_config/"):
            return self.reply(404)
        name = path[len("/_config/") :]
        config = {"seed": 1, "ranges": True, "etag": True, "last_modified": True, "rate": 0, "length": True,
                  "faults": []}
        config.update(json.loads(body or b"{}"))
        pattern(config["seed"])
        with STATE.lock:
            STATE.files[name] = config
        self.reply(204)

    def do_GET(self):
        url = urlsplit(self.path)
        if url.path.startswith("/_stats/"):
            name = url.path[len("/_stats/") :]
            with STATE.lock:
                stats = dict(STATE.stats.get(name, {"bytes_sent": 0, "requests": 0}))
            return self.reply(200, json.dumps(stats).encode(), [("Content-Type", "application/json")])
        if url.path.startswith("/redirect/"):
            return self.reply(302, headers=[("Location", "/files/" + url.path[len("/redirect/") :])])
        if url.path == "/redirect-to":
            return self.reply(302, headers=[("Location", parse_qs(url.query)["location"][0])])
        if url.path.startswith("/files/"):
            return self.serve_file(url.path[len("/files/") :])
        self.reply(404)

    def serve_file(self, name):
        config = STATE.config(name)
        if config is None:
            return self.reply(404)
        STATE.count(name, request=True)
        fault = STATE.take_fault(name, ("status",))
        if fault:
            return self.reply(fault["status"], b"injected failure")
        size, seed = config["size"], config["seed"]
        etag = '"%d-%d"' % (seed, size)
        modified = formatdate(1700000000 + seed * 86400, usegmt=True)

        first, last = 0, size - 1
        partial = False
        wanted = self.headers.get("Range")
        if_range = self.headers.get("If-Range")
        if wanted and config["ranges"] and (not if_range or if_range in (etag, modified)):
            spec = wanted.strip()
            if spec.startswith("bytes=") and "," not in spec:
                a, _, b = spec[len("bytes=") :].partition("-")
                if a.isdigit() and (b.isdigit() or b == ""):
                    first = int(a)
                    last = min(int(b), size - 1) if b else size - 1
                    if first >= size or last < first:
                        return self.reply(416, headers=[("Content-Range", "bytes */%d" % size)])
                    partial = not STATE.take_fault(name, ("full",))
                    if not partial:
                        first, last = 0, size - 1

        self.send_response(206 if partial else 200)
        if partial:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (first, last, size))
        if config["ranges"]:
            self.send_header("Accept-Ranges", "bytes")
        if config["etag"]:
            self.send_header("ETag", etag)
        if config["last_modified"]:
            self.send_header("Last-Modified", modified)
        if config["length"]:
            self.send_header("Content-Length", str(last - first + 1))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        self.send_body(name, config, seed, first, last + 1)

    def send_body(self, name, config, seed, offset, end):
        rate = config["rate"]
        chunk = 1 << 20 if not rate else max(1024, min(64 * 1024, rate // 20))
        started = time.monotonic()
        sent = 0
        faults = [f for f in config["faults"] if f["kind"] in ("reset", "short", "stall")]
        while offset < end:
            stop = end
            for f in faults:
                if offset <= f["at"] < stop:
                    stop = f["at"]
            wanted = min(chunk, stop - offset)
            n = STATE.grant(name, wanted) if wanted > 0 else 0
            if wanted > 0 and n == 0:  # held back: a trickle keeps the connection alive
                time.sleep(0.1)
                n = 1
            if n > 0:
                try:
                    self.wfile.write(content(seed, offset, n))
                except OSError:
                    self.close_connection = True
                    return
                offset += n
                sent += n
                STATE.count(name, sent=n)
                if rate:
                    delay = started + sent / rate - time.monotonic()
                    if delay > 0:
                        time.sleep(delay)
            if offset == stop and offset < end:
                fault = STATE.take_fault(name, ("reset", "short", "stall"), at=offset)
                faults = [f for f in faults if f["at"] != offset]
                if fault:
                    self.inject(fault)
                    return

    def inject(self, fault):
        self.close_connection = True
        if fault["kind"] == "stall":
            deadline = time.monotonic() + fault.get("seconds", 3600)
            while time.monotonic() < deadline and not STOPPING.is_set():
                time.sleep(0.05)
        elif fault["kind"] == "reset":
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        try:
            self.connection.shutdown(socket.SHUT_RDWR) if fault["kind"] != "reset" else None
        except OSError:
            pass
        self.connection.close()


STOPPING = threading.Event()


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def handle_error(self, request, client_address):
        # Clients drop connections on purpose (cut ranges, stops); only
        # anything else is worth a trace.
        if not isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    server = Server(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()

    def stop(*_):
        STOPPING.set()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    # The parent holds our standard input: when it goes away, so do we.
    threading.Thread(target=lambda: (sys.stdin.read(), STOPPING.set()), daemon=True).start()
    STOPPING.wait()
    server.shutdown()
    server.server_close()


if __name__ == "__main__":
    main()
