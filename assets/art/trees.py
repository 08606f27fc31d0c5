"""Trees, coins and other small drawings shared by several pictures."""
import math

from art import palette as P
from tools.svg import rect, circle, ellipse, path, poly, group, rgb, shade, mix


def poplar(cx, base, h, w, lush=1.0, leaf=P.LEAF, leaf_dark=P.LEAF_DARK, trunk=P.BARK, s=None):
    """A columnar poplar: a tall crown of leaf clusters over a short trunk; base centre (cx, base), y down."""
    out = []
    th = h * 0.2
    tw = max(2.5, w * 0.12)
    out.append(path("M%g,%g L%g,%g L%g,%g L%g,%g Z" % (cx - tw * 0.65, base, cx - tw * 0.3, base - th * 1.6,
                                                    cx + tw * 0.3, base - th * 1.6, cx + tw * 0.65, base), fill=trunk))
    top = base - h
    bottom = base - th
    ch = bottom - top
    # cluster centres along the column: wide in the lower middle, narrow at the tip
    blobs = []
    n = 7
    for i in range(n):
        t = i / (n - 1.0)                      # 0 at the bottom, 1 at the top
        y = bottom - ch * (0.1 + 0.78 * t)
        half = w * 0.5 * lush * (0.62 + 0.5 * math.sin(math.pi * (0.18 + 0.7 * (1 - t)))) * (1 - 0.55 * t)
        r = max(w * 0.16, half * 0.62)
        blobs.append((cx - half * 0.42, y, r))
        blobs.append((cx + half * 0.42, y + r * 0.15, r))
    blobs.append((cx, top + w * 0.18, w * 0.2))
    dark = "".join(circle(x + w * 0.04, y + w * 0.03, r, fill=leaf_dark) for x, y, r in blobs)
    light = "".join(circle(x - w * 0.05, y - w * 0.02, r * 0.84, fill=leaf) for x, y, r in blobs)
    shine = "".join(circle(x - r * 0.38, y - r * 0.32, r * 0.26, fill=P.LEAF_LIGHT, opacity=0.5)
                    for x, y, r in blobs[::3])
    out += [dark, light, shine]
    return "".join(out)


def sapling(cx, base, h, s=None):
    """A young sprout: a thin stem with two leaves."""
    out = [path("M%g,%g C%g,%g %g,%g %g,%g" % (cx, base, cx - h * 0.05, base - h * 0.4, cx + h * 0.05, base - h * 0.7,
                                                cx, base - h), fill="none", stroke=P.LEAF_DARK, stroke_width=h * 0.06,
                stroke_linecap="round")]
    for side in (-1, 1):
        lx, ly = cx, base - h * (0.72 if side < 0 else 0.9)
        out.append(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            lx, ly, lx + side * h * 0.18, ly - h * 0.22, lx + side * h * 0.42, ly - h * 0.12, lx + side * h * 0.48,
            ly - h * 0.02, lx + side * h * 0.34, ly + h * 0.08, lx + side * h * 0.12, ly + h * 0.06, lx, ly),
            fill=P.LEAF, stroke=P.LEAF_DARK, stroke_width=h * 0.025))
    return "".join(out)


def coin(cx, cy, r, face=True):
    """A gold coin seen from the front."""
    out = [circle(cx, cy + r * 0.08, r, fill=P.GOLD_DARK),
           circle(cx, cy, r, fill=P.GOLD),
           circle(cx, cy, r * 0.78, fill="none", stroke=P.GOLD_DARK, stroke_width=r * 0.09, opacity=0.7),
           path("M%g,%g A%g,%g 0 0 1 %g,%g" % (cx - r * 0.62, cy - r * 0.2, r * 0.7, r * 0.7, cx + r * 0.1, cy - r * 0.66),
                fill="none", stroke=P.GOLD_LIGHT, stroke_width=r * 0.14, stroke_linecap="round")]
    if face:
        from art.shapes import star
        out.append(star(cx, cy, r * 0.42, r * 0.2, fill=P.GOLD_DARK, opacity=0.75))
        return "".join(out)
    if False:
        out.append(path("M%g,%g L%g,%g" % (cx, cy + r * 0.45, cx, cy - r * 0.1), stroke=P.GOLD_DARK,
                        stroke_width=r * 0.12, stroke_linecap="round"))
        for a in (-50, -20, 20, 50):
            ra = math.radians(a - 90)
            out.append(path("M%g,%g Q%g,%g %g,%g" % (cx, cy - r * 0.1, cx + math.cos(ra) * r * 0.25,
                                                     cy - r * 0.1 + math.sin(ra) * r * 0.35,
                                                     cx + math.cos(ra) * r * 0.45, cy - r * 0.05 + math.sin(ra) * r * 0.3),
                            fill="none", stroke=P.GOLD_DARK, stroke_width=r * 0.1, stroke_linecap="round"))
    return "".join(out)


def coin_side(cx, cy, r, th=None):
    """A coin lying flat (an ellipse with its rim), for stacks."""
    th = th if th is not None else r * 0.22
    ry = r * 0.42
    return "".join([
        ellipse(cx, cy + th, r, ry, fill=P.GOLD_DARK),
        rect(cx - r, cy, 2 * r, th, fill=P.GOLD_DARK),
        ellipse(cx, cy, r, ry, fill=P.GOLD),
        ellipse(cx, cy, r * 0.72, ry * 0.72, fill="none", stroke=P.GOLD_DARK, stroke_width=r * 0.08, opacity=0.6),
    ])
