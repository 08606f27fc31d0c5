"""Window pictures, HUD icons, settings toggles and the desert overview panel pieces."""
import math

from art import palette as P
from art.shapes import rays, star, suit_shape, placed
from art.trees import poplar, sapling, coin, coin_side
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, text, line, rgb, shade, mix, smooth_path

OUTLINE = (60, 30, 18)


def glyph(s, inner, outline=4.0):
    """White shapes with a dark outer outline and a soft shadow, for icons the game tints."""
    f = s.drop_shadow(0, 1.5, 1.2, OUTLINE, 0.45)
    s.add('<g filter="%s" fill="#ffffff" stroke="%s" stroke-width="%g" stroke-linejoin="round" '
          'stroke-linecap="round" paint-order="stroke">%s</g>' % (f, rgb(OUTLINE), outline, inner))


def white_glyph_stroke(d, w):
    """A white stroked line that keeps the outline: drawn twice (dark wide, white narrow)."""
    return (path(d, fill="none", stroke=OUTLINE, stroke_width=w + 4, stroke_linecap="round", stroke_linejoin="round")
            + path(d, fill="none", stroke=P.WHITE, stroke_width=w, stroke_linecap="round", stroke_linejoin="round"))


# -- result marks -------------------------------------------------------------------------------------------

def tip_mark(ok):
    s = Svg(64, 64)
    col = (96, 176, 52) if ok else (226, 66, 84)
    s.add(circle(32, 33.5, 28, fill=shade(col, 0.7)))
    s.add(circle(32, 32, 28, fill=col, stroke=P.WHITE, stroke_width=3))
    if ok:
        s.add(path("M18,33 L28,43 L46,22", fill="none", stroke=P.WHITE, stroke_width=7, stroke_linecap="round",
                   stroke_linejoin="round"))
    else:
        s.add(path("M21,21 L43,43 M43,21 L21,43", fill="none", stroke=P.WHITE, stroke_width=7, stroke_linecap="round"))
    return s.to_string()


def white_circle():
    s = Svg(72, 72)
    s.add(circle(36, 36, 36, fill=P.WHITE))
    return s.to_string()


# -- HUD icons (tinted by the game) ----------------------------------------------------------------------------

def icon_exit():
    s = Svg(60, 60)
    glyph(s, rect(10, 10, 26, 40, 4) + path("M36,10 L36,50 L24,46 L24,14 Z") +
          path("M30,30 L52,30 M44,22 L52,30 L44,38", fill="none", stroke_width=9))
    s.add(path("M30,30 L51,30 M44,23 L51,30 L44,37", fill="none", stroke=P.WHITE, stroke_width=4.5,
               stroke_linecap="round", stroke_linejoin="round"))
    s.add(circle(29, 31, 1.8, fill=OUTLINE))
    return s.to_string()


def icon_hint():
    s = Svg(60, 60)
    glyph(s, path("M30,6 C18,6 11,15 11,24 C11,32 16,36 19,40 L19,45 L41,45 L41,40 C44,36 49,32 49,24 "
                  "C49,15 42,6 30,6 Z") + rect(21, 47, 18, 4, 2) + rect(24, 52, 12, 4, 2))
    s.add(path("M24,30 Q30,22 36,30", fill="none", stroke=OUTLINE, stroke_width=2.4, stroke_linecap="round",
               opacity=0.6))
    s.add(path("M30,30 L30,43", fill="none", stroke=OUTLINE, stroke_width=2.4, stroke_linecap="round", opacity=0.6))
    return s.to_string()


def icon_undo():
    s = Svg(60, 60)
    d = "M16,24 L36,24 C45,24 51,30 51,38 C51,46 45,51 36,51 L24,51"
    s.add(path(d, fill="none", stroke=OUTLINE, stroke_width=13, stroke_linecap="round", stroke_linejoin="round"))
    s.add(poly([(6, 24), (22, 10), (22, 38)], fill=OUTLINE, stroke=OUTLINE, stroke_width=6, stroke_linejoin="round"))
    s.add(path(d, fill="none", stroke=P.WHITE, stroke_width=7, stroke_linecap="round", stroke_linejoin="round"))
    s.add(poly([(9, 24), (20, 14), (20, 34)], fill=P.WHITE, stroke=P.WHITE, stroke_width=3, stroke_linejoin="round"))
    return s.to_string()


def icon_update():
    s = Svg(60, 60)
    glyph(s, path("M24,6 L36,6 L36,26 L46,26 L30,42 L14,26 L24,26 Z") +
          path("M8,40 L8,52 L52,52 L52,40 L46,40 L46,46 L14,46 L14,40 Z"))
    return s.to_string()


def icon_auto_complete():
    """A magic wand over a card: drawn in its own colours (the game does not tint it)."""
    s = Svg(60, 60)
    f = s.drop_shadow(0, 1.5, 1.2, OUTLINE, 0.45)
    g = [rect(8, 14, 26, 36, 4, fill=P.PAPER, stroke=OUTLINE, stroke_width=2.2, transform="rotate(-12 21 32)"),
         placed(suit_shape("Heart", (206, 22, 32)), 21, 32, 14),
         path("M26,50 L50,16", stroke=OUTLINE, stroke_width=8, stroke_linecap="round"),
         path("M26,50 L50,16", stroke=P.TEAL, stroke_width=4.5, stroke_linecap="round"),
         path("M44,24.5 L50,16", stroke=P.WHITE, stroke_width=4.5, stroke_linecap="round"),
         star(50, 14, 9, 4, fill=P.GOLD_LIGHT, stroke=OUTLINE, stroke_width=1.6, stroke_linejoin="round"),
         star(38, 8, 4, 1.8, fill=P.GOLD_LIGHT), star(55, 30, 3.6, 1.6, fill=P.GOLD_LIGHT)]
    s.add(group(g, filter=f))
    return s.to_string()


def icon_gold():
    s = Svg(64, 64)
    s.add(coin(32, 31, 26))
    return s.to_string()


def icon_power():
    """The lives icon: a green seed badge sprouting two leaves; the count is written across it."""
    s = Svg(64, 64)
    cx, cy = 34, 39
    for side in (-1, 1):
        s.add(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            cx, cy - 18, cx + side * 3, cy - 34, cx + side * 18, cy - 38, cx + side * 25, cy - 33,
            cx + side * 21, cy - 22, cx + side * 9, cy - 18, cx, cy - 18),
            fill=P.LEAF_LIGHT if side < 0 else P.LEAF, stroke=P.WHITE, stroke_width=2))
    s.add(circle(cx, cy + 1.5, 23, fill=P.LEAF_DARK))
    s.add(circle(cx, cy, 23, fill=s.linear([(0, (110, 196, 70)), (1, (50, 140, 46))]), stroke=P.WHITE, stroke_width=2.6))
    return s.to_string()


def icon_plus():
    s = Svg(28, 28)
    s.add(circle(14, 14.8, 12.5, fill=(40, 110, 30)))
    s.add(circle(14, 14, 12.5, fill=(96, 190, 56), stroke=P.WHITE, stroke_width=2))
    s.add(path("M14,7.5 L14,20.5 M7.5,14 L20.5,14", stroke=P.WHITE, stroke_width=3.6, stroke_linecap="round"))
    return s.to_string()


def icon_rate():
    s = Svg(60, 60)
    f = s.drop_shadow(0, 1.5, 1.2, OUTLINE, 0.45)
    s.add(group([star(30, 31, 26, 12, fill=P.GOLD, stroke=OUTLINE, stroke_width=2.4, stroke_linejoin="round"),
                 star(30, 31, 17, 8, fill=P.GOLD_LIGHT),
                 placed(suit_shape("Heart", (230, 60, 80)), 30, 32, 15)], filter=f))
    return s.to_string()


def icon_game_center():
    s = Svg(60, 60)
    f = s.drop_shadow(0, 1.5, 1.2, OUTLINE, 0.45)
    g = [path("M16,8 L44,8 L44,22 C44,32 38,38 30,38 C22,38 16,32 16,22 Z", fill=P.GOLD, stroke=OUTLINE,
              stroke_width=2.4),
         path("M16,12 C6,12 6,26 18,28 M44,12 C54,12 54,26 42,28", fill="none", stroke=OUTLINE, stroke_width=5.5),
         path("M16,12 C6,12 6,26 18,28 M44,12 C54,12 54,26 42,28", fill="none", stroke=P.GOLD, stroke_width=2.6),
         rect(26, 37, 8, 8, fill=P.GOLD_DARK, stroke=OUTLINE, stroke_width=2),
         rect(17, 45, 26, 8, 3, fill=P.BARK, stroke=OUTLINE, stroke_width=2.4),
         star(30, 21, 7, 3.2, fill=P.GOLD_LIGHT)]
    s.add(group(g, filter=f))
    return s.to_string()


# -- settings ---------------------------------------------------------------------------------------------------

def setting_bg():
    s = Svg(112, 112)
    s.add(circle(56, 56, 55, fill=(40, 18, 10), opacity=0.55))
    s.add(circle(56, 56, 53.5, fill="none", stroke=P.WHITE, stroke_width=2, opacity=0.28))
    return s.to_string()


def gear(cx, cy, r_out, r_in, teeth=8, hole=0.42):
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360.0 / (teeth * 4) - 90 + 360.0 / teeth / 8)
        r = r_out if (i % 4) in (1, 2) else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d = "M" + " L".join("%g,%g" % p for p in pts) + " Z"
    hr = r_in * hole
    d += " M%g,%g A%g,%g 0 1 0 %g,%g A%g,%g 0 1 0 %g,%g Z" % (cx + hr, cy, hr, hr, cx - hr, cy, hr, hr, cx + hr, cy)
    return path(d, fill_rule="evenodd")


def icon_setting():
    s = Svg(80, 80)
    glyph(s, gear(40, 40, 34, 25, 8, 0.44), outline=5)
    return s.to_string()


def icon_user():
    s = Svg(80, 80)
    glyph(s, circle(40, 27, 14) + path("M14,68 C14,50 26,44 40,44 C54,44 66,50 66,68 Z"), outline=5)
    return s.to_string()


def icon_question():
    s = Svg(80, 80)
    glyph(s, circle(40, 40, 32), outline=5)
    s.add(text(40, 58, "?", 50, fill=OUTLINE))
    return s.to_string()


def hand(mirror):
    s = Svg(80, 80)
    parts = [rect(22, 34, 34, 34, 12),
             rect(22, 14, 8.5, 30, 4.25), rect(31, 8, 8.5, 32, 4.25), rect(40, 10, 8.5, 30, 4.25), rect(49, 16, 8, 26, 4),
             path("M24,48 C16,44 10,38 12,34 C14,30 20,34 26,40 Z")]
    inner = "".join(parts)
    if mirror:
        inner = '<g transform="translate(80 0) scale(-1 1)">%s</g>' % inner
    glyph(s, inner, outline=5)
    return s.to_string()


def icon_music(on):
    s = Svg(80, 80)
    inner = (ellipse(24, 58, 10, 8, transform="rotate(-20 24 58)") + ellipse(56, 52, 10, 8, transform="rotate(-20 56 52)")
             + path("M31,58 L31,18 L63,10 L63,52 L59,52 L59,20 L35,26 L35,58 Z"))
    glyph(s, inner, outline=5)
    if not on:
        s.add(white_glyph_stroke("M14,14 L66,66", 6))
    return s.to_string()


def icon_sound(on):
    s = Svg(80, 80)
    glyph(s, path("M10,30 L24,30 L40,14 L40,66 L24,50 L10,50 Z"), outline=5)
    if on:
        s.add(white_glyph_stroke("M50,30 Q56,40 50,50", 5))
        s.add(white_glyph_stroke("M58,22 Q70,40 58,58", 5))
    else:
        s.add(white_glyph_stroke("M50,30 L68,50 M68,30 L50,50", 6))
    return s.to_string()


# -- windows ------------------------------------------------------------------------------------------------

def seed():
    """The lives picture: a seed badge sprouting two leaves; the count is written at its centre."""
    s = Svg(130, 140)
    cx, cy = 65, 80
    # leaves behind the badge
    for side in (-1, 1):
        s.add(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            cx, cy - 40, cx + side * 6, cy - 78, cx + side * 40, cy - 86, cx + side * 54, cy - 72,
            cx + side * 46, cy - 50, cx + side * 20, cy - 40, cx, cy - 40), fill=P.LEAF if side > 0 else P.LEAF_LIGHT,
            stroke=P.LEAF_DARK, stroke_width=3))
        s.add(path("M%g,%g Q%g,%g %g,%g" % (cx + side * 4, cy - 44, cx + side * 26, cy - 70, cx + side * 46, cy - 70),
                   fill="none", stroke=P.LEAF_DARK, stroke_width=2, opacity=0.6))
    s.add(ellipse(cx, cy + 4, 54, 52, fill=(120, 64, 24)))
    s.add(ellipse(cx, cy, 54, 52, fill=s.radial([(0, (214, 140, 70)), (1, (160, 86, 34))], 0.4, 0.35, 0.75),
                  stroke=P.WHITE, stroke_width=4))
    s.add(path("M%g,%g A44,40 0 0 1 %g,%g" % (cx - 38, cy - 12, cx + 6, cy - 42), fill="none", stroke=P.WHITE,
               stroke_width=5, stroke_linecap="round", opacity=0.45))
    return s.to_string()


def glow():
    s = Svg(420, 420)
    c = 210
    s.add(circle(c, c, 205, fill=s.radial([(0, (255, 246, 190), 0.95), (0.45, (255, 220, 120), 0.45),
                                          (1, (255, 200, 90), 0)])))
    g = s.radial([(0, (255, 240, 160), 0.9), (1, (255, 210, 100), 0)], units="userSpaceOnUse", cx=c, cy=c, r=205)
    s.add(rays(c, c, 40, 205, 14, 13, fill=g))
    return s.to_string()


TREE_SIZES = {"S": (150, 150), "M": (190, 215), "L": (230, 275)}


def settle_tree(size):
    w, h = TREE_SIZES[size]
    s = Svg(w, h)
    f = s.drop_shadow(0, 3, 2.5, (40, 60, 10), 0.3, pad=0.1)
    cx = w / 2
    body = []
    if size == "S":
        body.append(poplar(cx, h - 2, h - 6, w * 0.58))
    elif size == "M":
        body.append(poplar(cx - w * 0.2, h - 8, h * 0.62, w * 0.36, leaf=(120, 200, 76)))
        body.append(poplar(cx + w * 0.08, h - 2, h - 6, w * 0.5))
    else:
        body.append(poplar(cx - w * 0.27, h - 10, h * 0.58, w * 0.32, leaf=(120, 200, 76)))
        body.append(poplar(cx + w * 0.27, h - 12, h * 0.66, w * 0.32, leaf=(96, 180, 64)))
        body.append(poplar(cx, h - 2, h - 6, w * 0.46))
    s.add(group(body, filter=f))
    return s.to_string()


def settle_view():
    s = Svg(960, 70)
    fade = s.linear([(0, P.WHITE, 0), (0.18, P.WHITE, 1), (0.82, P.WHITE, 1), (1, P.WHITE, 0)], 0, 0, 1, 0)
    m = s.mask(rect(0, 0, 960, 70, fill=fade))
    g = [path("M0,62 C200,50 300,18 480,16 C660,18 760,50 960,62 L960,70 L0,70 Z", fill=(226, 176, 110)),
         path("M60,66 C260,56 340,30 480,28 C620,30 700,56 900,66 L900,70 L60,70 Z", fill=(240, 198, 132)),
         path("M300,38 C380,28 430,24 480,24 C540,24 590,30 650,38", fill="none", stroke=P.SAND_LIGHT, stroke_width=3,
              opacity=0.8)]
    s.add(group(g, mask=m))
    return s.to_string()


def settle_view_green():
    s = Svg(600, 50)
    import random
    rnd = random.Random(5)
    g = [path("M60,50 C160,38 240,22 300,22 C360,22 440,38 540,50 Z", fill=(120, 196, 70))]
    for i in range(46):
        x = 80 + i * 10 + rnd.uniform(-3, 3)
        base = 50 - 28 * math.exp(-((x - 300) / 150.0) ** 2)
        hgt = rnd.uniform(8, 16) * math.exp(-((x - 300) / 190.0) ** 2) + 4
        col = [P.LEAF, P.LEAF_LIGHT, P.LEAF_DARK][i % 3]
        g.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (x - 3, base + 2, x - 1, base - hgt * 0.5, x + rnd.uniform(-3, 3),
                                                         base - hgt, x + 1, base - hgt * 0.5, x + 3, base + 2), fill=col))
    for x in (200, 255, 350, 405):
        base = 50 - 28 * math.exp(-((x - 300) / 150.0) ** 2)
        for a in range(0, 360, 72):
            ra = math.radians(a)
            g.append(circle(x + 3 * math.cos(ra), base - 10 + 3 * math.sin(ra), 2.6, fill=(250, 120, 150)))
        g.append(circle(x, base - 10, 1.8, fill=P.GOLD_LIGHT))
    s.add(group(g))
    return s.to_string()


def share_f():
    """The share button's icon: three linked dots."""
    s = Svg(44, 44)
    d = "M12,22 L32,11 M12,22 L32,33"
    s.add(path(d, stroke=P.WHITE, stroke_width=3.6))
    for x, y in ((12, 22), (32, 11), (32, 33)):
        s.add(circle(x, y, 6.5, fill=P.WHITE))
    return s.to_string()


def green_bg():
    s = Svg(640, 90)
    fade = s.linear([(0, P.WHITE, 0), (0.12, P.WHITE, 1), (0.88, P.WHITE, 1), (1, P.WHITE, 0)], 0, 0, 1, 0)
    m = s.mask(rect(0, 0, 640, 90, fill=fade))
    g = [path("M0,80 C150,66 220,52 320,52 C420,52 490,66 640,80 L640,90 L0,90 Z", fill=(112, 190, 70)),
         ellipse(320, 70, 70, 10, fill=P.WATER), ellipse(320, 68, 56, 6, fill=P.WATER_LIGHT, opacity=0.6)]
    for x, hh, sc in ((130, 56, 0.9), (190, 70, 1.0), (450, 66, 1.0), (510, 52, 0.85)):
        base = 80 - 24 * math.exp(-((x - 320) / 200.0) ** 2)
        g.append(poplar(x, base, hh, hh * 0.42))
    s.add(group(g, mask=m))
    return s.to_string()


# -- desert overview panel ----------------------------------------------------------------------------------

def overview_tab():
    s = Svg(96, 120)
    s.add(path("M96,4 L24,4 C12,4 4,12 4,24 L4,96 C4,108 12,116 24,116 L96,116 Z", fill=P.WHITE,
               stroke=(220, 200, 170), stroke_width=2))
    # a folded map with a pin
    g = [poly([(22, 40), (40, 34), (56, 40), (74, 34), (74, 84), (56, 90), (40, 84), (22, 90)], fill=P.SAND,
              stroke=P.BROWN, stroke_width=2.4, stroke_linejoin="round"),
         path("M40,34 L40,84 M56,40 L56,90", stroke=P.BROWN, stroke_width=1.6, opacity=0.6),
         path("M28,74 Q38,62 48,70 T68,58", fill="none", stroke=P.ROSE, stroke_width=2.6, stroke_dasharray="4 3"),
         path("M60,30 C52,30 50,38 50,40 C50,48 60,58 60,58 C60,58 70,48 70,40 C70,36 68,30 60,30 Z", fill=P.ROSE,
              stroke=(150, 30, 60), stroke_width=1.8),
         circle(60, 40, 3.6, fill=P.WHITE)]
    s.add(group(g))
    return s.to_string()


def mini_trees(s, cx, base, n, col=True):
    out = []
    if n == 0:
        out.append(circle(cx, base - 16, 15, fill="none", stroke=(170, 150, 120), stroke_width=2.6, stroke_dasharray="4 3"))
        out.append(sapling(cx, base - 4, 22))
        return "".join(out)
    offs = {1: [0], 2: [-8, 8], 3: [-12, 0, 12]}[n]
    for i, o in enumerate(offs):
        hh = 36 if (n == 3 and i == 1) or n == 1 else 30
        out.append(poplar(cx + o, base, hh, 15))
    return "".join(out)


def cell_board(done):
    s = Svg(397, 147)
    bg = (236, 248, 222) if done else (253, 242, 220)
    edge = (150, 200, 110) if done else (224, 190, 140)
    s.add(rect(3, 5, 391, 139, 18, fill=shade(edge, 0.85), opacity=0.5))
    s.add(rect(3, 2, 391, 139, 18, fill=bg, stroke=edge, stroke_width=3))
    for i, n in enumerate((0, 3, 2, 1)):
        cx = 78 + 50 * i
        s.add(mini_trees(s, cx, 88, n))
    return s.to_string()


def desert_theme():
    s = Svg(140, 92)
    clip = s.clip(rect(0, 0, 140, 92, 14))
    g = [rect(0, 0, 140, 92, fill=s.linear([(0, (255, 206, 140)), (1, (255, 236, 190))])),
         circle(98, 34, 14, fill=(255, 244, 190)),
         path("M0,62 Q40,44 76,58 T140,54 L140,92 L0,92 Z", fill=(232, 170, 96)),
         path("M0,76 Q50,62 96,74 T140,70 L140,92 L0,92 Z", fill=(208, 138, 70)),
         path("M30,62 L30,44 M30,50 L24,46 M30,54 L36,50", stroke=(90, 130, 60), stroke_width=4, stroke_linecap="round")]
    s.add(group(g, clip_path=clip))
    return s.to_string()


def forest_theme():
    s = Svg(110, 110)
    clip = s.clip(rect(0, 0, 110, 110, 16))
    g = [rect(0, 0, 110, 110, fill=s.linear([(0, (200, 236, 250)), (1, (236, 250, 230))])),
         path("M0,80 Q50,64 110,76 L110,110 L0,110 Z", fill=(120, 196, 80)),
         poplar(30, 92, 56, 26, leaf=(120, 200, 76)), poplar(80, 94, 62, 28, leaf=(96, 180, 64)),
         poplar(55, 102, 78, 34)]
    s.add(group(g, clip_path=clip))
    return s.to_string()


def search_icon():
    s = Svg(56, 56)
    s.add(circle(24, 24, 14, fill="none", stroke=P.BROWN, stroke_width=6))
    s.add(path("M34,34 L48,48", stroke=P.BROWN, stroke_width=8, stroke_linecap="round"))
    s.add(path("M16,20 A10,10 0 0 1 24,14", fill="none", stroke=P.WHITE, stroke_width=3, stroke_linecap="round",
               opacity=0.8))
    return s.to_string()


def input_flag():
    s = Svg(4, 44)
    s.add(rect(0, 0, 4, 44, 2, fill=(60, 50, 40)))
    return s.to_string()


def greening_board():
    s = Svg(445, 64)
    s.add(path("M0,4 L445,4 L445,60 L0,60 L14,32 Z", fill=(72, 150, 52)))
    s.add(path("M0,4 L445,4 L445,10 L3,10 Z", fill=(120, 196, 80), opacity=0.8))
    for x in (395, 420):
        s.add(poplar(x, 56, 40, 16, leaf=P.LEAF_LIGHT))
    return s.to_string()


def no_wifi():
    s = Svg(260, 200)
    cx, cy = 130, 150
    s.add(ellipse(cx, 186, 90, 10, fill=(0, 0, 0), opacity=0.08))
    for i, r in enumerate((110, 78, 46)):
        s.add(path("M%g,%g A%g,%g 0 0 1 %g,%g" % (cx - r * 0.8, cy - r * 0.6, r, r, cx + r * 0.8, cy - r * 0.6),
                   fill="none", stroke=(190, 190, 196), stroke_width=16, stroke_linecap="round"))
    s.add(circle(cx, cy - 4, 12, fill=(190, 190, 196)))
    s.add(path("M60,40 L200,170", stroke=P.WHITE, stroke_width=22, stroke_linecap="round"))
    s.add(path("M60,40 L200,170", stroke=(239, 80, 119), stroke_width=12, stroke_linecap="round"))
    return s.to_string()


def price_badge():
    s = Svg(150, 68)
    s.add(rect(2, 8, 146, 54, 27, fill=(0, 0, 0), opacity=0.12))
    s.add(rect(2, 4, 146, 54, 27, fill=P.WHITE, stroke=(250, 210, 100), stroke_width=3))
    s.add(coin(118, 31, 21))
    return s.to_string()


GOLD_PACKS = [20, 110, 445, 1150, 2380]


def gold_pack(n):
    s = Svg(160, 130)
    f = s.drop_shadow(0, 3, 2, (80, 50, 0), 0.3, pad=0.1)
    g = []
    if n == 20:
        g += [coin(60, 84, 26), coin(100, 74, 26)]
    elif n == 110:
        for i in range(5):
            g.append(coin_side(56, 104 - i * 8, 26))
        g.append(coin(108, 80, 26))
    elif n == 445:
        for col, (x, k) in enumerate(((40, 4), (80, 7), (120, 5))):
            for i in range(k):
                g.append(coin_side(x, 110 - i * 8, 22))
        g.append(coin(80, 40, 20))
    else:
        big = n == 2380
        # a chest, overflowing for the biggest pack
        g += [rect(22, 64, 116, 56, 8, fill=(150, 84, 40), stroke=(90, 48, 20), stroke_width=3),
              rect(22, 64, 116, 10, fill=(120, 64, 28))]
        heap = [(40, 60), (60, 52), (80, 48), (100, 52), (120, 60), (52, 42), (76, 36), (100, 40), (66, 28), (88, 26)]
        if big:
            heap += [(78, 14), (56, 18), (102, 16), (40, 30), (120, 32)]
        for x, y in heap:
            g.append(coin_side(x, y, 15, 4))
        g += [path("M18,62 C18,40 142,40 142,62", fill="none", stroke=(90, 48, 20), stroke_width=4),
              rect(70, 80, 20, 22, 4, fill=P.GOLD, stroke=(90, 48, 20), stroke_width=2.5),
              rect(52, 64, 8, 56, fill=P.GOLD_DARK, opacity=0.8), rect(100, 64, 8, 56, fill=P.GOLD_DARK, opacity=0.8)]
        if big:
            g += [coin(30, 108, 16), coin(136, 104, 15)]
            for x, y in ((40, 20), (124, 22), (84, 6)):
                g.append(star(x, y, 8, 3, fill=P.GOLD_LIGHT))
    s.add(group(g, filter=f))
    return s.to_string()


def share_gold_two():
    s = Svg(150, 120)
    f = s.drop_shadow(0, 3, 2, (80, 50, 0), 0.3, pad=0.1)
    s.add(group([coin(58, 66, 34), coin(96, 56, 34)], filter=f))
    s.add(star(130, 24, 10, 4, fill=P.GOLD_LIGHT))
    s.add(star(22, 30, 7, 3, fill=P.GOLD_LIGHT))
    return s.to_string()


def pictures():
    out = [
        Picture("ui/window_result_tip_no.png", 64, 64, lambda: tip_mark(False)),
        Picture("ui/window_result_tip_yes.png", 64, 64, lambda: tip_mark(True)),
        Picture("ui/white_solid_circle_r36.png", 72, 72, white_circle),
        Picture("ui/exit.png", 60, 60, icon_exit),
        Picture("ui/hint.png", 60, 60, icon_hint),
        Picture("ui/undo.png", 60, 60, icon_undo),
        Picture("ui/auto_complete.png", 60, 60, icon_auto_complete),
        Picture("ui/update.png", 60, 60, icon_update),
        Picture("ui/gold_icon.png", 64, 64, icon_gold),
        Picture("ui/power_icon.png", 64, 64, icon_power),
        Picture("ui/plus_icon.png", 28, 28, icon_plus),
        Picture("ui/rate_us.png", 60, 60, icon_rate),
        Picture("ui/game_center.png", 60, 60, icon_game_center),
        Picture("ui/bg_tpt.png", 112, 112, setting_bg),
        Picture("ui/setting.png", 80, 80, icon_setting),
        Picture("ui/user_info.png", 80, 80, icon_user),
        Picture("ui/question_mark.png", 80, 80, icon_question),
        Picture("ui/right_hand.png", 80, 80, lambda: hand(False)),
        Picture("ui/left_hand.png", 80, 80, lambda: hand(True)),
        Picture("ui/music_on.png", 80, 80, lambda: icon_music(True)),
        Picture("ui/music_off.png", 80, 80, lambda: icon_music(False)),
        Picture("ui/sound_on.png", 80, 80, lambda: icon_sound(True)),
        Picture("ui/sound_off.png", 80, 80, lambda: icon_sound(False)),
        Picture("ui/seed.png", 130, 140, seed),
        Picture("ui/glow.png", 420, 420, glow),
        Picture("ui/open_settle_view.png", 960, 70, settle_view),
        Picture("ui/open_settle_view_plusgreen.png", 600, 50, settle_view_green),
        Picture("ui/F.png", 44, 44, share_f),
        Picture("ui/Green_bg.png", 640, 90, green_bg),
        Picture("ui/Unfinished_Desert_icon.png", 96, 120, overview_tab),
        Picture("ui/Unfinished_desert_board.png", 397, 147, lambda: cell_board(False)),
        Picture("ui/finished_board.png", 397, 147, lambda: cell_board(True)),
        Picture("ui/desert_theme.png", 140, 92, desert_theme),
        Picture("ui/forerst_theme.png", 110, 110, forest_theme),
        Picture("ui/search_level.png", 56, 56, search_icon),
        Picture("ui/input_flag.png", 4, 44, input_flag),
        Picture("ui/greening_board.png", 445, 64, greening_board),
        Picture("ui/no_wifi.png", 260, 200, no_wifi),
        Picture("ui/window_life_icon_tip_gold.png", 150, 68, price_badge),
        Picture("ui/fb_share_btn_gold_num2.png", 150, 120, share_gold_two),
    ]
    for sz in "SML":
        w, h = TREE_SIZES[sz]
        out.append(Picture("ui/Settle_%s_tree.png" % sz, w, h, (lambda z=sz: settle_tree(z))))
    for n in GOLD_PACKS:
        out.append(Picture("ui/gold_icon_%d.png" % n, 160, 130, (lambda k=n: gold_pack(k))))
    return out


FILES = {
    "ui/window_result_tip_no.png": "ui/window_result_tip_no.png",
    "ui/window_result_tip_yes.png": "ui/window_result_tip_yes.png",
    "ui/icon/white_solid_circle_r36.png": "ui/white_solid_circle_r36.png",
    "ui/icon/exit.png": "ui/exit.png",
    "ui/icon/hint.png": "ui/hint.png",
    "ui/icon/undo.png": "ui/undo.png",
    "ui/icon/auto_complete.png": "ui/auto_complete.png",
    "ui/icon/update.png": "ui/update.png",
    "ui/icon/gold_icon.png": "ui/gold_icon.png",
    "ui/icon/power_icon.png": "ui/power_icon.png",
    "ui/icon/plus_icon.png": "ui/plus_icon.png",
    "ui/icon/rate_us.png": "ui/rate_us.png",
    "ui/icon/game_center.png": "ui/game_center.png",
    "ui/setting/bg_tpt.png": "ui/bg_tpt.png",
    "ui/setting/setting.png": "ui/setting.png",
    "ui/setting/user_info.png": "ui/user_info.png",
    "ui/setting/question_mark.png": "ui/question_mark.png",
    "ui/setting/right_hand.png": "ui/right_hand.png",
    "ui/setting/left_hand.png": "ui/left_hand.png",
    "ui/setting/music_on.png": "ui/music_on.png",
    "ui/setting/music_off.png": "ui/music_off.png",
    "ui/setting/sound_on.png": "ui/sound_on.png",
    "ui/setting/sound_off.png": "ui/sound_off.png",
    "ui/seed.png": "ui/seed.png",
    "ui/glow.png": "ui/glow.png",
    "ui/Settle_S_tree.png": "ui/Settle_S_tree.png",
    "ui/Settle_M_tree.png": "ui/Settle_M_tree.png",
    "ui/Settle_L_tree.png": "ui/Settle_L_tree.png",
    "ui/open_settle_view.png": "ui/open_settle_view.png",
    "ui/open_settle_view_plusgreen.png": "ui/open_settle_view_plusgreen.png",
    "ui/F.png": "ui/F.png",
    "ui/Green_bg.png": "ui/Green_bg.png",
    "ui/Unfinished_Desert_icon.png": "ui/Unfinished_Desert_icon.png",
    "ui/Unfinished_desert_board.png": "ui/Unfinished_desert_board.png",
    "ui/finished_board.png": "ui/finished_board.png",
    "ui/desert_theme.png": "ui/desert_theme.png",
    "ui/forerst_theme.png": "ui/forerst_theme.png",
    "ui/search_level.png": "ui/search_level.png",
    "ui/input_flag.png": "ui/input_flag.png",
    "ui/greening_board.png": "ui/greening_board.png",
    "ui/window_network/no_wifi.png": "ui/no_wifi.png",
    "ui/window_life/window_life_icon_tip_gold.png": "ui/window_life_icon_tip_gold.png",
    "ui/fb_share/fb_share_btn_gold_num2.png": "ui/fb_share_btn_gold_num2.png",
}
for _n in GOLD_PACKS:
    FILES["ui/window_purchase/gold_icon_%d.png" % _n] = "ui/gold_icon_%d.png" % _n


def files():
    return [(path_, key, {}) for path_, key in sorted(FILES.items())]
