#!/usr/bin/env python3
"""Writes GROUPS groups of one kept file and COPIES copies each below ROOT:
ROOT/keep/gNNN.bin and ROOT/copies/gNNN/cNNNN.bin, SIZE bytes per file, the
bytes of each group its own."""
import os
import sys

root, groups, copies, size = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
os.makedirs(os.path.join(root, "keep"), exist_ok=True)
for g in range(groups):
    data = (b"group %06d " % g) * (size // 13 + 1)
    data = data[:size]
    with open(os.path.join(root, "keep", "g%03d.bin" % g), "wb") as f:
        f.write(data)
    folder = os.path.join(root, "copies", "g%03d" % g)
    os.makedirs(folder, exist_ok=True)
    for c in range(copies):
        with open(os.path.join(folder, "c%04d.bin" % c), "wb") as f:
            f.write(data)
