#!/usr/bin/env python3
"""HTTP server with scripted faults for the network tests.

Usage: fault_server.py PORT   (0 picks a free port). Prints the port on the first line of stdout.

Routes:
  /bytes/N                 200, Content-Length N, N bytes
  /nolength/N              200 without Content-Length, N bytes, then the connection closes
  /empty                   200 with an empty body
  /status/N                status N, body "status N" (text/plain)
  /notfound                404, body "not found"
  /drop/N                  announces 2*N bytes, sends N, drops the connection
  /loop                    302 to itself
  /redirect/K              K redirects (302) before /bytes/100
  /redirect-to?code=C&to=U redirect with status C to U
  /trickle/COUNT/SIZE/MS   COUNT chunks of SIZE bytes, MS milliseconds apart
  /echo                    200, JSON: method, path, headers (in order), body
  /latin1                  200, "café" in ISO-8859-1
  /gzip/N                  200, N bytes of "a"; gzip-encoded only when the request accepts gzip
  /stall-head              reads the request and never answers
  /stall/N                 announces 2*N bytes, sends N and then nothing, keeping the connection
  /badrange/N              200 with ETag "x" and N bytes; to a Range request a 206 whose
                           Content-Range names the whole body from 0, whatever was asked
  /proxied                 JSON list of the requests that came in proxy form (an absolute URL as
                           target) since the last call: method, target, headers, body; each of
                           them was answered 200 "proxied"
"""
import gzip
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


def pattern(count):
    block = bytes(range(256))
    return (block * (count // 256 + 1))[:count]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, content_type="application/octet-stream", length=True, extra=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        for name, value in extra:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
            self.close_connection = True
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def redirect(self, status, location):
        self.send_body(status, b"", extra=[("Location", location)])

    def handle_any(self):
        url = urlsplit(self.path)
        parts = [p for p in url.path.split("/") if p]
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        route = parts[0] if parts else ""
        if url.scheme:
            with proxied_lock:
                proxied.append({"method": self.command, "target": self.path,
                                "headers": [[k, v] for k, v in self.headers.items()],
                                "body": body.decode("utf-8", "replace")})
            self.send_body(200, b"proxied", "text/plain")
        elif route == "proxied":
            with proxied_lock:
                seen = json.dumps(proxied).encode()
                proxied.clear()
            self.send_body(200, seen, "application/json")
        elif route == "stall-head":
            time.sleep(3600)
        elif route == "stall":
            count = int(parts[1])
            self.send_response(200)
            self.send_header("Content-Length", str(2 * count))
            self.end_headers()
            self.wfile.write(pattern(count))
            self.wfile.flush()
            time.sleep(3600)
        elif route == "gzip":
            plain = b"a" * int(parts[1])
            if "gzip" in (self.headers.get("Accept-Encoding") or ""):
                self.send_body(200, gzip.compress(plain), "text/plain", extra=[("Content-Encoding", "gzip")])
            else:
                self.send_body(200, plain, "text/plain")
        elif route == "badrange":
            count = int(parts[1])
            extra = [("ETag", '"x"')]
            if self.headers.get("Range"):
                extra.append(("Content-Range", f"bytes 0-{count - 1}/{count}"))
            self.send_body(206 if self.headers.get("Range") else 200, pattern(count), extra=extra)
        elif route == "bytes":
            self.send_body(200, pattern(int(parts[1])))
        elif route == "nolength":
            self.send_body(200, pattern(int(parts[1])), length=False)
        elif route == "empty":
            self.send_body(200, b"")
        elif route == "status":
            code = int(parts[1])
            self.send_body(code, f"status {code}".encode(), "text/plain; charset=utf-8")
        elif route == "notfound":
            self.send_body(404, b"not found", "text/plain")
        elif route == "drop":
            count = int(parts[1])
            self.send_response(200)
            self.send_header("Content-Length", str(2 * count))
            self.end_headers()
            self.wfile.write(pattern(count))
            self.wfile.flush()
            self.close_connection = True
        elif route == "loop":
            self.redirect(302, "/loop")
        elif route == "redirect":
            left = int(parts[1])
            self.redirect(302, f"/redirect/{left - 1}" if left > 1 else "/bytes/100")
        elif route == "redirect-to":
            query = parse_qs(url.query)
            self.redirect(int(query["code"][0]), query["to"][0])
        elif route == "trickle":
            count, size, pause = int(parts[1]), int(parts[2]), int(parts[3])
            self.send_response(200)
            self.send_header("Content-Length", str(count * size))
            self.end_headers()
            for _ in range(count):
                self.wfile.write(pattern(size))
                self.wfile.flush()
                time.sleep(pause / 1000)
        elif route == "echo":
            answer = {
                "method": self.command,
                "path": self.path,
                "headers": [[k, v] for k, v in self.headers.items()],
                "body": body.decode("utf-8", "replace"),
            }
            self.send_body(200, json.dumps(answer).encode(), "application/json")
        elif route == "latin1":
            self.send_body(200, "café".encode("latin-1"), "text/plain; charset=ISO-8859-1")
        else:
            self.send_body(400, b"unknown route", "text/plain")

    do_GET = do_POST = do_PUT = do_HEAD = do_OPTIONS = do_DELETE = do_PATCH = handle_any


proxied = []
proxied_lock = threading.Lock()


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Clients that cancel a transfer hang up mid-request; that is what the tests do on purpose.
        if isinstance(sys.exc_info()[1], (ConnectionResetError, BrokenPipeError)):
            return
        super().handle_error(request, client_address)


def main():
    server = Server(("127.0.0.1", int(sys.argv[1])), Handler)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
