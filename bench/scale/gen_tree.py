#!/usr/bin/env python3
"""Builds a scale tree of COUNT files under ROOT, deterministic for a seed:
  tree/  nested folders d###/s##/ of about 20 files each (text of 100 B .. 8 KiB,
         1 % holding the phrase, 10 % exact copies of another file, 1 % empty),
         and one empty folder (some nested) per 100 files;
  flat/  COUNT empty files Bild<N>.jpg in one folder, for renaming.
Usage: gen_tree.py ROOT COUNT"""
import os
import random
import sys

root, count = sys.argv[1], int(sys.argv[2])
PHRASE = b"needle in the haystack"
rng = random.Random(20261212)
words = b"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu".split()
exts = [".txt", ".log", ".c", ".h", ".md", ".json", ".dat", ".cfg", ".py", ".html"]

tree = os.path.join(root, "tree")
per_folder = 20
folders = max(1, count // per_folder)
fanout = max(1, int(folders ** 0.5))
made = []
n = 0
# A pool of texts so that generation stays fast; files are cut from it.
pool = b" ".join(rng.choice(words) for _ in range(400000))
for f in range(folders):
    d = os.path.join(tree, f"d{f // fanout:04d}", f"s{f % fanout:04d}")
    os.makedirs(d, exist_ok=True)
    for _ in range(per_folder):
        if n >= count:
            break
        name = os.path.join(d, f"file{n:07d}{exts[n % len(exts)]}")
        r = rng.random()
        if r < 0.01:
            data = b""
        elif r < 0.11 and made:
            with open(rng.choice(made), "rb") as src:
                data = src.read()
        else:
            size = rng.choice([100, 400, 1000, 3000, 8000])
            start = rng.randrange(len(pool) - size)
            data = pool[start:start + size]
            if n % 100 == 7:
                pos = rng.randrange(len(data))
                data = data[:pos] + b" " + PHRASE + b" " + data[pos:]
            if len(made) < 5000:
                made.append(name)
        with open(name, "wb") as fh:
            fh.write(data)
        n += 1
for e in range(max(1, count // 100)):
    parts = [tree, f"d{e % max(1, folders // fanout):04d}", f"empty{e:06d}"]
    if e % 3 == 0:
        parts.append("inner")
    os.makedirs(os.path.join(*parts), exist_ok=True)

flat = os.path.join(root, "flat")
os.makedirs(flat, exist_ok=True)
for i in range(count):
    open(os.path.join(flat, f"Bild{i}.jpg"), "wb").close()
