"""The whole program driven from outside, as a person would: press, drag,
press; the file on the Desktop equals the picture under the frame, and the
editor was started with a space and the quoted path."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "wine"))
import winetest as t

vistrel, editor = sys.argv[1], sys.argv[2]
prefix = os.environ["WINEPREFIX"]
work = t.workdir("e2e")
log = os.path.join(work, "editor.log")
os.environ["VISTREL_EDITOR_LOG"] = t.unix_to_wine(log)
users = os.path.join(prefix, "drive_c", "users")
desktop = [os.path.join(users, u, "Desktop") for u in os.listdir(users) if u != "Public"][0]
shot_path = os.path.join(desktop, "ScreenShot.BMP")
if os.path.exists(shot_path):
    os.remove(shot_path)
subprocess.run(["cp", editor, os.path.join(prefix, "drive_c", "windows", "system32", "mspaint.exe")], check=True)


def xdo(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True).stdout.split()


def geometry(wid):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True).stdout
    g = dict(line.split("=") for line in out.split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def wait_for(what, fn, timeout=20):
    deadline = time.time() + timeout
    while True:
        v = fn()
        if v:
            return v
        t.check(time.time() < deadline, "timed out waiting for " + what)
        time.sleep(0.05)


def visible(name):
    return xdo("search", "--onlyvisible", "--name", name)


def frame_window(tool):
    """The visible top-level window whose left edge touches the tool's right."""
    tx, ty, tw, _ = geometry(tool)
    for wid in xdo("search", "--onlyvisible", "--maxdepth", "1", "--name", ""):
        x, y, w, h = geometry(wid)
        if x == tx + tw and y == ty and w >= 150 and (w, h) != (t.SCREEN_W, t.SCREEN_H):
            return wid
    return None


def click(x, y):
    xdo("mousemove", str(x), str(y), "click", "1")


pattern_path = os.path.join(work, "pattern.png")
pattern = t.make_pattern(pattern_path)
with t.picture_on_screen(pattern, pattern_path):
    app = subprocess.Popen([t.WINE64, vistrel], stdin=subprocess.DEVNULL)
    try:
        tool = wait_for("the tool window", lambda: visible("^Capture$"))[0]
        tx, ty, tw, th = wait_for("the corner", lambda: (lambda g: g if g[0] + g[2] == t.SCREEN_W else None)(geometry(tool)))
        t.check((tx + tw, ty + th) == (t.SCREEN_W, t.SCREEN_H), "tool window is not in the corner: %s" % ((tx, ty, tw, th),))

        # First press: the frame, centred by four truncating halvings, and
        # the tool window docked to its left.
        click(tx + tw // 2, ty + th // 2)
        frame = wait_for("the frame", lambda: frame_window(tool))
        fx, fy, fw, fh = geometry(frame)
        t.check((fx, fy) == (t.SCREEN_W // 2 - fw // 2, t.SCREEN_H // 2 - fh // 2),
                "frame at %s, size %sx%s" % ((fx, fy), fw, fh))

        # Drag the frame by its client area; the tool window follows.
        xdo("mousemove", str(fx + 30), str(fy + 30), "mousedown", "1")
        for step in range(1, 11):
            xdo("mousemove", str(fx + 30 - 20 * step), str(fy + 30 - 15 * step))
            time.sleep(0.03)
        xdo("mouseup", "1")
        wait_for("the drag", lambda: geometry(frame)[:2] == (fx - 200, fy - 150))
        fx, fy, fw, fh = geometry(frame)
        gx, gy, gw, gh = wait_for("docking", lambda: (lambda g: g if g[0] + g[2] == fx else None)(geometry(tool)))
        t.check(gy == fy, "tool window top %d, frame top %d" % (gy, fy))

        # Second press: the file holds exactly the picture under the frame's
        # window rectangle, and the editor got a space and the quoted path.
        click(gx + gw // 2, gy + gh // 2)
        wait_for("the editor", lambda: os.path.exists(log) and open(log, "rb").read())
        line = open(log, "rb").read().decode("cp932").strip()
        t.check(line.startswith('[ "') and line.endswith('\\ScreenShot.BMP"]'), "editor command line %r" % line)
        img = t.read_bmp(shot_path)
        worst, first = t.compare(img, pattern.crop((fx, fy, fx + fw, fy + fh)))
        t.check(first is None, "capture differs from the picture at %s (by %d)" % (first, worst))
        x2, y2, w2, h2 = geometry(tool)
        t.check((x2 + w2, y2 + h2) == (t.SCREEN_W, t.SCREEN_H), "tool window not back in the corner")

        # The editor ends on Escape; the tool window then takes a new press.
        ed = wait_for("the editor window", lambda: visible("^Editor"))[0]
        xdo("windowfocus", ed)
        xdo("key", "Escape")
        wait_for("the editor to close", lambda: not visible("^Editor"))
        click(x2 + w2 // 2, y2 + h2 // 2)
        wait_for("the frame again", lambda: frame_window(tool))

        # The tool window's close box ends the program, also while framing.
        cx, cy, cw, _ = geometry(tool)
        click(cx + cw - 13, cy + 10)
        try:
            app.wait(timeout=20)
        except subprocess.TimeoutExpired:
            t.fail("the program did not end on its close box while framing")
    finally:
        if app.poll() is None:
            app.kill()
            app.wait()

print("capture_e2e: ok")
