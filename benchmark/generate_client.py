#!/usr/bin/env python3
"""Writes a deterministic synthetic client with the shape of the shipped one, or of a client
made of many small files.

    generate_client.py OUT_DIR [--templates DIR] [--seed N] [--shape full-size|many-files]

full-size (the default): OUT_DIR receives "zephyn\\" (104 files, with "locales", "plugins" and
"tools"), "appdata\\" (14 files, the configure templates among them) and "update_all.exe": 119
files, four of them empty, 147,234,502 bytes in all.

many-files: the full-size client's top-level programs and "appdata\\" at small sizes, and
20,000 files of 100 to 2,000 bytes spread over 100 folders below "zephyn\\" (a vendor whose
client is mostly scripts, icons and translations): about 21 MB, 20,021 files. The contents mix incompressible stretches (as compressed media
and packed code are) with repetitive, text- and table-like stretches, in proportions chosen so
that the LZMA package comes out near a third of the unpacked size, as the shipped one does.

--templates names a folder holding "configure\\configure.ini", "configure\\info.ini" and
"configure\\update.ini" (the sample client's); without it, small stand-ins are written.

The same arguments always give the same bytes. A stamp file remembers what was generated, so a
second run with the same arguments and templates does nothing.
"""

import argparse
import hashlib
import os
import random
import shutil
import sys

TOTAL_BYTES = 147_234_502
GENERATOR_VERSION = 4
BLOCK = 32 * 1024
# The shares in the tables say which files are media-like and which are code- or text-like;
# this scale sets how much of the whole is incompressible, and with it the package size
# (about a third of the unpacked size at 0.75).
SHARE_SCALE = 0.75

# (path, size in bytes or None for "share of the rest", share of incompressible blocks)
# Sizes marked None are filled from the remainder so the total comes out exact.
ZEPHYN_TOP = [
    ("qxlauncher.exe", 1_412_096, 0.45),
    ("zephyn.exe", 4_980_736, 0.40),
    ("UnInit00.exe", 318_464, 0.45),
    ("Uninstall.exe", 1_204_736, 0.45),
    ("download.exe", 902_144, 0.45),
    ("update_part.exe", 745_472, 0.45),
    ("澄溪视联操作手册.doc", 3_276_800, 0.55),
    ("zephyncore.dll", None, 0.30),
    ("mediaengine.dll", 14_024_704, 0.30),
    ("render.dll", 6_029_312, 0.30),
    ("netsdk.dll", 5_505_024, 0.30),
    ("audioproc.dll", 3_932_160, 0.30),
    ("videocodec.dll", 5_046_272, 0.30),
    ("screenshare.dll", 2_621_440, 0.30),
    ("whiteboard.dll", 1_835_008, 0.30),
    ("im.dll", 2_097_152, 0.30),
    ("resources.pak", 8_126_464, 0.55),
    ("resources_100.pak", 1_048_576, 0.90),
    ("resources_200.pak", 1_572_864, 0.90),
    ("icudtl.dat", 6_029_312, 0.20),
    ("snapshot_blob.bin", 2_359_296, 0.35),
    ("d3dcompiler_47.dll", 3_014_656, 0.30),
    ("libEGL.dll", 262_144, 0.30),
    ("libGLESv2.dll", 2_490_368, 0.30),
    ("msvcp140.dll", 638_976, 0.30),
    ("vcruntime140.dll", 98_304, 0.30),
    ("concrt140.dll", 327_680, 0.30),
    ("ucrtbase.dll", 1_048_576, 0.30),
    ("zlib1.dll", 102_400, 0.30),
    ("libssl-1_1.dll", 688_128, 0.30),
    ("libcrypto-1_1.dll", 3_407_872, 0.30),
    ("sqlite3.dll", 1_146_880, 0.30),
    ("crashreport.exe", 524_288, 0.40),
    ("qxhelper.exe", 376_832, 0.40),
    ("ringtone.wav", 1_310_720, 0.85),
    ("notify.wav", 196_608, 0.85),
    ("default_avatar.png", 81_920, 1.00),
    ("splash.png", 409_600, 1.00),
    ("license.txt", 24_576, 0.00),
    ("third_party_notices.txt", 131_072, 0.00),
    ("version.xml", 2_048, 0.00),
    ("qt.conf", 0, 0.00),
    ("debug.log", 0, 0.00),
    ("zephyn.exe.manifest", 1_536, 0.00),
    ("crashpad_handler.exe", 851_968, 0.40),
    ("app.asar", 3_014_656, 0.25),
]

LOCALES = ["am", "ar", "bg", "bn", "ca", "cs", "da", "de", "el", "en-GB", "en-US", "es",
           "es-419", "et", "fa", "fi", "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ko",
           "lt", "lv", "ms", "zh-CN", "zh-TW"]

PLUGINS = [
    ("beauty.dll", 2_359_296, 0.30), ("beauty_model.bin", 3_145_728, 0.85),
    ("noise_suppress.dll", 786_432, 0.30), ("noise_model.bin", 1_572_864, 0.85),
    ("virtual_bg.dll", 1_048_576, 0.30), ("segment_model.bin", 2_097_152, 0.85),
    ("recorder.dll", 917_504, 0.30), ("live.dll", 655_360, 0.30),
    ("translator.dll", 458_752, 0.30), ("subtitle.dll", 327_680, 0.30),
    ("vote.dll", 196_608, 0.30), ("sign_in.dll", 131_072, 0.30),
    ("plugins.xml", 8_192, 0.00), ("plugins.lock", 0, 0.00),
    ("hw_accel.dll", 1_310_720, 0.30), ("camera_filter.dll", 589_824, 0.30),
]

TOOLS = [
    ("qxr\\QXR.exe", 1_703_936, 0.40), ("qxr\\qxr_core.dll", 2_883_584, 0.30),
    ("qxr\\qxr.ini", 1_024, 0.00), ("diag\\netdiag.exe", 720_896, 0.40),
    ("diag\\sysinfo.exe", 393_216, 0.40), ("diag\\diag.ini", 768, 0.00),
    ("logcollect.exe", 458_752, 0.40), ("repair.exe", 557_056, 0.40),
    ("devcheck.exe", 425_984, 0.40), ("ffmpeg.dll", 4_063_232, 0.35),
    ("convert.exe", 294_912, 0.40), ("tools.xml", 4_096, 0.00),
]

APPDATA = [
    ("skin\\default\\main.png", 262_144, 1.00), ("skin\\default\\icons.png", 524_288, 1.00),
    ("skin\\default\\theme.xml", 16_384, 0.00), ("skin\\dark\\main.png", 262_144, 1.00),
    ("skin\\dark\\theme.xml", 16_384, 0.00), ("emoji\\emoji.pak", 1_835_008, 0.80),
    ("sounds\\join.wav", 98_304, 0.85), ("sounds\\leave.wav", 98_304, 0.85),
    ("cache\\placeholder.dat", 0, 0.00), ("templates\\invite.html", 12_288, 0.00),
    ("templates\\mail.html", 8_192, 0.00),
]
CONFIGURE_TEMPLATES = ["configure.ini", "info.ini", "update.ini"]

FALLBACK_TEMPLATES = {
    "configure.ini": b"[login]\r\ntype=0\r\n[info]\r\nKey=?key=0\r\n",
    "info.ini": (b"[Path]\r\ndata=\r\nwork=\r\nlauncher=\r\n[Version]\r\ncore=\r\nmajor=\r\n"
                 b"minor=\r\n[Other]\r\nDepict=\r\npublish=\r\nhelplink=\r\n"),
    "update.ini": b"[update]\r\nserver=\r\nchannel=stable\r\ninterval=86400\r\n",
}


MANY_FOLDERS = 100
MANY_FILES = 20_000
MANY_MIN_BYTES, MANY_MAX_BYTES = 100, 2_000
# Kinds of small file and their incompressible share: icons and images do not compress,
# scripts, translations and style sheets do.
MANY_KINDS = [(".png", 1.0), (".js", 0.0), (".qm", 0.2), (".css", 0.0), (".json", 0.0)]
MANY_PROGRAMS = ["qxlauncher.exe", "zephyn.exe", "UnInit00.exe", "Uninstall.exe", "download.exe",
                 "update_part.exe"]


def plan_many_files(templates):
    """The many-file shape: every file small, so the cost per file, not per byte, decides."""
    rng = random.Random(MANY_FILES)
    entries = [("zephyn\\" + name, 16_384, 0.45) for name in MANY_PROGRAMS]
    for i in range(MANY_FILES):
        folder = "zephyn\\res\\%s%02d" % (("ui", "lang", "skin", "js")[i % 4], i % MANY_FOLDERS)
        extension, share = MANY_KINDS[i % len(MANY_KINDS)]
        entries.append(("%s\\item%05d%s" % (folder, i, extension),
                        rng.randint(MANY_MIN_BYTES, MANY_MAX_BYTES), share))
    for name in CONFIGURE_TEMPLATES:
        entries.append(("appdata\\configure\\" + name, len(templates[name]), 0.0))
    for name, _, share in APPDATA:
        entries.append(("appdata\\" + name, 4_096, share))
    entries.append(("update_all.exe", 16_384, 0.40))
    return entries


def plan(templates):
    """The list of (relative path, size, incompressible share), in package order."""
    entries = []
    for name, size, share in ZEPHYN_TOP:
        entries.append(("zephyn\\" + name, size, share))
    for i, locale in enumerate(LOCALES):
        # Locale packs differ in size the way translations do; all compress well.
        entries.append(("zephyn\\locales\\%s.pak" % locale, 180_224 + (i * 37_813) % 420_000, 0.10))
    for name, size, share in PLUGINS:
        entries.append(("zephyn\\plugins\\" + name, size, share))
    for name, size, share in TOOLS:
        entries.append(("zephyn\\tools\\" + name, size, share))
    for name in CONFIGURE_TEMPLATES:
        entries.append(("appdata\\configure\\" + name, len(templates[name]), 0.0))
    for name, size, share in APPDATA:
        entries.append(("appdata\\" + name, size, share))
    entries.append(("update_all.exe", 1_081_344, 0.40))

    known = sum(size for _, size, _ in entries if size is not None)
    rest = TOTAL_BYTES - known
    if rest <= 0:
        raise SystemExit("generate_client: fixed sizes exceed the total")
    return [(path, rest if size is None else size, share) for path, size, share in entries]


class Content:
    """Block source: incompressible blocks from a seeded generator, compressible blocks
    assembled from a pool of text lines and record tables with a little noise, so LZMA finds
    long matches but still has literals to decode."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        words = [self._word() for _ in range(3000)]
        lines = []
        for _ in range(2500):
            n = self.rng.randint(4, 14)
            lines.append((" ".join(self.rng.choice(words) for _ in range(n)) + "\r\n").encode())
        for _ in range(1500):
            # Fixed-width records with small field values, as tables in code and data are.
            fields = [self.rng.randint(0, 255) for _ in range(self.rng.randint(4, 16))]
            lines.append(b"".join(f.to_bytes(4, "little") for f in fields))
        self.pool = lines
        self.weights = [1.0 / (i + 1) ** 0.6 for i in range(len(lines))]

    def _word(self):
        letters = "abcdefghijklmnopqrstuvwxyz_"
        return "".join(self.rng.choice(letters) for _ in range(self.rng.randint(2, 11)))

    def incompressible(self, size):
        return self.rng.randbytes(size)

    def compressible(self, size):
        out = bytearray()
        while len(out) < size:
            picks = self.rng.choices(self.pool, weights=self.weights, k=256)
            for piece in picks:
                out += piece
                # A sprinkle of noise keeps the matches short enough to be realistic.
                out += self.rng.randbytes(self.rng.choice((0, 0, 0, 1, 2, 4)))
        return bytes(out[:size])


def write_file(path, size, share, content):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        left = size
        while left > 0:
            n = min(BLOCK, left)
            if content.rng.random() < share * SHARE_SCALE:
                f.write(content.incompressible(n))
            else:
                f.write(content.compressible(n))
            left -= n


def load_templates(folder):
    templates = dict(FALLBACK_TEMPLATES)
    if folder:
        for name in CONFIGURE_TEMPLATES:
            for candidate in (os.path.join(folder, "configure", name), os.path.join(folder, name)):
                if os.path.isfile(candidate):
                    with open(candidate, "rb") as f:
                        templates[name] = f.read()
                    break
    return templates


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("out_dir")
    parser.add_argument("--templates", default="")
    parser.add_argument("--seed", type=int, default=20240611)
    parser.add_argument("--shape", choices=("full-size", "many-files"), default="full-size")
    args = parser.parse_args()

    templates = load_templates(args.templates)
    entries = plan(templates) if args.shape == "full-size" else plan_many_files(templates)
    stamp_key = hashlib.sha256(repr((GENERATOR_VERSION, SHARE_SCALE, args.seed, entries,
                                     sorted(templates.items()))).encode()).hexdigest()
    # The stamp lies beside the client folder: everything inside it is packed.
    stamp = args.out_dir.rstrip("/\\") + ".stamp"
    if os.path.isfile(stamp) and open(stamp).read().strip() == stamp_key:
        print("client: %d files, %d bytes (up to date) in %s" % (len(entries), sum(e[1] for e in entries),
                                                                 args.out_dir))
        return 0

    if os.path.isdir(args.out_dir):
        shutil.rmtree(args.out_dir)
    os.makedirs(args.out_dir)
    content = Content(args.seed)
    for rel, size, share in entries:
        target = os.path.join(args.out_dir, *rel.split("\\"))
        if rel.startswith("appdata\\configure\\"):
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, "wb") as f:
                f.write(templates[os.path.basename(target)])
        else:
            write_file(target, size, share, content)

    total = sum(size for _, size, _ in entries)
    assert args.shape != "full-size" or total == TOTAL_BYTES, total
    with open(stamp, "w") as f:
        f.write(stamp_key + "\n")
    print("client: %d files, %d bytes in %s" % (len(entries), total, args.out_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
