"""Grabs on 16-bit and 8-bit displays: the DIB keeps the screen's depth."""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import winetest as t

grab_tool = sys.argv[1]
work = t.workdir("depth")
pattern_path = os.path.join(work, "pattern.png")
pattern = t.make_pattern(pattern_path)


def grab(rect, name):
    path = t.grab(grab_tool, rect, os.path.join(work, name))
    return (path,) + t.bmp_layout(path)


# 16 bits: 5-5-5 pixels, equal to the picture within the quantisation.
with t.desktop(depth=16):
    with t.picture_on_screen(pattern, pattern_path, tolerance=8):
        rect = (300, 200, 450, 350)
        path, off_bits, bits = grab(rect, "d16.bmp")
        t.check((off_bits, bits) == (54, 16), "16-bit display gave %d bits at %d" % (bits, off_bits))
        t.check(os.path.getsize(path) == 14 + 40 + 300 * 150, "16-bit file size")
        worst, first = t.compare(t.read_bmp(path), pattern.crop(rect), tolerance=8)
        t.check(first is None, "16-bit grab differs by %d at %s" % (worst, first))
        print("16-bit: largest channel difference %d" % worst)

# 8 bits (palette display): the palette path runs and the DIB carries a
# 256-entry colour table.
with t.desktop(depth=8):
    path, off_bits, bits = grab((0, 0, 150, 150), "d8.bmp")
    t.check((off_bits, bits) == (1078, 8), "8-bit display gave %d bits at %d" % (bits, off_bits))
    t.check(os.path.getsize(path) == 14 + 40 + 1024 + 152 * 150, "8-bit file size")
    t.read_bmp(path)

print("grab_depth: ok")
