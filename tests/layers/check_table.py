#!/usr/bin/env python3
"""Fails when src/layers.txt does not say what the files under src/ include, or the README does
not show it.

Usage: check_table.py SRC_DIR [README]

Each layer's line names exactly the layers its files include by quoted path ("kit/kit.h") and is
marked "qt" exactly when they include a Qt header: no include of a layer the line leaves out, no
layer on the line that no file includes. The build enforces the direction (each layer sees only
the layers below it); this keeps the table true and minimal, so the link lines made from it are
too. With README, its Layout must show the table as render_table draws it.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
# Qt's own headers: <QWidget>, <QtGui/qpainter.h>, <qglobal.h>.
QT_HEADER = re.compile(r'^(Q[A-Za-z]|Qt[A-Za-z]*/|q[a-z]+\.h$)')
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc", ".c"}
MARKS = {"qt", "system"}


def read_table(path):
    table = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        line = line.split("#", 1)[0].strip()
        if not line:
            continue
        layer, sep, uses = line.partition(":")
        if not sep or not layer.strip():
            sys.exit(f"{path}:{number}: expected 'layer: layers it uses'")
        table[layer.strip()] = uses.split()
    return table


def render_table(table):
    width = max(len(layer) for layer in table) + 1
    return "\n".join(f"{layer:<{width}} ──> {' '.join(uses)}".rstrip() for layer, uses in table.items())


def faults_of(src, table):
    used = {layer: set() for layer in table}
    for file in sorted(src.rglob("*")):
        if file.suffix not in SOURCE_SUFFIXES or not file.is_file():
            continue
        relative = file.relative_to(src)
        layer = relative.parts[0] if len(relative.parts) > 1 else None
        if layer not in table:
            yield f"{relative}: not in a layer folder of layers.txt"
            continue
        text = file.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            quote, header = match.groups()
            where = f"{relative}:{text.count(chr(10), 0, match.start()) + 1}"
            if quote == '"':
                target = header.split("/", 1)[0] if "/" in header else None
                if target not in table:
                    yield f"{where}: \"{header}\" names no layer folder"
                elif target != layer:
                    used[layer].add(target)
                    if target not in table[layer]:
                        yield f"{where}: {layer} includes {target}, which its line does not name"
            elif QT_HEADER.match(header):
                used[layer].add("qt")
                if "qt" not in table[layer]:
                    yield f"{where}: {layer} includes <{header}>, and {layer} is not marked qt"
    for layer, uses in table.items():
        for name in uses:
            if name not in table and name not in MARKS:
                yield f"{layer}: names {name}, which is no layer"
            elif name != "system" and name not in used[layer]:
                yield f"{layer}: names {name}, which none of its files includes"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    src = pathlib.Path(sys.argv[1])
    table = read_table(src / "layers.txt")
    faults = list(faults_of(src, table))
    if len(sys.argv) == 3:
        readme = pathlib.Path(sys.argv[2])
        if render_table(table) not in readme.read_text(encoding="utf-8"):
            faults.append(f"{readme}: its Layout does not show src/layers.txt as it is now:\n"
                          + render_table(table))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} faults against the layer table {src / 'layers.txt'}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
