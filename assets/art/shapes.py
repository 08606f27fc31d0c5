"""Shared shapes: the four suits, stars, sun, simple plants. Paths are drawn in a 100 x 100 box."""
from tools.svg import path, circle, group, poly, rgb
import math

HEART = ("M50,90 C30,74 5,56 5,32 C5,15 17,5 30,5 C39,5 46,10 50,19 C54,10 61,5 70,5 "
         "C83,5 95,15 95,32 C95,56 70,74 50,90 Z")
DIAMOND = "M50,3 C61,21 75,37 93,50 C75,63 61,79 50,97 C39,79 25,63 7,50 C25,37 39,21 50,3 Z"
SPADE = ("M50,4 C63,24 94,38 94,62 C94,76 84,85 72,85 C64,85 57,81 53,74 C54,83 58,90 66,96 L34,96 "
         "C42,90 46,83 47,74 C43,81 36,85 28,85 C16,85 6,76 6,62 C6,38 37,24 50,4 Z")
CLUB_STEM = "M50,52 C51,72 56,86 67,96 L33,96 C44,86 49,72 50,52 Z"

SUITS = ["Heart", "Club", "Diamond", "Spade"]


def suit_shape(suit, fill, stroke=None, stroke_width=0):
    """The suit symbol in a 100 x 100 box."""
    kw = dict(fill=fill)
    if stroke:
        kw.update(stroke=stroke, stroke_width=stroke_width, stroke_linejoin="round")
    if suit == "Heart":
        return path(HEART, **kw)
    if suit == "Diamond":
        return path(DIAMOND, **kw)
    if suit == "Spade":
        return path(SPADE, **kw)
    # club: three lobes, a centre and the flared stem
    parts = [circle(50, 29, 21, **kw), circle(27, 57, 21, **kw), circle(73, 57, 21, **kw),
             circle(50, 50, 12, **kw), path(CLUB_STEM, **kw)]
    return group(parts)


def placed(shape_svg, cx, cy, size, rotate=0):
    """Places a 100-box shape centred at (cx, cy) with the given size."""
    s = size / 100.0
    tr = "translate(%g %g)" % (cx, cy)
    if rotate:
        tr += " rotate(%g)" % rotate
    tr += " scale(%g) translate(-50 -50)" % s
    return '<g transform="%s">%s</g>' % (tr, shape_svg)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r_out, r_in=None, **kw):
    return poly(star_points(cx, cy, r_out, r_in or r_out * 0.48), **kw)


def rays(cx, cy, r1, r2, n, width_deg, **kw):
    """A ring of n wedge-shaped rays between radii r1 and r2."""
    out = []
    for i in range(n):
        a = 360.0 * i / n
        a1, a2 = math.radians(a - width_deg / 2), math.radians(a + width_deg / 2)
        am = math.radians(a)
        pts = [(cx + r1 * math.cos(a1), cy + r1 * math.sin(a1)), (cx + r2 * math.cos(am), cy + r2 * math.sin(am)),
               (cx + r1 * math.cos(a2), cy + r1 * math.sin(a2))]
        out.append(poly(pts, **kw))
    return "".join(out)
