#!/usr/bin/env python3
"""Makes the sample question files in resources/samples/ from their UTF-8 sources.

Each source in resources/tools/samples/NAME.txt holds the file's lines as they are to be
read, one per line (blank lines included). The result, NAME.kqb, is Shift-JIS as Windows
writes it (code page 932) with CR LF after every line. Run from anywhere:
    python3 resources/tools/make_samples.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "samples")
OUT = os.path.join(os.path.dirname(HERE), "samples")
HEADER = 7
# Lines per record; seven.kqb keeps an extra seventh line for the conversion command.
RECORD = {"seven": 7}


def convert(name):
    with open(os.path.join(SOURCES, name + ".txt"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    lines = [line.rstrip("\r") for line in lines]
    size = RECORD.get(name, 6)
    if len(lines) < HEADER or (len(lines) - HEADER) % size:
        sys.exit(f"{name}: {len(lines)} lines do not make whole {size}-line records")
    data = b"".join(line.encode("cp932") + b"\r\n" for line in lines)
    path = os.path.join(OUT, name + ".kqb")
    with open(path, "wb") as f:
        f.write(data)
    print(f"{path}: {(len(lines) - HEADER) // size} records")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for source in sorted(os.listdir(SOURCES)):
        if source.endswith(".txt"):
            convert(source[:-4])
