"""Helpers for tests that run Windows programs under Wine on the test
command's Xvfb display: a known picture on the screen, programs started and
ended by process id, and BMP files read back with PIL."""

import contextlib
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

import numpy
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
    """A picture in which every pixel of a screen differs from its
    neighbours, as pattern_pixel gives it."""
    y, x = numpy.mgrid[0:h, 0:w]
    rgb = numpy.dstack([x & 255, y & 255, ((x >> 8) * 40 + (y >> 8) * 9 + (x ^ y)) & 255]).astype(numpy.uint8)
    img = Image.fromarray(rgb, "RGB")
    img.save(path)
    return img


def screen_matches(img, points, tolerance=0, at=(0, 0)):
    """Whether the screen shows img's pixels at points (of img, which lies
    at `at` on the screen)."""
    shot = screenshot()
    return all(max(abs(a - b) for a, b in zip(shot.getpixel((x + at[0], y + at[1])), img.getpixel((x, y))))
               <= tolerance for x, y in points)


def screenshot():
    data = subprocess.run(["import", "-window", "root", "png:-"], check=True,
                          capture_output=True).stdout
    import io
    return Image.open(io.BytesIO(data)).convert("RGB")


@contextlib.contextmanager
def picture_on_screen(img, path, tolerance=0, repaints=False, at=(0, 0)):
    """Shows img with its top-left corner at `at` (full-screen by default)
    in a borderless ImageMagick window, above what is there, whose
    uncovered parts the X server restores at once; or, when repaints is
    set, in a window that repaints them itself on their exposure, as
    ordinary windows do (backdrop.py)."""
    if repaints:
        command = [sys.executable, os.path.join(os.path.dirname(__file__), "backdrop.py"), path, "vistrel-picture"]
    else:
        command = ["/usr/bin/display", "-geometry", "+%d+%d" % at, "-borderwidth", "0", "-immutable", "-title",
                   "vistrel-picture", path]
    proc = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    try:
        points = [(5, 5), (img.width - 3, 7), (img.width // 2, img.height // 2),
                  (11, img.height - 2)]
        deadline = time.time() + 20
        while not screen_matches(img, points, tolerance, at):
            check(time.time() < deadline, "the picture did not appear on the screen")
            time.sleep(0.1)
        yield proc
    finally:
        proc.terminate()
        proc.wait(timeout=10)


@contextlib.contextmanager
def cover(rect):
    """A window of one colour laid over rect (x, y, w, h) of the screen,
    above every other, until the block ends; it is shown on the screen
    before the block begins and gone from the X server after it."""
    x, y, w, h = rect
    path = os.path.join(tempfile.gettempdir(), "vistrel-cover-%d.png" % os.getpid())
    img = Image.new("RGB", (w, h), (250, 0, 250))
    img.save(path)
    try:
        with picture_on_screen(img, path, at=(x, y)):
            yield
    finally:
        os.remove(path)


def parse_geometry(text):
    """WxH+X+Y as x, y, w, h."""
    size, x, y = text.replace("+", " ").split()
    w, h = size.split("x")
    return int(x), int(y), int(w), int(h)


def start_xvfb(screen):
    """An Xvfb for this test alone, on the display number that the server
    picks itself (-displayfd), so that tests never race for one; returns
    its process and display name."""
    read_end, write_end = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                             "-noreset"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    with os.fdopen(read_end) as told:
        # An Xvfb that tells nothing within 10 s is stopped, not waited on.
        ready, _, _ = select.select([told], [], [], 10)
        number = told.readline().strip() if ready else ""
    if not number.isdigit():
        stop(proc)
        fail("Xvfb of %s did not start" % screen)
    return proc, ":" + number


def stop(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def copy_prefix(base, copy):
    """A prefix of its own: the Windows folder's large files are linked
    (Wine only reads them), everything else, registry and users' folders
    included, is copied."""
    windows = os.path.join(base, "drive_c", "windows")
    for top, dirs, files in os.walk(base):
        target = os.path.join(copy, os.path.relpath(top, base))
        os.makedirs(target, exist_ok=True)
        for name in dirs + files:
            src, dst = os.path.join(top, name), os.path.join(target, name)
            if os.path.islink(src):
                os.symlink(os.readlink(src), dst)
            elif name in files:
                if src.startswith(windows) and os.path.getsize(src) > 65536:
                    os.link(src, dst)
                else:
                    shutil.copy2(src, dst)
        dirs[:] = [d for d in dirs if not os.path.islink(os.path.join(top, d))]


def add_user_registry(prefix, keys):
    """Adds values to the prefix's user registry before its server starts:
    keys maps a key path to {name: value}, a value being an int (a DWORD) or
    a str, written in the registry file's own escapes (a backslash doubled,
    a letter beyond ASCII as four hex digits)."""
    def escaped(text):
        return "".join("\\\\" if c == "\\" else '\\"' if c == '"' else c if ord(c) < 128 else "\\x%04x" % ord(c)
                       for c in text)

    with open(os.path.join(prefix, "user.reg"), "a", encoding="ascii", newline="\n") as f:
        for key, values in keys.items():
            f.write("\n[%s] 0\n" % escaped(key))
            for name, value in values.items():
                f.write('"%s"=%s\n' % (escaped(name), "dword:%08x" % value if isinstance(value, int)
                                       else '"%s"' % escaped(value)))


@contextlib.contextmanager
def desktop(screen="%dx%dx24" % (SCREEN_W, SCREEN_H), depth=None, monitors=(), compositor=None, registry=None,
            before_server=None):
    """A desktop of this test's own, set in the environment while it lasts:
    an Xvfb of the given screen, carved into monitors when some are given
    (name, WxH+X+Y; a name starting with * is the primary), a compositor
    (xcompmgr's arguments) when one is given, and a copy of the test prefix,
    with the registry values given, served by a wineserver of its own: Wine
    reads monitors and most settings when its server starts, and its desktop
    must live on the same display as the programs. before_server, when
    given, is called with the copy's path before its server starts.
    Everything started here is stopped by its process id, also on failure;
    what before_server mounted goes with the test's mount namespace."""
    if depth:
        screen = "%dx%dx%d" % (SCREEN_W, SCREEN_H, depth)
    saved = {k: os.environ.get(k) for k in ("DISPLAY", "WINEPREFIX")}
    procs = []
    prefix = None
    try:
        xvfb, display = start_xvfb(screen)
        procs.append(xvfb)
        os.environ["DISPLAY"] = display
        for name, geometry in monitors:
            x, y, w, h = parse_geometry(geometry)
            # The primary takes over the screen's own output, so that the
            # whole screen no longer counts as a monitor of its own.
            output = "screen" if name.startswith("*") else "none"
            subprocess.run(["xrandr", "--setmonitor", name, "%d/%dx%d/%d+%d+%d" % (w, w // 4, h, h // 4, x, y),
                            output], check=True, capture_output=True)
        if compositor is not None:
            procs.append(subprocess.Popen(["xcompmgr"] + list(compositor), stdin=subprocess.DEVNULL,
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            time.sleep(0.5)
            check(procs[-1].poll() is None, "the compositor did not start")
        base = saved["WINEPREFIX"]
        prefix = tempfile.mkdtemp(prefix="wineprefix-", dir=os.path.dirname(base))
        shutil.rmtree(prefix)
        copy_prefix(base, prefix)
        keys = dict(registry or {})
        if monitors:
            # Monitors from the X server's Xinerama, which the monitors
            # set above make up.
            keys.setdefault("Software\\Wine\\X11 Driver", {})["UseXRandR"] = "N"
        add_user_registry(prefix, keys)
        if before_server:
            before_server(prefix)
        os.environ["WINEPREFIX"] = prefix
        server = subprocess.Popen([os.environ.get("WINESERVER", "wineserver"), "-f", "-p"],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        procs.append(server)
        wine(["wineboot"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        yield
    finally:
        if prefix and os.environ.get("WINEPREFIX") == prefix:
            # The server ends its prefix's processes first, and only those.
            subprocess.run([os.environ.get("WINESERVER", "wineserver"), "-k"], capture_output=True)
        for proc in reversed(procs):
            stop(proc)
        for key, value in saved.items():
            if value is None:
                os.environ.pop(key, None)
            else:
                os.environ[key] = value
        if prefix:
            if before_server:
                # Whatever was mounted in the copy, so that its files go too.
                subprocess.run(["umount", "-R", "-l", prefix], capture_output=True)
            shutil.rmtree(prefix, ignore_errors=True)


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
    a = numpy.asarray(actual.convert("RGB"), dtype=numpy.int16)
    e = numpy.asarray(expected.convert("RGB"), dtype=numpy.int16)
    diff = numpy.abs(a - e).max(axis=2)
    beyond = numpy.argwhere(diff > tolerance)
    first = (int(beyond[0][1]), int(beyond[0][0])) if len(beyond) else None
    return int(diff.max()), first
