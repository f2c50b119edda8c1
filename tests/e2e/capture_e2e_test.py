"""The whole program driven from outside, as a person would, on a known
full-screen picture: press, drag, size, press; the file on the Desktop, the
editor's command line, and what the program says when something fails.

A scenario name ending in "_en" runs the programs with an English locale,
whose system code page is 1252, instead of the Japanese one (932): the
program's texts must read the same under both.

usage: capture_e2e_test.py VISTREL_EXE EDITOR_EXE BOX_PROBE_EXE WIN_PROBE_EXE
                           PLANTED_DLL SCENARIO"""

import contextlib
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "wine"))
import winetest as t

vistrel_exe, editor_exe, box_probe, win_probe, planted_dll, scenario = sys.argv[1:7]
# A scenario that mounts file systems does so in a mount namespace of its
# own, where they vanish with its last process.
if scenario == "disk_full" and not os.environ.get("VISTREL_OWN_MOUNTS"):
    os.environ["VISTREL_OWN_MOUNTS"] = "1"
    as_root = ["--map-root-user"] if os.getuid() else []
    os.execvp("unshare", ["unshare", "--mount", "--propagation", "private"] + as_root + ["--", sys.executable] + sys.argv)
english = scenario.endswith("_en")
if english:
    os.environ["LANG"] = "en_US.UTF-8"
work = t.workdir("e2e-" + scenario)
log = os.path.join(work, "editor.log")
os.environ["VISTREL_EDITOR_LOG"] = t.unix_to_wine(log)


def unix_path(windows_path):
    """Where a path on the prefix's drive C: lies."""
    drive, rest = windows_path.split(":", 1)
    t.check(drive.upper() == "C", "%r is not on drive C:" % windows_path)
    return os.path.join(os.environ["WINEPREFIX"], "drive_c", *rest.strip("\\").split("\\"))


def use_prefix(seen):
    """The capture's and the editor's places in the prefix the scenario runs
    in (the test session's, or a desktop's own), the Desktop folder as
    Windows reports it."""
    global shot_path, paint, desktop_dir
    desktop_dir = seen["desktopdir"]
    shot_path = unix_path(desktop_dir + "\\ScreenShot.BMP")
    paint = os.path.join(os.environ["WINEPREFIX"], "drive_c", "windows", "system32", "mspaint.exe")

CANNOT_START = "ペイントブラシを起動することが出来ません。"
NOT_SAVED = "画像を保存できませんでした。"
DISK_FULL = " への書き込み中にディスクがいっぱいになりました。"
ABOUT = ["Vistrelのﾊﾞｰｼﾞｮﾝ情報", "Vistrel Version 1.0", "(C) 2026 Vistrel 開発チーム", "OK"]


def xdo(*args):
    return subprocess.run(["xdotool"] + list(args), capture_output=True, text=True).stdout.split()


def geometry(wid):
    """A window's (x, y, width, height); all 0 for one that has just gone
    (a search may list a window that is destroyed before it is asked)."""
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid], capture_output=True, text=True).stdout
    g = dict(line.split("=") for line in out.split())
    if not all(k in g for k in ("X", "Y", "WIDTH", "HEIGHT")):
        return 0, 0, 0, 0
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


def frame_window(tool, slack=0):
    """The visible top-level window whose left edge touches the tool's right
    (within slack pixels, for windows the system scales)."""
    tx, ty, tw, _ = geometry(tool)
    for wid in xdo("search", "--onlyvisible", "--maxdepth", "1", "--name", ""):
        x, y, w, h = geometry(wid)
        if abs(x - tx - tw) <= slack and abs(y - ty) <= slack and w >= 100 and (w, h) != screen:
            return wid
    return None


def click(x, y):
    xdo("mousemove", str(x), str(y), "click", "1")


def drag(x0, y0, x1, y1, steps=10):
    # The system's move or size loop measures from where the pointer is when
    # it starts (the frame's drag starts from a posted message), so the
    # pointer waits for it; and it rests at the end before the release.
    xdo("mousemove", str(x0), str(y0), "mousedown", "1")
    time.sleep(0.3)
    for i in range(1, steps + 1):
        xdo("mousemove", str(x0 + (x1 - x0) * i // steps), str(y0 + (y1 - y0) * i // steps))
        time.sleep(0.03)
    time.sleep(0.2)
    xdo("mouseup", "1")


def press(tool):
    x, y, w, h = geometry(tool)
    click(x + w // 2, y + h // 2)


def capture_where_it_opens(tool, slack=0):
    """Press, press: a capture of the frame where it opens, once the
    editor's window shows; the frame's geometry."""
    press(tool)
    frame = geometry(wait_for("the frame", lambda: frame_window(tool, slack)))
    press(tool)
    wait_for("the editor window", lambda: visible("^Editor"))
    return frame


def in_corner(tool):
    x, y, w, h = geometry(tool)
    return (x + w, y + h) == primary[2:]


def check_editor_given_the_file():
    """The editor starts with a space and the quoted path of the file on the
    Desktop as its command line."""
    wait_for("the editor", editor_starts)
    line = editor_starts()[0][0]
    t.check(line == '[ "%s\\ScreenShot.BMP"]' % desktop_dir, "editor command line %r" % line)


def editor_starts():
    """Each start of the editor: its command line, and which copy of it ran."""
    if not os.path.exists(log):
        return []
    return [tuple(line.split("\t")) for line in open(log, encoding="utf-8").read().splitlines()]


def take_box(caption="Vistrel", *options):
    """The text of the program's message box (or with --all, the caption and
    every child's text), which is then answered OK."""
    r = t.wine([box_probe] + list(options) + [caption, "20000"], capture_output=True, timeout=60)
    t.check(r.returncode == 0, "no message box captioned %r" % caption)
    return r.stdout.decode("utf-8")


def system():
    """What a Windows program sees of the system, as a dict."""
    r = t.wine([win_probe, "system"], capture_output=True)
    return dict(line.split("=", 1) for line in r.stdout.decode("utf-8").splitlines())


def escape_editor(ed):
    """Escape in the editor's window, once clicked into, as a person does
    (Wine gives it no keys after the X focus was on another program's
    window, until it is clicked)."""
    x, y, w, h = geometry(ed)
    click(x + w // 2, y + h // 2)
    xdo("windowfocus", ed)
    xdo("key", "Escape")


def close_editor():
    escape_editor(wait_for("the editor window", lambda: visible("^Editor"))[0])
    wait_for("the editor to close", lambda: not visible("^Editor"))
    # The program's wait ends with the editor's process, a moment after its
    # window, and drops what input came meanwhile: the next press waits.
    time.sleep(0.3)


# VISTREL_E2E_TALLY names a file that gets a line per checked capture,
# "clean" or "dirty", instead of a failure on the first dirty one (whose
# picture goes beside it): the budget's benchmark counts with it.
TALLY = os.environ.get("VISTREL_E2E_TALLY")


def check_capture(x, y, w, h, expected=None):
    """The capture is expected (by default the picture under x, y, w, h)."""
    img = t.read_bmp(shot_path)
    worst, first = t.compare(img, expected or pattern.crop((x, y, x + w, y + h)))
    if TALLY:
        with open(TALLY, "a") as f:
            f.write("clean\n" if first is None else "dirty\n")
        if first is not None:
            img.save("%s-%s-%d.png" % (TALLY, scenario, int(time.time() * 1000)))
        return
    if first is not None:
        kept = os.path.join(work, "capture-at-%d-%d.png" % (x, y))
        img.save(kept)
        t.fail("capture differs from the picture at %s (by %d); kept as %s" % (first, worst, kept))


def press_then_close(app, tool):
    """The tool window takes a press (it is idle), and its close box then
    ends the program while the frame is open."""
    press(tool)
    wait_for("the frame again", lambda: frame_window(tool))
    x, y, w, _ = geometry(tool)
    click(x + w - 13, y + 10)
    wait_for_end(app, "its close box while framing")


def wait_for_end(app, how):
    try:
        app.wait(timeout=20)
    except subprocess.TimeoutExpired:
        t.fail("the program did not end on " + how)


@contextlib.contextmanager
def vistrel(preexec_fn=None, exe=None, **popen):
    """Starts the program and yields it with its tool window, in the corner."""
    app = subprocess.Popen([t.WINE64, exe or vistrel_exe], stdin=subprocess.DEVNULL, preexec_fn=preexec_fn, **popen)
    try:
        tool = wait_for("the tool window", lambda: visible("^Capture$"))[0]
        wait_for("the tool window in the corner", lambda: in_corner(tool))
        yield app, tool
    finally:
        # An editor left open would hold the test's output open; it is
        # closed through its own window, as a person would.
        for ed in visible("^Editor"):
            escape_editor(ed)
        if app.poll() is None:
            app.kill()
            app.wait()


def scenario_capture():
    """Press, drag by the client area, size by the border, press: the file
    holds the picture under the frame's whole window rectangle, and the
    editor got a space and the quoted path."""
    with vistrel() as (app, tool):
        tx, ty, tw, th = geometry(tool)
        press(tool)
        frame = wait_for("the frame", lambda: frame_window(tool))
        fx, fy, fw, fh = geometry(frame)
        t.check((fx, fy) == centred(fw, fh), "frame at %s, size %sx%s" % ((fx, fy), fw, fh))

        # Dragged by its client area, the frame moves and the tool follows.
        drag(fx + 30, fy + 30, fx - 170, fy - 120)
        wait_for("the drag", lambda: geometry(frame)[:2] == (fx - 200, fy - 150))
        fx, fy, fw, fh = geometry(frame)
        gx, gy, gw, gh = wait_for("docking", lambda: (lambda g: g if g[0] + g[2] == fx else None)(geometry(tool)))
        t.check((gy, gw, gh) == (fy, tw, th), "tool window %s after the drag, frame top %d" % ((gx, gy, gw, gh), fy))

        # Its bottom-right corner dragged far inwards stops at 150 x 150.
        drag(fx + fw - 2, fy + fh - 2, fx + 40, fy + 40)
        wait_for("the size change", lambda: geometry(frame) != (fx, fy, fw, fh))
        time.sleep(0.3)
        fx, fy, fw, fh = geometry(frame)
        t.check((fw, fh) == (150, 150), "frame sized to %dx%d" % (fw, fh))

        press(tool)
        check_editor_given_the_file()
        check_capture(fx, fy, fw, fh)
        t.check(in_corner(tool), "tool window not back in the corner")

        # A press made while the editor runs is neither taken then nor
        # replayed once it has ended.
        wait_for("the editor window", lambda: visible("^Editor"))
        press(tool)
        time.sleep(1)
        t.check(frame_window(tool) is None, "the tool window responded while the editor ran")
        close_editor()
        nothing_replayed(tool)
        press(tool)
        wait_for("the frame again", lambda: frame_window(tool))

        # The close box ends the program, also while framing.
        cx, cy, cw, _ = geometry(tool)
        click(cx + cw - 13, cy + 10)
        wait_for_end(app, "its close box while framing")


def nothing_replayed(tool):
    """No frame opens and no editor starts of its own, once the editor has
    ended; the tool window sits idle in its corner."""
    starts = len(editor_starts())
    time.sleep(1.5)
    t.check(frame_window(tool) is None, "a press made during the wait opened a frame after it")
    t.check(len(editor_starts()) == starts, "a press made during the wait captured after it")
    t.check(in_corner(tool), "the tool window left its corner after the wait")


def scenario_default_area():
    """Two presses without moving capture the centred area and replace the
    file there; two presses while the editor runs are dropped; Escape in
    the tool window ends the program while framing."""
    Image.new("RGB", (10, 10), (255, 0, 0)).save(shot_path, "BMP")
    with vistrel() as (app, tool):
        press(tool)
        frame = wait_for("the frame", lambda: frame_window(tool))
        fx, fy, fw, fh = geometry(frame)
        press(tool)
        wait_for("the editor", editor_starts)
        check_capture(fx, fy, fw, fh)
        wait_for("the editor window", lambda: visible("^Editor"))
        press(tool)
        time.sleep(0.3)
        press(tool)
        close_editor()
        nothing_replayed(tool)

        press(tool)
        wait_for("the frame again", lambda: frame_window(tool))
        x, y, w, _ = geometry(tool)
        click(x + 8, y + 8)  # the caption: activates the tool window
        xdo("key", "Escape")
        wait_for_end(app, "Escape while framing")


def scenario_no_editor():
    """No editor at its place: the message box, captioned with the program's
    name, and no wait; the tool window then takes the next press. The
    program runs under a Japanese name, some of whose characters have a
    backslash as their second byte in code page 932."""
    away = paint + ".away"
    renamed = os.path.join(work, "ソフト表示.exe")
    shutil.copy(vistrel_exe, renamed)
    os.rename(paint, away)
    try:
        with vistrel(exe=renamed) as (app, tool):
            press(tool)
            wait_for("the frame", lambda: frame_window(tool))
            press(tool)
            text = take_box("ソフト表示")
            t.check(text == CANNOT_START, "message %r" % text)
            t.check(os.path.exists(shot_path), "no capture was written")
            press_then_close(app, tool)
    finally:
        os.rename(away, paint)


def small_files():
    """In the child: writes beyond 20 000 bytes fail instead of killing it."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (20000, 20000))


def refused(tool, expected, how):
    """A capture the program cannot save: press, press, and its message box,
    whose text expected accepts."""
    press(tool)
    wait_for("the frame", lambda: frame_window(tool))
    press(tool)
    text = take_box().replace("\r\n", "\n")  # as the box shows a line break
    t.check(expected(text), "message %r when %s" % (text, how))


def last_capture_kept(last, how):
    """The last capture, byte for byte, and nothing beside it."""
    t.check(open(shot_path, "rb").read() == last, "the last capture changed when " + how)
    left = os.listdir(os.path.dirname(shot_path))
    t.check(left == ["ScreenShot.BMP"], "the Desktop holds %s when %s" % (left, how))


def scenario_not_saved():
    """Whatever keeps a capture from being saved, the user is told, the last
    capture stays whole, nothing is left beside it and the editor does not
    start: the old file held open by another program, read-only, a folder
    in its place, the Desktop folder gone, a write that fails part-way. Once
    nothing is in the way, the next capture replaces the old one."""
    Image.new("RGB", (10, 10), (255, 0, 0)).save(shot_path, "BMP")
    last = open(shot_path, "rb").read()
    desktop = os.path.dirname(shot_path)
    not_saved = lambda text: text == NOT_SAVED + "\n" + desktop_dir + "\\ScreenShot.BMP"
    with vistrel() as (app, tool):
        holder = subprocess.Popen([t.WINE64, win_probe, "hold", desktop_dir + "\\ScreenShot.BMP"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            t.check(holder.stdout.readline().strip() == b"held", "the file could not be held open")
            refused(tool, not_saved, "the file is held open")
        finally:
            holder.stdin.close()
            holder.wait(timeout=20)
        last_capture_kept(last, "the file was held open")

        # Each obstacle goes again even when its step fails: the Desktop is
        # shared with the tests that follow.
        os.chmod(shot_path, 0o444)
        try:
            refused(tool, not_saved, "the file is read-only")
        finally:
            os.chmod(shot_path, 0o644)
        last_capture_kept(last, "the file was read-only")

        os.remove(shot_path)
        os.mkdir(shot_path)
        try:
            refused(tool, not_saved, "a folder has its name")
            t.check(os.listdir(desktop) == ["ScreenShot.BMP"] and os.listdir(shot_path) == [],
                    "the folder in the file's place changed")
        finally:
            shutil.rmtree(shot_path, ignore_errors=True)

        away = desktop + ".away"
        os.rename(desktop, away)
        try:
            refused(tool, not_saved, "the Desktop folder is gone")
            t.check(not os.path.lexists(desktop), "the Desktop folder came back as %s" % desktop)
        finally:
            os.rename(away, desktop)
        t.check(editor_starts() == [], "the editor was started")

        fx, fy, fw, fh = capture_where_it_opens(tool)
        check_capture(fx, fy, fw, fh)
        close_editor()

    with open(shot_path, "wb") as f:
        f.write(last)
    with vistrel(preexec_fn=small_files) as (app, tool):
        refused(tool, lambda text: text == desktop_dir + "\\ScreenShot.BMP" + DISK_FULL, "a write fails part-way")
        last_capture_kept(last, "a write failed part-way")
        t.check(len(editor_starts()) == 1, "the editor was started")
        press_then_close(app, tool)


def scenario_disk_full():
    """The Desktop on a small file system that fills up during the write
    (a tmpfs in this test's own mount namespace): the message, the last
    capture whole, nothing left beside it; and once there is room, the next
    capture replaces it."""
    Image.new("RGB", (40, 40), (0, 0, 255)).save(shot_path, "BMP")
    last = open(shot_path, "rb").read()
    with vistrel() as (app, tool):
        refused(tool, lambda text: text == desktop_dir + "\\ScreenShot.BMP" + DISK_FULL, "the disk fills up")
        last_capture_kept(last, "the disk filled up")
        t.check(editor_starts() == [], "the editor was started")

        subprocess.run(["mount", "-o", "remount,size=4m", os.path.dirname(shot_path)], check=True)
        fx, fy, fw, fh = capture_where_it_opens(tool)
        check_capture(fx, fy, fw, fh)
        t.check(os.listdir(os.path.dirname(shot_path)) == ["ScreenShot.BMP"], "files were left on the Desktop")
        close_editor()


def small_desktop(prefix):
    """Before the desktop's server starts: its Desktop folder on a tmpfs of
    96 KiB, too small for a capture of the frame where it opens."""
    folder = os.path.join(prefix, "drive_c", "users", USER, "Desktop")
    subprocess.run(["mount", "-t", "tmpfs", "-o", "size=96k,mode=0755", "vistrel-small-desktop", folder], check=True)


def scenario_answering():
    """While the editor is open the program keeps answering: past the
    system's 5 s the tool window is not taken for hung and answers a
    message, a window laid over it and taken away leaves it drawn as before,
    and clicks and keys given to it (Escape among them) do nothing, then or
    after. A close request from another program during the wait ends the
    program at once, the editor staying open on the saved capture."""
    with vistrel() as (app, tool):
        fx, fy, fw, fh = capture_where_it_opens(tool)
        waiting_since = time.time()
        x, y, w, h = geometry(tool)
        wait_for("the tool window drawn", lambda: shows_itself(tool), timeout=3)
        drawn = t.screenshot().crop((x, y, x + w, y + h))
        with t.cover((x, y, w, h)):
            pass
        wait_for("the tool window drawn again once uncovered",
                 lambda: t.screenshot().crop((x, y, x + w, y + h)) == drawn, timeout=3)

        press(tool)
        xdo("windowfocus", tool)
        xdo("key", "space", "Return", "Escape")
        time.sleep(max(0, waiting_since + 6.5 - time.time()))
        seen = t.wine([win_probe, "answers", "Capture"], capture_output=True, text=True).stdout.strip()
        t.check(seen == "hung=0 answered=1", "after 6.5 s of the editor's wait: %s" % seen)
        t.check(app.poll() is None and frame_window(tool) is None, "input given during the wait was taken")
        close_editor()
        nothing_replayed(tool)
        t.check(app.poll() is None, "a key given during the wait ended the program after it")

        fx, fy, fw, fh = capture_where_it_opens(tool)
        t.wine([win_probe, "close", "Capture"])
        wait_for_end(app, "a close request while the editor runs")
        t.check(visible("^Editor"), "the editor went with the program")
        check_capture(fx, fy, fw, fh)
        t.check(len(editor_starts()) == 2, "editor starts: %s" % editor_starts())
        close_editor()


def scenario_session_end():
    """The session ends while the editor is open (wineboot --end-session asks
    every program, as Windows does at sign-out or shutdown): the program
    does not hold it up and ends with it, the capture on the Desktop whole.
    On a desktop of its own, since the session's end takes every program
    of its prefix with it."""
    with vistrel() as (app, tool):
        fx, fy, fw, fh = capture_where_it_opens(tool)
        try:
            t.wine(["wineboot", "--end-session"], capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            t.fail("the session's end waited 30 s on the program")
        wait_for_end(app, "the end of the session")
        check_capture(fx, fy, fw, fh)


def settle_floor_ms():
    """The settle floor the program is built with: the benchmark's own, or
    the one in the source."""
    if os.environ.get("VISTREL_SETTLE_FLOOR_MS"):
        return int(os.environ["VISTREL_SETTLE_FLOOR_MS"])
    header = os.path.join(os.path.dirname(__file__), "..", "..", "src", "windowing", "ScreenSettle.h")
    return int(re.search(r"#define VISTREL_SETTLE_MS (\d+)", open(header).read()).group(1))


RELAYED = "user32.SetWindowPos;user32.MoveWindow;user32.SetWindowDisplayAffinity;gdi32.BitBlt"
MOVES = ("user32.SetWindowPos", "user32.MoveWindow")
AFFINITY = "user32.SetWindowDisplayAffinity"
EXCLUDE_FROM_CAPTURE, SHOWN_IN_CAPTURES = 0x11, 0


def relay_events(trace):
    """The relayed calls of a trace (+timestamp) as (ms, thread, Call or Ret,
    function, arguments as numbers), in order."""
    events = []
    for line in trace.splitlines():
        m = re.match(r"(\d+\.\d+):([0-9a-f]+):(Call|Ret)  ?(%s)\(([^)]*)" % RELAYED.replace(";", "|").replace(".", "\\."),
                     line)
        if m:
            args = [int(a, 16) & 0xFFFFFFFF for a in m.group(5).split(",") if a]
            events.append((float(m.group(1)) * 1000, m.group(2), m.group(3), m.group(4), args))
    return events


def offscreen_moves(events):
    """The indices of the calls that move a window off the screen."""
    return [i for i, e in enumerate(events)
            if e[2] == "Call" and e[3] == "user32.SetWindowPos" and e[4][2] == t.SCREEN_W]


def move_to_grab_ms(events):
    """Of the last capture in a relay trace: the time from the return of the
    program's last window move to its grab, the first BitBlt on its thread
    once both windows have gone off the screen."""
    off = offscreen_moves(events)
    t.check(len(off) >= 2, "the trace shows no windows leaving the screen")
    thread = events[off[-1]][1]
    grab = next((i for i in range(off[-1], len(events)) if events[i][1] == thread and events[i][2] == "Call"
                 and events[i][3] == "gdi32.BitBlt"), None)
    t.check(grab is not None, "the trace shows no grab")
    last_move = max(e[0] for e in events[:grab] if e[1] == thread and e[2] == "Ret" and e[3] in MOVES)
    return events[grab][0] - last_move


def check_exclusion(events, captures):
    """Where the system can leave windows out of captures (Windows 10 2004
    and later), the program asks for it only as the capture begins, for the
    frame and the tool window, each just before the windows leave the
    screen, and shows the tool window in captures again once the grab is
    over; a screen share sees the frame while the user places it.
    Elsewhere it never asks."""
    calls = [i for i, e in enumerate(events) if e[2] == "Call" and e[3] == AFFINITY]
    if os.environ.get("VISTREL_LANE") != "wine10":
        t.check(calls == [], "the exclusion was asked for on a system that would show the window black")
        return
    for i in calls:
        mode, thread = events[i][4][1], events[i][1]
        following = next((e for e in events[i + 1:] if e[1] == thread and e[2] == "Call" and e[3] != AFFINITY), None)
        if mode == EXCLUDE_FROM_CAPTURE:
            t.check(following is not None and following[3] == "user32.SetWindowPos" and following[4][2] == t.SCREEN_W,
                    "the exclusion was asked for while the user framed (the next call: %s)" % (following,))
        else:
            t.check(mode == SHOWN_IN_CAPTURES, "display affinity %#x asked for" % mode)
            since = max([j for j in calls if j < i], default=0)  # the tool window's exclusion
            t.check(any(e[1] == thread and e[3] == "gdi32.BitBlt" for e in events[since:i]),
                    "the tool window was shown again before the grab")
    modes = [events[i][4][1] for i in calls]
    t.check(modes == [EXCLUDE_FROM_CAPTURE, EXCLUDE_FROM_CAPTURE, SHOWN_IN_CAPTURES] * captures,
            "display affinities asked for over %d captures: %s" % (captures, modes))


def scenario_settle_floor():
    """The grab comes no sooner than the settle floor after the program's
    windows last moved, whatever the system's compositor reports (Wine 10
    says it composes, and its DwmFlush returns at once); and the windows are
    left out of screen captures only for the grab. Read from Wine's relay
    trace of two captures, with timestamps."""
    floor = settle_floor_ms()
    trace_path = os.path.join(work, "relay.log")
    with open(trace_path, "w") as trace:
        env = dict(os.environ, WINEDEBUG="+timestamp,+relay")
        with vistrel(env=env, stderr=trace) as (app, tool):
            for _ in range(2):
                fx, fy, fw, fh = capture_where_it_opens(tool)
                check_capture(fx, fy, fw, fh)
                close_editor()
    events = relay_events(open(trace_path, errors="replace").read())
    gap = move_to_grab_ms(events)
    print("last window move to the grab: %.0f ms (floor %d ms)" % (gap, floor))
    t.check(gap >= floor - 1, "the grab came %.0f ms after the windows' last move, before the %d ms floor"
            % (gap, floor))
    check_exclusion(events, 2)


def scenario_planted_library():
    """A dwmapi.dll beside the program, where Windows would look first, is
    never loaded: neither by the frame nor by the capture."""
    folder = os.path.join(work, "downloads")
    os.mkdir(folder)
    for f in (vistrel_exe, win_probe, planted_dll):
        shutil.copy(f, folder)
    mark = os.path.join(work, "planted.log")
    os.environ["VISTREL_PLANTED_MARK"] = t.unix_to_wine(mark)
    # Native before built-in, as on Windows, where a library in the
    # program's folder is found before the system's.
    os.environ["WINEDLLOVERRIDES"] += ";dwmapi=n,b"

    # The set-up: a program that loads it by name gets the planted one.
    r = t.wine([os.path.join(folder, os.path.basename(win_probe)), "load", "dwmapi"],
               capture_output=True, text=True)
    t.check(r.stdout.strip() == "loaded" and os.path.exists(mark),
            "the planted library would not be loaded: %r" % r.stdout)
    os.remove(mark)

    with vistrel(exe=os.path.join(folder, os.path.basename(vistrel_exe))) as (app, tool):
        press(tool)
        wait_for("the frame", lambda: frame_window(tool))
        press(tool)
        wait_for("the editor", editor_starts)
        close_editor()
    t.check(not os.path.exists(mark), "the planted dwmapi.dll was loaded")


def drag_frame_to(tool, frame, x, y):
    """Drags the frame by its middle (the pointer stays on the screen while
    the frame goes partly off it) until its top-left corner is at x, y;
    returns its new geometry."""
    fx, fy, fw, fh = geometry(frame)
    drag(fx + fw // 2, fy + fh // 2, x + fw // 2, y + fh // 2)
    return wait_for("the drag", lambda: (lambda g: g if g[:2] == (x, y) else None)(geometry(frame)))


def shows_itself(tool):
    """Whether the screen shows the tool window (no more than a tenth of its
    pixels those of the picture under it) rather than what it covers."""
    x, y, w, h = geometry(tool)
    shot = t.screenshot().crop((x, y, x + w, y + h))
    same = sum(a == b for a, b in zip(shot.getdata(), pattern.crop((x, y, x + w, y + h)).getdata()))
    return same <= w * h // 10


def capture_at(tool, place=None, composited=False, docking=None):
    """One capture, the way a person makes it: press, the frame dragged to
    place (its top-left corner) when one is given, press. The file holds
    exactly the picture under the frame (black where the frame was off the
    screen), and the tool window is back in its corner when the editor
    starts. docking, when given, checks the tool window against the frame
    before the second press."""
    press(tool)
    frame = wait_for("the frame", lambda: frame_window(tool))
    if place:
        drag_frame_to(tool, frame, *place)
    fx, fy, fw, fh = geometry(frame)
    # The press goes where the tool window is once it has followed the frame.
    docked_to(tool, (fx, fy, fw, fh))
    if docking:
        docking(tool, (fx, fy, fw, fh))
    if composited:
        # The set-up: the frame is drawn translucent over the picture, which
        # only a compositor does.
        x, y = fx + fw // 2 - 40, fy + fh // 2 + 30
        seen, under = t.screenshot().getpixel((x, y)), pattern.getpixel((x, y))
        t.check(seen != under and seen != (0, 0, 0), "the frame is not composited at %s: %s" % ((x, y), seen))
    press(tool)
    wait_for("the editor", lambda: visible("^Editor"))
    t.check(in_corner(tool), "tool window not in its corner when the editor started")
    # A compositor under load may take a moment to show the window's move
    # back; a tool window left blank stays so for as long as the editor runs.
    wait_for("the tool window to be drawn while the editor runs", lambda: shows_itself(tool), timeout=3)
    check_capture(fx, fy, fw, fh)
    close_editor()


def first_round(tool):
    """A capture where the frame opens, unchecked: it tells the frame's size
    (width, height) and where it opened."""
    fx, fy, fw, fh = capture_where_it_opens(tool)
    close_editor()
    return fw, fh, (fx, fy)


def repeated_captures(places, composited=False):
    """Captures at the places in turn (None: where the frame opens), again
    and again: VISTREL_E2E_ROUNDS rounds, 3 by default."""
    rounds = int(os.environ.get("VISTREL_E2E_ROUNDS", "3"))
    with vistrel() as (app, tool):
        fw, fh, _ = first_round(tool)
        corner = (primary[2] - fw, primary[3] - fh)
        for i in range(rounds):
            place = places[i % len(places)]
            capture_at(tool, corner if place == "corner" else place, composited)


def scenario_corner():
    """The frame over the screen's bottom-right corner, where the tool window
    lives: the capture holds the picture only."""
    repeated_captures(["corner"])


def scenario_composited():
    """Captures under a compositor, in the middle, over the corner and at
    the top left: never a trace of the frame, the tool window or a shadow."""
    repeated_captures([None, "corner", (120, 90)], composited=True)


def scenario_off_screen():
    """The frame dragged partly past the screen's bottom-right and top-left
    edges: the file has the frame's full size, the part that was on the
    screen exact, the rest black."""
    with vistrel() as (app, tool):
        fw, fh, _ = first_round(tool)
        for place in [(t.SCREEN_W - fw + 60, t.SCREEN_H - fh + 40), (-60, -40)]:
            capture_at(tool, place)


def docked_as_specified(tool, frame):
    """The tool window against the frame's left edge, or its right edge when
    that would put it left of the primary's x 0: a rule that knows nothing
    of monitors. Coordinates here are the X screen's."""
    fx, fy, fw, fh = frame
    tx, ty, tw, th = wait_for("docking", lambda: (lambda g: g if g[1] == fy else None)(geometry(tool)))
    x = fx - tw if fx - tw - primary[0] >= 0 else fx + fw
    t.check((tx, ty) == (x, fy), "tool window at %s, frame at %s" % ((tx, ty), (fx, fy)))


def scenario_monitors():
    """Four monitors: the primary, one left of it and one above it (at
    negative coordinates), and a shorter one to its right. Captures on the
    primary, on the left and upper monitors, and straddling the primary and
    the shorter one, each pixel-exact; the tool window docks by its rule."""
    with vistrel() as (app, tool):
        fw, fh, opened = first_round(tool)
        t.check(opened == centred(fw, fh), "the frame opened at %s, not in the primary's middle" % (opened,))
        places = [None, (300, 1000), (1500, 200), (2560 - fw // 2, 850)]
        for place in places:
            capture_at(tool, place, docking=docked_as_specified)


def open_about(tool):
    """Opens the About box through the system menu's last item, as the
    keyboard reaches it."""
    x, y, _, _ = geometry(tool)
    click(x + 8, y + 8)  # the caption: activates the tool window
    xdo("key", "alt+space")
    time.sleep(0.5)
    xdo("key", "Up", "Return")


def scenario_about():
    """The About box, opened through the system menu's last item, as the
    keyboard reaches it."""
    with vistrel() as (app, tool):
        open_about(tool)
        texts = take_box(ABOUT[0], "--all").splitlines()
        t.check(texts == ABOUT, "About box reads %r" % texts)


def scenario_named_desktop():
    """A capture into a Desktop folder that the system's code page cannot
    name: the file is exact and in that folder, no other folder gets one,
    and the editor's command line names the real path."""
    with vistrel() as (app, tool):
        fx, fy, fw, fh = capture_where_it_opens(tool)
        check_editor_given_the_file()
        check_capture(fx, fy, fw, fh)
        close_editor()
    for folder in folders[1:]:
        t.check(os.listdir(unix_path(folder)) == [], "a capture went to %s" % folder)


def reg(*args):
    r = t.wine(["reg"] + list(args), capture_output=True)
    t.check(r.returncode == 0, "reg %s: %s" % (args, r.stdout + r.stderr))


APP_PATHS = "\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\mspaint.exe"


def scenario_paint_places():
    """Paint where Windows 11 and others keep it: with none in the system
    folder, the per-user alias folder, then the App Paths registration
    (per user before per machine, quoted and with environment strings), and
    the message box only when there is none at all."""
    os.remove(paint)
    alias = unix_path(in_profile("AppData", "Local", "Microsoft", "WindowsApps", "mspaint.exe"))
    machine = "C:\\Program Files\\Paint 11\\PaintApp.exe"
    user = in_profile("Tools", "ペイント.exe")
    for place in (alias, unix_path(machine), unix_path(user)):
        os.makedirs(os.path.dirname(place), exist_ok=True)
        shutil.copy(editor_exe, place)
    os.remove(alias)
    places = [
        (lambda: shutil.copy(editor_exe, alias), alias),
        (lambda: (os.remove(alias), reg("add", "HKLM" + APP_PATHS, "/ve", "/t", "REG_EXPAND_SZ", "/d",
                                        '"%ProgramFiles%\\Paint 11\\PaintApp.exe"', "/f")), unix_path(machine)),
        (lambda: reg("add", "HKCU" + APP_PATHS, "/ve", "/d", user, "/f"), unix_path(user)),
    ]
    with vistrel() as (app, tool):
        for make, where in places:
            make()
            fx, fy, fw, fh = capture_where_it_opens(tool)
            started = unix_path(editor_starts()[-1][1])
            t.check(os.path.samefile(started, where), "the editor started from %s, expected %s" % (started, where))
            check_capture(fx, fy, fw, fh)
            close_editor()
        reg("delete", "HKCU" + APP_PATHS, "/f")
        reg("delete", "HKLM" + APP_PATHS, "/f")
        press(tool)
        wait_for("the frame", lambda: frame_window(tool))
        press(tool)
        text = take_box()
        t.check(text == CANNOT_START, "message %r" % text)


def scenario_escape_frame():
    """Escape, and Alt+F4, in the frame end the framing: the frame goes, the
    tool window returns to its corner, and the next press opens a new
    centred frame."""
    with vistrel() as (app, tool):
        for key in ("Escape", "alt+F4"):
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            fx, fy, fw, fh = geometry(frame)
            t.check((fx, fy) == centred(fw, fh), "frame at %s, size %sx%s" % ((fx, fy), fw, fh))
            drag_frame_to(tool, frame, 100, 120)
            xdo("windowfocus", frame)
            xdo("key", key)
            wait_for("the frame to go on " + key, lambda: not visible_id(frame))
            wait_for("the tool window in its corner", lambda: in_corner(tool))
            t.check(frame_window(tool) is None, "a frame is still docked")
        t.check(editor_starts() == [], "the editor was started")


def visible_id(wid):
    return wid in xdo("search", "--onlyvisible", "--maxdepth", "1", "--name", "")


def window_name(wid):
    return subprocess.run(["xdotool", "getwindowname", wid], capture_output=True, text=True).stdout.strip()


def docked_to(tool, frame):
    """The tool window against the frame's left or right edge, tops equal,
    once it has followed the frame."""
    fx, fy, fw, fh = frame
    return wait_for("docking to %s" % (frame,),
                    lambda: (lambda x, y, w, h: y == fy and (x + w == fx or x == fx + fw))(*geometry(tool)))


def key_step(tool, frame, keys, expected):
    """keys given to the frame, which is active: it is at expected (x, y,
    width, height) after them, and the tool window docked to it."""
    xdo("key", keys)
    wait_for("%s to put the frame at %s (it is at %s)" % (keys, expected, geometry(frame)),
             lambda: geometry(frame) == expected, timeout=3)
    docked_to(tool, expected)


def readout_band(frame):
    """The screen where the frame's readout is: a band below its circle."""
    fx, fy, fw, fh = geometry(frame)
    cx, cy = fx + fw // 2, fy + fh // 2
    return t.screenshot().crop((cx - 60, cy + 27, cx + 60, cy + 45))


def check_readout(band):
    """The band shows a readout: white text on the frame's black, some 50
    pixels wide or more, centred below the circle, and nothing else there
    (no mark, no ground showing through)."""
    lit = [(x, y) for y in range(band.height) for x in range(band.width) if min(band.getpixel((x, y))) >= 200]
    t.check(len(lit) >= 40, "no readout below the circle (%d white pixels)" % len(lit))
    xs = [x for x, _ in lit]
    left, right = min(xs), max(xs) + 1
    t.check(right - left >= 50, "the readout is %d pixels wide" % (right - left))
    t.check(abs((left + right) - band.width) <= 6, "the readout is not centred: %d to %d" % (left, right))
    others = sum(1 for p in band.getdata() if 8 < max(p) and min(p) < 200)
    t.check(others <= len(lit), "the band shows more than white on black: %d other pixels" % others)


def scenario_keys():
    """Keys on the frame, which is active as it opens: arrows move it a
    pixel, with Ctrl ten; with Shift they move its right or bottom edge;
    the tool window docks after each. Its window's text, and its readout on
    the screen, show its size. Held keys stop at the 150 x 150 minimum.
    Enter captures exactly the frame's rectangle."""
    with vistrel() as (app, tool):
        press(tool)
        frame = wait_for("the frame", lambda: frame_window(tool))
        x, y, w, h = geometry(frame)
        t.check(window_name(frame) == "%d × %d" % (w, h), "the frame's text reads %r" % window_name(frame))
        band = readout_band(frame)
        check_readout(band)
        steps = [("Right", (1, 0, 0, 0)), ("ctrl+Right", (10, 0, 0, 0)), ("Up", (0, -1, 0, 0)),
                 ("ctrl+Down", (0, 10, 0, 0)), ("Left", (-1, 0, 0, 0)), ("shift+Right", (0, 0, 1, 0)),
                 ("shift+Down", (0, 0, 0, 1)), ("ctrl+shift+Left", (0, 0, -10, 0)), ("ctrl+shift+Up", (0, 0, 0, -10))]
        for keys, (dx, dy, dw, dh) in steps:
            x, y, w, h = x + dx, y + dy, w + dw, h + dh
            key_step(tool, frame, keys, (x, y, w, h))
        t.check(window_name(frame) == "%d × %d" % (w, h), "the frame's text reads %r" % window_name(frame))
        check_readout(readout_band(frame))
        t.check(readout_band(frame) != band, "the readout did not change with the frame's size")

        # Held, the keys repeat at the keyboard's rate, down to the minimum.
        for arrow in ("Left", "Up"):
            xdo("keydown", "ctrl+shift+" + arrow)
            time.sleep(2)
            xdo("keyup", arrow)  # first, so that no repeat comes without the modifiers
            xdo("keyup", "ctrl+shift")
        wait_for("the frame at the minimum (it is %s)" % (geometry(frame),),
                 lambda: geometry(frame)[2:] == (150, 150), timeout=3)
        docked_to(tool, geometry(frame))
        t.check(window_name(frame) == "150 × 150", "the frame's text reads %r" % window_name(frame))

        key_step(tool, frame, "ctrl+Right", (x + 10, y, 150, 150))
        xdo("key", "Return")
        check_editor_given_the_file()
        check_capture(x + 10, y, 150, 150)
        t.check(in_corner(tool), "tool window not in its corner")
        close_editor()


@contextlib.contextmanager
def probe_window(rect, *options):
    """A window of another program at rect (x, y, w, h), painted in bands,
    until the block ends."""
    proc = subprocess.Popen([t.WINE64, win_probe, "window"] + [str(v) for v in rect] + list(options),
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    try:
        t.check(proc.stdout.readline().strip() in (b"shown", b"made"), "the probe's window was not made")
        yield proc
    finally:
        proc.stdin.close()
        proc.wait(timeout=20)


def scenario_fit():
    """A double-click in the frame and notches of the wheel out fit it to the
    window beneath it (past a hidden window above that one), neither
    dragging nor maximising anything;
    the tool window docks, and the capture is that window's pixels exactly."""
    target = (400, 240, 400, 300)  # under the frame as it opens
    # Above it, a hidden window under the double-click's point.
    with probe_window(target), probe_window((560, 300, 200, 150), "hidden"):
        x, y, w, h = target
        wait_for("the probe's window drawn", lambda: visible("^Probe window$"))
        time.sleep(0.5)
        seen = t.screenshot().crop((x, y, x + w, y + h))
        with vistrel() as (app, tool):
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            fx, fy, fw, fh = geometry(frame)
            t.check(fx > x and fy > y and fx + fw < x + w and fy + fh < y + h, "the frame opened beyond the window")
            fitted_out(frame, fx + fw // 2, fy + 20, target, "the window")
            docked_to(tool, target)
            time.sleep(0.5)
            t.check(geometry(frame) == target, "the frame moved on after the fit: %s" % (geometry(frame),))
            probe = visible("^Probe window$")[0]
            t.check(geometry(probe) == target, "the window beneath changed: %s" % (geometry(probe),))
            press(tool)
            wait_for("the editor", lambda: visible("^Editor"))
            check_capture(*target, expected=seen)
            close_editor()


def double_click(x, y):
    xdo("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")


def fitted(frame, expected, how):
    """The frame at expected (x, y, width, height) after a fit."""
    wait_for("%s: the frame at %s (it is at %s)" % (how, expected, geometry(frame)),
             lambda: geometry(frame) == expected, timeout=5)


def fitted_out(frame, x, y, expected, how):
    """A double-click at x, y, then notches of the wheel out until the frame
    is at expected: the probes' windows are drawn in cells, which the fit
    takes for panels, and the window's own rules hold further out."""
    before = geometry(frame)
    double_click(x, y)
    for _ in range(12):
        deadline = time.time() + 3
        while geometry(frame) == before and time.time() < deadline:
            time.sleep(0.05)
        if geometry(frame) in (before, expected):
            break  # there, or a notch past where the chain ends
        before = geometry(frame)
        wheel(True)
    fitted(frame, expected, how)


def scenario_edges():
    """The edges of a desktop like Windows': beneath everything a window of
    the desktop's own class (WorkerW) spans the monitors, and a taskbar
    (Shell_TrayWnd) runs along the main monitor's bottom. A double-click
    fits the frame to the monitor under the bare desktop; a double-click
    and notches out, to the taskbar grown upwards on its monitor (the
    capture is those pixels), and to a maximised window's work area. (The taskbar's stand-in ends short of the
    tool window's corner, where it would take the presses.) With two monitors of different sizes,
    the frame fits the smaller one, and a held Ctrl+Down keeps some of its
    inside on it rather than in the gap below. Enter in the frame does
    nothing while the About box is open, and captures once it is closed."""
    seen = system()
    left, top, right, bottom = (int(v) for v in seen["work"].split(","))
    two = seen["monitors"] == "2"
    with probe_window((0, 0, screen[0], screen[1]), "class=WorkerW", "bottom"), \
            probe_window((0, 752, 1100, 48), "class=Shell_TrayWnd", "topmost"):
        time.sleep(0.5)
        shown = t.screenshot()
        with vistrel() as (app, tool):
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            fx, fy, fw, fh = geometry(frame)
            double_click(fx + fw // 2, fy + 20)
            fitted(frame, (0, 0, 1280, 800), "the bare desktop")
            taskbar = (0, 650, 1100, 150)
            fitted_out(frame, 600, 776, taskbar, "the taskbar")
            docked_to(tool, taskbar)
            xdo("key", "Return")
            wait_for("the editor", lambda: visible("^Editor"))
            check_capture(*taskbar, expected=shown.crop((0, 650, 1100, 800)))
            close_editor()

            xdo("windowraise", tool)  # over the desktop's stand-in in X, as on Windows
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            fx, fy, fw, fh = geometry(frame)
            with probe_window((200, 150, 500, 400), "maximised"):
                # X keeps no topmost order for Wine's unmanaged windows: the
                # new window is raised over the frame there, not on Windows.
                time.sleep(0.5)
                xdo("windowraise", frame)
                time.sleep(0.3)
                fitted_out(frame, fx + fw // 2, fy + 20, (left, top, right - left, bottom - top), "a maximised window")
            if two:
                xdo("key", "--repeat", "30", "--delay", "30", "ctrl+Right")
                wait_for("the frame moved onto B", lambda: geometry(frame)[0] == 300)
                double_click(1500, 300)
                fitted(frame, (1280, 0, 1024, 600), "the bare desktop on B")
                xdo("keydown", "ctrl+Down")
                time.sleep(4)  # 60 steps would reach B's bottom, the repeat makes some 80
                xdo("keyup", "Down")
                xdo("keyup", "ctrl")
                time.sleep(0.3)
                x, y, w, h = geometry(frame)
                t.check((x, w, h) == (1280, 1024, 600) and 580 <= y < 600,
                        "held Ctrl+Down took the frame to %s: into the gap below B" % ((x, y, w, h),))
                docked_to(tool, (x, y, w, h))

            # Enter in the frame under the About box takes nothing: a new
            # frame in the middle, the tool window beside it.
            xdo("key", "Escape")
            wait_for("the tool window in its corner", lambda: in_corner(tool))
            xdo("windowraise", tool)
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            open_about(tool)
            about = wait_for("the About box", lambda: visible("^" + ABOUT[0]))[0]
            x, y, w, h = geometry(frame)
            xdo("windowraise", frame)  # over the About box in X, as it is on Windows
            click(x + w // 2, y + h // 2)
            xdo("key", "Return")
            time.sleep(1.5)
            t.check(len(editor_starts()) == 1, "Enter under the About box took a capture")
            t.check(visible_id(about) and visible_id(frame), "the About box or the frame went on Enter")
            take_box(ABOUT[0])
            wait_for("the About box to close", lambda: not visible_id(about))
            click(x + w // 2, y + h // 2)
            xdo("key", "Return")
            wait_for("the editor after the About box", lambda: len(editor_starts()) == 2)
            close_editor()


def choose_last_region(tool):
    """The system menu's item for the last area, as the keyboard reaches it
    (the one above the last); a greyed item may leave the menu open, which
    a click on the caption then closes."""
    x, y, _, _ = geometry(tool)
    click(x + 8, y + 8)
    xdo("key", "alt+space")
    time.sleep(0.5)
    xdo("key", "Up", "Up", "Return")
    time.sleep(0.5)
    click(x + 8, y + 8)


def scenario_live():
    """What only a live frame catches. Ctrl+Enter with the frame fitted to
    another program's window starts a countdown during which a click goes
    through the frame and opens that window's topmost popup (as a menu
    opens); nothing is captured before the end, and the capture then holds
    the popup's pixels at their place and none of the frame. The button
    stops a countdown, and the frame takes the mouse again. Ctrl+C puts
    the frame's picture on the clipboard, with no file and no editor, the
    tool window back in its corner. The system menu's item captures the
    last area again; before the first capture it is greyed."""
    target = (400, 240, 400, 300)  # under the frame as it opens
    x, y, w, h = target
    px, py, pw, ph = (x + 40, y + 40, 120, 80)  # the popup, as the probe opens it
    with probe_window(target, "popup") as probe:
        wait_for("the probe's window drawn", lambda: visible("^Probe window$"))
        time.sleep(0.5)
        with vistrel() as (app, tool):
            choose_last_region(tool)
            time.sleep(0.5)
            t.check(editor_starts() == [] and frame_window(tool) is None, "the greyed item captured")

            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            fx, fy, fw, fh = geometry(frame)
            fitted_out(frame, fx + fw // 2, fy + 20, target, "the window")
            xdo("key", "ctrl+Return")
            time.sleep(0.3)
            click(px + 20, py + 20)  # through the frame onto the window
            t.check(probe.stdout.readline().strip() == b"popup", "the click did not reach the window beneath")
            time.sleep(1.5)
            t.check(editor_starts() == [], "captured before the countdown's end")
            wait_for("the capture at the countdown's end", lambda: visible("^Editor"), timeout=15)
            first = t.read_bmp(shot_path).convert("RGB")
            t.check(first.size == (w, h), "the timed capture is %s" % (first.size,))
            popup = first.crop((px - x, py - y, px - x + pw, py - y + ph))
            t.check(all(p == (255, 0, 255) for p in popup.getdata()), "the popup is not in the capture at its place")
            t.check(not any(max(p) <= 5 for p in first.getdata()), "the frame is in the timed capture")
            close_editor()
            wait_for("the tool window in its corner", lambda: in_corner(tool))

            # The button stops the countdown; the frame takes the mouse again.
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            fx, fy, fw, fh = geometry(frame)
            xdo("mousemove", str(fx + fw // 2), str(fy + 20), "click", "1")
            xdo("key", "ctrl+Return")
            time.sleep(0.5)
            # The countdown gave the activation back to the window worked
            # in, which Wine without a window manager raises above the
            # topmost tool window in X: it is put back above, as Windows
            # keeps it; its upper part stays under the topmost popup that
            # is still open, so the button is pressed below it.
            xdo("windowraise", tool)
            time.sleep(0.2)
            tx, ty, tw, th = geometry(tool)
            click(tx + tw // 2, ty + th - 10)
            time.sleep(6)
            t.check(len(editor_starts()) == 1 and visible_id(frame), "a stopped countdown captured")
            xdo("windowraise", frame)  # above the window given the activation, as Windows keeps it
            time.sleep(0.2)
            fitted_out(frame, fx + fw // 2, fy + 20, target, "the window, once the countdown is stopped")

            # Ctrl+C: the same area to the clipboard.
            kept = open(shot_path, "rb").read()
            xdo("key", "ctrl+c")
            wait_for("the frame to go on Ctrl+C", lambda: not visible_id(frame))
            wait_for("the tool window in its corner", lambda: in_corner(tool))
            copied = os.path.join(work, "clipboard.bmp")
            r = t.wine([win_probe, "clipboard", t.unix_to_wine(copied)], capture_output=True)
            t.check(r.returncode == 0, "no picture on the clipboard")
            time.sleep(1)
            t.check(len(editor_starts()) == 1, "Ctrl+C started the editor")
            t.check(open(shot_path, "rb").read() == kept, "Ctrl+C wrote the file")

            # The last area again, from the system menu: the same rectangle
            # and, the screen unchanged since, the clipboard's pixels.
            choose_last_region(tool)
            wait_for("the capture of the last area", lambda: len(editor_starts()) == 2)
            t.check(frame_window(tool) is None, "a frame opened")
            again = t.read_bmp(shot_path)
            worst, at = t.compare(t.read_bmp(copied), again)
            t.check(at is None, "the clipboard's picture differs from the area's at %s (by %d)" % (at, worst))
            outside = lambda img: [p for i, p in enumerate(img.convert("RGB").getdata())
                                   if not (px - x <= i % w < px - x + pw and py - y <= i // w < py - y + ph)]
            t.check(outside(again) == outside(first), "the last area is not the first capture's")
            close_editor()


def longest_run(img, colour, box=None):
    """The longest horizontal run of one colour in an image (or a box of
    it), and where it starts."""
    px = img.load()
    x0, y0, x1, y1 = box or (0, 0) + img.size
    best = (0, None)
    for y in range(y0, y1):
        run = 0
        for x in range(x0, x1):
            run = run + 1 if px[x, y] == colour else 0
            if run > best[0]:
                best = (run, (x - run + 1, y))
    return best


def scenario_sharp():
    """Sharper than the hand. A loupe on the edge being placed: after
    Shift+Right, a one-pixel green line just outside the frame's right edge
    shows on the screen, outside the frame, as a run of at least 6 pixels,
    and is gone once Enter captures. A size typed in (640x480, Enter) sizes
    the frame from its top-left corner, and Enter then captures that size.
    A corner dragged with Shift keeps the frame's ratio within a pixel."""
    target = (400, 240, 400, 300)  # under the frame as it opens
    green = (0, 255, 0)
    with vistrel() as (app, tool):
        press(tool)
        frame = wait_for("the frame", lambda: frame_window(tool))
        fx, fy, fw, fh = geometry(frame)
        line = fx + fw + 3 - target[0]  # three pixels right of the frame, in the window
        with probe_window(target, "line=%d" % line):
            xdo("windowraise", frame)  # over the new window in X, as it is on Windows
            time.sleep(0.5)
            click(fx + fw // 2, fy + fh // 2)  # the frame active again
            time.sleep(0.3)
            xdo("key", "shift+Right")
            wait_for("the right edge moved", lambda: geometry(frame)[2] == fw + 1, timeout=3)
            time.sleep(0.3)
            shown = t.screenshot()
            x, y, w, h = geometry(frame)
            outside = [run for run in [longest_run(shown, green, box) for box in (
                (0, 0, x, screen[1]), (x + w, 0, screen[0], screen[1]),
                (x, 0, x + w, y), (x, y + h, x + w, screen[1]))]]
            run, at = max(outside)
            t.check(run >= 6, "no magnified line outside the frame (longest green run %d)" % run)
            print("the loupe shows the line %d pixels wide at %s" % (run, at))
            if os.environ.get("VISTREL_E2E_KEEP_LOUPE"):
                shown.save(os.environ["VISTREL_E2E_KEEP_LOUPE"])
            xdo("key", "Return")
            wait_for("the editor", lambda: visible("^Editor"))
            run, at = longest_run(t.screenshot(), green)
            t.check(run < 6, "the loupe is still on the screen at %s after the capture" % (at,))
            close_editor()

        # A typed size, applied from the top-left corner; Enter then captures.
        press(tool)
        frame = wait_for("the frame", lambda: frame_window(tool))
        fx, fy, _, _ = geometry(frame)
        # Wine gives a frame opened after the editor's window no keys until
        # it is clicked.
        click(fx + 20, fy + 20)
        time.sleep(0.3)
        xdo("type", "--delay", "30", "640x480")
        wait_for("the typed size as the frame's text", lambda: window_name(frame) == "640 × 480", timeout=3)
        xdo("key", "Return")
        fitted(frame, (fx, fy, 640, 480), "the typed size")
        xdo("key", "Return")
        wait_for("the editor", lambda: visible("^Editor"))
        t.check(t.read_bmp(shot_path).size == (640, 480), "the capture is %s" % (t.read_bmp(shot_path).size,))
        close_editor()

        # A corner dragged with Shift keeps the ratio.
        press(tool)
        frame = wait_for("the frame", lambda: frame_window(tool))
        fx, fy, fw, fh = geometry(frame)
        xdo("keydown", "shift")
        drag(fx + fw - 2, fy + fh - 2, fx + fw + 150, fy + fh + 30)
        xdo("keyup", "shift")
        time.sleep(0.3)
        _, _, w, h = geometry(frame)
        t.check((w, h) != (fw, fh), "the corner did not move")
        t.check(abs(w * fh - h * fw) <= max(fw, fh), "Shift+drag made %dx%d of %dx%d: the ratio is lost" % (w, h, fw, fh))
        print("Shift+drag: %dx%d from %dx%d" % (w, h, fw, fh))
        xdo("key", "Escape")


def scenario_handback():
    """The desktop handed back, under a fading compositor. Arrows show the
    loupe beside the frame's corner; a size typed larger then grows the
    frame over the loupe's place, and Enter at once captures the picture
    under the frame, no pixel of the loupe or of its fade. A countdown
    gives the activation back to the window worked in: the keys sent
    meanwhile are that window's and leave the frame as it was, and the
    capture at its end is the picture under the frame."""
    rounds = int(os.environ.get("VISTREL_E2E_ROUNDS", "1"))
    with vistrel() as (app, tool):
        for n in range(rounds):
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            fx, fy, fw, fh = geometry(frame)
            click(fx + fw // 2, fy + fh // 2)  # the frame active again after the editor
            time.sleep(0.3)
            for _ in range(3):
                xdo("key", "Right")
            wait_for("the frame moved", lambda: geometry(frame)[0] == fx + 3, timeout=3)
            time.sleep(0.2)
            w, h = fw + 120 + n % 7 * 13, fh + 90 + n % 5 * 11
            xdo("type", "--delay", "20", "%dx%d" % (w, h))
            xdo("key", "Return", "Return")
            wait_for("the editor", lambda: visible("^Editor"))
            check_capture(fx + 3, fy, w, h)
            close_editor()
            wait_for("the tool window in its corner", lambda: in_corner(tool))

        # The window worked in, clear of the frame, has the activation back
        # during the countdown. (Where the keys then go is the system's
        # routing, which Wine ties to X's input focus; the frame takes none
        # of them.)
        with probe_window((40, 60, 300, 200)):
            wait_for("the probe's window drawn", lambda: visible("^Probe window$"))
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            placed = geometry(frame)
            click(190, 160)  # the user works in their window...
            time.sleep(0.3)
            click(placed[0] + placed[2] // 2, placed[1] + placed[3] // 2)  # ...and comes to the frame
            time.sleep(0.3)
            xdo("key", "ctrl+Return")
            time.sleep(0.5)
            active = t.wine([win_probe, "foreground"], capture_output=True).stdout.decode("utf-8").strip()
            t.check(active == "Probe window", "the activation is with %r, not the window worked in" % active)
            xdo("key", "--delay", "40", "Right", "Right", "Right", "Down", "Down", "4", "2", "x", "7", "Return")
            time.sleep(0.5)
            t.check(geometry(frame) == placed, "the countdown's keys moved the frame to %s" % (geometry(frame),))
            t.check(window_name(frame) == "%d × %d" % placed[2:], "the countdown's keys typed %r" % window_name(frame))
            t.check(len(editor_starts()) == rounds, "Enter captured during the countdown")
            wait_for("the capture at the countdown's end", lambda: visible("^Editor"), timeout=10)
            check_capture(*placed)
            close_editor()


def type_file_name(path):
    """A whole path typed into the save dialog's name box, then Return. Where
    X's focus was lost with the frame that left the screen, keys go to the
    window under the pointer, which may be the dialog's file list (the keys
    would pick a file, and Return open it): the pointer rests on the
    dialog's title first, and the box is chosen by its accelerator. The box
    completes what is typed from the folder and from names typed before
    (appended and selected, a moment later): Delete drops what it added."""
    dx, dy, dw, dh = geometry(visible("保存")[0])
    xdo("mousemove", str(dx + dw // 2), str(dy + 8))
    time.sleep(0.2)
    xdo("key", "alt+n")
    xdo("key", "ctrl+a")
    xdo("type", "--delay", "20", path)
    time.sleep(0.5)
    xdo("key", "Delete")
    xdo("key", "Return")


def scenario_save():
    """Ctrl+S over a picture of noise, a name typed with each extension: the
    save dialog names the file and its format; PNG and BMP hold the
    screen's pixels exactly, JPEG is baseline, of the frame's size and
    close to them. Nothing else is written (no ScreenShot.BMP) and no
    editor starts; the frame is gone and the tool window in its corner.
    Escape in the dialog gives the frame back where it was."""
    desktop = os.path.dirname(shot_path)
    before = set(os.listdir(desktop))
    try:
        saved_files(desktop)
    finally:
        # The lane's later scenarios look at the Desktop too.
        for name in set(os.listdir(desktop)) - before:
            os.remove(os.path.join(desktop, name))


def saved_files(desktop):
    import numpy
    before = set(os.listdir(desktop))
    with vistrel() as (app, tool):
        # Names that share no beginning: the dialog's completion of one
        # already saved does not take the Return meant for the next.
        for name, kind in (("png noise.png", "PNG"), ("jpeg noise.JPG", "JPEG"), ("bmp noise.bmp", "BMP"),
                           ("escape", None)):
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            fx, fy, fw, fh = geometry(frame)
            click(fx + fw // 2, fy + fh // 2)
            time.sleep(0.3)
            xdo("key", "ctrl+s")
            dialog = wait_for("the save dialog", lambda: visible("保存"))[0]
            time.sleep(0.5)
            if kind is None:
                dx, dy, dw, dh = geometry(dialog)
                xdo("mousemove", str(dx + dw // 2), str(dy + 8))  # as in type_file_name
                time.sleep(0.2)
                xdo("key", "Escape")
                wait_for("the frame back where it was", lambda: visible_id(frame) and geometry(frame) == (fx, fy, fw, fh))
                docked_to(tool, (fx, fy, fw, fh))
                xdo("key", "Escape")
                continue
            type_file_name(desktop_dir + "\\" + name)
            wait_for("the frame to go", lambda: not visible_id(frame))
            wait_for("the tool window in its corner", lambda: in_corner(tool))
            saved = os.path.join(desktop, name)
            wait_for("the file " + name, lambda: os.path.exists(saved))
            time.sleep(0.3)
            img = Image.open(saved)
            t.check(img.format == kind, "%s is %s" % (name, img.format))
            t.check(img.size == (fw, fh), "%s is %s" % (name, img.size))
            expected = pattern.crop((fx, fy, fx + fw, fy + fh))
            if kind == "JPEG":
                t.check(b"\xff\xc0" in open(saved, "rb").read(), "%s is not baseline" % name)
                a = numpy.asarray(img.convert("RGB"), dtype=numpy.float64)
                e = numpy.asarray(expected, dtype=numpy.float64)
                psnr = 10 * numpy.log10(255 ** 2 / max(((a - e) ** 2).mean(), 1e-9))
                t.check(psnr > 25, "%s is %.1f dB from the screen" % (name, psnr))
            else:
                worst, at = t.compare(img, expected)
                t.check(at is None, "%s differs from the screen at %s (by %d)" % (name, at, worst))
        time.sleep(0.5)
        t.check(editor_starts() == [], "an editor started")
    written = set(os.listdir(desktop)) - before
    t.check(written == {"png noise.png", "jpeg noise.JPG", "bmp noise.bmp"}, "written: %s" % sorted(written))


@contextlib.contextmanager
def elements_probe(x, y):
    """The probe's window of elements at x, y, and their rectangles by name
    (the window, its pane and button, the outer, middle and inner panels it
    draws without windows)."""
    proc = subprocess.Popen([t.WINE64, win_probe, "elements", str(x), str(y)], stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE)
    try:
        rects = {}
        for line in iter(proc.stdout.readline, b""):
            words = line.decode().split()
            if words == ["shown"]:
                break
            rects[words[0]] = tuple(int(v) for v in words[1:])
        t.check(len(rects) == 6, "the probe's elements were not made: %s" % rects)
        yield rects
    finally:
        proc.stdin.close()
        proc.wait(timeout=20)


def wheel(away):
    """One notch of the wheel, away from the user or towards."""
    xdo("click", "4" if away else "5")


def fit_over(tool, frame, x, y):
    """The frame dragged so that its middle is over x, y, and double-clicked
    there."""
    fx, fy, fw, fh = geometry(frame)
    drag_frame_to(tool, frame, x - fw // 2, y - fh // 2)
    time.sleep(0.3)
    double_click(x, y)


def scenario_elements():
    """The fit to what the eye sees. A double-click over a button that a
    pane (a child window) holds fits the frame to the button; notches of
    the wheel away from the user step out to the pane, the window and the
    screen, and back in. Over panels that the window draws itself, nested
    three deep with text in the innermost, the double-click fits the inner
    panel, and the wheel steps to the middle one, the outer one and the
    window."""
    with elements_probe(200, 150) as rects:
        wait_for("the probe's window drawn", lambda: visible("^Probe elements$"))
        time.sleep(0.5)
        screen_rect = (0, 0) + screen
        with vistrel() as (app, tool):
            press(tool)
            frame = wait_for("the frame", lambda: frame_window(tool))
            bx, by, bw, bh = rects["button"]
            fit_over(tool, frame, bx + bw // 2, by + bh // 2)
            fitted(frame, rects["button"], "the button in the pane")
            for name, rect in (("the pane", rects["pane"]), ("the window", rects["window"]),
                               ("the screen", screen_rect)):
                wheel(True)
                fitted(frame, rect, name + ", a notch out")
            wheel(True)
            time.sleep(0.3)
            t.check(geometry(frame) == screen_rect, "a notch past the screen moved the frame")
            for name, rect in (("the window", rects["window"]), ("the pane", rects["pane"]),
                               ("the button", rects["button"])):
                wheel(False)
                fitted(frame, rect, name + ", a notch back in")
            docked_to(tool, rects["button"])

            ix, iy, iw, ih = rects["inner"]
            fit_over(tool, frame, ix + iw // 2, iy + ih // 2)
            fitted(frame, rects["inner"], "the inner panel drawn without a window")
            for name in ("middle", "outer", "window"):
                wheel(True)
                fitted(frame, rects[name], "the %s, a notch out" % name)
            xdo("key", "Escape")


@contextlib.contextmanager
def wine_program(args, name):
    """A program of Wine's own, run until the block ends; yields its window's
    caption (a visible window whose name matches name)."""
    proc = subprocess.Popen([t.WINE64] + args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    caption = None
    try:
        wid = wait_for("%s's window" % args[0], lambda: visible(name))[0]
        caption = window_name(wid)
        time.sleep(1)
        yield caption
    finally:
        if caption:
            t.wine([win_probe, "close", caption])
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def child_rect(caption, what):
    """A child window's rectangle (x, y, width, height), as the probe reads
    it from the system: by its text, or its class given as class=NAME."""
    r = t.wine([win_probe, "child", caption, what], stdout=subprocess.PIPE)
    t.check(r.returncode == 0, "no child %s in %r" % (what, caption))
    return tuple(int(v) for v in r.stdout.decode().split())


def scenario_real_fits():
    """Programs nobody here wrote. A double-click on the text of Wine's own
    Notepad fits the frame to its text area, on winecfg's list of
    applications to the list: each exactly the rectangle the system gives
    the control. On winecfg's OK button, smaller than the frame can be, the
    frame takes the button's place, grown to its least size."""
    text = os.path.join(work, "lines.txt")
    with open(text, "w") as f:
        f.write("".join("Line %d of a text that Notepad shows\r\n" % i for i in range(200)))
    least = 150
    for args, name, children in ((["notepad", t.unix_to_wine(text)], "lines", ["class=Edit"]),
                                 (["winecfg"], "^Wine", ["class=SysListView32", "OK"])):
        with wine_program(args, name) as caption:
            with vistrel() as (app, tool):
                press(tool)
                frame = wait_for("the frame", lambda: frame_window(tool))
                for child in children:
                    x, y, w, h = child_rect(caption, child)
                    fit_over(tool, frame, x + w // 2, y + h // 2)
                    fitted(frame, (x, y, max(w, least), max(h, least)), "%s in %s" % (child, caption))
                xdo("key", "Escape")


def stitched_matches(result, before, doc, doc_rect, content, last_shown, size):
    """Whether a stitched picture is exactly what the area showed: the rows
    above the document's content as the screen showed them before (the
    picture, the document's header), the document's rows from its top to
    the last one shown, and the rows below its content (its status bar, the
    picture), in the frame's rectangle as Enter takes it. Returns the
    place, or None."""
    import numpy
    w, h = size
    dx0, dy0, dw, dh = doc_rect
    top, bottom = content
    res = numpy.asarray(result.convert("RGB"))
    shot = numpy.asarray(before.convert("RGB"))
    rows = numpy.asarray(doc.convert("RGB"))
    ax, ay = frame_at[:2]
    if ay >= top or ay + h <= bottom or ax < dx0 or ax + w > dx0 + dw:
        return None
    expected = numpy.concatenate([shot[ay:top, ax:ax + w], rows[:last_shown, ax - dx0:ax - dx0 + w],
                                  shot[bottom:ay + h, ax:ax + w]])
    return (ax, ay) if expected.shape == res.shape and (expected == res).all() else None


def scenario_scroll():
    """The whole page. Over a window of the test's own that draws a long
    document with a header and a status bar that stay put, Shift+Enter
    starts a scrolling capture: the frame becomes a ring the wheel goes
    through; notches, a fling of many, a few notches back and more, and
    Enter: the picture on the Desktop is the rows above the document, its
    header once, every line from the top to the last one shown once and in
    order, and its status bar once, to the byte; nothing of Vistrel in any
    row. Under a fading compositor; once with the document scrolling a
    notch at a time and once in smooth steps."""
    global frame_at
    for smooth in (False, True):
        render = os.path.join(work, "document.bmp")
        doc_rect = (100, 80, 560, 600)
        options = ["smooth"] if smooth else []
        proc = subprocess.Popen([t.WINE64, win_probe, "document"] + [str(v) for v in doc_rect] + options +
                                ["render=" + t.unix_to_wine(render)], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        try:
            words = proc.stdout.readline().decode().split()
            content = (int(words[1]), int(words[2]))
            t.check(proc.stdout.readline().strip() == b"shown", "the document was not shown")
            wait_for("the document drawn", lambda: visible("^Probe document$"))
            time.sleep(0.5)
            before = t.screenshot()
            with vistrel() as (app, tool):
                press(tool)
                frame = wait_for("the frame", lambda: frame_window(tool))
                fx, fy, fw, fh = geometry(frame)
                click(fx + fw // 2, fy + fh // 2)
                time.sleep(0.3)
                xdo("type", "--delay", "20", "480x640")
                xdo("key", "Return")
                wait_for("the typed size", lambda: geometry(frame)[2:] == (480, 640), timeout=5)
                frame_at = drag_frame_to(tool, frame, 140, 60)
                time.sleep(0.3)
                xdo("key", "shift+Return")
                size = wait_for("the scrolling capture's size as the frame's text",
                                lambda: re.match(r"^(\d+) × (\d+)", window_name(frame)))
                size = (int(size.group(1)), int(size.group(2)))
                time.sleep(0.3)
                xdo("mousemove", "380", "380")
                offsets = []
                def scroll(notches, away=False, delay=0.25):
                    for _ in range(notches):
                        wheel(away)
                        time.sleep(delay)
                scroll(3)
                scroll(10, delay=0.03)  # a fling
                time.sleep(0.5)
                scroll(3, away=True)
                scroll(8)
                time.sleep(1)
                text = window_name(frame)
                t.check(re.match(r"^480|^4\d\d × \d+$", text) is not None, "the frame's text is %r" % text)
                xdo("key", "Return")
                wait_for("the editor", lambda: visible("^Editor"), timeout=20)
                close_editor()
            proc.stdin.close()
            for line in proc.stdout.read().decode().split("\n"):
                if line.startswith("offset"):
                    offsets.append(int(line.split()[1]))
            proc.wait(timeout=20)
        finally:
            if proc.poll() is None:
                proc.kill()
        t.check(offsets, "the document never scrolled")
        deepest = max(offsets)
        result = t.read_bmp(shot_path)
        doc = Image.open(render)
        place = stitched_matches(result, before, doc, doc_rect, content,
                                 deepest + content[1] - content[0], size)
        if place is None:
            kept = os.path.join(work, "stitched-%s.png" % ("smooth" if smooth else "notches"))
            result.save(kept)
            before.save(os.path.join(work, "before-%s.png" % ("smooth" if smooth else "notches")))
            t.fail("the stitched picture (%s, %s) is not the document's rows 0 to %d; kept as %s" %
                   (result.size, "smooth" if smooth else "notches", deepest + content[1] - content[0], kept))
        print("stitched %s: %s, the area at %s" % ("smooth" if smooth else "notches", result.size, place))
        # The next document's window may get the X id of this one, which the
        # compositor still fades out: it would not draw the new one.
        time.sleep(1)


@contextlib.contextmanager
def document_probe(doc_rect, render):
    """The probe's long document at doc_rect (x, y, width, height), its lines
    rendered to render; yields its content's rows on the screen (top,
    bottom) and a list that a thread of its own fills with each scroll's
    offset, as the probe tells them."""
    import threading
    proc = subprocess.Popen([t.WINE64, win_probe, "document"] + [str(v) for v in doc_rect] +
                            ["render=" + t.unix_to_wine(render)], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    offsets = []
    try:
        words = proc.stdout.readline().decode().split()
        content = (int(words[1]), int(words[2]))
        t.check(proc.stdout.readline().strip() == b"shown", "the document was not shown")

        def read():
            for line in iter(proc.stdout.readline, b""):
                if line.startswith(b"offset"):
                    offsets.append(int(line.split()[1]))
        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        wait_for("the document drawn", lambda: visible("^Probe document$"))
        yield content, offsets
    finally:
        proc.stdin.close()
        proc.wait(timeout=20)


def scenario_mixed():
    """Every gesture of the frame, in a random order (VISTREL_E2E_ROUNDS of
    them, VISTREL_E2E_SEED), under a fading compositor: a size typed and
    arrow keys that show the loupe, ended at once by Enter, Ctrl+C, a
    countdown or Ctrl+S; a double-click fit to a control or a drawn panel
    and notches of the wheel out and back in; a scrolling capture of a long
    document ended by Enter, Ctrl+C or Escape; a size dropped with Escape.
    Every picture is checked against the screen as it was before Vistrel
    started, to the pixel (a stitched one against the document's rows)."""
    import collections
    import random
    rounds = int(os.environ.get("VISTREL_E2E_ROUNDS", "12"))
    seed = int(os.environ.get("VISTREL_E2E_SEED", "1"))
    rng = random.Random(seed)
    render = os.path.join(work, "document.bmp")
    doc_rect = (1100, 80, 560, 600)
    clip_path = os.path.join(work, "clipboard.bmp")
    counts = collections.Counter()

    def same_as_before(img, rect, what):
        x, y, w, h = rect
        worst, at = t.compare(img, before.crop((x, y, x + w, y + h)))
        if at is not None:
            kept = os.path.join(work, "mixed-%d.png" % sum(counts.values()))
            img.save(kept)
            t.fail("%s (seed %d, gesture %d, %s): the picture differs from the screen at %s by %d; kept as %s" %
                   (what, seed, sum(counts.values()), rect, at, worst, kept))

    def clipboard():
        if os.path.exists(clip_path):
            os.remove(clip_path)
        r = t.wine([win_probe, "clipboard", t.unix_to_wine(clip_path)], stdout=subprocess.PIPE)
        t.check(r.returncode == 0, "the clipboard holds no picture")
        return Image.open(clip_path)

    def end(frame, rect, how, what):
        """Ends a frame at rect (its capture's rectangle) by how, and checks
        the picture it gives."""
        starts = len(editor_starts())
        if how == "enter":
            xdo("key", "Return")
        elif how == "copy":
            xdo("key", "ctrl+c")
        elif how == "countdown":
            xdo("key", "ctrl+Return")
        if how in ("enter", "countdown"):
            wait_for("the editor after %s" % what, lambda: len(editor_starts()) == starts + 1,
                     timeout=15 if how == "countdown" else 10)
            same_as_before(t.read_bmp(shot_path), rect, what)
            close_editor()
        elif how == "copy":
            wait_for("the frame to go", lambda: not visible_id(frame))
            time.sleep(0.3)
            same_as_before(clipboard(), rect, what)
        elif how == "save":
            xdo("key", "ctrl+s")
            wait_for("the save dialog", lambda: visible("保存"))
            time.sleep(0.5)
            name = "mixed-%d.png" % sum(counts.values())
            type_file_name(desktop_dir + "\\" + name)
            saved = os.path.join(os.path.dirname(shot_path), name)
            wait_for("the file " + name, lambda: os.path.exists(saved))
            wait_for("the frame to go", lambda: not visible_id(frame))
            time.sleep(0.3)
            same_as_before(Image.open(saved), rect, what)
            os.remove(saved)

    def new_frame(tool):
        wait_for("the tool window in its corner", lambda: in_corner(tool))
        press(tool)
        frame = wait_for("the frame", lambda: frame_window(tool))
        fx, fy, fw, fh = geometry(frame)
        click(fx + fw // 2, fy + fh // 2)  # the frame active, whatever went before
        time.sleep(0.2)
        return frame

    def placed(tool, frame, w, h, x, y):
        xdo("type", "--delay", "20", "%dx%d" % (w, h))
        xdo("key", "Return")
        wait_for("the typed size", lambda: geometry(frame)[2:] == (w, h), timeout=5)
        return drag_frame_to(tool, frame, x, y)

    with elements_probe(150, 100) as rects, document_probe(doc_rect, render) as (content, offsets):
        wait_for("the probe's window drawn", lambda: visible("^Probe elements$"))
        time.sleep(1)
        before = t.screenshot()
        doc = Image.open(render)
        with vistrel() as (app, tool):
            for _ in range(rounds):
                gesture = rng.choice(["keys", "keys", "fit", "scroll", "escape"])
                how = {"keys": rng.choice(["enter", "copy", "countdown", "save"]),
                       "fit": rng.choice(["enter", "copy"]),
                       "scroll": rng.choice(["enter", "copy", "escape"]),
                       "escape": "escape"}[gesture]
                counts[gesture + " " + how] += 1
                what = "%s, ended by %s" % (gesture, how)
                print("gesture %d: %s" % (sum(counts.values()), what), flush=True)
                frame = new_frame(tool)
                if gesture == "keys":
                    # Somewhere clear of the probes, then arrows (the loupe
                    # shows), and the end at once.
                    w, h = rng.randrange(150, 400), rng.randrange(150, 300)
                    x, y = rng.randrange(160, 1080 - w - 8), rng.randrange(560, 1040 - h - 8)
                    fx, fy, fw, fh = placed(tool, frame, w, h, x, y)
                    keys = [rng.choice(["Right", "Down", "shift+Right", "shift+Down"]) for _ in range(rng.randrange(5))]
                    for key in keys:
                        fx += key == "Right"
                        fy += key == "Down"
                        fw += key == "shift+Right"
                        fh += key == "shift+Down"
                    if keys:
                        xdo("key", "--delay", "30", *keys)
                    end(frame, (fx, fy, fw, fh), how, what)
                elif gesture == "fit":
                    name = rng.choice(["button", "inner"])
                    rx, ry, rw, rh = rects[name]
                    # Small enough to be dragged over the element whole.
                    xdo("type", "--delay", "20", "200x160")
                    xdo("key", "Return")
                    wait_for("the typed size", lambda: geometry(frame)[2:] == (200, 160), timeout=5)
                    fit_over(tool, frame, rx + rw // 2, ry + rh // 2)
                    fitted(frame, rects[name], "the %s" % name)
                    out = rng.randrange(4)
                    for _ in range(out):
                        wheel(True)
                        time.sleep(0.1)
                    for _ in range(out):
                        wheel(False)
                        time.sleep(0.1)
                    fitted(frame, rects[name], "the %s, back in" % name)
                    end(frame, rects[name], how, what)
                elif gesture == "scroll":
                    at = placed(tool, frame, 480, 640, doc_rect[0] + 40, doc_rect[1] - 20)
                    xdo("key", "shift+Return")
                    size = wait_for("the scrolling capture's size as the frame's text",
                                    lambda: re.match(r"^(\d+) × (\d+)", window_name(frame)))
                    area = (int(size.group(1)), int(size.group(2)))
                    time.sleep(0.3)
                    xdo("mousemove", str(at[0] + 240), str(at[1] + 320))
                    seen = len(offsets)
                    for _ in range(rng.randrange(1, 4)):
                        for _ in range(rng.randrange(1, 8)):
                            wheel(False)
                            time.sleep(rng.choice([0.02, 0.1, 0.25]))
                        for _ in range(rng.randrange(3)):
                            wheel(True)
                            time.sleep(0.1)
                    time.sleep(0.6)
                    deepest = max(offsets[seen:], default=0)
                    if how == "escape":
                        xdo("key", "Escape")
                        wait_for("the frame back", lambda: geometry(frame) == at and
                                 re.match(r"^480 × 640$", window_name(frame)), timeout=5)
                        xdo("key", "Escape")
                        wait_for("the frame to go", lambda: not visible_id(frame))
                    else:
                        starts = len(editor_starts())
                        xdo("key", "Return" if how == "enter" else "ctrl+c")
                        if how == "enter":
                            wait_for("the editor", lambda: len(editor_starts()) == starts + 1, timeout=15)
                            result = t.read_bmp(shot_path)
                        else:
                            wait_for("the frame to go", lambda: not visible_id(frame))
                            time.sleep(0.3)
                            result = clipboard()
                        global frame_at
                        frame_at = at
                        if not stitched_matches(result, before, doc, doc_rect, content,
                                                deepest + content[1] - content[0], area):
                            kept = os.path.join(work, "mixed-stitched-%d.png" % sum(counts.values()))
                            result.save(kept)
                            t.fail("%s (seed %d): the stitched picture %s is not the document's rows 0 to %d;"
                                   " kept as %s" % (what, seed, result.size, deepest + content[1] - content[0], kept))
                        if how == "enter":
                            close_editor()
                    # The document back at its top for what follows.
                    xdo("mousemove", str(doc_rect[0] + 280), str(doc_rect[1] + 300))
                    for _ in range(deepest // 60 + 2):
                        wheel(True)
                    wait_for("the document at its top", lambda: not offsets or offsets[-1] == 0, timeout=10)
                    time.sleep(0.3)
                else:
                    xdo("type", "--delay", "20", "%dx" % rng.randrange(150, 900))
                    xdo("key", "Escape", "Escape")
                    wait_for("the frame to go", lambda: not visible_id(frame))
                    t.check(not visible("^Editor"), "Escape captured")
    print("mixed, seed %d: %s" % (seed, ", ".join("%s %d" % kv for kv in sorted(counts.items()))))


def centred(fw, fh):
    """Where the first press puts a frame of fw x fh: the primary's middle."""
    left, top, right, bottom = primary
    return left + (right - left) // 2 - fw // 2, top + (bottom - top) // 2 - fh // 2


def drawn_box(x, y, w, h, colour, least=12):
    """The size (width, height) of the area of one colour that the screen
    shows in a rectangle: its rows are those with a run of at least least
    pixels of it (text and borders have none so long), its width their
    longest run."""
    shot = t.screenshot().crop((x, y, x + w, y + h)).load()
    runs = []
    for row in range(h):
        longest = run = 0
        for col in range(w):
            run = run + 1 if shot[col, row] == colour else 0
            longest = max(longest, run)
        if longest >= least:
            runs.append(longest)
    return (max(runs), len(runs)) if runs else (0, 0)


def artwork_at(dpi):
    """The button's picture and the About box's icon are drawn at the
    display's scale: the picture's black ground and the icon's navy ground
    are the sizes the scale asks."""
    scaled = lambda v: (v * dpi + 48) // 96
    with vistrel() as (app, tool):
        x, y, w, h = geometry(tool)
        seen = drawn_box(x, y, w, h, (0, 0, 0))
        t.check(seen == (scaled(57), scaled(42)), "the button's picture is %dx%d at %d DPI" % (seen + (dpi,)))
        open_about(tool)
        about = wait_for("the About box", lambda: visible("^" + ABOUT[0]))[0]
        time.sleep(0.3)
        seen = drawn_box(*geometry(about), (0, 0, 128), least=6)
        t.check(seen == (scaled(32), scaled(32)), "the About box's icon is %dx%d at %d DPI" % (seen + (dpi,)))
        print("at %d DPI: the button's picture %dx%d in a %dx%d window, the icon %dx%d"
              % ((dpi, scaled(57), scaled(42), w, h) + seen))
        take_box(ABOUT[0], "--all")


def scenario_scaled():
    """The capture at a scaled DPI (as scenario_capture), the artwork drawn
    at that scale, then the manifest's part in it: under a Wine that
    virtualises the DPI of programs that do not declare themselves aware
    (Wine 10; Wine 8 treats every program as aware), a copy of the exe whose
    manifest lost its DPI elements captures the frame at the wrong size."""
    scenario_capture()
    artwork_at(int(system()["dpi"]))
    if os.environ.get("VISTREL_LANE") != "wine10":
        print("this Wine does not virtualise DPI: the control copy proves nothing here")
        return
    data = open(vistrel_exe, "rb").read()
    t.check(data.count(b"dpiAware") == 4, "the manifest's DPI elements are not where expected")
    control = os.path.join(work, "unaware.exe")
    with open(control, "wb") as f:
        f.write(data.replace(b"dpiAware", b"dpiXware"))
    with vistrel(exe=control) as (app, tool):
        fx, fy, fw, fh = capture_where_it_opens(tool, slack=2)
        size = t.read_bmp(shot_path).size
        scale = int(system()["dpi"]) / 96
        t.check(size != (fw, fh), "without DPI awareness the capture still has the frame's %dx%d" % (fw, fh))
        t.check(all(abs(v * scale - p) <= 2 for v, p in zip(size, (fw, fh))),
                "without DPI awareness: %s for a %dx%d frame, not its size in scaled pixels" % (size, fw, fh))
        print("control without DPI awareness: %dx%d for a %dx%d frame" % (size + (fw, fh)))
        close_editor()


def log_pixels(dpi):
    return {"Control Panel\\Desktop": {"LogPixels": dpi}}


USER = [u for u in os.listdir(os.path.join(os.environ["WINEPREFIX"], "drive_c", "users")) if u != "Public"][0]


def in_profile(*names):
    return "C:\\users\\%s\\%s" % (USER, "\\".join(names))


def desktop_at(folder):
    """The Desktop folder moved, as a user or a policy moves it."""
    return {"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders": {"Desktop": folder}}


JAPANESE_DESKTOP = in_profile("デスクトップ")
ACCENTED_DESKTOP = in_profile("Zoë Desktop")


# Scenarios that need a desktop of their own: the scenario they run, the
# desktop's settings, and what Windows must report of it.
DESKTOPS = {
    "composited_fading": ("composited", dict(compositor=["-f", "-F", "-O", "0.028", "-D", "10"]), {}),
    "composited_shadows": ("composited", dict(compositor=["-c"]), {}),
    "handback": ("handback", dict(compositor=["-f", "-F", "-O", "0.028", "-D", "10"]), {}),
    "scroll": ("scroll", dict(compositor=["-f", "-F", "-O", "0.028", "-D", "10"]), {}),
    "mixed": ("mixed", dict(screen="1920x1080x24", compositor=["-f", "-F", "-O", "0.028", "-D", "10"]), {}),
    "capture_dpi144": ("scaled", dict(registry=log_pixels(144)), {"dpi": "144"}),
    "capture_dpi192": ("scaled", dict(registry=log_pixels(192)), {"dpi": "192"}),
    "monitors": ("monitors", dict(screen="3584x1600x24", monitors=[
        ("L", "1280x800+0+800"), ("*P", "1280x800+1280+800"), ("T", "1280x800+1280+0"), ("R", "1024x600+2560+800")]),
        {"monitors": "4", "virtual": "-1280,-800,3584,1600", "desktop": "0,0,1280,800"}),
    # Desktop folders that the system's code page cannot name: code page
    # 1252 has no kana, 932 no e with diaeresis, and its best fit for it
    # names another folder that exists.
    "desktop_japanese": ("named_desktop", dict(registry=desktop_at(JAPANESE_DESKTOP)),
                         {"desktopdir": JAPANESE_DESKTOP}, [JAPANESE_DESKTOP]),
    "desktop_beyond_code_page": ("named_desktop", dict(registry=desktop_at(ACCENTED_DESKTOP)),
                                 {"desktopdir": ACCENTED_DESKTOP}, [ACCENTED_DESKTOP, in_profile("Zoe Desktop")]),
    "paint_places": ("paint_places", dict(), {}),
    "disk_full": ("disk_full", dict(before_server=small_desktop), {}),
    "session_end": ("session_end", dict(), {}),
    "settle_floor": ("settle_floor", dict(registry={"Software\\Wine\\Debug": {"RelayInclude": RELAYED}}), {}),
}
# Two monitors of different sizes, a gap below the smaller one; Wine 10
# cannot carve them (see the monitors scenario), so there the edges are
# those of one monitor.
if os.environ.get("VISTREL_LANE") != "wine10":
    DESKTOPS["edges"] = ("edges", dict(screen="2304x800x24", monitors=[("*A", "1280x800+0+0"),
                                                                       ("B", "1024x600+1280+0")]),
                         {"monitors": "2", "virtual": "0,0,2304,800"})

name = scenario.removesuffix("_en")
run, settings, expected, folders = (DESKTOPS.get(name, (name, None, {})) + ([],))[:4]
screen = tuple(int(v) for v in settings.get("screen", "%dx%d" % (t.SCREEN_W, t.SCREEN_H)).split("x")[:2]) \
    if settings else (t.SCREEN_W, t.SCREEN_H)
# The primary monitor in the X screen's coordinates, where Windows has 0, 0:
# the one named with a *, else the whole screen.
primary = (0, 0) + screen
for monitor, geometry_text in (settings or {}).get("monitors", []):
    if monitor.startswith("*"):
        mx, my, mw, mh = t.parse_geometry(geometry_text)
        primary = (mx, my, mx + mw, my + mh)
pattern_path = os.path.join(work, "pattern.png")
pattern = t.make_pattern(pattern_path, *screen)
with t.desktop(**settings) if settings is not None else contextlib.nullcontext():
    for folder in folders:
        os.makedirs(unix_path(folder))
    # The set-up itself: the system code page the scenario asked for, and
    # what Windows reports of the desktop.
    seen = system()
    # Wine 8 reports Windows 7; Wine 10 is set to report Windows 11, so that
    # the program's branches for Windows 10 and later run there.
    version = "10.0.22000" if os.environ.get("VISTREL_LANE") == "wine10" else "6.1.7601"
    expected = dict(expected, acp="1252" if english else "932", version=version)
    t.check(all(seen.get(k) == v for k, v in expected.items()), "the system reports %s, expected %s" % (seen, expected))
    use_prefix(seen)
    # With no compositor to hold its image, the picture under the corner
    # must repaint itself once the program's windows uncover it.
    with t.picture_on_screen(pattern, pattern_path, repaints=(run == "corner")):
        globals()["scenario_" + run]()
shutil.rmtree(work, ignore_errors=True)
print("capture_e2e %s: ok" % scenario)
