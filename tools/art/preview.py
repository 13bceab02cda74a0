#!/usr/bin/python3
"""Compose a picture of the whole window from the generated images.

    /usr/bin/python3 tools/art/preview.py [IMAGES_DIR] [OUT.png]

Defaults: resources/images and /tmp/art-preview.png.  The picture holds four
copies of the window side by side, each 729 x 751, pasting every image at the
rectangle the built-in layout gives it, in the editor's drawing order:

  1. knobs at their defaults-ish positions, three voices, key 3 on, a readout;
  2. every knob at its minimum, one voice (so "voices-1_xoverlay" shows), key 1 on;
  3. every knob at its maximum, two voices ("voices-2_xoverlay"), key 2 on;
  4. knobs at assorted positions with the wave-shape display.

The readout text is drawn with the embedded Inter Bold at the layout's 21 px,
black, right-aligned at the top of its label box, and the build string in a
stand-in sans at 11 px, 0x2c2c2c, so their legibility on the artwork can be
judged.  This is a look-see aid only; it is not part of the build.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

KNOBS = [  # (id, x, y, filmstrip)
    ("Dry", 107, 226, "knob_filmstrip_72x72.png"),
    ("Wet", 506, 160, "knob_filmstrip_72x72.png"),
    ("Mind", 270, 66, "knob_filmstrip_72x72.png"),
]
VOICE_KNOBS = {  # voice -> [(kind, x, y)] in the editor's order
    1: [("depth", 164, 428), ("phase", 91, 465), ("rate", 121, 358), ("shape", 210, 356)],
    2: [("depth", 327, 446), ("phase", 257, 480), ("rate", 299, 364), ("shape", 381, 365)],
    3: [("depth", 477, 478), ("phase", 392, 474), ("rate", 463, 389), ("shape", 550, 416)],
}
OVERLAYS = {
    (1, "depth"): (183, 426), (2, "depth"): (334, 441), (3, "depth"): (473, 477),
    (1, "phase"): (91, 462), (2, "phase"): (258, 478), (3, "phase"): (391, 471),
    (1, "rate"): (122, 357), (2, "rate"): (298, 363), (3, "rate"): (462, 388),
    (1, "shape"): (216, 363), (2, "shape"): (387, 364), (3, "shape"): (546, 414),
}
BUTTONS = [(1, 208, 240), (2, 299, 240), (3, 439, 240)]


def shape_value(k, t):
    if k == 0:
        return 0.5 * math.sin(2 * 3.14159 * t) + 0.5
    if k == 1:
        return 0.0 if t < 0.05 else 1.0 - t
    if k == 2:
        return 1.0 if t < 0.5 else 0.0
    return 0.0 if t > 0.95 else t


def window(img_dir, frames, voices, readout, shape=None):
    def load(name):
        return Image.open(os.path.join(img_dir, name)).convert("RGBA")

    win = load("background.png")
    strips = {}

    def knob(name, x, y, frame):
        if name not in strips:
            strips[name] = load(name)
        cell = strips[name].crop((0, frame * 72, 72, frame * 72 + 72))
        win.alpha_composite(cell, (x, y))

    fi = iter(frames)
    for _, x, y, strip in KNOBS:
        knob(strip, x, y, next(fi))
    for v in (1, 2, 3):
        for kind, x, y in VOICE_KNOBS[v]:
            knob("knob_wail_filmstrip_72x72.png", x, y, next(fi))
        for kind in ("depth", "phase", "shape", "rate"):
            win.alpha_composite(load("overlay_v%d-%s.png" % (v, kind)), OVERLAYS[(v, kind)])
    win.alpha_composite(load("overlay_dry.png"), (108, 274))
    if voices == 1:
        win.alpha_composite(load("voices-1_xoverlay.png"), (220, 335))
    if voices == 2:
        win.alpha_composite(load("voices-2_xoverlay.png"), (220, 335))
    for n, x, y in BUTTONS:
        win.alpha_composite(load("voicecount_%d_%s.png" % (n, "on" if n == voices else "off")), (x, y))

    d = ImageDraw.Draw(win)
    inter = os.path.join(ROOT, "resources", "fonts", "InterUIBold.otf")
    if not os.path.exists(inter):
        inter = "/usr/share/fonts/opentype/inter/Inter-Bold.otf"
    font = ImageFont.truetype(inter, 21)
    for text, y in ((readout[0], 590), (readout[1], 611)):
        if text:
            w = d.textlength(text, font=font)
            d.text((708 - 5 - w, y + 1), text, font=font, fill=(0, 0, 0))
    if shape is not None:
        a = int(shape)
        b = a + 1 if a < 3 else a
        fr = shape - a
        W, H = 45, 18
        pts = []
        for x in range(W):
            t = x / (W - 1)
            v = shape_value(a, t) * (1 - fr) + shape_value(b, t) * fr
            pts.append((658 + x, 621 + (H - 5) * (1 - v) + 3))
        d.line(pts, fill=(0, 0, 0), width=3)
    try:
        small = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
    except OSError:
        small = ImageFont.load_default()
    d.text((10 + 5, 731), "v1.00.55 VST3", font=small, fill=(0x2c, 0x2c, 0x2c))
    return win


def main():
    img_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "resources", "images")
    out = sys.argv[2] if len(sys.argv) > 2 else "/tmp/art-preview.png"
    mid = [60, 45, 30] + [27, 45, 33, 0, 45, 60, 40, 30, 60, 90, 20, 60]
    views = [
        window(img_dir, mid, 3, ("VOICE 2 RATE", "0.50hz")),
        window(img_dir, [0] * 15, 1, ("DRY", "-inf dB")),
        window(img_dir, [90] * 15, 2, ("MIND", "100.00%")),
        window(img_dir, [i * 6 for i in range(15)], 3, ("VOICE 3 SHAPE", ""), shape=0.0),
    ]
    sheet = Image.new("RGB", (729 * 2 + 8, 751 * 2 + 8), (40, 40, 40))
    for i, v in enumerate(views):
        sheet.paste(v.convert("RGB"), ((i % 2) * 737, (i // 2) * 759))
    sheet.save(out)
    views[0].convert("RGB").save(os.path.splitext(out)[0] + "-main.png")
    print(out)


if __name__ == "__main__":
    main()
