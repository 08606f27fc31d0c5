"""The card table: the table background (also the sky behind the map), the empty-pile marks and the
loading pictures."""
import math

from art import palette as P
from art.shapes import rays, star
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, text, rgb, shade, mix, smooth_path

BG_W, BG_H = 720, 1792
# The bottom bars cut their strip from the picture as if it were 1280 high; every row below this line is
# vertically periodic (period BG_TILE, which divides (BG_H - 1280) / 2), so the strips match the table.
BG_UNIFORM_FROM = 1060
BG_TILE = 128
BG_BASE = (194, 100, 50)


def bg_image():
    s = Svg(BG_W, BG_H)
    grain = s.uid("gr")
    t = BG_TILE
    # one tile of the table rug: fine grain plus a faint lattice of diamonds and dots
    tile = [rect(0, 0, t, t, fill=BG_BASE)]
    s.defs.append(
        '<filter id="%s" x="0" y="0" width="%d" height="%d" filterUnits="userSpaceOnUse">'
        '<feTurbulence type="fractalNoise" baseFrequency="0.09" numOctaves="3" seed="7" stitchTiles="stitch"/>'
        '<feColorMatrix type="matrix" values="0 0 0 0 0.35  0 0 0 0 0.14  0 0 0 0 0.05  0 0 0 1.1 -0.45"/>'
        '</filter>' % (grain, t, t))
    tile.append(rect(0, 0, t, t, fill="#000", filter="url(#%s)" % grain, opacity=0.55))
    lat = (236, 150, 88)
    for (cx, cy) in [(0, 0), (t, 0), (0, t), (t, t), (t / 2, t / 2)]:
        tile.append(poly([(cx, cy - 22), (cx + 22, cy), (cx, cy + 22), (cx - 22, cy)], fill="none", stroke=lat,
                         stroke_width=1.4, opacity=0.22))
        tile.append(poly([(cx, cy - 9), (cx + 9, cy), (cx, cy + 9), (cx - 9, cy)], fill=lat, opacity=0.16))
    for (cx, cy) in [(t / 2, 0), (0, t / 2), (t, t / 2), (t / 2, t)]:
        tile.append(circle(cx, cy, 2.2, fill=lat, opacity=0.28))
    pid = s.uid("pt")
    s.defs.append('<pattern id="%s" x="0" y="0" width="%d" height="%d" patternUnits="userSpaceOnUse">%s</pattern>'
                  % (pid, t, t, "".join(tile)))
    s.add(rect(0, 0, BG_W, BG_H, fill="url(#%s)" % pid))
    # side vignette: the same on every row
    s.add(rect(0, 0, BG_W, BG_H, fill=s.linear([(0, P.RUST_DARK, 0.34), (0.16, P.RUST_DARK, 0.0),
                                                 (0.84, P.RUST_DARK, 0.0), (1, P.RUST_DARK, 0.34)], 0, 0, 1, 0)))
    # the upper part darkens towards the top (behind the top bar and the map's sky)
    top = BG_UNIFORM_FROM / BG_H
    s.add(rect(0, 0, BG_W, BG_H, fill=s.linear([(0, (70, 26, 30), 0.78), (top * 0.5, (110, 40, 30), 0.42),
                                                 (top, (110, 40, 30), 0.0), (1, (110, 40, 30), 0.0)], 0, 0, 0, 1)))
    return s.to_string()


def mark_outline(s):
    s.add(rect(2, 2, 94, 132, 8, fill=P.WHITE, opacity=0.10))
    s.add(rect(2, 2, 94, 132, 8, fill="none", stroke=P.WHITE, stroke_width=2.4, opacity=0.5))


def mark_tableau():
    s = Svg(98, 136)
    mark_outline(s)
    # a faint sun over a dune
    s.add(circle(49, 60, 12, fill=P.WHITE, opacity=0.16))
    s.add(path("M18,92 Q40,70 58,84 T82,80", fill="none", stroke=P.WHITE, stroke_width=3, opacity=0.2,
               stroke_linecap="round"))
    return s.to_string()


def mark_foundation():
    s = Svg(98, 136)
    mark_outline(s)
    s.add(text(49, 88, "A", 56, fill=P.WHITE, opacity=0.42))
    return s.to_string()


def mark_recycle():
    s = Svg(98, 136)
    mark_outline(s)
    cx, cy, r = 49, 68, 22
    g = []
    for a0 in (200, 20):
        a1 = a0 + 130
        x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
        x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
        g.append(path("M%g,%g A%g,%g 0 0 1 %g,%g" % (x0, y0, r, r, x1, y1), fill="none", stroke=P.WHITE,
                      stroke_width=6, stroke_linecap="round"))
        # arrow head at the end, pointing along the circle
        ta = math.radians(a1 + 90)
        hx, hy = x1 + 6 * math.cos(ta), y1 + 6 * math.sin(ta)
        na = math.radians(a1)
        g.append(poly([(hx + 9 * math.cos(na), hy + 9 * math.sin(na)), (hx + 9 * math.cos(ta), hy + 9 * math.sin(ta)),
                       (hx - 9 * math.cos(na), hy - 9 * math.sin(na))], fill=P.WHITE, stroke=P.WHITE,
                      stroke_width=2, stroke_linejoin="round"))
    s.add(group(g, opacity=0.62))
    return s.to_string()


def mark_recycle_highlight():
    s = Svg(98, 136)
    s.add(rect(1, 1, 96, 134, 9, fill=P.WHITE))
    return s.to_string()


# -- loading pictures -------------------------------------------------------------------------------------

def login_bg():
    s = Svg(BG_W, BG_H)
    horizon = 1180
    s.add(rect(0, 0, BG_W, BG_H, fill=s.linear([(0, (38, 28, 74)), (0.28, (112, 52, 96)), (0.5, (226, 104, 70)),
                                                 (0.62, (250, 170, 90)), (horizon / BG_H, (255, 222, 150)),
                                                 (1, (255, 222, 150))], 0, 0, 0, 1)))
    # stars in the high sky (a fixed scatter)
    import random
    rnd = random.Random(11)
    for i in range(70):
        x, y = rnd.uniform(10, 710), rnd.uniform(20, 560)
        r = rnd.uniform(0.8, 2.4)
        s.add(circle(x, y, r, fill=P.WHITE, opacity=rnd.uniform(0.35, 0.9) * (1 - y / 700)))
    # the low sun with its glow
    s.add(circle(470, horizon - 40, 260, fill=s.radial([(0, (255, 236, 170), 0.8), (1, (255, 200, 120), 0)])))
    s.add(circle(470, horizon - 40, 92, fill=(255, 238, 170)))
    # dunes, far to near
    dunes = [
        (horizon - 30, [(0, 40), (160, -20), (330, 30), (520, -30), (720, 20)], (232, 150, 92)),
        (horizon + 40, [(0, -10), (200, 50), (420, -10), (600, 40), (720, 0)], (220, 128, 70)),
        (horizon + 150, [(0, 40), (240, -40), (470, 30), (720, -20)], (206, 110, 58)),
        (horizon + 300, [(0, -30), (300, 40), (560, -30), (720, 10)], (186, 94, 50)),
        (horizon + 450, [(0, 20), (260, -50), (520, 30), (720, -20)], (164, 80, 44)),
    ]
    for base, pts, col in dunes:
        d = smooth_path([(x, base + dy) for x, dy in pts]) + " L720,%d L0,%d Z" % (BG_H, BG_H)
        s.add(path(d, fill=col))
        hl = smooth_path([(x, base + dy) for x, dy in pts])
        s.add(path(hl, fill="none", stroke=P.SAND_LIGHT, stroke_width=3, opacity=0.35))
    return s.to_string()


def pictures():
    return [
        Picture("table/BG_image.png", BG_W, BG_H, bg_image),
        Picture("table/card_Position.png", 98, 136, mark_tableau),
        Picture("table/card_Position_A.png", 98, 136, mark_foundation),
        Picture("table/card_refresh.png", 98, 136, mark_recycle),
        Picture("table/card_refresh_highlight.png", 98, 136, mark_recycle_highlight),
        Picture("table/login_layer_bg.png", BG_W, BG_H, login_bg, density=1),
    ]


def sheets():
    return [dict(plist="bg/card_position.plist", trim=False, frames={
        "card_Position.png": "table/card_Position.png", "card_Position_A.png": "table/card_Position_A.png",
        "card_refresh.png": "table/card_refresh.png", "card_refresh_highlight.png": "table/card_refresh_highlight.png"})]


def files():
    return [("bg/BG_image.png", "table/BG_image.png",
             dict(quality="70-95", opaque=True, periodic=(BG_UNIFORM_FROM * 2, BG_TILE * 2))),
            ("bg/login_layer_bg.png", "table/login_layer_bg.png", dict(quality="70-95", opaque=True))]
