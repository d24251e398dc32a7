#!/usr/bin/env python3
"""Demo document host: serves the two books, their manifests and the release record on loopback.

The program fetches everything from the download host; pointing VELVARINE_DOWNLOAD_HOST at this
server makes it work offline with the sample books:

    tools/demo_host/demo_host.py --samples build/samples &
    VELVARINE_DOWNLOAD_HOST=http://127.0.0.1:<port> build/velvarine

The first line on standard output is the base address. Manifests are computed from the PDF files
at start-up. --fault makes the host misbehave, for trying the program's error paths by hand.
"""

import argparse
import hashlib
import json
import os
import select
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

BOOKS = {
    # document key: (address stem, default sample file name)
    "handbook": ("the-orvalis-handbook", "the-orvalis-handbook.pdf"),
    "user-manual": ("user-manual", "user-manual.pdf"),
}

FAULTS = {
    "stall": "send half of the PDF, then nothing (the connection stays open)",
    "html": "answer the manifest with an HTML page, like a captive portal",
    "wrong-hash": "publish a manifest whose sha256 does not match the PDF",
    "truncate": "send only the first half of the PDF",
    "404": "answer the PDF with 404 Not Found",
}

CAPTIVE_PORTAL = (
    "<!DOCTYPE html>\n<html><head><title>Sign in</title></head>"
    "<body><h1>Sign in to the network</h1></body></html>\n"
)


class Book:
    def __init__(self, key, path, version=None):
        self.key = key
        self.stem = BOOKS[key][0]
        with open(path, "rb") as f:
            self.data = f.read()
        self.sha256 = hashlib.sha256(self.data).hexdigest()
        self.version = version or self.sha256[:12]

    def manifest(self, wrong_hash=False):
        sha = hashlib.sha256(self.data + b"tampered").hexdigest() if wrong_hash else self.sha256
        return {"version": self.version, "sha256": sha, "size": len(self.data)}


def make_handler(books, faults, release):
    """faults: dict fault -> set of document keys it applies to."""

    def faulty(fault, key):
        return key in faults.get(fault, ())

    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        server_version = "VelvarineDemoHost/1.0"

        def do_GET(self):
            path = urlsplit(self.path).path
            if path == "/latest.json":
                return self.send_body(200, "application/json", json.dumps(release).encode())
            for key, book in books.items():
                if path == f"/documents/{book.stem}.manifest.json":
                    if faulty("html", key):
                        return self.send_body(200, "text/html", CAPTIVE_PORTAL.encode())
                    body = json.dumps(book.manifest(faulty("wrong-hash", key))).encode()
                    return self.send_body(200, "application/json", body)
                if path == f"/documents/{book.stem}.pdf":
                    return self.send_pdf(key, book)
            self.send_body(404, "text/plain", b"Not found\n")

        def send_pdf(self, key, book):
            if faulty("404", key):
                return self.send_body(404, "text/plain", b"Not found\n")
            data = book.data
            if faulty("truncate", key):
                data = data[: len(data) // 2]
            if not faulty("stall", key):
                return self.send_body(200, "application/pdf", data)
            # Announce the whole book, send half, then go quiet until the client gives up.
            self.send_response(200)
            self.send_header("Content-Type", "application/pdf")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            deadline = time.monotonic() + 600
            while time.monotonic() < deadline:
                readable, _, _ = select.select([self.connection], [], [], 1)
                if readable and not self.connection.recv(1, socket.MSG_PEEK):
                    break  # the client hung up
            self.close_connection = True

        def send_body(self, status, content_type, body):
            self.send_response(status)
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                self.close_connection = True

        def log_message(self, fmt, *args):
            sys.stderr.write("[demo-host] %s\n" % (fmt % args))

    return Handler


def parse_faults(specs):
    faults = {}
    for spec in specs:
        fault, _, target = spec.partition("=")
        if fault not in FAULTS:
            raise SystemExit(f"unknown fault {fault!r}; choose from {', '.join(FAULTS)}")
        keys = set(BOOKS) if target in ("", "all") else {target}
        if not keys <= set(BOOKS):
            raise SystemExit(f"unknown document {target!r}; choose from {', '.join(BOOKS)} or all")
        faults.setdefault(fault, set()).update(keys)
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_samples = os.path.join(here, "..", "..", "build", "samples")
    fault_help = "; ".join(f"{name}: {text}" for name, text in FAULTS.items())
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--samples", default=default_samples,
                        help="folder with the-orvalis-handbook.pdf and user-manual.pdf")
    parser.add_argument("--handbook", help="PDF served as the Orvalis Handbook")
    parser.add_argument("--user-manual", help="PDF served as the User's Manual")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--book-version", help="manifest version of both books "
                        "(default: the start of each book's hash)")
    parser.add_argument("--release-version", default="1.0.0")
    parser.add_argument("--release-build", type=int, default=1)
    parser.add_argument("--download-page", default="https://velvarine.example/download")
    parser.add_argument("--fault", action="append", default=[], metavar="KIND[=DOCUMENT]",
                        help=f"misbehave (repeatable; DOCUMENT is handbook, user-manual or all): {fault_help}")
    args = parser.parse_args()

    paths = {
        "handbook": args.handbook or os.path.join(args.samples, BOOKS["handbook"][1]),
        "user-manual": args.user_manual or os.path.join(args.samples, BOOKS["user-manual"][1]),
    }
    books = {}
    for key, path in paths.items():
        if not os.path.isfile(path):
            raise SystemExit(f"no PDF for {key}: {path} (build the sample_books target, or pass --{key})")
        books[key] = Book(key, path, args.book_version)
    release = {"version": args.release_version, "build": args.release_build,
               "downloadPage": args.download_page}

    server = ThreadingHTTPServer((args.host, args.port),
                                 make_handler(books, parse_faults(args.fault), release))
    server.daemon_threads = True
    host, port = server.server_address[:2]
    print(f"http://{host}:{port}", flush=True)
    for key, book in books.items():
        sys.stderr.write(f"[demo-host] {key}: {len(book.data)} bytes, sha256 {book.sha256}\n")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    threading.current_thread().name = "demo-host"
    main()
