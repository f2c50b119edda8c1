"""Writes the program's artwork: the icon (32x32 and 16x16, 16 colours) and
the button bitmap (57x42, 8 bits per pixel, 256-entry colour table,
bottom-up), and the same drawn larger for scaled displays: the bitmap at
150 % and 200 %, the icon at 48x48 and 64x64. Drawn from code so that it is
reproducible.

usage: make_artwork.py OUTDIR"""

import os
import struct
import sys

VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
         (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
         (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def viewfinder(w, h, ink, paper, dot, scale=1.0):
    """Corner brackets and a centred lens: the frame the tool draws. Lines
    grow with scale, the drawing's size over its 100 % size."""
    px = [[paper] * w for _ in range(h)]
    arm = max(3, w // 4)
    inset = max(1, w // 12)
    thick = round((2 if w / scale >= 32 else 1) * scale)
    for (x0, y0, dx, dy) in [(inset, inset, 1, 1), (w - 1 - inset, inset, -1, 1),
                             (inset, h - 1 - inset, 1, -1), (w - 1 - inset, h - 1 - inset, -1, -1)]:
        for i in range(arm):
            for t in range(thick):
                px[y0 + dy * t][x0 + dx * i] = ink
                px[y0 + dy * i][x0 + dx * t] = ink
    cx, cy, r = w / 2 - 0.5, h / 2 - 0.5, min(w, h) / 5
    for y in range(h):
        for x in range(w):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r:
                px[y][x] = dot
            elif d <= r + (1.5 if w / scale >= 32 else 1) * scale:
                px[y][x] = ink
    return px


def dib(px, bits, palette):
    h, w = len(px), len(px[0])
    stride = ((w * bits + 31) // 32) * 4
    rows = b""
    for y in range(h - 1, -1, -1):
        if bits == 8:
            row = bytes(px[y])
        else:
            row = bytes((px[y][x] << 4) | (px[y][x + 1] if x + 1 < w else 0) for x in range(0, w, 2))
        rows += row + b"\0" * (stride - len(row))
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    return rows, table, stride


def write_bitmap(path, scale=1.0):
    palette = VGA16 + [(i, i, i) for i in range(0, 240, 1)][:240]
    w, h = round(57 * scale), round(42 * scale)
    px = viewfinder(w, h, 15, 0, 9, scale)
    rows, table, _ = dib(px, 8, palette)
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, len(rows), 0, 0, 256, 0)
    with open(path, "wb") as f:
        f.write(struct.pack("<2sIHHI", b"BM", 14 + 40 + len(table) + len(rows), 0, 0, 14 + 40 + len(table)))
        f.write(header + table + rows)


def write_icon(path, sizes=(32, 16)):
    images = []
    for size in sizes:
        px = viewfinder(size, size, 15, 4, 9, max(1.0, size / 32))
        xor, table, _ = dib(px, 4, VGA16)
        mask_stride = ((size + 31) // 32) * 4
        mask = b"\0" * (mask_stride * size)  # fully opaque
        header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
        images.append((size, header + table + xor + mask))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(data for _, data in images))


if __name__ == "__main__":
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    write_bitmap(os.path.join(outdir, "capture.bmp"))
    write_bitmap(os.path.join(outdir, "capture-150.bmp"), 1.5)
    write_bitmap(os.path.join(outdir, "capture-200.bmp"), 2.0)
    write_icon(os.path.join(outdir, "vistrel.ico"))
    write_icon(os.path.join(outdir, "vistrel-large.ico"), (48, 64))
