#!/usr/bin/env python3
"""A relay in front of an HTTP server that drops connections in the middle of a body, as a Wi-Fi or
train connection does, and counts the body bytes it passed on.

Usage: cutting_relay.py PORT UPSTREAM_PORT   (0 picks a free port). Prints the port on stdout.

Every connection carries one request (sent upstream with "Connection: close"). The relay reads the
request's "Range: bytes=S-" (S = 0 without one), so it knows where in the file each body starts.
Cut points are offsets in the file: a body that would pass the lowest unused cut point above S is
cut there, and that point is used up. Control requests, answered by the relay itself:
  /__cut?at=O1,O2,...   sets the cut points (none: an empty list)
  /__stats              JSON {"connections": [[S, status, body bytes passed on], ...],
                        "bytes": their sum}; the record starts afresh
"""
import json
import socket
import sys
import threading
from urllib.parse import parse_qs, urlsplit

lock = threading.Lock()
cuts = []
connections = []


def read_head(sock, buffered=b""):
    while b"\r\n\r\n" not in buffered:
        data = sock.recv(65536)
        if not data:
            return None, b""
        buffered += data
    head, rest = buffered.split(b"\r\n\r\n", 1)
    return head.decode("latin-1"), rest


def header(lines, name):
    for line in lines[1:]:
        key, _, value = line.partition(":")
        if key.strip().lower() == name:
            return value.strip()
    return None


def answer(client, body):
    data = json.dumps(body).encode()
    client.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                   b"Content-Length: " + str(len(data)).encode() + b"\r\n\r\n" + data)


def control(client, target):
    global cuts
    url = urlsplit(target)
    with lock:
        if url.path == "/__cut":
            given = parse_qs(url.query).get("at", [""])[0]
            cuts = sorted(int(o) for o in given.split(",") if o)
            answer(client, cuts)
        else:
            answer(client, {"connections": connections, "bytes": sum(c[2] for c in connections)})
            connections.clear()


def serve(client, upstream_port):
    with client:
        head, rest = read_head(client)
        if head is None:
            return
        lines = head.split("\r\n")
        target = lines[0].split(" ")[1]
        if target.startswith("/__"):
            return control(client, target)
        wanted = header(lines, "range") or ""
        start = int(wanted[6:].split("-")[0]) if wanted.startswith("bytes=") and wanted[6:].split("-")[0] else 0
        lines = [l for l in lines if l.split(":")[0].strip().lower() != "connection"] + ["Connection: close"]
        with socket.create_connection(("127.0.0.1", upstream_port)) as upstream:
            upstream.sendall("\r\n".join(lines).encode("latin-1") + b"\r\n\r\n" + rest)
            answer_head, body = read_head(upstream)
            if answer_head is None:
                return
            status = int(answer_head.split(" ")[1])
            if status != 206 and status != 416:
                start = 0  # the whole body comes, from the file's first byte
            with lock:
                cut = next((c for c in cuts if c > start), None)
                if cut is not None and status in (200, 206):
                    cuts.remove(cut)
                record = [start, status, 0]
                connections.append(record)
            budget = None if cut is None or status not in (200, 206) else cut - start
            client.sendall(answer_head.encode("latin-1") + b"\r\n\r\n")
            while True:
                if budget is not None:
                    body = body[:budget]
                if body:
                    client.sendall(body)
                    with lock:
                        record[2] += len(body)
                    if budget is not None:
                        budget -= len(body)
                        if budget == 0:
                            # An orderly close short of the announced length: the client meets a
                            # broken body after every byte passed on, so the counts are exact (a
                            # reset would also throw away what it had not read yet).
                            client.shutdown(socket.SHUT_RDWR)
                            return
                body = upstream.recv(262144)
                if not body:
                    return


def main():
    upstream_port = int(sys.argv[2])
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", int(sys.argv[1])))
    listener.listen(64)
    print(listener.getsockname()[1], flush=True)
    while True:
        client, _ = listener.accept()
        threading.Thread(target=serve, args=(client, upstream_port), daemon=True).start()


if __name__ == "__main__":
    main()
