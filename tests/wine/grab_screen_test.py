"""A real grab of a known picture on the X display, written as BMP and read
back by PIL, pixel for pixel."""

import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(__file__))
import winetest as t

grab_tool = sys.argv[1]
work = t.workdir("grab")
pattern_path = os.path.join(work, "pattern.png")
pattern = t.make_pattern(pattern_path)


def grab(rect, name, *extra):
    return t.grab(grab_tool, rect, os.path.join(work, name), *extra)


with t.picture_on_screen(pattern, pattern_path):
    # Inside the screen: exact pixels and exact sizes.
    rect = (100, 50, 250, 200)
    path = grab(rect, "inside.bmp")
    t.check(os.path.getsize(path) == 90054, "150x150 file is %d bytes" % os.path.getsize(path))
    with open(path, "rb") as f:
        t.check(int.from_bytes(f.read(6)[2:6], "little") == 90054, "bfSize")
    t.check(t.bmp_layout(path) == (54, 32), "32 bits per pixel at offset 54")
    worst, first = t.compare(t.read_bmp(path), pattern.crop(rect))
    t.check(first is None, "inside grab differs at %s (by %d)" % (first, worst))

    # Across the bottom-right corner: grabbed at its full size, the part on
    # the screen exact and the rest black.
    rect = (1200, 700, 1400, 900)
    img = t.read_bmp(grab(rect, "beyond.bmp"))
    t.check(img.size == (200, 200), "beyond grab is %s" % (img.size,))
    expected = Image.new("RGB", (200, 200))
    expected.paste(pattern.crop((1200, 700, t.SCREEN_W, t.SCREEN_H)), (0, 0))
    worst, first = t.compare(img, expected)
    t.check(first is None, "beyond grab differs at %s (by %d)" % (first, worst))

    # The JPEG branch: quality 100 of the same area, close to the picture.
    rect = (400, 300, 560, 420)
    img = Image.open(grab(rect, "grab.jpg", "jpeg"))
    t.check(img.format == "JPEG" and img.size == (160, 120), "JPEG grab is %s %s" % (img.format, img.size))
    a, e = img.convert("RGB").tobytes(), pattern.crop(rect).tobytes()
    mean = sum(abs(x - y) for x, y in zip(a, e)) / len(a)
    t.check(mean < 6, "JPEG grab is far from the picture (mean difference %.1f)" % mean)

print("grab_screen: ok")
