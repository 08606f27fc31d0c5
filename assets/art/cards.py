"""The card sheet: 52 faces, the back, the drop shadow, the landing glow, the suit burst symbols and the
hint glow frame. Cards are 98 x 136 design units."""
import math

from art import palette as P
from art.shapes import SUITS, suit_shape, placed, rays, star
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, text, rgb, shade, mix

CW, CH = 98, 136
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
RED_INK = (206, 22, 32)
BLACK_INK = (30, 34, 44)

# Pip rows run from y 55 to 121; columns at x 38, 56, 74 (the left strip holds the corner index).
PIP_Y0, PIP_Y1 = 56, 120
PIP_L, PIP_C, PIP_R = 39, 57, 75
PIPS = {
    2: [("C", 0), ("C", 1)],
    3: [("C", 0), ("C", .5), ("C", 1)],
    4: [("L", 0), ("R", 0), ("L", 1), ("R", 1)],
    5: [("L", 0), ("R", 0), ("C", .5), ("L", 1), ("R", 1)],
    6: [("L", 0), ("R", 0), ("L", .5), ("R", .5), ("L", 1), ("R", 1)],
    7: [("L", 0), ("R", 0), ("C", .25), ("L", .5), ("R", .5), ("L", 1), ("R", 1)],
    8: [("L", 0), ("R", 0), ("C", .25), ("L", .5), ("R", .5), ("C", .75), ("L", 1), ("R", 1)],
    9: [("L", 0), ("R", 0), ("L", 1 / 3), ("R", 1 / 3), ("C", .5), ("L", 2 / 3), ("R", 2 / 3), ("L", 1), ("R", 1)],
    10: [("L", 0), ("R", 0), ("C", 1 / 6), ("L", 1 / 3), ("R", 1 / 3), ("L", 2 / 3), ("R", 2 / 3), ("C", 5 / 6),
         ("L", 1), ("R", 1)],
}

COURT_STYLE = {  # garment, garment shade, frame background per suit
    "Heart": ((204, 40, 58), (150, 20, 40), (255, 232, 228)),
    "Diamond": ((232, 110, 40), (178, 70, 24), (255, 238, 214)),
    "Club": ((30, 130, 104), (16, 88, 70), (226, 244, 230)),
    "Spade": ((58, 70, 150), (34, 42, 100), (230, 232, 250)),
}
SKIN = {"Heart": (246, 200, 160), "Diamond": (226, 170, 124), "Club": (200, 140, 96), "Spade": (236, 186, 142)}


def ink(suit):
    return RED_INK if suit in ("Heart", "Diamond") else BLACK_INK


def face_base(s):
    s.add(rect(0.6, 0.6, CW - 1.2, CH - 1.2, 8, fill=P.PAPER, stroke=(196, 178, 150), stroke_width=1.2))


def corner_index(s, suit, rank):
    col = ink(suit)
    label = RANKS[rank - 1]
    size = 31
    if label == "10":
        s.add('<g transform="translate(18.5 34) scale(0.72 1)">%s</g>' % text(0, 0, "10", size, fill=col,
                                                                           letter_spacing=-1.5, stroke=col,
                                                                           stroke_width=0.9))
    else:
        s.add(text(18, 34, label, size, fill=col, stroke=col, stroke_width=0.9))
    s.add(placed(suit_shape(suit, col), 18, 57, 18))
    s.add(placed(suit_shape(suit, col), 82, 17, 19))


def pips(s, suit, n):
    col = ink(suit)
    cols = {"L": PIP_L, "C": PIP_C, "R": PIP_R}
    for c, r in PIPS[n]:
        y = PIP_Y0 + (PIP_Y1 - PIP_Y0) * r
        s.add(placed(suit_shape(suit, col), cols[c], y, 18, rotate=180 if r > 0.5 else 0))


def ace(s, suit):
    col = ink(suit)
    cx, cy = 57, 88
    s.add(circle(cx, cy, 33, fill=(253, 240, 210)))
    s.add(rays(cx, cy, 26, 38, 16, 9, fill=P.GOLD, opacity=0.55))
    s.add(circle(cx, cy, 27, fill="none", stroke=P.GOLD, stroke_width=1.6))
    s.add(placed(suit_shape(suit, col), cx, cy + 1, 40))


def court(s, suit, rank):
    garment, garment_dark, bg = COURT_STYLE[suit]
    skin = SKIN[suit]
    col = ink(suit)
    x0, y0, x1, y1 = 32, 54, 90, 130
    fw, fh = x1 - x0, y1 - y0
    cx = (x0 + x1) / 2
    clip = s.clip(rect(x0, y0, fw, fh, 6))
    g = []
    g.append(rect(x0, y0, fw, fh, 6, fill=bg))
    # a low dune and a sun behind the figure
    g.append(circle(x1 - 12, y0 + 14, 7, fill=P.GOLD_LIGHT, opacity=0.9))
    g.append(path("M%g,%g Q%g,%g %g,%g L%g,%g L%g,%g Z" % (x0, y1 - 26, cx, y1 - 40, x1, y1 - 24, x1, y1, x0, y1),
                  fill=shade(bg, 0.9)))
    hy = y0 + 34  # head centre
    # robe
    g.append(path("M%g,%g C%g,%g %g,%g %g,%g L%g,%g C%g,%g %g,%g %g,%g Z" % (
        x0 + 2, y1, x0 + 4, hy + 22, cx - 10, hy + 14, cx, hy + 14, cx, hy + 14,
        cx + 10, hy + 14, x1 - 4, hy + 22, x1 - 2, y1), fill=garment))
    g.append(path("M%g,%g L%g,%g L%g,%g Z" % (cx - 9, hy + 14, cx, hy + 30, cx + 9, hy + 14), fill=P.GOLD))
    g.append(path("M%g,%g L%g,%g" % (cx, hy + 30, cx, y1), stroke=garment_dark, stroke_width=1.4))
    g.append(placed(suit_shape(suit, P.WHITE, stroke=garment_dark, stroke_width=5), cx - 13, hy + 31, 13))
    if rank == 13:  # king: beard, crown, sceptre
        g.append(circle(cx, hy, 11, fill=skin))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            cx - 11, hy + 1, cx - 11, hy + 16, cx + 11, hy + 16, cx + 11, hy + 1,
            cx + 6, hy + 6, cx - 6, hy + 6, cx - 11, hy + 1), fill=(246, 246, 240)))
        g.append(path("M%g,%g Q%g,%g %g,%g" % (cx - 5, hy + 5, cx, hy + 2, cx + 5, hy + 5), stroke=(220, 220, 210),
                      stroke_width=2.2, fill="none", stroke_linecap="round"))
        g.append(poly([(cx - 12, hy - 8), (cx - 12, hy - 21), (cx - 6, hy - 14), (cx, hy - 24), (cx + 6, hy - 14),
                       (cx + 12, hy - 21), (cx + 12, hy - 8)], fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=0.8,
                      stroke_linejoin="round"))
        g.append(circle(cx, hy - 12, 2, fill=col if suit in ("Heart", "Diamond") else (70, 160, 220)))
        g.append(path("M%g,%g L%g,%g" % (x1 - 10, hy + 44, x1 - 10, hy + 6), stroke=P.GOLD_DARK, stroke_width=2.4,
                      stroke_linecap="round"))
        g.append(circle(x1 - 10, hy + 4, 4, fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=0.8))
    elif rank == 12:  # queen: long hair, tiara, a desert rose
        hair = (92, 52, 30)
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            cx - 14, hy + 16, cx - 17, hy - 14, cx + 17, hy - 14, cx + 14, hy + 16,
            cx + 8, hy + 19, cx - 8, hy + 19, cx - 14, hy + 16), fill=hair))
        g.append(circle(cx, hy, 10.5, fill=skin))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g" % (cx - 11, hy - 2, cx - 6, hy - 11, cx + 6, hy - 11, cx + 11, hy - 2),
                      fill=hair))
        g.append(poly([(cx - 9, hy - 9), (cx - 6, hy - 17), (cx - 3, hy - 11), (cx, hy - 19), (cx + 3, hy - 11),
                       (cx + 6, hy - 17), (cx + 9, hy - 9)], fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=0.7,
                      stroke_linejoin="round"))
        g.append(circle(cx - 10.5, hy + 4, 1.6, fill=P.GOLD))
        g.append(circle(cx + 10.5, hy + 4, 1.6, fill=P.GOLD))
        g.append(path("M%g,%g L%g,%g" % (x1 - 11, hy + 44, x1 - 11, hy + 16), stroke=P.LEAF_DARK, stroke_width=1.8))
        for a in range(0, 360, 72):
            ra = math.radians(a)
            g.append(circle(x1 - 11 + 3.6 * math.cos(ra), hy + 13 + 3.6 * math.sin(ra), 3.2, fill=(240, 90, 120)))
        g.append(circle(x1 - 11, hy + 13, 2.4, fill=P.GOLD_LIGHT))
    else:  # jack: a traveller's turban with a feather, a staff
        g.append(circle(cx, hy, 10.5, fill=skin))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g Z" % (cx - 12, hy - 3, cx - 14, hy - 22, cx + 14, hy - 22, cx + 12, hy - 3),
                      fill=(250, 244, 226), stroke=(214, 196, 160), stroke_width=0.8))
        g.append(path("M%g,%g Q%g,%g %g,%g" % (cx - 12, hy - 5, cx, hy - 10, cx + 12, hy - 5), stroke=garment,
                      stroke_width=2.6, fill="none"))
        g.append(circle(cx, hy - 8, 2.4, fill=P.GOLD, stroke=P.GOLD_DARK, stroke_width=0.6))
        g.append(path("M%g,%g C%g,%g %g,%g %g,%g" % (cx + 1, hy - 10, cx + 6, hy - 22, cx + 14, hy - 26, cx + 17, hy - 30),
                      stroke=garment_dark, stroke_width=2.6, fill="none", stroke_linecap="round"))
        g.append(path("M%g,%g L%g,%g" % (x1 - 10, y1, x1 - 10, hy + 2), stroke=P.BARK, stroke_width=2.4,
                      stroke_linecap="round"))
        g.append(circle(x1 - 10, hy + 1, 3, fill=P.GOLD))
    # face: eyes, cheeks, smile
    g.append(circle(cx - 4, hy - 1, 1.4, fill=(50, 34, 30)))
    g.append(circle(cx + 4, hy - 1, 1.4, fill=(50, 34, 30)))
    g.append(circle(cx - 6.5, hy + 3.5, 2, fill=(240, 120, 110), opacity=0.45))
    g.append(circle(cx + 6.5, hy + 3.5, 2, fill=(240, 120, 110), opacity=0.45))
    if rank != 13:
        g.append(path("M%g,%g Q%g,%g %g,%g" % (cx - 3, hy + 4, cx, hy + 6.5, cx + 3, hy + 4), stroke=(120, 50, 40),
                      stroke_width=1.1, fill="none", stroke_linecap="round"))
    s.add(group(g, clip_path=clip))
    s.add(rect(x0, y0, fw, fh, 6, fill="none", stroke=P.GOLD_DARK, stroke_width=1.4))


def face(suit, rank):
    s = Svg(CW, CH)
    face_base(s)
    corner_index(s, suit, rank)
    if rank == 1:
        ace(s, suit)
    elif rank <= 10:
        pips(s, suit, rank)
    else:
        court(s, suit, rank)
    return s.to_string()


def back():
    s = Svg(CW, CH)
    s.add(rect(0.6, 0.6, CW - 1.2, CH - 1.2, 8, fill=P.PAPER, stroke=(196, 178, 150), stroke_width=1.2))
    inner = rect(5, 5, CW - 10, CH - 10, 5)
    clip = s.clip(inner)
    g = [rect(5, 5, CW - 10, CH - 10, 5, fill=s.linear([(0, (28, 128, 120)), (1, (14, 80, 80))], 0, 0, 0, 1))]
    # kilim lattice of diamonds
    for j in range(-1, 12):
        for i in range(-1, 8):
            x, y = 5 + i * 14 + (7 if j % 2 else 0), 5 + j * 13
            g.append(poly([(x, y - 6), (x + 6, y), (x, y + 6), (x - 6, y)], fill="none",
                          stroke=(70, 170, 156), stroke_width=0.9, opacity=0.6))
            g.append(circle(x, y, 1.1, fill=(232, 190, 110), opacity=0.55))
    # medallion: a sun over dunes
    cx, cy = CW / 2, CH / 2
    g.append(circle(cx, cy, 27, fill=(14, 74, 74), stroke=P.GOLD, stroke_width=1.6))
    med = s.clip(circle(cx, cy, 25.5))
    m = [rect(cx - 30, cy - 30, 60, 60, fill=s.linear([(0, (255, 196, 120)), (1, (240, 130, 70))], 0, 0, 0, 1)),
         circle(cx, cy - 2, 10, fill=P.GOLD_LIGHT),
         rays(cx, cy - 2, 12, 17, 12, 11, fill=P.GOLD_LIGHT, opacity=0.9),
         path("M%g,%g Q%g,%g %g,%g T%g,%g L%g,%g L%g,%g Z" % (cx - 30, cy + 8, cx - 15, cy - 1, cx, cy + 7,
                                                           cx + 30, cy + 5, cx + 30, cy + 30, cx - 30, cy + 30),
              fill=(226, 150, 70)),
         path("M%g,%g Q%g,%g %g,%g T%g,%g L%g,%g L%g,%g Z" % (cx - 30, cy + 17, cx - 10, cy + 9, cx + 5, cy + 15,
                                                           cx + 30, cy + 12, cx + 30, cy + 30, cx - 30, cy + 30),
              fill=(196, 110, 52))]
    g.append(group(m, clip_path=med))
    s.add(group(g, clip_path=clip))
    s.add(rect(5, 5, CW - 10, CH - 10, 5, fill="none", stroke=P.GOLD, stroke_width=1.4))
    s.add(rect(8.5, 8.5, CW - 17, CH - 17, 3, fill="none", stroke=P.GOLD, stroke_width=0.6, opacity=0.8))
    return s.to_string()


SHADOW_W, SHADOW_H = 106, 146


def shadow():
    s = Svg(SHADOW_W, SHADOW_H)
    f = s.blur(2.2, pad=0.2)
    s.add(rect(3, 4.5, SHADOW_W - 6, SHADOW_H - 7, 9, fill=(40, 16, 6), opacity=0.42, filter=f))
    return s.to_string()


GLOW_W, GLOW_H = 132, 170


def card_glow():
    """White halo around a card; the game tints it red or black."""
    s = Svg(GLOW_W, GLOW_H)
    f = s.blur(6, pad=0.3)
    s.add(rect((GLOW_W - 102) / 2, (GLOW_H - 140) / 2, 102, 140, 11, fill=P.WHITE, filter=f))
    s.add(rect((GLOW_W - 100) / 2, (GLOW_H - 138) / 2, 100, 138, 10, fill=P.WHITE))
    return s.to_string()


def burst_symbol(suit):
    s = Svg(48, 48)
    col = RED_INK if suit in ("Heart", "Diamond") else (40, 44, 60)
    f = s.outline_glow(1.6, (255, 250, 230), 0.95, spread=1.6)
    s.add('<g filter="%s">%s</g>' % (f, placed(suit_shape(suit, col), 24, 24, 36)))
    return s.to_string()


# The hint frame: a glowing ring 37 units outside the card; drawn once tall and cut into its cap and middle.
HINT_W = CW + 74
HINT_CAP = 60
HINT_MID = 8
HINT_TALL = 320


def hint_frame_tall():
    s = Svg(HINT_W, HINT_TALL)
    x, y, w, h = 29, 29, HINT_W - 58, HINT_TALL - 58
    f = s.blur(5.5, pad=0.3)
    s.add(rect(x, y, w, h, 16, fill="none", stroke=(255, 214, 60), stroke_width=9, filter=f))
    s.add(rect(x, y, w, h, 16, fill="none", stroke=(255, 246, 170), stroke_width=3.2))
    return s.to_string()


def cut_cap(img):
    return img.crop((0, 0, img.width, HINT_CAP * 2))


def cut_mid(img):
    m = img.height // 2
    return img.crop((0, m - HINT_MID, img.width, m + HINT_MID))


def pictures():
    out = []
    for suit in SUITS:
        for rank in range(1, 14):
            name = "%s_%s.png" % (suit, RANKS[rank - 1])
            out.append(Picture("cards/" + name, CW, CH, (lambda s=suit, r=rank: face(s, r))))
        out.append(Picture("cards/%s_L.png" % suit, 48, 48, (lambda s=suit: burst_symbol(s))))
    out.append(Picture("cards/card_back.png", CW, CH, back))
    out.append(Picture("cards/base_card_shadow.png", SHADOW_W, SHADOW_H, shadow))
    out.append(Picture("cards/card_glow.png", GLOW_W, GLOW_H, card_glow))
    out.append(Picture("cards/Active_prompt_glow_top.png", HINT_W, HINT_TALL, hint_frame_tall, post=cut_cap))
    out.append(Picture("cards/Active_prompt_glow.png", HINT_W, HINT_TALL, hint_frame_tall, post=cut_mid))
    return out


def sheet():
    """Frames of res/card/cards.plist: frame name -> picture key."""
    names = ["%s_%s.png" % (s, r) for s in SUITS for r in RANKS] + ["%s_L.png" % s for s in SUITS] + [
        "card_back.png", "base_card_shadow.png", "card_glow.png", "Active_prompt_glow_top.png", "Active_prompt_glow.png"]
    return {n: "cards/" + n for n in names}


def sheets():
    return [dict(plist="card/cards.plist", frames=sheet(), trim=False, quality="85-99")]
