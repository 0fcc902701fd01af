#!/usr/bin/env python3
"""Writes COUNT small MP3 files into FOLDER: an MPEG frame header, filler audio
and an ID3 version 1.1 tag (artist, title, album, track). Every tenth file has
no tag, every twentieth a title but no artist, as in a real collection."""
import os
import sys

folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
audio = b"\xff\xfb\x90\x00" + bytes((i * 37) & 0xFF for i in range(4000))


def field(text, n):
    b = text.encode("latin-1")[:n]
    return b + b"\0" * (n - len(b))


for i in range(count):
    artist = "" if i % 20 == 5 else "Artist %03d" % (i % 250)
    title = "Title %05d" % i
    tag = b""
    if i % 10 != 3:
        tag = (b"TAG" + field(title, 30) + field(artist, 30) + field("Album %d" % (i % 40), 30) + b"1999"
               + field("bench", 28) + b"\0" + bytes([i % 255 + 1]) + bytes([i % 126]))
    with open(os.path.join(folder, "file_%05d.mp3" % i), "wb") as f:
        f.write(audio + tag)
