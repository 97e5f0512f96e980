#!/usr/bin/env python3
"""Serves the built page (build-web/) on the loopback address, as any static host should:

  - a file that has a brotli (NAME.br) or gzip (NAME.gz) form next to it is sent in that form
    to a browser that accepts it, with `Content-Encoding: br` or `gzip` and `Vary:
    Accept-Encoding`, and its own type (application/wasm for the .wasm, so it compiles while it
    downloads); other browsers get the plain file;
  - index.html and sw.js are sent with `Cache-Control: no-cache`, so a new build is seen at the
    next visit; the service worker keeps the rest for offline play.

    serve.py FOLDER [PORT]   (port 0: any free port; the first line printed names it)
"""
import http.server
import os
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.json': 'application/json',
    '.wav': 'audio/wav',
}
ENCODINGS = [('br', '.br'), ('gzip', '.gz')]
NO_CACHE = {'index.html', 'sw.js'}


def accepted(header):
    """The encodings a request's Accept-Encoding allows (q=0 refuses one)."""
    out = set()
    for part in (header or '').split(','):
        fields = [f.strip() for f in part.split(';')]
        if not fields[0]:
            continue
        q = 1.0
        for f in fields[1:]:
            if f.startswith('q='):
                try:
                    q = float(f[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            out.add(fields[0].lower())
    return out


class PageHandler(http.server.BaseHTTPRequestHandler):
    root = '.'

    def log_message(self, fmt, *args):  # quiet: the test reads the first line only
        pass

    def do_HEAD(self):
        self.serve(head=True)

    def do_GET(self):
        self.serve(head=False)

    def serve(self, head):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        name = 'index.html' if path in ('', '/') else path.lstrip('/')
        file = os.path.realpath(os.path.join(self.root, name))
        if not file.startswith(self.root + os.sep) or not os.path.isfile(file):
            self.send_error(404)
            return
        ext = os.path.splitext(file)[1]
        encoding, body_file = None, file
        allowed = accepted(self.headers.get('Accept-Encoding'))
        for coding, suffix in ENCODINGS:
            if coding in allowed and os.path.isfile(file + suffix):
                encoding, body_file = coding, file + suffix
                break
        size = os.path.getsize(body_file)
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(ext, 'application/octet-stream'))
        self.send_header('Content-Length', str(size))
        self.send_header('Vary', 'Accept-Encoding')
        if encoding:
            self.send_header('Content-Encoding', encoding)
        if os.path.basename(file) in NO_CACHE:
            self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        if head:
            return
        with open(body_file, 'rb') as f:
            while True:
                chunk = f.read(1 << 16)
                if not chunk:
                    break
                try:
                    self.wfile.write(chunk)
                except (BrokenPipeError, ConnectionResetError):
                    return


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit('usage: serve.py FOLDER [PORT]')
    root = os.path.realpath(argv[1])
    try:
        port = int(argv[2]) if len(argv) == 3 else 8080
    except ValueError:
        port = -1
    if not 0 <= port <= 65535:
        sys.exit("error: the port must be a number from 0 to 65535, not '%s'" % argv[2])
    if not os.path.isfile(os.path.join(root, 'index.html')):
        sys.exit('error: nothing to serve in %s: build the page first with scripts/web.sh' % root)
    PageHandler.root = root
    server = http.server.ThreadingHTTPServer(('127.0.0.1', port), PageHandler)
    print('Serving the game on http://127.0.0.1:%d/ (Ctrl+C stops)' % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main(sys.argv)
