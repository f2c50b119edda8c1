"""A full-screen picture that repaints itself, as ordinary windows do: its
window has no background for the X server to restore, so an area that
another window uncovers keeps what that window showed until this client
has drawn it again on its Expose event, a moment later under load.

usage: backdrop.py PICTURE TITLE"""

import sys

from PIL import Image
from Xlib import X, display

picture, title = sys.argv[1:3]
d = display.Display()
screen = d.screen()
img = Image.open(picture).convert("RGB")
w, h = img.size
# The server's 24-bit visual takes 32-bit pixels, blue first.
r, g, b = img.split()
pixels = Image.merge("RGBA", (b, g, r, Image.new("L", img.size, 0))).tobytes()

win = screen.root.create_window(0, 0, w, h, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
                                background_pixmap=X.NONE, override_redirect=True,
                                event_mask=X.ExposureMask)
win.set_wm_name(title)
gc = win.create_gc()
win.map()


def paint(x, y, pw, ph):
    """Draws a rectangle of the picture, in bands that fit one request."""
    rows = max(1, 60000 // (4 * pw))
    for top in range(y, y + ph, rows):
        n = min(rows, y + ph - top)
        data = b"".join(pixels[(row * w + x) * 4:(row * w + x + pw) * 4] for row in range(top, top + n))
        win.put_image(gc, x, top, pw, n, X.ZPixmap, screen.root_depth, 0, data)


while True:
    e = d.next_event()
    if e.type == X.Expose:
        x, y = max(0, e.x), max(0, e.y)
        paint(x, y, min(e.width, w - x), min(e.height, h - y))
        d.flush()
