#!/usr/bin/env python3
"""Draws the example's frames (a coin turning in four steps and a gem) and
packs them into art/sheet.png and art/sheet.json with the engine's packer:

    examples/sprite-sheet/make-art.py build/bin/sheetpacker

The output is committed; this is here so the art can be made again."""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

SIZE = 16


def write_png(path, width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a), y from the top."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                  chunk(b"IEND", b""))


def coin(half_width):
    def pixel(x, y):
        dx, dy = (x + 0.5 - SIZE / 2) / half_width, (y + 0.5 - SIZE / 2) / 7.0
        inside = dx * dx + dy * dy
        if inside > 1.0:
            return (0, 0, 0, 0)
        return (250, 200, 40, 255) if inside < 0.55 else (190, 130, 20, 255)
    return pixel


def gem(x, y):
    distance = abs(x + 0.5 - SIZE / 2) + abs(y + 0.5 - SIZE / 2)
    if distance > 7:
        return (0, 0, 0, 0)
    return (200, 60, 230, 255) if y < SIZE / 2 else (120, 30, 160, 255)


def main():
    packer = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as frames:
        for index, half_width in enumerate((7.0, 4.5, 1.5, 4.5)):
            write_png(os.path.join(frames, "coin-%d.png" % index), SIZE, SIZE, coin(half_width))
        write_png(os.path.join(frames, "gem.png"), SIZE, SIZE, gem)
        subprocess.run([packer, "--padding", "2", frames, os.path.join(here, "art", "sheet.png"),
                        os.path.join(here, "art", "sheet.json")], check=True)


if __name__ == "__main__":
    main()
