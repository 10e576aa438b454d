#!/usr/bin/env python3
"""Makes the installable site from the single-file page:

    make_site.py kestavo.html SITE_FOLDER

SITE_FOLDER gets index.html (the page, with its manifest, its service
worker registered, and a security policy that allows connections to the
site's own origin alone), kestavo-program.gzip (the program gzip-compressed
as the single file holds it inside: here a file of its own, fetched once
the page has painted and inflated by the browser, a third of the bytes over
any server, whether or not it compresses what it sends),
manifest.webmanifest and sw.js, a service worker that keeps every file of
the site for working offline. The icons icon-192.png and icon-512.png are
made beside them by the build.
"""
import base64
import gzip
import hashlib
import json
import os
import re
import sys

SITE_POLICY = ("default-src 'none'; script-src 'unsafe-inline' 'wasm-unsafe-eval'; "
               "style-src 'unsafe-inline'; img-src 'self' data: blob:; connect-src 'self'; "
               "manifest-src 'self'; worker-src 'self'; base-uri 'none'; form-action 'none'")
FILES = ["./", "index.html", "kestavo-program.gzip", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
# Named so that no server takes it for a file to send with gzip encoding
# (".gz"), which the browser would inflate before the page does.
WASM = "kestavo-program.gzip"
# The program inside the single file, and how the single file instantiates it.
EMBEDDED = re.compile(r'wasmBinaryFile\s*=\s*"data:application/octet-stream;base64,([A-Za-z0-9+/=]+)"')
INSTANTIATE = ('new Response(new Blob([tryParseAsDataURI(wasmBinaryFile)]).stream()'
               '.pipeThrough(new DecompressionStream("gzip"))).arrayBuffer()'
               '.then((program) => WebAssembly.instantiate(program, imports))')
# The site's: fetched once the page has painted (so that the table shows
# first), inflated as it arrives, then compiled.
STREAMING = ('new Promise((painted) => { requestAnimationFrame(() => setTimeout(painted, 0)); setTimeout(painted, 100); })'
             '.then(() => fetch("%s")).then((r) => new Response(r.body.pipeThrough(new DecompressionStream("gzip")))'
             '.arrayBuffer()).then((program) => WebAssembly.instantiate(program, imports))' % WASM)
THEME = "#ffffc0"  # the window's own yellow

MANIFEST = {
    "name": "Kestavo 大地四边形平差",
    "short_name": "Kestavo",
    "description": "大地四边形条件平差、精度评定与坐标推算，离线运行。",
    "lang": "zh-CN",
    "start_url": "./",
    "scope": "./",
    "display": "standalone",
    "background_color": "#d4d0c8",
    "theme_color": THEME,
    "icons": [{"src": "icon-192.png", "sizes": "192x192", "type": "image/png", "purpose": "any"},
              {"src": "icon-512.png", "sizes": "512x512", "type": "image/png", "purpose": "any"}],
}

HEAD = f"""<link rel="manifest" href="manifest.webmanifest">
<meta name="theme-color" content="{THEME}">
<link rel="apple-touch-icon" href="icon-192.png">
"""

REGISTER = """<script>
// Keeps the site for working offline, once opened from a server: when the
// page has loaded and the browser is idle, so that keeping it never slows
// the first use.
if ("serviceWorker" in navigator && location.protocol !== "file:")
  addEventListener("load", () => (window.requestIdleCallback || setTimeout)(
    () => navigator.serviceWorker.register("sw.js"), { timeout: 3000 }));
</script>
"""

WORKER = """"use strict";
// Every file of the site, kept at install: afterwards the page opens and
// calculates with no network. A new build has a new cache name and
// replaces the old files.
const CACHE = "kestavo-%s";
const FILES = %s;
self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});
self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.match(event.request, { ignoreSearch: true })
    .then((kept) => kept || fetch(event.request)));
});
"""


def main():
    page_path, site = sys.argv[1:3]
    with open(page_path, encoding="utf-8") as f:
        page = f.read()
    policy = re.compile(r'(<meta http-equiv="Content-Security-Policy" content=")[^"]*(">\n)')
    if len(policy.findall(page)) != 1 or page.count("</body>") != 1:
        sys.exit("make_site.py: the page has no single security policy or end of body")
    page = policy.sub(lambda m: m.group(1) + SITE_POLICY + m.group(2) + HEAD, page)
    page = page.replace("</body>", REGISTER + "</body>")
    embedded = EMBEDDED.findall(page)
    if len(embedded) != 1 or page.count(INSTANTIATE) != 1:
        sys.exit("make_site.py: the page has no single embedded program or way of instantiating it")
    wasm = base64.b64decode(embedded[0])
    if gzip.decompress(wasm)[:4] != b"\0asm":
        sys.exit("make_site.py: the embedded program is not gzip-compressed WebAssembly")
    page = EMBEDDED.sub('wasmBinaryFile="%s"' % WASM, page).replace(INSTANTIATE, STREAMING)
    os.makedirs(site, exist_ok=True)
    with open(os.path.join(site, WASM), "wb") as f:
        f.write(wasm)
    with open(os.path.join(site, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    with open(os.path.join(site, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(MANIFEST, f, ensure_ascii=False, indent=2)
    version = hashlib.sha256(page.encode("utf-8") + wasm + json.dumps(MANIFEST).encode("utf-8")).hexdigest()[:16]
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(WORKER % (version, json.dumps(FILES)))


if __name__ == "__main__":
    main()
