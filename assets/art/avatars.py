"""The sixteen player avatars: round animal portraits (res/avatar/avatars.plist)."""
import math

from art import palette as P
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, rgb, shade

NAMES = ["01_Alpaca.png", "02_bear.png", "03_deer.png", "04_elephant.png", "05_fox.png", "06_Husky.png",
         "07_Koalas.png", "08_lion.png", "09_Lizard.png", "10_owl.png", "11_panda.png", "12_pig.png",
         "13_polar_beer.png", "14_Raccoon.png", "15_Seals.png", "16_tiger.png"]
BACKS = [(255, 224, 178), (200, 230, 255), (214, 240, 200), (255, 214, 222), (255, 236, 170), (210, 222, 255),
         (226, 244, 210), (255, 220, 190), (255, 240, 200), (230, 220, 255), (210, 240, 230), (200, 236, 255),
         (210, 230, 250), (255, 232, 210), (220, 240, 255), (230, 250, 210)]
EYE = (40, 28, 24)
S = 120


def eyes(cx, cy, dx, r=6.5, col=EYE, shine=True):
    out = []
    for side in (-1, 1):
        out.append(ellipse(cx + side * dx, cy, r, r * 1.15, fill=col))
        if shine:
            out.append(circle(cx + side * dx - r * 0.3, cy - r * 0.4, r * 0.38, fill=P.WHITE))
    return "".join(out)


def nose_mouth(cx, cy, w=8, col=EYE):
    return (path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (cx - w, cy, cx, cy - w * 0.5, cx + w, cy, cx, cy + w * 0.9,
                                                    cx - w, cy), fill=col) +
            path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g" % (cx - w, cy + w * 1.4, cx - w * 0.5, cy + w * 2.0, cx, cy + w * 1.2,
                                                   cx + w * 0.5, cy + w * 2.0, cx + w, cy + w * 1.4), fill="none",
                 stroke=col, stroke_width=2.2, stroke_linecap="round"))


def blush(cx, cy, dx):
    return ellipse(cx - dx, cy, 6, 3.5, fill=(246, 126, 110), opacity=0.45) + ellipse(cx + dx, cy, 6, 3.5,
                                                                                    fill=(246, 126, 110), opacity=0.45)


def face(i):
    cx, cy = 60, 66
    o = dict(stroke=(60, 40, 30), stroke_width=2.2)
    g = []
    if i == 0:  # alpaca
        col = (250, 240, 224)
        for side in (-1, 1):
            g.append(ellipse(cx + side * 26, cy - 34, 8, 18, fill=col, transform="rotate(%d %g %g)" % (side * 14, cx + side * 26, cy - 34), **o))
        g.append(ellipse(cx, cy + 4, 30, 38, fill=col, **o))
        for k in range(6):
            g.append(circle(cx - 22 + k * 8.8, cy - 30 + (k % 2) * 4, 9, fill=col))
        g.append(ellipse(cx, cy + 22, 16, 12, fill=(255, 224, 206)))
        g += [eyes(cx, cy - 2, 13), nose_mouth(cx, cy + 18, 5), blush(cx, cy + 10, 20)]
    elif i in (1, 12):  # bear, polar bear
        col = (170, 110, 70) if i == 1 else (248, 248, 244)
        muz = (230, 190, 150) if i == 1 else (255, 255, 255)
        for side in (-1, 1):
            g.append(circle(cx + side * 30, cy - 30, 13, fill=col, **o))
            g.append(circle(cx + side * 30, cy - 30, 6, fill=shade(col, 0.8)))
        g.append(ellipse(cx, cy, 42, 38, fill=col, **o))
        g.append(ellipse(cx, cy + 14, 18, 13, fill=muz, stroke=shade(col, 0.85), stroke_width=1.2))
        g += [eyes(cx, cy - 6, 15), nose_mouth(cx, cy + 10, 6), blush(cx, cy + 6, 26)]
    elif i == 2:  # deer
        col = (200, 140, 84)
        for side in (-1, 1):
            g.append(path("M%g,%g L%g,%g M%g,%g L%g,%g" % (cx + side * 14, cy - 30, cx + side * 24, cy - 54,
                                                       cx + side * 20, cy - 44, cx + side * 32, cy - 48), stroke=(120, 80, 40),
                          stroke_width=4.5, stroke_linecap="round"))
            g.append(ellipse(cx + side * 38, cy - 18, 16, 8, fill=col, transform="rotate(%d %g %g)" % (side * 24, cx + side * 38, cy - 18), **o))
        g.append(ellipse(cx, cy, 32, 36, fill=col, **o))
        g.append(ellipse(cx, cy + 18, 16, 13, fill=(250, 230, 200)))
        for x, y in ((-16, -18), (14, -22), (-6, -26)):
            g.append(circle(cx + x, cy + y, 2.6, fill=(250, 236, 210)))
        g += [eyes(cx, cy - 2, 13), nose_mouth(cx, cy + 14, 5.5), blush(cx, cy + 8, 22)]
    elif i == 3:  # elephant
        col = (170, 180, 196)
        for side in (-1, 1):
            g.append(ellipse(cx + side * 38, cy - 2, 20, 26, fill=col, **o))
            g.append(ellipse(cx + side * 38, cy - 2, 12, 17, fill=(240, 190, 200)))
        g.append(ellipse(cx, cy - 4, 32, 32, fill=col, **o))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g" % (cx, cy + 4, cx - 2, cy + 26, cx + 6, cy + 34, cx + 14, cy + 30),
                      fill="none", stroke=(60, 40, 30), stroke_width=14, stroke_linecap="round"))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g" % (cx, cy + 4, cx - 2, cy + 26, cx + 6, cy + 34, cx + 14, cy + 30),
                      fill="none", stroke=col, stroke_width=10, stroke_linecap="round"))
        g += [eyes(cx, cy - 8, 13), blush(cx, cy + 4, 20)]
    elif i == 4:  # red fox
        col = (232, 110, 46)
        for side in (-1, 1):
            g.append(poly([(cx + side * 14, cy - 24), (cx + side * 36, cy - 52), (cx + side * 40, cy - 12)], fill=col, **o))
            g.append(poly([(cx + side * 30, cy - 44), (cx + side * 36, cy - 52), (cx + side * 38, cy - 38)], fill=(60, 40, 30)))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (cx - 40, cy - 8, cx - 36, cy - 40, cx + 36,
                                                                      cy - 40, cx + 40, cy - 8, cx + 30, cy + 24,
                                                                      cx - 30, cy + 24, cx - 40, cy - 8), fill=col, **o))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (cx - 38, cy - 2, cx - 20, cy + 4, cx - 8, cy + 6,
                                                                      cx, cy + 8, cx + 8, cy + 6, cx + 20, cy + 4,
                                                                      cx + 38, cy - 2), fill=P.WHITE))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g Z" % (cx - 30, cy + 2, cx - 10, cy + 30, cx + 10, cy + 30, cx + 30, cy + 2),
                      fill=P.WHITE))
        g += [eyes(cx, cy - 8, 14), nose_mouth(cx, cy + 10, 5.5)]
    elif i == 5:  # husky
        col = (120, 130, 150)
        for side in (-1, 1):
            g.append(poly([(cx + side * 12, cy - 26), (cx + side * 30, cy - 52), (cx + side * 40, cy - 16)], fill=col, **o))
            g.append(poly([(cx + side * 20, cy - 28), (cx + side * 29, cy - 44), (cx + side * 34, cy - 22)], fill=(240, 220, 220)))
        g.append(ellipse(cx, cy, 40, 36, fill=col, **o))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g L%g,%g C%g,%g %g,%g %g,%g Z" % (
            cx - 34, cy + 6, cx - 30, cy - 20, cx - 10, cy - 16, cx, cy - 30, cx, cy - 30, cx + 10, cy - 16, cx + 30, cy - 20,
            cx + 34, cy + 6), fill=P.WHITE))
        g.append(ellipse(cx, cy + 14, 24, 20, fill=P.WHITE))
        g += [eyes(cx, cy - 4, 14, 6, (60, 140, 210)), nose_mouth(cx, cy + 10, 6)]
    elif i == 6:  # koala
        col = (160, 166, 176)
        for side in (-1, 1):
            g.append(circle(cx + side * 36, cy - 20, 20, fill=col, **o))
            g.append(circle(cx + side * 36, cy - 20, 11, fill=(240, 230, 235)))
        g.append(ellipse(cx, cy, 36, 34, fill=col, **o))
        g.append(ellipse(cx, cy + 6, 9, 13, fill=(60, 50, 56)))
        g += [eyes(cx, cy - 8, 17, 5.5), blush(cx, cy + 8, 24),
              path("M%g,%g Q%g,%g %g,%g" % (cx - 6, cy + 24, cx, cy + 28, cx + 6, cy + 24), fill="none", stroke=EYE,
                   stroke_width=2.2, stroke_linecap="round")]
    elif i == 7:  # lion
        mane = (200, 110, 40)
        for k in range(14):
            a = math.radians(k * 360 / 14)
            g.append(circle(cx + 40 * math.cos(a), cy + 40 * math.sin(a), 14, fill=mane))
        g.append(circle(cx, cy, 40, fill=mane))
        g.append(ellipse(cx, cy + 2, 30, 29, fill=(246, 194, 96), **o))
        g.append(ellipse(cx, cy + 16, 14, 10, fill=(255, 236, 190)))
        g += [eyes(cx, cy - 4, 12), nose_mouth(cx, cy + 10, 5.5), blush(cx, cy + 6, 20)]
    elif i == 8:  # lizard
        col = (110, 190, 90)
        for k, dx in enumerate((-12, 0, 12)):
            g.append(poly([(cx + dx - 6, cy - 24), (cx + dx, cy - 38 - (k == 1) * 6), (cx + dx + 6, cy - 24)],
                          fill=(250, 180, 60), stroke=(60, 40, 30), stroke_width=2, stroke_linejoin="round"))
        g.append(ellipse(cx, cy + 6, 40, 30, fill=col, **o))
        for side in (-1, 1):
            g.append(circle(cx + side * 20, cy - 18, 15, fill=col, **o))
            g.append(circle(cx + side * 20, cy - 18, 10, fill=P.WHITE))
            g.append(circle(cx + side * 20 + side * 1, cy - 17, 6, fill=EYE))
            g.append(circle(cx + side * 20 - 2, cy - 20, 2.2, fill=P.WHITE))
        g.append(path("M%g,%g Q%g,%g %g,%g" % (cx - 26, cy + 10, cx, cy + 30, cx + 26, cy + 10), fill="none",
                      stroke=(40, 90, 40), stroke_width=3, stroke_linecap="round"))
        for x, y in ((-22, 0), (24, -2), (0, -4), (-10, 22), (14, 22)):
            g.append(circle(cx + x, cy + y, 3.4, fill=(170, 226, 120)))
        g.append(blush(cx, cy + 8, 24))
    elif i == 9:  # owl
        col = (150, 104, 70)
        for side in (-1, 1):
            g.append(poly([(cx + side * 18, cy - 30), (cx + side * 34, cy - 50), (cx + side * 36, cy - 22)], fill=col, **o))
        g.append(ellipse(cx, cy + 2, 38, 40, fill=col, **o))
        for side in (-1, 1):
            g.append(circle(cx + side * 16, cy - 6, 15, fill=(250, 236, 210), stroke=(200, 160, 110), stroke_width=2))
            g.append(circle(cx + side * 16, cy - 6, 7.5, fill=EYE))
            g.append(circle(cx + side * 16 - 2.5, cy - 9, 2.6, fill=P.WHITE))
        g.append(poly([(cx - 6, cy + 8), (cx + 6, cy + 8), (cx, cy + 20)], fill=(250, 180, 60), stroke=(150, 90, 20),
                      stroke_width=1.5))
        for k in range(5):
            g.append(path("M%g,%g q4,4 8,0" % (cx - 22 + k * 9, cy + 26 + (k % 2) * 4), fill="none",
                          stroke=(230, 200, 160), stroke_width=2))
    elif i == 10:  # panda
        for side in (-1, 1):
            g.append(circle(cx + side * 30, cy - 30, 13, fill=(40, 40, 44), **o))
        g.append(ellipse(cx, cy, 42, 38, fill=P.WHITE, **o))
        for side in (-1, 1):
            g.append(ellipse(cx + side * 16, cy - 4, 11, 14, fill=(40, 40, 44), transform="rotate(%d %g %g)" % (side * -30, cx + side * 16, cy - 4)))
            g.append(circle(cx + side * 15, cy - 5, 4.5, fill=P.WHITE))
            g.append(circle(cx + side * 15, cy - 5, 2.6, fill=EYE))
        g += [nose_mouth(cx, cy + 12, 6), blush(cx, cy + 10, 28)]
    elif i == 11:  # pig
        col = (250, 176, 186)
        for side in (-1, 1):
            g.append(poly([(cx + side * 18, cy - 28), (cx + side * 38, cy - 44), (cx + side * 36, cy - 16)], fill=col, **o))
        g.append(ellipse(cx, cy, 40, 36, fill=col, **o))
        g.append(ellipse(cx, cy + 10, 16, 11, fill=(240, 140, 156), stroke=(200, 100, 120), stroke_width=2))
        g.append(ellipse(cx - 5, cy + 10, 3, 4.5, fill=(150, 60, 80)))
        g.append(ellipse(cx + 5, cy + 10, 3, 4.5, fill=(150, 60, 80)))
        g += [eyes(cx, cy - 10, 15, 5.5), blush(cx, cy + 2, 26)]
    elif i == 13:  # raccoon
        col = (150, 150, 160)
        for side in (-1, 1):
            g.append(poly([(cx + side * 14, cy - 28), (cx + side * 32, cy - 48), (cx + side * 40, cy - 18)], fill=col, **o))
        g.append(ellipse(cx, cy, 42, 36, fill=col, **o))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            cx - 38, cy - 6, cx - 30, cy - 20, cx - 10, cy - 18, cx, cy - 10, cx + 10, cy - 18, cx + 30, cy - 20,
            cx + 38, cy - 6, cx + 26, cy + 6, cx - 26, cy + 6, cx - 38, cy - 6), fill=(50, 50, 56)))
        g.append(ellipse(cx, cy + 16, 18, 13, fill=P.WHITE))
        g += [eyes(cx, cy - 6, 15, 5, P.WHITE, False), eyes(cx, cy - 6, 15, 3.4), nose_mouth(cx, cy + 10, 5.5)]
    elif i == 14:  # seal
        col = (150, 170, 196)
        g.append(ellipse(cx, cy + 4, 42, 38, fill=col, **o))
        g.append(ellipse(cx, cy + 16, 20, 13, fill=(220, 230, 240)))
        for side in (-1, 1):
            for k in range(3):
                g.append(path("M%g,%g l%g,%g" % (cx + side * 14, cy + 14 + k * 4, side * 16, -4 + k * 4), stroke=(80, 90, 110),
                              stroke_width=1.6, stroke_linecap="round"))
        g += [eyes(cx, cy - 4, 16, 7.5), nose_mouth(cx, cy + 9, 6), blush(cx, cy + 8, 28)]
    elif i == 15:  # tiger
        col = (246, 150, 50)
        for side in (-1, 1):
            g.append(circle(cx + side * 30, cy - 30, 12, fill=col, **o))
            g.append(circle(cx + side * 30, cy - 30, 6, fill=P.WHITE))
        g.append(ellipse(cx, cy, 42, 38, fill=col, **o))
        for d in ("M%g,%g l8,10 l-8,4" % (cx - 42, cy - 10), "M%g,%g l-8,10 l8,4" % (cx + 42, cy - 10),
                  "M%g,%g l4,12" % (cx - 8, cy - 38), "M%g,%g l0,14" % (cx, cy - 38), "M%g,%g l-4,12" % (cx + 8, cy - 38)):
            g.append(path(d, fill="none", stroke=(50, 30, 20), stroke_width=4, stroke_linecap="round", stroke_linejoin="round"))
        g.append(ellipse(cx, cy + 16, 22, 15, fill=P.WHITE))
        g += [eyes(cx, cy - 6, 15, 6), nose_mouth(cx, cy + 9, 6)]
    return "".join(g)


def avatar(i):
    s = Svg(S, S)
    clip = s.clip(circle(60, 60, 55))
    s.add(circle(60, 61.5, 58, fill=(0, 0, 0), opacity=0.18))
    s.add(circle(60, 60, 58, fill=P.WHITE))
    s.add(group([circle(60, 60, 56, fill=BACKS[i]), face(i)], clip_path=clip))
    s.add(circle(60, 60, 56, fill="none", stroke=P.WHITE, stroke_width=3))
    return s.to_string()


def pictures():
    return [Picture("avatar/" + n, S, S, (lambda k=i: avatar(k))) for i, n in enumerate(NAMES)]


def sheets():
    return [dict(plist="avatar/avatars.plist", frames={n: "avatar/" + n for n in NAMES}, trim=False)]
