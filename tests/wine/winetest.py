"""Helpers for tests that run Windows programs under Wine on the test
command's Xvfb display: a known picture on the screen, programs started and
ended by process id, and BMP files read back with PIL."""

import contextlib
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image

WINE64 = os.environ.get("WINE64", "/usr/lib/wine/wine64")
SCREEN_W, SCREEN_H = 1280, 800


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def workdir(name):
    """A fresh folder for one test's files."""
    return tempfile.mkdtemp(prefix="vistrel-" + name + "-")


def pattern_pixel(x, y):
    return (x & 255, y & 255, ((x >> 8) * 40 + (y >> 8) * 9 + (x ^ y)) & 255)


def make_pattern(path, w=SCREEN_W, h=SCREEN_H):
    img = Image.new("RGB", (w, h))
    img.putdata([pattern_pixel(x, y) for y in range(h) for x in range(w)])
    img.save(path)
    return img


def screen_matches(img, points, tolerance=0):
    shot = screenshot()
    return all(max(abs(a - b) for a, b in zip(shot.getpixel(p), img.getpixel(p))) <= tolerance
               for p in points)


def screenshot():
    data = subprocess.run(["import", "-window", "root", "png:-"], check=True,
                          capture_output=True).stdout
    import io
    return Image.open(io.BytesIO(data)).convert("RGB")


@contextlib.contextmanager
def picture_on_screen(img, path, tolerance=0):
    """Shows img full-screen in a borderless ImageMagick window."""
    proc = subprocess.Popen(["/usr/bin/display", "-geometry", "+0+0", "-borderwidth", "0",
                             "-immutable", "-title", "vistrel-picture", path],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        points = [(5, 5), (img.width - 3, 7), (img.width // 2, img.height // 2),
                  (11, img.height - 2)]
        deadline = time.time() + 20
        while not screen_matches(img, points, tolerance):
            check(time.time() < deadline, "the picture did not appear on the screen")
            time.sleep(0.1)
        yield proc
    finally:
        proc.terminate()
        proc.wait(timeout=10)


@contextlib.contextmanager
def own_display(depth):
    """A second Xvfb of the given depth, for this test alone; the Wine
    session's server serves it too. Stopped by its process id."""
    old = os.environ.get("DISPLAY")
    for n in range(300, 400):
        if os.path.exists("/tmp/.X%d-lock" % n) or os.path.exists("/tmp/.X11-unix/X%d" % n):
            continue
        proc = subprocess.Popen(["Xvfb", ":%d" % n, "-screen", "0", "%dx%dx%d" % (SCREEN_W, SCREEN_H, depth),
                                 "-nolisten", "tcp", "-noreset"],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        deadline = time.time() + 10
        while not os.path.exists("/tmp/.X11-unix/X%d" % n) and proc.poll() is None:
            check(time.time() < deadline, "Xvfb :%d did not start" % n)
            time.sleep(0.05)
        if proc.poll() is not None:
            continue
        os.environ["DISPLAY"] = ":%d" % n
        try:
            yield
        finally:
            if old is None:
                del os.environ["DISPLAY"]
            else:
                os.environ["DISPLAY"] = old
            proc.terminate()
            proc.wait(timeout=10)
        return
    fail("no free display for a depth-%d Xvfb" % depth)


def wine(args, **kw):
    """Runs a Windows program to its end."""
    return subprocess.run([WINE64] + list(args), stdin=subprocess.DEVNULL, **kw)


def grab(grab_tool, rect, path, *extra):
    """Grabs rect of the screen into path with the grab tool; returns path."""
    r = wine([grab_tool] + [str(v) for v in rect] + [unix_to_wine(path)] + list(extra))
    check(r.returncode == 0, "grab_tool %s exited %d" % (rect, r.returncode))
    return path


def bmp_layout(path):
    """The bits' offset and the bits per pixel of a BMP file."""
    with open(path, "rb") as f:
        head = f.read(54)
    return int.from_bytes(head[10:14], "little"), int.from_bytes(head[28:30], "little")


def read_bmp(path):
    img = Image.open(path)
    check(img.format == "BMP", "%s is not read as BMP" % path)
    return img


def unix_to_wine(path):
    return "Z:" + path.replace("/", "\\")


def compare(actual, expected, tolerance=0):
    """Largest channel difference and the first pixel beyond tolerance."""
    check(actual.size == expected.size, "size %s, expected %s" % (actual.size, expected.size))
    a = actual.convert("RGB").tobytes()
    e = expected.convert("RGB").tobytes()
    worst = 0
    first = None
    for i in range(len(a)):
        d = abs(a[i] - e[i])
        if d > worst:
            worst = d
        if d > tolerance and first is None:
            p = i // 3
            first = (p % actual.width, p // actual.width)
    return worst, first
