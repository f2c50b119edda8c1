"""Runs jpeg_tool (natively or under Wine) and checks its file with PIL:
baseline JFIF, three components, 2x2 chroma, density unit 0 at 1:1,
quality-100 tables, and the picture with its top row first."""

import os
import subprocess
import sys
import tempfile

from PIL import Image, JpegImagePlugin

BLOCKS = [
    [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)],
    [(0, 0, 0), (255, 255, 0), (0, 255, 255), (255, 0, 255)],
    [(128, 128, 128), (200, 100, 50), (50, 100, 200), (10, 240, 120)],
]


def fail(msg):
    print("FAIL: " + msg, file=sys.stderr)
    sys.exit(1)


tool = sys.argv[1]
runner = sys.argv[2:]  # e.g. the Wine loader
out = os.path.join(tempfile.mkdtemp(prefix="vistrel-jpeg-"), "out.jpg")
arg = out if not runner else "Z:" + out.replace("/", "\\")
r = subprocess.run(runner + [tool, arg], stdin=subprocess.DEVNULL)
if r.returncode != 0:
    fail("jpeg_tool exited %d" % r.returncode)

data = open(out, "rb").read()
if b"\xff\xc0" not in data or b"\xff\xc2" in data:
    fail("not a baseline (SOF0) stream")
img = Image.open(out)
if img.format != "JPEG" or img.mode != "RGB" or img.layers != 3:
    fail("format %s mode %s layers %s" % (img.format, img.mode, img.layers))
if img.size != (64, 48):
    fail("size %s" % (img.size,))
if "jfif" not in img.info or img.info.get("jfif_unit") != 0 or img.info.get("jfif_density") != (1, 1):
    fail("JFIF header %s" % {k: v for k, v in img.info.items() if k.startswith("jfif")})
if img.info.get("progressive") or img.info.get("progression"):
    fail("progressive")
if JpegImagePlugin.get_sampling(img) != 2:
    fail("chroma is not 2x2 subsampled")
if any(any(q != 1 for q in table) for table in img.quantization.values()):
    fail("quantisation tables are not those of quality 100")
rgb = img.convert("RGB")
for row in range(3):
    for col in range(4):
        got = rgb.getpixel((16 * col + 8, 16 * row + 8))
        want = BLOCKS[row][col]
        if max(abs(a - b) for a, b in zip(got, want)) > 4:
            fail("block %d,%d is %s, expected %s" % (col, row, got, want))
print("check_jpeg: ok")
