"""Checks the window test's screenshots: what a person would see change."""
import sys

from PIL import Image, ImageChops

out, ox, oy = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
shots = {name: Image.open(f"{out}/{name}.png").convert("RGB")
         for name in ("start", "hover", "menu", "voices3", "final")}


def region(image, x, y, w, h):
    return image.crop((ox + x, oy + y, ox + x + w, oy + y + h))


def changed(a, b, box):
    diff = ImageChops.difference(region(shots[a], *box), region(shots[b], *box))
    return sum(1 for p in diff.getdata() if max(p) > 40)


failures = []


def expect(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


readout = (526, 602, 200, 61)
expect(changed("start", "hover", readout) > 100,
       "pointing at the Mind knob writes the readout (pixels changed: %d)" % changed("start", "hover", readout))

menu_grey = sum(1 for p in region(shots["menu"], 306, 102, 150, 120).getdata() if p == (0x45, 0x45, 0x45))
expect(menu_grey > 2000, "a right click opens the grey menu at the pointer (menu pixels: %d)" % menu_grey)

button = (439, 240, 169, 96)
expect(changed("hover", "voices3", button) > 500,
       "clicking Voices 3 lights its button (pixels changed: %d)" % changed("hover", "voices3", button))
crossout = (420, 380, 200, 200)
expect(changed("hover", "voices3", crossout) > 500,
       "and the cross-out over voices 2 and 3 goes (pixels changed: %d)" % changed("hover", "voices3", crossout))
expect(changed("voices3", "final", readout) > 100, "pointing at Voice 2 Rate rewrites the readout")

region(shots["final"], 0, 0, 729, 751).save(f"{out}/screenshot.png", optimize=True)
print("%d passed, %d failed" % (5 - len(failures), len(failures)))
sys.exit(1 if failures else 0)
