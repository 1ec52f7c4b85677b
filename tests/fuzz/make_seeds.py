#!/usr/bin/env python3
"""Writes the hostile seeds of the package fuzzer's corpus (tests/fuzz/corpus/hostile-*).

Each is a small package built record by record and compressed with xz's raw LZMA1 encoder,
which ends its stream with an end marker; the reader stops at the declared size before it.
The corpus's real package (sample-client.7z) is the host packer's output for the sample
client's own files: `payload pack sample/files tests/fuzz/corpus/sample-client.7z`.
Run again only to change the seeds. Beside them: finding-* (the input of each finding, kept
once fixed) and grown-* (inputs of longer runs that reached new edges, added by
`scripts/fuzz-package --merge`).
"""
import lzma
import os
import struct
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def record(name, data, name_bytes=None, marker=1, data_length=None):
    raw = name.encode("utf-16-le") if name_bytes is None else name_bytes
    length = len(data) if data_length is None else data_length
    return struct.pack("<BBHI", len(raw) & 0xFF, marker, 0, length) + raw + data


def package(area, declared=None, properties=None):
    stream = lzma.compress(area, format=lzma.FORMAT_RAW,
                           filters=[{"id": lzma.FILTER_LZMA1, "dict_size": 1 << 16, "lc": 3, "lp": 0, "pb": 2}])
    props = properties if properties is not None else bytes([0x5D, 0, 0, 1, 0])
    return struct.pack("<I", len(area) if declared is None else declared) + props + stream


def sound(*extra):
    return (record("update_all.exe", b"MZ" + b"\x90" * 40) +
            record("zephyn\\qxlauncher.exe", b"MZ launcher") +
            record("zephyn\\plugins\\empty.dat", b"") +
            record("appdata\\configure\\info.ini", b"[Path]\r\nwork=\r\n") + b"".join(extra))


SEEDS = {
    "escape-parent": package(sound(record("..\\zephyn-escape.txt", b"out"))),
    "escape-deep-parent": package(sound(record("zephyn\\..\\..\\zephyn-escape.txt", b"out"))),
    "escape-absolute": package(sound(record("\\zephyn-escape.txt", b"out"))),
    "escape-drive": package(sound(record("C:\\zephyn-escape.txt", b"out"))),
    "escape-forward-slash": package(sound(record("zephyn/../../zephyn-escape.txt", b"out"))),
    "device-name": package(sound(record("zephyn\\CON.txt", b"device"))),
    "trailing-dot": package(sound(record("zephyn\\x.\\y", b"dot"))),
    "data-past-end": package(sound(record("zephyn\\cut.bin", b"short", data_length=0xFFFFFFF0))),
    "name-past-end": package(sound()[:-3] + struct.pack("<BBHI", 200, 1, 0, 4) + "abc".encode("utf-16-le")),
    "odd-name-length": package(sound(record("x", b"", name_bytes=b"a\x00b"))),
    "empty-name": package(sound(record("", b"data"))),
    "declared-larger": package(sound(), declared=len(sound()) + 1000),
    "declared-smaller": package(sound(), declared=len(sound()) - 5),
    "declared-huge": package(sound(), declared=0xFFFFFFFF),
    "declared-empty": package(sound(), declared=0),
    "bad-properties": package(sound(), properties=bytes([225, 0, 0, 1, 0])),
    "tiny-dictionary": package(sound(), properties=bytes([0x5D, 0, 0, 0, 0])),
    "file-then-folder": package(sound(record("zephyn\\a", b"file"), record("zephyn\\a\\b", b"inside"))),
    "folder-then-file": package(sound(record("zephyn\\a\\b", b"inside"), record("zephyn\\a", b"file"))),
    "name-twice": package(sound(record("zephyn\\twice.txt", b"the longer first"), record("zephyn\\twice.txt", b"2nd"))),
    "trailing-bytes": package(sound() + b"\x00" * 8),
    "marker-not-one": package(sound(record("zephyn\\marker.txt", b"m", marker=0xEE))),
    "long-cjk-name": package(sound(record("zephyn\\" + "视" * 120, b"long"))),
    "surrogates": package(sound(record("zephyn\\\U0001F600.txt", b"pair"),
                                record("lone", b"", name_bytes="zephyn\\".encode("utf-16-le") + b"\x00\xd8"))),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, "hostile-" + name), "wb") as f:
            f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
