#!/usr/bin/env python3
"""Fails when a file under src/ includes a header its layer may not include.

Usage: check_layers.py SRC_DIR   (the table is SRC_DIR/layers.txt)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# Qt's own headers: <QWidget>, <QtGui/qpainter.h>, <qglobal.h>.
QT_HEADER = re.compile(r'^(Q[A-Za-z]|Qt[A-Za-z]*/|q[a-z]+\.h$)')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}


def read_table(path):
    table = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        layer, sep, allowed = line.partition(":")
        if not sep or not layer.strip():
            sys.exit(f"{path}:{number}: expected 'layer: allowed layers'")
        table[layer.strip()] = set(allowed.split())
    return table


def wrong_includes(src, table):
    for file in sorted(src.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        relative = file.relative_to(src)
        layer = relative.parts[0] if len(relative.parts) > 1 else None
        if layer not in table:
            yield f"{relative}: not in a layer folder of layers.txt"
            continue
        allowed = table[layer] | {layer}
        text = file.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            quote, header = match.groups()
            line = text.count("\n", 0, match.start()) + 1
            if quote == '"':
                target = header.split("/", 1)[0] if "/" in header else None
                if target not in table:
                    yield f"{relative}:{line}: \"{header}\" names no layer folder"
                elif target not in allowed:
                    yield f"{relative}:{line}: {layer} may not include {target} (\"{header}\")"
            elif QT_HEADER.match(header) and "qt" not in allowed:
                yield f"{relative}:{line}: {layer} may not include a Qt header (<{header}>)"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = pathlib.Path(sys.argv[1])
    table = read_table(src / "layers.txt")
    faults = list(wrong_includes(src, table))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) against the layer table {src / 'layers.txt'}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
