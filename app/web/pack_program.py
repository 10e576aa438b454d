#!/usr/bin/env python3
"""Packs the program inside the single-file page gzip-compressed, which the
page's start inflates with the browser's DecompressionStream: the page a
phone loads is about half as large.

    pack_program.py kestavo.html
"""
import base64
import gzip
import re
import sys

EMBEDDED = re.compile(r'(wasmBinaryFile\s*=\s*"data:application/octet-stream;base64,)([A-Za-z0-9+/=]+)"')
WASM_MAGIC = b"\0asm"


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8") as f:
        page = f.read()
    embedded = EMBEDDED.findall(page)
    if len(embedded) != 1:
        sys.exit("pack_program.py: the page has no single embedded program")
    program = base64.b64decode(embedded[0][1])
    if not program.startswith(WASM_MAGIC):
        sys.exit("pack_program.py: the embedded program is not WebAssembly (packed twice?)")
    packed = base64.b64encode(gzip.compress(program, compresslevel=9, mtime=0)).decode("ascii")
    page = EMBEDDED.sub(lambda m: m.group(1) + packed + '"', page)
    with open(path, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
