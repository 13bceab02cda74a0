"""Checks the window test's screenshots: what a person would see change.

    check_screens.py default OUT OX OY
    check_screens.py resized OUT EDITOR_W EDITOR_H PREFS BEFORE
    check_screens.py large   OUT OX OY EDITOR_W EDITOR_H IMAGES
    check_screens.py visible OUT X Y W H WHAT
"""
import json
import sys

from PIL import Image, ImageChops

DESIGN = (729, 751)
failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def load(out, name):
    return Image.open(f"{out}/{name}.png").convert("RGB")


def changed(a, b, box, origin):
    ox, oy = origin
    x, y, w, h = box
    area = (ox + x, oy + y, ox + x + w, oy + y + h)
    diff = ImageChops.difference(a.crop(area), b.crop(area))
    return sum(1 for p in diff.getdata() if max(p) > 40)


def default(out, ox, oy):
    shots = {n: load(out, "default-" + n) for n in ("start", "hover", "menu", "voices3", "final")}
    origin = (int(ox), int(oy))
    readout = (508, 590, 200, 61)
    n = changed(shots["start"], shots["hover"], readout, origin)
    expect(n > 100, "pointing at the Mind knob writes the readout (pixels changed: %d)" % n)

    menu = shots["menu"].crop((origin[0] + 306, origin[1] + 102, origin[0] + 456, origin[1] + 222))
    grey = sum(1 for p in menu.getdata() if p == (0x45, 0x45, 0x45))
    expect(grey > 2000, "a right click opens the grey menu at the pointer (menu pixels: %d)" % grey)

    n = changed(shots["hover"], shots["voices3"], (439, 240, 169, 96), origin)
    expect(n > 500, "clicking Voices 3 lights its button (pixels changed: %d)" % n)
    n = changed(shots["hover"], shots["voices3"], (420, 380, 200, 200), origin)
    expect(n > 500, "and the cross-out over voices 2 and 3 goes (pixels changed: %d)" % n)
    n = changed(shots["voices3"], shots["final"], readout, origin)
    expect(n > 100, "pointing at Voice 2 Rate rewrites the readout (pixels changed: %d)" % n)

    window = shots["final"].crop((origin[0], origin[1], origin[0] + DESIGN[0], origin[1] + DESIGN[1]))
    window.save(f"{out}/screenshot.png", optimize=True)


def resized(out, width, height, prefs, before):
    width, height = int(width), int(height)
    expect(abs(width - 1094) <= 1 and abs(height - 1127) <= 1,
           "Window Size > 150 %% resizes the editor to 1094 x 1127 (window %s before, editor %d x %d now)"
           % (before, width, height))
    with open(prefs) as f:
        remembered = json.load(f).get("UISCALE")
    expect(remembered == 150, "and writes UISCALE 150 (%r)" % remembered)


def composite(background, strip, frame_size, scale, x, y):
    """The knob as the artwork says it looks: its filmstrip's first frame
    (the Mind knob's default) over the background, at `scale`."""
    size = frame_size * scale
    under = background.crop((x * scale, y * scale, x * scale + size, y * scale + size)).convert("RGBA")
    frame = strip.crop((0, 0, size, size))
    return Image.alpha_composite(under, frame).convert("RGB")


def mean_difference(a, b):
    diff = ImageChops.difference(a, b).getdata()
    return sum(sum(p) for p in diff) / (3.0 * len(diff))


def large(out, ox, oy, width, height, images):
    ox, oy, width, height = int(ox), int(oy), int(width), int(height)
    expect((width, height) == (2 * DESIGN[0], 2 * DESIGN[1]),
           "UISCALE 200 opens the editor at twice the design size (%d x %d)" % (width, height))

    shot = load(out, "large-final")
    x, y = 270, 66  # Mind Knob, 72 x 72
    on_screen = shot.crop((ox + 2 * x, oy + 2 * y, ox + 2 * x + 144, oy + 2 * y + 144))
    sharp = composite(Image.open(f"{images}/background@2x.png"),
                      Image.open(f"{images}/knob_filmstrip_72x72@2x.png").convert("RGBA"), 72, 2, x, y)
    enlarged = composite(Image.open(f"{images}/background.png"),
                         Image.open(f"{images}/knob_filmstrip_72x72.png").convert("RGBA"), 72, 1, x, y)
    enlarged = enlarged.resize((144, 144), Image.BILINEAR)

    worst = max(max(p) for p in ImageChops.difference(on_screen, sharp).getdata())
    to_sharp, to_enlarged = mean_difference(on_screen, sharp), mean_difference(on_screen, enlarged)
    expect(worst <= 6, "the Mind knob on screen is its 2x frame over the 2x background "
           "(largest difference %d of 255 per channel)" % worst)
    expect(to_sharp * 4 < to_enlarged, "and not an enlarged 1x frame (mean difference %.2f against %.2f)"
           % (to_sharp, to_enlarged))
    shot.crop((ox, oy, ox + width, oy + height)).save(f"{out}/screenshot-200.png", optimize=True)


def visible(out, x, y, width, height, what):
    x, y, width, height = int(x), int(y), int(width), int(height)
    expect(x >= 0 and y >= 0 and x + width <= 1366 and y + height <= 768,
           "with %s the whole window is on the 1366 x 768 screen (%d,%d, %d x %d)" % (what, x, y, width, height))


checks = {"default": default, "resized": resized, "large": large, "visible": visible}
checks[sys.argv[1]](*sys.argv[2:])
print("%s: %d failed" % (sys.argv[1], len(failures)))
sys.exit(1 if failures else 0)
