#!/usr/bin/env python3
"""The loopback web server of the download tests: http.server on 127.0.0.1, any free port,
serving a folder. Prints its port on the first line, then serves until killed.

    http_fixture.py FOLDER [CERTIFICATE KEY]
    http_fixture.py FOLDER --tls

With a certificate and its key (PEM files) it serves https instead. With --tls it makes a
self-signed certificate for 127.0.0.1 with `openssl req` in FOLDER/.tls (which goes with the
test's folder), serves https with it and prints the certificate's path on the second line (the
file a test trusts).

Besides the folder's files:
- /redirect?to=URL answers 302 to URL; /hang waits 30 seconds before answering; /drip sends 10
  bytes of an announced 1000, then stalls;
- /status?code=N[&body=TEXT] answers status N with TEXT;
- /chunked?size=N[&piece=M] sends N bytes of the letters a..z over and over in chunks of M
  bytes (1000 by default);
- /disposition?name=NAME[&type=TYPE] answers "data" with the headers
  `Content-Disposition: attachment; filename="NAME"` and `Content-Type:  TYPE  ` (blanks kept);
- the scripts of the live-tracking services (SCRIPTS, at any folder depth) answer from the table
  FOLDER/respuestas.json, which the test writes: {"login.php": [ANSWER, ...], ...}, an answer
  being a text (status 200) or {"status": N, "body": TEXT}; each request takes the next answer of
  its script, the last one again once they run out, and a script without answers gets 404. Each
  request's target (path and query, as sent) is appended as one line to FOLDER/peticiones.log.
"""
import http.server
import json
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

SCRIPTS = ("login.php", "gete.php", "getbroad.php", "getstatee.php", "getstatebroad.php",
           "regerror.php", "loginbroad.php", "importtxt.php")

# The answers each script has given so far, and the lock of the table and the log.
given = {}
lock = threading.Lock()


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, code, body, headers=()):
        data = body.encode("latin-1") if isinstance(body, str) else body
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def script(self, name):
        with lock:
            with open("peticiones.log", "a", encoding="latin-1") as log:
                log.write(self.path + "\n")
            try:
                with open("respuestas.json", encoding="utf-8") as f:
                    table = json.load(f).get(name, [])
            except (OSError, ValueError):
                table = []
            n = given.get(name, 0)
            given[name] = n + 1
        if not table:
            self.answer(404, "no answer for " + name)
            return
        reply = table[min(n, len(table) - 1)]
        if isinstance(reply, dict):
            self.answer(int(reply.get("status", 200)), reply.get("body", ""))
        else:
            self.answer(200, reply)

    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query)
        name = url.path.rsplit("/", 1)[-1]
        if name in SCRIPTS:
            self.script(name)
            return
        if url.path == "/status":
            self.answer(int(query["code"][0]), query.get("body", [""])[0])
            return
        if url.path == "/disposition":
            self.answer(200, "data", [("Content-Disposition", 'attachment; filename="%s"' % query["name"][0]),
                                      ("Content-Type", "  %s  " % query.get("type", ["image/png"])[0])])
            return
        if url.path == "/chunked":
            size = int(query["size"][0])
            piece = int(query.get("piece", ["1000"])[0])
            body = bytes(ord("a") + i % 26 for i in range(size))
            self.protocol_version = "HTTP/1.1"
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.send_header("Connection", "close")
            self.end_headers()
            for at in range(0, size, piece):
                chunk = body[at:at + piece]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            self.wfile.write(b"0\r\n\r\n")
            return
        if url.path == "/redirect":
            self.send_response(302)
            self.send_header("Location", urllib.parse.parse_qs(url.query)["to"][0])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if url.path == "/hang":
            time.sleep(30)
            return
        if url.path == "/drip":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"0123456789")
            self.wfile.flush()
            time.sleep(30)
            return
        super().do_GET()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A client that refuses the certificate ends the handshake: that is what the tests ask.
        if isinstance(sys.exc_info()[1], (ssl.SSLError, ConnectionError)):
            return
        super().handle_error(request, client_address)


def own_certificate():
    """A self-signed certificate and key for 127.0.0.1 in the folder .tls."""
    folder = os.path.abspath(".tls")
    os.makedirs(folder, exist_ok=True)
    cert, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                    "-keyout", key, "-out", cert],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return folder, cert, key


def main():
    os.chdir(sys.argv[1])
    server = Server(("127.0.0.1", 0), Handler)
    own = None
    if sys.argv[2:3] == ["--tls"]:
        own, cert, key = own_certificate()
    elif len(sys.argv) > 3:
        cert, key = sys.argv[2], sys.argv[3]
    if own or len(sys.argv) > 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(cert, key)
        # The handshake runs in the request's thread, so that a client that gives up on it
        # holds up no other.
        server.socket = context.wrap_socket(server.socket, server_side=True,
                                            do_handshake_on_connect=False)
    print(server.server_address[1], flush=True)
    if own:
        print(cert, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
