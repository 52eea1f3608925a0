#!/usr/bin/env python3
"""A feedback server for the crash-report tests.

feedback_recorder.py PORT OUTPUT_DIR answer|silent
  answer: every POST to the crash endpoint /feedback/software is written to OUTPUT_DIR/<n>.json (with
          its path and content type in <n>.meta); every request is answered 200 (the page's own
          reports to the same server are not kept).
  silent: connections are accepted and read, never answered; each accepted connection is noted in
          OUTPUT_DIR/<n>.accepted.
Writes OUTPUT_DIR/ready once listening.
"""
import http.server
import os
import socket
import socketserver
import sys
import threading

port, out_dir, mode = int(sys.argv[1]), sys.argv[2], sys.argv[3]
counter = iter(range(1_000_000))
lock = threading.Lock()


def next_name():
    with lock:
        return os.path.join(out_dir, str(next(counter)))


class Recorder(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        if self.path == "/feedback/software":
            self.record(body)
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def record(self, body):
        name = next_name()
        with open(name + ".meta", "w") as meta:
            meta.write(f"{self.path}\n{self.headers.get('Content-Type', '')}\n")
        with open(name + ".json", "wb") as out:
            out.write(body)

    def log_message(self, *args):
        pass


class Silent(socketserver.BaseRequestHandler):
    def handle(self):
        open(next_name() + ".accepted", "w").close()
        self.request.settimeout(60)
        try:
            while self.request.recv(65536):
                pass
        except (socket.timeout, OSError):
            pass


class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True


server = Server(("127.0.0.1", port), Recorder if mode == "answer" else Silent)
open(os.path.join(out_dir, "ready"), "w").close()
server.serve_forever()
