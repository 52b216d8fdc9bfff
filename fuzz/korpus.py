#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seed corpus of the settings-loader fuzzer into fuzz/corpus/.

Each seed is a last.cfg: the built-in file, every board limit and one past it,
mine counts around the cell count, short and long files, all 0xFF, and names
without a terminator."""
import os
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")

COLOURS = [0, 8, 15, 1, 8, 0, 7, 8, 7, 0, 1, 2, 4, 5, 3, 10, 9, 6]
NAME = b"Zorbel Kvapa".ljust(30, b"\0")


def image(w=10, h=10, m=30, colours=COLOURS, names=(NAME, NAME, NAME), times=(666, 666, 666)):
    out = b"".join(struct.pack("<H", c & 0xFFFF) for c in colours)
    out += b"".join(struct.pack("<H", v & 0xFFFF) for v in (w, h, m))
    out += b"".join(names)
    out += b"".join(struct.pack("<H", t) for t in times)
    assert len(out) == 138
    return out


seeds = {
    "vestavene": image(),
    "sirka-1": image(1, 25, 1), "sirka-40": image(40, 10, 30),
    "sirka-0": image(0, 10, 30), "sirka-41": image(41, 10, 30),
    "vyska-1": image(40, 1, 1), "vyska-25": image(10, 25, 30),
    "vyska-0": image(10, 0, 30), "vyska-26": image(10, 26, 30),
    "miny-0": image(8, 8, 0), "miny-1": image(8, 8, 1),
    "miny-wh-1": image(8, 8, 63), "miny-wh": image(8, 8, 64), "miny-65535": image(8, 8, 65535),
    "nejvetsi": image(40, 25, 999), "nejvetsi-plna": image(40, 25, 1000),
    "zaporna-sirka": image(-10, 10, 30), "zaporne-miny": image(16, 16, -40),
    "delka-0": b"", "delka-1": image()[:1], "delka-41": image(16, 16, 40)[:41],
    "delka-137": image()[:137], "delka-139": image() + b"\xff",
    "vse-ff": b"\xff" * 138,
    "jmena-bez-nuly": image(names=(b"A" * 30, b"B" * 30, b"C" * 30)),
    "jmeno-za-nulou": image(names=(b"Ab\0" + b"x" * 27, NAME, b"\x82\xa1" * 15)),
    "barvy-mimo": image(colours=[-1, 16, 0x7FFF, -32768] + COLOURS[4:]),
    "casy-krajni": image(times=(0, 65535, 1)),
}

os.makedirs(HERE, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
