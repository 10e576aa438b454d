#!/usr/bin/env python3
"""Puts the job table's cells into the page's shell:

    fill_shell.py SHELL CELLS OUT

SHELL holds <div id="cells"></div> once; OUT is SHELL with CELLS inside it,
and without what a phone need not load: the lines' indentation, blank lines
and the script's whole-line comments (the shell has no <pre> or <textarea>,
and no string or template that spans lines).
"""
import sys

shell_path, cells_path, out_path = sys.argv[1:4]
with open(shell_path, encoding="utf-8") as f:
    shell = f.read()
with open(cells_path, encoding="utf-8") as f:
    cells = f.read()
lines = (line.strip() for line in shell.split("\n"))
shell = "\n".join(line for line in lines if line and not line.startswith("//")) + "\n"
slot = '<div id="cells"></div>'
if shell.count(slot) != 1:
    sys.exit("fill_shell.py: the shell has no single " + slot)
with open(out_path, "w", encoding="utf-8") as f:
    f.write(shell.replace(slot, '<div id="cells">\n' + cells + "</div>"))
