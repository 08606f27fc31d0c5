"""Pictures of the share offers: the five game-over backgrounds and their two lights."""
import math
import random

from art import palette as P
from art.fox import fox
from art.shapes import rays, star, suit_shape, placed
from art.trees import poplar, coin
from art import cards
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, text, rgb, shade, embed

BG_W, BG_H = 720, 520


def backdrop(s, top, bottom):
    s.add(rect(0, 0, BG_W, BG_H, 26, fill=s.linear([(0, top), (1, bottom)])))
    rnd = random.Random(sum(top))
    for i in range(26):
        x, y = rnd.uniform(20, 700), rnd.uniform(20, 300)
        s.add(star(x, y, rnd.uniform(3, 7), None, fill=P.WHITE, opacity=rnd.uniform(0.3, 0.7)))
    # dunes along the bottom
    s.add(path("M0,420 C160,380 300,396 380,410 C480,426 600,390 720,400 L720,494 C720,508 708,520 694,520 L26,520 "
               "C12,520 0,508 0,494 Z", fill=(236, 186, 112)))
    s.add(path("M0,470 C180,440 330,450 420,462 C540,478 640,452 720,456 L720,494 C720,508 708,520 694,520 L26,520 "
               "C12,520 0,508 0,494 Z", fill=(220, 160, 90)))


def confetti(s, seed, n=40):
    rnd = random.Random(seed)
    cols = [P.ROSE, P.GOLD, P.LEAF, P.WATER, (255, 150, 60)]
    for i in range(n):
        x, y = rnd.uniform(30, 690), rnd.uniform(30, 380)
        a = rnd.uniform(0, 180)
        s.add(rect(x, y, 10, 5, 1.5, fill=cols[i % len(cols)], transform="rotate(%g %g %g)" % (a, x + 5, y + 2.5),
                   opacity=0.9))


def laurel(cx, cy, r, side, col=(96, 170, 60)):
    out = []
    for k in range(7):
        a = math.radians(200 - k * 22) if side < 0 else math.radians(-20 + k * 22)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a) * 0.9
        rot = math.degrees(a) + (90 if side < 0 else -90)
        out.append('<g transform="translate(%g %g) rotate(%g)">%s</g>' % (
            x, y, rot, path("M0,0 C6,-9 20,-9 26,0 C20,9 6,9 0,0 Z", fill=col, stroke=shade(col, 0.7), stroke_width=1.5)))
    return "".join(out)


def medal(cx, cy, r, face_col, ribbon=(214, 60, 80)):
    out = [poly([(cx - r * 0.7, cy - r * 1.9), (cx - r * 0.1, cy - r * 0.6), (cx - r * 0.6, cy - r * 0.4),
                 (cx - r * 1.2, cy - r * 1.7)], fill=ribbon),
           poly([(cx + r * 0.7, cy - r * 1.9), (cx + r * 0.1, cy - r * 0.6), (cx + r * 0.6, cy - r * 0.4),
                 (cx + r * 1.2, cy - r * 1.7)], fill=shade(ribbon, 0.8)),
           circle(cx, cy + 4, r, fill=shade(face_col, 0.7)),
           circle(cx, cy, r, fill=face_col, stroke=shade(face_col, 0.6), stroke_width=4),
           circle(cx, cy, r * 0.76, fill="none", stroke=shade(face_col, 1.3), stroke_width=3),
           star(cx, cy, r * 0.55, r * 0.25, fill=shade(face_col, 1.35), stroke=shade(face_col, 0.6), stroke_width=2)]
    return "".join(out)


def trophy(cx, cy, h):
    w = h * 0.8
    out = [path("M%g,%g L%g,%g L%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        cx - w / 2, cy - h / 2, cx + w / 2, cy - h / 2, cx + w / 2, cy - h * 0.3, cx + w / 2, cy + h * 0.05,
        cx + w * 0.2, cy + h * 0.12, cx, cy + h * 0.12, cx - w * 0.2, cy + h * 0.12, cx - w / 2, cy + h * 0.05,
        cx - w / 2, cy - h * 0.3), fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=4),
           path("M%g,%g C%g,%g %g,%g %g,%g M%g,%g C%g,%g %g,%g %g,%g" % (
               cx - w / 2, cy - h * 0.4, cx - w * 0.95, cy - h * 0.4, cx - w * 0.9, cy - h * 0.02, cx - w * 0.35,
               cy + h * 0.02, cx + w / 2, cy - h * 0.4, cx + w * 0.95, cy - h * 0.4, cx + w * 0.9, cy - h * 0.02,
               cx + w * 0.35, cy + h * 0.02), fill="none", stroke=P.GOLD_DARK, stroke_width=h * 0.07),
           rect(cx - w * 0.1, cy + h * 0.1, w * 0.2, h * 0.2, fill=P.GOLD_DARK),
           rect(cx - w * 0.36, cy + h * 0.28, w * 0.72, h * 0.16, 6, fill=P.BARK, stroke=P.BARK_DARK, stroke_width=3),
           path("M%g,%g L%g,%g" % (cx - w * 0.3, cy - h * 0.4, cx - w * 0.26, cy - h * 0.05), stroke=P.GOLD_LIGHT,
                stroke_width=h * 0.06, stroke_linecap="round"),
           star(cx, cy - h * 0.2, h * 0.16, h * 0.07, fill=P.GOLD_LIGHT)]
    return "".join(out)


def bg_win100():
    s = Svg(BG_W, BG_H)
    backdrop(s, (120, 200, 240), (255, 226, 170))
    s.add(circle(560, 120, 50, fill=(255, 240, 170)))
    s.add(path("M210,420 C260,330 330,280 380,270 C430,280 500,330 540,420 Z", fill=(232, 170, 96)))
    s.add(path("M380,270 L380,150", stroke=P.BARK_DARK, stroke_width=6, stroke_linecap="round"))
    s.add(path("M380,152 L470,176 L380,206 Z", fill=P.ROSE, stroke=(160, 40, 70), stroke_width=3))
    s.add(embed(Svg(200, 240).add(fox(arm_l=150, arm_r=30, eyes="happy", mouth="open")).to_string(), 250, 170, 140, 168,
                "fx"))
    s.add(group([poplar(150, 430, 120, 50), poplar(600, 420, 100, 42)]))
    confetti(s, 1)
    return s.to_string()


def bg_7000():
    s = Svg(BG_W, BG_H)
    backdrop(s, (90, 70, 150), (250, 170, 120))
    s.add(laurel(360, 230, 120, -1))
    s.add(laurel(360, 230, 120, 1))
    crown = poly([(270, 290), (262, 180), (310, 230), (360, 160), (410, 230), (458, 180), (450, 290)], fill=P.GOLD,
                 stroke=P.GOLD_DARK, stroke_width=5, stroke_linejoin="round")
    s.add(crown)
    s.add(rect(266, 282, 188, 30, 8, fill=P.GOLD_DARK))
    for x, c in ((310, P.ROSE), (360, P.WATER), (410, P.LEAF)):
        s.add(circle(x, 297, 9, fill=c, stroke=P.WHITE, stroke_width=2))
    for x, y in ((262, 180), (360, 160), (458, 180)):
        s.add(circle(x, y, 9, fill=P.GOLD_LIGHT, stroke=P.GOLD_DARK, stroke_width=3))
    confetti(s, 2)
    return s.to_string()


def bg_win5():
    s = Svg(BG_W, BG_H)
    backdrop(s, (110, 190, 230), (255, 230, 180))
    for k in range(5):
        x = 150 + k * 105
        a = -14 + k * 7
        card = cards.face(["Heart", "Spade", "Diamond", "Club", "Heart"][k], [1, 13, 12, 11, 10][k])
        s.add('<g transform="rotate(%g %g %g)">%s</g>' % (a, x, 300, embed(card, x - 55, 160, 110, 153, "c%d" % k)))
    for k in range(5):
        s.add(star(150 + k * 105, 110, 22, 10, fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=3))
    confetti(s, 3, 26)
    return s.to_string()


def bg_6000():
    s = Svg(BG_W, BG_H)
    backdrop(s, (100, 170, 220), (255, 222, 190))
    s.add(medal(360, 250, 80, (200, 210, 226), (60, 120, 200)))
    s.add(group([poplar(140, 430, 140, 60), poplar(590, 430, 150, 62), poplar(200, 440, 90, 40)]))
    confetti(s, 5, 30)
    return s.to_string()


def bg_5000():
    s = Svg(BG_W, BG_H)
    backdrop(s, (140, 200, 240), (255, 236, 200))
    s.add(trophy(360, 240, 200))
    s.add(star(250, 160, 16, 7, fill=P.GOLD_LIGHT))
    s.add(star(480, 140, 20, 9, fill=P.GOLD_LIGHT))
    s.add(embed(Svg(200, 240).add(fox(arm_l=160, arm_r=160, eyes="happy", mouth="grin")).to_string(), 520, 250, 130,
                156, "fx"))
    confetti(s, 6, 30)
    return s.to_string()


def light(col):
    s = Svg(560, 560)
    c = 280
    s.add(circle(c, c, 276, fill=s.radial([(0, col, 0.85), (0.5, col, 0.3), (1, col, 0)])))
    g = s.radial([(0, P.WHITE, 0.8), (0.6, col, 0.25), (1, col, 0)], units="userSpaceOnUse", cx=c, cy=c, r=276)
    s.add(rays(c, c, 30, 276, 18, 9, fill=g))
    return s.to_string()


def pictures():
    return [Picture("share/fb_share_bg_win100.png", BG_W, BG_H, bg_win100),
            Picture("share/fb_share_bg_7000.png", BG_W, BG_H, bg_7000),
            Picture("share/fb_share_bg_win5.png", BG_W, BG_H, bg_win5),
            Picture("share/fb_share_bg_6000.png", BG_W, BG_H, bg_6000),
            Picture("share/fb_share_bg_5000.png", BG_W, BG_H, bg_5000),
            Picture("share/fb_share_7000_light.png", 560, 560, lambda: light((255, 214, 90))),
            Picture("share/fb_share_6000_light.png", 560, 560, lambda: light((200, 226, 255)))]


def files():
    return [("ui/fb_share/%s" % p.key.split("/")[1], p.key, {}) for p in pictures()]
