#!/usr/bin/python3
"""Render every image of the plug-in window from the SVG sources.

Called by tools/art/generate.sh; see there for the tool requirements.

    /usr/bin/python3 tools/art/render.py SRC_DIR OUT_DIR

Each output comes from one SVG artboard of exactly its pixel size, except the
two knob filmstrips, which come from a one-frame template: the generator
rotates the template's rotor group and re-draws its value arcs for every
frame, renders each frame as its own 72 x 72 document, and stacks the 91
frames top to bottom (frame 0, the minimum, at the top).  Rendering frames one
by one keeps every gradient and blur identical from frame to frame, which a
single tall document does not guarantee.

Every image is rendered twice from the same source: at its design size
("knob.png") and at twice that size ("knob@2x.png"), which the editor draws
on screens with more than one physical pixel per design unit.  The 2x image
is a rendering of the vectors at the finer grid, not an enlargement of the
1x pixels; a filmstrip keeps its 91 frames, each 144 x 144.

rsvg-convert's own PNGs are not shipped as they are: it picks RGB or RGBA
depending on whether every pixel happens to be opaque and adds a bKGD chunk.
Every image is therefore decoded and written again with exactly the colour
type the plug-in expects (RGB for the background, RGBA for the rest), 8 bits
per channel, non-interlaced, and with no ancillary chunks at all: no gamma,
colour profile, background colour, physical size, text or time.  The hosts'
image decoders then have nothing to colour-correct, and the bytes depend only
on the pixels, so running the generator twice gives identical files.
"""
import concurrent.futures
import math
import os
import re
import subprocess
import sys
import tempfile

from PIL import Image

FRAME_COUNT = 91
FRAME_SIZE = 72
# Pixels per design unit of each rendering, and the suffix of its file name.
SCALES = ((1, ""), (2, "@2x"))
# The pointer sweeps 270 degrees, symmetric about straight up; frame i is
# at SWEEP_START + i * SWEEP / (FRAME_COUNT - 1).
SWEEP_START = -135.0
SWEEP = 270.0

# output file -> (source artboard, width, height, mode)
OUTPUTS = [
    ("background.png", "background.svg", 729, 751, "RGB"),
    ("help_off.png", "help_off.svg", 48, 48, "RGBA"),
    ("help_on.png", "help_on.svg", 48, 48, "RGBA"),
    ("logo.png", "logo.svg", 872, 356, "RGBA"),
    ("knob_filmstrip_72x72.png", "knob.svg", 72, 72 * FRAME_COUNT, "RGBA"),
    ("knob_wail_filmstrip_72x72.png", "knob_wail.svg", 72, 72 * FRAME_COUNT, "RGBA"),
    ("overlay_dry.png", "overlay_dry.svg", 76, 44, "RGBA"),
    ("overlay_v1-depth.png", "overlay_v1-depth.svg", 55, 74, "RGBA"),
    ("overlay_v1-phase.png", "overlay_v1-phase.svg", 48, 77, "RGBA"),
    ("overlay_v1-rate.png", "overlay_v1-rate.svg", 69, 76, "RGBA"),
    ("overlay_v1-shape.png", "overlay_v1-shape.svg", 69, 65, "RGBA"),
    ("overlay_v2-depth.png", "overlay_v2-depth.svg", 68, 77, "RGBA"),
    ("overlay_v2-phase.png", "overlay_v2-phase.svg", 79, 76, "RGBA"),
    ("overlay_v2-rate.png", "overlay_v2-rate.svg", 72, 73, "RGBA"),
    ("overlay_v2-shape.png", "overlay_v2-shape.svg", 67, 71, "RGBA"),
    ("overlay_v3-depth.png", "overlay_v3-depth.svg", 77, 73, "RGBA"),
    ("overlay_v3-phase.png", "overlay_v3-phase.svg", 62, 79, "RGBA"),
    ("overlay_v3-rate.png", "overlay_v3-rate.svg", 80, 68, "RGBA"),
    ("overlay_v3-shape.png", "overlay_v3-shape.svg", 79, 74, "RGBA"),
    ("voices-1_xoverlay.png", "voices-1_xoverlay.svg", 419, 289, "RGBA"),
    ("voices-2_xoverlay.png", "voices-2_xoverlay.svg", 419, 289, "RGBA"),
    ("voicecount_1_off.png", "voicecount_1_off.svg", 91, 96, "RGBA"),
    ("voicecount_1_on.png", "voicecount_1_on.svg", 91, 96, "RGBA"),
    ("voicecount_2_off.png", "voicecount_2_off.svg", 140, 96, "RGBA"),
    ("voicecount_2_on.png", "voicecount_2_on.svg", 140, 96, "RGBA"),
    ("voicecount_3_off.png", "voicecount_3_off.svg", 169, 96, "RGBA"),
    ("voicecount_3_on.png", "voicecount_3_on.svg", 169, 96, "RGBA"),
]

FILMSTRIPS = {"knob.svg", "knob_wail.svg"}


def fail(msg):
    sys.stderr.write("render.py: %s\n" % msg)
    sys.exit(1)


def rsvg(svg_path, png_path, width, height):
    cmd = ["rsvg-convert", "--format=png", "--dpi-x=96", "--dpi-y=96",
           "--width=%d" % width, "--height=%d" % height,
           "--output=%s" % png_path, svg_path]
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        fail("rsvg-convert failed on %s:\n%s" % (svg_path, r.stderr.decode(errors="replace")))


def check_artboard(svg_text, name, width, height):
    m = re.search(r"<svg\b[^>]*>", svg_text, re.S)
    if not m:
        fail("%s: no <svg> element" % name)
    tag = m.group(0)
    w = re.search(r'\bwidth="([0-9.]+)"', tag)
    h = re.search(r'\bheight="([0-9.]+)"', tag)
    if not w or not h or float(w.group(1)) != width or float(h.group(1)) != height:
        fail("%s: artboard must be %d x %d" % (name, width, height))


def load_pixels(png_path, mode, width, height):
    """Decode an rsvg-convert PNG into a bare image of the wanted mode.

    Building a fresh image from the raw pixels drops everything PIL kept in
    .info (gamma, bKGD, ICC profile), so none of it can leak into the output.
    """
    with Image.open(png_path) as im:
        im.load()
        if im.size != (width, height):
            fail("%s rendered at %s, expected %dx%d" % (png_path, im.size, width, height))
        rgba = im.convert("RGBA")
    if mode == "RGB":
        alpha = rgba.getchannel("A")
        if alpha.getextrema() != (255, 255):
            fail("%s must be fully opaque to be written as RGB" % png_path)
        rgb = rgba.convert("RGB")
        return Image.frombytes("RGB", rgb.size, rgb.tobytes())
    return Image.frombytes("RGBA", rgba.size, rgba.tobytes())


def write_png(im, path):
    # No pnginfo, no dpi, no icc_profile: only IHDR, IDAT and IEND.
    im.save(path, format="PNG", compress_level=9, optimize=False)


# ----------------------------------------------------------------- filmstrips

def frame_angle(i):
    return SWEEP_START + SWEEP * i / (FRAME_COUNT - 1)


def _fmt(v):
    s = "%.3f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def arc_path(cx, cy, r, a0, a1):
    """Clockwise arc from angle a0 to a1 (degrees, 0 = straight up)."""
    if a1 - a0 < 1e-6:
        # Nothing lit at the minimum: a lone move-to draws nothing.
        return "M%s %s" % (_fmt(cx), _fmt(cy - r))

    def pt(a):
        t = math.radians(a)
        return cx + r * math.sin(t), cy - r * math.cos(t)

    x0, y0 = pt(a0)
    x1, y1 = pt(a1)
    large = 1 if a1 - a0 > 180.0 else 0
    return "M%s %s A%s %s 0 %d 1 %s %s" % (_fmt(x0), _fmt(y0), _fmt(r), _fmt(r),
                                             large, _fmt(x1), _fmt(y1))


_ROTOR = re.compile(r'(<g\b[^>]*\bid="rotor"[^>]*\btransform=")rotate\([^)]*\)(")')
_ARC = re.compile(r'(<path\b[^>]*?\bdata-arc="([0-9.]+)"[^>]*?\bd=")[^"]*(")')


def frame_svg(template, angle):
    out, n = _ROTOR.subn(lambda m: "%srotate(%s 36 36)%s" % (m.group(1), _fmt(angle), m.group(2)),
                         template)
    if n != 1:
        fail("knob template needs exactly one <g id=\"rotor\" transform=\"rotate(...)\">")
    out = _ARC.sub(lambda m: "%s%s%s" % (m.group(1),
                                         arc_path(36, 36, float(m.group(2)), SWEEP_START, angle),
                                         m.group(3)), out)
    return out


def render_filmstrip(src, out_paths, tmp):
    """Renders every frame once per scale; out_paths maps scale -> file."""
    with open(src, encoding="utf-8") as f:
        template = f.read()
    check_artboard(template, os.path.basename(src), FRAME_SIZE, FRAME_SIZE)
    stem = os.path.splitext(os.path.basename(src))[0]
    strips = {scale: Image.new("RGBA", (FRAME_SIZE * scale, FRAME_SIZE * scale * FRAME_COUNT), (0, 0, 0, 0))
              for scale in out_paths}
    for i in range(FRAME_COUNT):
        svg_path = os.path.join(tmp, "%s_%02d.svg" % (stem, i))
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(frame_svg(template, frame_angle(i)))
        for scale, strip in strips.items():
            size = FRAME_SIZE * scale
            png_path = os.path.join(tmp, "%s_%02d_%dx.png" % (stem, i, scale))
            rsvg(svg_path, png_path, size, size)
            strip.paste(load_pixels(png_path, "RGBA", size, size), (0, i * size))
    for scale, strip in strips.items():
        write_png(Image.frombytes("RGBA", strip.size, strip.tobytes()), out_paths[scale])


# ----------------------------------------------------------------------- main

def scaled_name(out_name, suffix):
    stem, ext = os.path.splitext(out_name)
    return stem + suffix + ext


def render_one(src, src_name, out_paths, w, h, mode, tmp):
    """Renders one output at every scale (a filmstrip's frames, or one artboard)."""
    if src_name in FILMSTRIPS:
        render_filmstrip(src, out_paths, tmp)
        return
    with open(src, encoding="utf-8") as f:
        check_artboard(f.read(), src_name, w, h)
    for scale, path in out_paths.items():
        png_path = os.path.join(tmp, os.path.basename(path))
        rsvg(src, png_path, w * scale, h * scale)
        write_png(load_pixels(png_path, mode, w * scale, h * scale), path)


def main(src_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="lamentine-art-") as tmp, \
            concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 1) as pool:
        # Every output is a file of its own, so rendering them side by side
        # (rsvg-convert runs as a process) changes no byte of any of them.
        jobs = []
        for out_name, src_name, w, h, mode in OUTPUTS:
            src = os.path.join(src_dir, src_name)
            if not os.path.isfile(src):
                fail("missing source %s" % src)
            out_paths = {scale: os.path.join(out_dir, scaled_name(out_name, suffix)) for scale, suffix in SCALES}
            jobs.append((out_name, w, h, mode, pool.submit(render_one, src, src_name, out_paths, w, h, mode, tmp)))
        for out_name, w, h, mode, job in jobs:
            job.result()
            print("  %-32s %4d x %-4d %s, and twice that" % (out_name, w, h, mode))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        fail("usage: render.py SRC_DIR OUT_DIR")
    main(sys.argv[1], sys.argv[2])
