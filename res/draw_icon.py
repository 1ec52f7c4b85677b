#!/usr/bin/env python3
"""Draws the application icon (resource 108): a blue rounded tile with a white video camera.

Writes res/app.ico with 16, 20, 24, 32, 40, 48 and 64 pixel images, 32-bit colour with alpha:
the small (16) and large (32) icon at 100, 125, 150 and 200 % for scaled screens. Pure Python,
so the icon can be redrawn anywhere; the committed app.ico is this script's output.
"""
import struct
import sys
from pathlib import Path

SUPER = 4  # supersampling factor for smooth edges


def inside_tile(x, y, s):
    r = s * 0.22
    cx = min(max(x, r), s - r)
    cy = min(max(y, r), s - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def inside_camera(x, y, s):
    # body: rounded rectangle on the left, lens cone: a triangle on the right
    bx0, by0, bx1, by1 = s * 0.18, s * 0.32, s * 0.62, s * 0.68
    if bx0 <= x <= bx1 and by0 <= y <= by1:
        r = s * 0.07
        cx = min(max(x, bx0 + r), bx1 - r)
        cy = min(max(y, by0 + r), by1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    tx0, tx1 = s * 0.64, s * 0.84
    if tx0 <= x <= tx1:
        t = (x - tx0) / (tx1 - tx0)
        half = s * (0.08 + 0.12 * t)
        return abs(y - s * 0.5) <= half
    return False


def pixel(x, y, s):
    covered = camera = 0
    for i in range(SUPER):
        for j in range(SUPER):
            px = x + (i + 0.5) / SUPER
            py = y + (j + 0.5) / SUPER
            if inside_tile(px, py, s):
                covered += 1
                if inside_camera(px, py, s):
                    camera += 1
    n = SUPER * SUPER
    if covered == 0:
        return (0, 0, 0, 0)
    t = y / s
    blue = (int(0x2f + 0x10 * (1 - t)), int(0x8c - 0x28 * t), int(0xf0 - 0x30 * t))
    w = camera / covered
    rgb = tuple(int(c * (1 - w) + 255 * w) for c in blue)
    return rgb + (int(255 * covered / n),)


def icon_image(s):
    rows = []
    for y in reversed(range(s)):  # bottom-up DIB rows
        row = b"".join(struct.pack("BBBB", b, g, r, a) for (r, g, b, a) in (pixel(x, y, s) for x in range(s)))
        rows.append(row)
    xor = b"".join(rows)
    mask_row = ((s + 31) // 32) * 4
    and_mask = b"\0" * (mask_row * s)
    header = struct.pack("<IiiHHIIiiII", 40, s, s * 2, 1, 32, 0, len(xor) + len(and_mask), 0, 0, 0, 0)
    return header + xor + and_mask


def main(out):
    sizes = [16, 20, 24, 32, 40, 48, 64]
    images = [icon_image(s) for s in sizes]
    data = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, img in zip(sizes, images):
        data += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(img), offset)
        offset += len(img)
    data += b"".join(images)
    Path(out).write_bytes(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(Path(__file__).with_name("app.ico")))
