#!/usr/bin/env python3
"""Recording stand-ins for the analytics backends and the feedback server.

Every request is appended as one JSON line to the record file: which server got it, method, path,
headers, raw body (UTF-8 text), arrival time in milliseconds since the epoch. The analytics servers
answer like the backend does (201 with JSON {objectId, createdAt}); the feedback server answers
200 with an empty JSON object.

Control (not recorded): GET /__e2e/fail?status=N makes that server answer every later request with
status N (a JSON error body {code, error}); GET /__e2e/fail?status=drop makes it close the
connection without an answer; GET /__e2e/ok restores normal answers.

Usage: recorder.py --record FILE --analytics PORT [--analytics PORT] --feedback PORT
"""
import argparse
import json
import secrets
import threading
import time
from datetime import datetime, timezone
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

FEEDBACK_PATHS = ("/parse/error/", "/feedback/software/", "/feedback/software")


class Recorder:
    def __init__(self, path):
        self._lock = threading.Lock()
        self._file = open(path, "a", encoding="utf-8")

    def write(self, record):
        with self._lock:
            self._file.write(json.dumps(record, ensure_ascii=False) + "\n")
            self._file.flush()


def make_handler(name, kind, recorder):
    state = {"fail": None}

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def _answer(self, status, body):
            data = json.dumps(body).encode()
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def _control(self, url):
            if url.path == "/__e2e/ok":
                state["fail"] = None
            elif url.path == "/__e2e/fail":
                state["fail"] = parse_qs(url.query).get("status", ["500"])[0]
            else:
                return False
            self._answer(200, {"server": name, "fail": state["fail"]})
            return True

        def _handle(self):
            url = urlsplit(self.path)
            if url.path.startswith("/__e2e/") and self._control(url):
                return
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length else b""
            recorder.write({
                "server": name,
                "method": self.command,
                "path": self.path,
                "headers": {k.lower(): v for k, v in self.headers.items()},
                "body": body.decode("utf-8", "replace"),
                "t": time.time() * 1000,
            })
            fail = state["fail"]
            if fail == "drop":
                self.close_connection = True
                self.connection.shutdown(2)
                return
            if fail is not None:
                self._answer(int(fail), {"code": 1, "error": "told to fail"})
                return
            if kind == "analytics":
                created = datetime.now(timezone.utc).isoformat(timespec="milliseconds")
                self._answer(201, {"objectId": secrets.token_hex(5),
                                   "createdAt": created.replace("+00:00", "Z")})
            elif url.path in FEEDBACK_PATHS:
                self._answer(200, {})
            else:
                self._answer(404, {"error": "not found"})

        do_GET = do_POST = do_PUT = do_OPTIONS = do_DELETE = _handle

    return Handler


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--analytics", type=int, action="append", default=[])
    parser.add_argument("--feedback", type=int, action="append", default=[])
    args = parser.parse_args()
    recorder = Recorder(args.record)
    servers = []
    for index, port in enumerate(args.analytics):
        name = "analytics-primary" if index == 0 else "analytics-fallback"
        servers.append(ThreadingHTTPServer(("127.0.0.1", port), make_handler(name, "analytics", recorder)))
    for port in args.feedback:
        servers.append(ThreadingHTTPServer(("127.0.0.1", port), make_handler("feedback", "feedback", recorder)))
    for server in servers[1:]:
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print("recorder ready", flush=True)
    servers[0].serve_forever()


if __name__ == "__main__":
    main()
