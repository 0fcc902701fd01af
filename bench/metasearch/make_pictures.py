#!/usr/bin/env python3
"""Writes COUNT copies of a small JPEG into FOLDER, each with its own IPTC
keywords (an APP13 Photoshop 3.0 segment put after the JFIF segment).
Every 7th file has the keyword "x-ray", every 11th "box"; the others have no "x".
usage: make_pictures.py BASE.jpg FOLDER COUNT"""
import os
import struct
import sys


def dataset(record, number, value):
    return bytes([0x1C, record, number]) + struct.pack(">H", len(value)) + value


def iptc_segment(keywords):
    sets = dataset(2, 0, b"\x00\x04") + b"".join(dataset(2, 25, k.encode()) for k in keywords)
    resource = b"8BIM" + struct.pack(">H", 0x0404) + b"\x00\x00" + struct.pack(">I", len(sets)) + sets
    if len(resource) % 2:
        resource += b"\x00"
    payload = b"Photoshop 3.0\x00" + resource
    return b"\xFF\xED" + struct.pack(">H", len(payload) + 2) + payload


def main():
    base, folder, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    data = open(base, "rb").read()
    assert data[:2] == b"\xFF\xD8", "not a JPEG"
    # After SOI and, when present, the JFIF segment.
    at = 2
    if data[2:4] == b"\xFF\xE0":
        at = 4 + struct.unpack(">H", data[4:6])[0]
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        keywords = ["photo", "set%d" % (i % 100)]
        if i % 7 == 0:
            keywords.append("x-ray")
        if i % 11 == 0:
            keywords.append("box")
        sub = os.path.join(folder, "part%02d" % (i % 20))
        os.makedirs(sub, exist_ok=True)
        with open(os.path.join(sub, "pic%05d.jpg" % i), "wb") as f:
            f.write(data[:at] + iptc_segment(keywords) + data[at:])


if __name__ == "__main__":
    main()
