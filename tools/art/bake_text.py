#!/usr/bin/python3
"""Turn the lettering of the artwork sources into outlines.

The SVG sources never rely on <text>: how librsvg lays text out depends on
Pango, fontconfig and whatever fonts a machine happens to have, and that would
make the rendered PNGs differ from one machine to the next.  Instead every
piece of lettering is a group that remembers what it says and how it is set,

    <g data-text="PHASE" data-font="label" data-size="10" data-spacing="1.4"
       data-anchor="middle" transform="translate(127 556)">
      <path d="..."/>
    </g>

and this tool rewrites the group's content with the outlines of those glyphs.
The origin of the group is the start (or middle, or end) of the baseline.

To change a label: edit data-text (or the size, spacing, font) and run

    /usr/bin/python3 tools/art/bake_text.py resources/art-src/*.svg

This is an authoring step only; the PNG generator renders the baked SVGs and
needs no fonts.  It needs Debian's python3-fonttools and the font packages
named in FONTS below (apt-get install python3-fonttools fonts-cardo).
"""
import html
import re
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

# Lettering faces, all SIL OFL 1.1, from Debian packages:
#   title  - Cardo (fonts-cardo), a scholarly old-style roman: the name plate
#   label  - Cardo Bold (fonts-cardo): small engraved knob and section names
#   digit  - Cardo Bold (fonts-cardo): numerals on the voice-count keys
FONTS = {
    "title": "/usr/share/fonts/truetype/cardo/Cardo104s.ttf",
    "label": "/usr/share/fonts/truetype/cardo/Cardob101.ttf",
    "digit": "/usr/share/fonts/truetype/cardo/Cardob101.ttf",
}

_cache = {}


def _font(key):
    if key not in _cache:
        _cache[key] = TTFont(FONTS[key])
    return _cache[key]


def _num(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def _kern_pairs(font):
    """Pair kerning from the first GPOS PairPos lookups (format 1 and 2)."""
    pairs = {}
    if "GPOS" not in font:
        return pairs
    gpos = font["GPOS"].table
    if not gpos.LookupList:
        return pairs
    for lookup in gpos.LookupList.Lookup:
        subtables = lookup.SubTable
        if lookup.LookupType == 9:
            subtables = [s.ExtSubTable for s in subtables]
        elif lookup.LookupType != 2:
            continue
        for st in subtables:
            if getattr(st, "LookupType", 2) != 2:
                continue
            cov = st.Coverage.glyphs
            if st.Format == 1:
                for i, first in enumerate(cov):
                    for pvr in st.PairSet[i].PairValueRecord:
                        v = getattr(pvr.Value1, "XAdvance", 0) if pvr.Value1 else 0
                        pairs.setdefault((first, pvr.SecondGlyph), v)
            elif st.Format == 2:
                c1 = st.ClassDef1.classDefs
                c2 = st.ClassDef2.classDefs
                for first in cov:
                    rec = st.Class1Record[c1.get(first, 0)]
                    for second, k2 in c2.items():
                        v = rec.Class2Record[k2].Value1
                        v = getattr(v, "XAdvance", 0) if v else 0
                        if v:
                            pairs.setdefault((first, second), v)
    return pairs


_kerns = {}


def outline(text, font_key, size, spacing=0.0, anchor="start"):
    font = _font(font_key)
    if font_key not in _kerns:
        _kerns[font_key] = _kern_pairs(font)
    kern = _kerns[font_key]
    cmap = font.getBestCmap()
    gs = font.getGlyphSet()
    hmtx = font["hmtx"]
    scale = size / font["head"].unitsPerEm

    names = [cmap.get(ord(ch), ".notdef") for ch in text]
    advances = []
    for i, g in enumerate(names):
        adv = hmtx[g][0] * scale
        if i + 1 < len(names):
            adv += kern.get((g, names[i + 1]), 0) * scale + spacing
        advances.append(adv)
    width = sum(advances)
    x = {"start": 0.0, "middle": -width / 2.0, "end": -width}[anchor]

    parts = []
    for g, adv in zip(names, advances):
        pen = SVGPathPen(gs, ntos=_num)
        gs[g].draw(TransformPen(pen, (scale, 0, 0, -scale, x, 0)))
        d = pen.getCommands()
        if d:
            parts.append(d)
        x += adv
    return " ".join(parts)


_GROUP = re.compile(r'(<g\b[^>]*?\bdata-text="([^"]*)"[^>]*>)(.*?)(</g>)', re.S)


def _attr(tag, name, default=None):
    m = re.search(r'\b%s="([^"]*)"' % re.escape(name), tag)
    return m.group(1) if m else default


def bake(svg):
    def repl(m):
        tag = m.group(1)
        text = html.unescape(m.group(2))
        d = outline(text,
                    _attr(tag, "data-font", "label"),
                    float(_attr(tag, "data-size", "10")),
                    float(_attr(tag, "data-spacing", "0")),
                    _attr(tag, "data-anchor", "start"))
        indent = re.search(r"\n([ \t]*)$", svg[:m.start()])
        pad = indent.group(1) if indent else ""
        return "%s\n%s  <path d=\"%s\"/>\n%s%s" % (tag, pad, d, pad, m.group(4))
    return _GROUP.sub(repl, svg)


def main(paths):
    for p in paths:
        with open(p, encoding="utf-8") as f:
            src = f.read()
        out = bake(src)
        if out != src:
            with open(p, "w", encoding="utf-8") as f:
                f.write(out)
            print("baked", p)


if __name__ == "__main__":
    main(sys.argv[1:])
