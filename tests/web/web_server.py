#!/usr/bin/python3
"""web_server.py — the web checks' server (tests/web/browser_test.py).

Serves, on 127.0.0.1, the page (build/web), a twin of it without qm7.dat and
one with a truncated qm7.it, the capture tool built for the browser and the
test pages (tests/web); keeps what the pages post back (reports) for the
checks to wait on.
"""
import http.server
import os
import threading
import time


# ---- the server: the page, a bad-data twin of it, the trace page, reports
class Server:
    def __init__(self, root, port):
        self.root = root
        self.requests = []  # (time.time(), path) of every GET
        self.reports = {}
        self.cond = threading.Condition()
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def log_message(self, *args):
                pass

            def do_GET(self):
                server.requests.append((time.time(), self.path))
                body, kind = server.serve(self.path.split('?')[0])
                if body is None:
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header('Content-Type', kind)
                self.send_header('Content-Length', str(len(body)))
                self.send_header('Cache-Control', 'no-store')
                self.end_headers()
                self.wfile.write(body)

            def do_POST(self):
                length = int(self.headers.get('Content-Length', '0'))
                body = self.rfile.read(length)
                name = self.path.rsplit('/', 1)[-1]
                with server.cond:
                    server.reports[name] = body
                    server.cond.notify_all()
                self.send_response(204)
                self.end_headers()

        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', port), Handler)
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'}

    def serve(self, path):
        web = os.path.join(self.root, 'build', 'web')
        folders = {
            'web': web, 'missing-dat': web, 'truncated-it': web,
            'capture': os.path.join(self.root, 'build', 'web-cmake', 'tools', 'capture'),
            'tests': os.path.join(self.root, 'tests', 'web'),
        }
        parts = path.strip('/').split('/')
        if len(parts) != 2 or parts[0] not in folders or parts[1] in ('', '..', '.'):
            return None, None
        variant, name = parts
        if variant == 'missing-dat' and name == 'qm7.dat':
            return None, None
        file = os.path.join(folders[variant], name)
        if not os.path.isfile(file):
            return None, None
        with open(file, 'rb') as f:
            body = f.read()
        if variant == 'truncated-it' and name == 'qm7.it':
            body = body[:1500]
        return body, self.TYPES.get(os.path.splitext(name)[1], 'application/octet-stream')

    def wait_report(self, name, timeout):
        with self.cond:
            self.cond.wait_for(lambda: name in self.reports, timeout)
            return self.reports.get(name)

    def close(self):
        self.httpd.shutdown()
