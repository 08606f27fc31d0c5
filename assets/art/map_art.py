"""The map's shared pictures: the public sheet (digits, boards, trees, earth, belt, ripples, clouds), the lock
sheet, the water-drop animation, the base desert with the level trail, and the greening masks."""
import math

from art import palette as P
from art.shapes import star
from art.trees import poplar, sapling
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, text, rgb, shade, mix, smooth_path

# The 25 level places of a desert page, in level order: lower-left corners of the level masks, page units.
LEVEL_CELLS = [(45, 90), (135, 90), (135, 180), (135, 270), (45, 270), (45, 360), (45, 450), (45, 540), (135, 540),
               (225, 540), (315, 540), (405, 540), (405, 450), (405, 360), (315, 360), (315, 270), (315, 180),
               (315, 90), (315, 0), (405, 0), (495, 0), (495, 90), (495, 180), (585, 180), (585, 90)]
CELL = 90
BASE_W, BASE_H = 720, 650
POOL_CX, POOL_TOP = 585, 450      # pool and big tree, page units (bottom-up)


def level_centres():
    return [(x + CELL / 2, y + CELL / 2) for x, y in LEVEL_CELLS]


def free_cells():
    used = set(LEVEL_CELLS)
    pool = {(495, 360), (585, 360), (495, 450), (585, 450), (495, 540), (585, 540)}
    out = []
    for y in range(0, 630, CELL):
        for x in range(45, 675, CELL):
            if (x, y) not in used and (x, y) not in pool:
                out.append((x, y))
    return out


# -- digits and boards ---------------------------------------------------------------------------------------

DIGIT_W, DIGIT_H = 24, 38


def digit(d):
    s = Svg(DIGIT_W, DIGIT_H)
    s.add(text(DIGIT_W / 2, 33, str(d), 37, fill=P.WHITE, stroke=(70, 40, 10), stroke_width=4.5, paint_order="stroke",
               stroke_linejoin="round"))
    return s.to_string()


NUMBER_BOARDS = {2: 56, 3: 66, 4: 70}


def number_board(n):
    w, h = NUMBER_BOARDS[n], 38
    s = Svg(w, h)
    s.add(rect(2, 5, w - 4, h - 6, 12, fill=(150, 100, 50), opacity=0.45))
    s.add(rect(2, 2, w - 4, h - 6, 12, fill=(255, 246, 220), stroke=(176, 126, 62), stroke_width=2.5))
    s.add(rect(6, 5, w - 12, 6, 3, fill=P.WHITE, opacity=0.7))
    return s.to_string()


def level_number_board():
    w, h = 297, 130
    s = Svg(w, h)
    wood, wood_d = (232, 190, 122), (150, 96, 46)
    g = [rect(52, 70, 14, 60, 4, fill=wood_d), rect(231, 70, 14, 60, 4, fill=wood_d),
         rect(8, 24, 281, 62, 16, fill=wood_d),
         rect(8, 20, 281, 62, 16, fill=wood, stroke=wood_d, stroke_width=3),
         path("M24,40 L272,40 M24,60 L272,60", stroke=(214, 168, 100), stroke_width=2, opacity=0.6),
         circle(24, 51, 3, fill=wood_d), circle(273, 51, 3, fill=wood_d)]
    # a sprout on top
    g.append(sapling(262, 22, 24))
    s.add(group(g))
    return s.to_string()


# -- trees, earth and belt ------------------------------------------------------------------------------------

TILE_POPLARS = {"s": (34, 58), "m": (42, 72), "l": (52, 88)}
BIG_POPLARS = {"S": (100, 120), "M": (150, 190), "L": (200, 260)}


def tile_poplar(k):
    w, h = TILE_POPLARS[k]
    s = Svg(w, h)
    s.add(ellipse(w / 2, h - 3, w * 0.42, 3, fill=(60, 40, 10), opacity=0.3))
    s.add(poplar(w / 2, h - 2, h - 3, w * 0.62))
    return s.to_string()


def big_poplar(k):
    w, h = BIG_POPLARS[k]
    s = Svg(w, h)
    f = s.drop_shadow(0, 3, 2, (40, 60, 10), 0.3, pad=0.1)
    cx = w / 2
    if k == "S":
        g = [poplar(cx, h - 2, h - 4, w * 0.5)]
    elif k == "M":
        g = [poplar(cx - w * 0.2, h - 6, h * 0.6, w * 0.32, leaf=(120, 200, 76)), poplar(cx + w * 0.06, h - 2, h - 4, w * 0.42)]
    else:
        g = [poplar(cx - w * 0.27, h - 8, h * 0.56, w * 0.28, leaf=(120, 200, 76)),
             poplar(cx + w * 0.27, h - 10, h * 0.64, w * 0.28, leaf=(96, 180, 64)), poplar(cx, h - 2, h - 4, w * 0.4)]
    s.add(group(g, filter=f))
    return s.to_string()


def earth_mound(green):
    w, h = 220, 56
    s = Svg(w, h)
    top = (236, 196, 130) if not green else (120, 196, 70)
    side = (196, 146, 84) if not green else (80, 150, 50)
    s.add(path("M4,52 C30,20 80,10 110,10 C140,10 190,20 216,52 Z", fill=side))
    s.add(path("M18,46 C40,24 84,16 110,16 C136,16 180,24 202,46 C170,38 140,36 110,36 C80,36 50,38 18,46 Z", fill=top))
    if not green:
        for d in ("M60,34 L72,40 L80,36", "M130,30 L142,36 L150,32 L158,38", "M96,44 L104,40"):
            s.add(path(d, fill="none", stroke=(160, 110, 60), stroke_width=2, stroke_linecap="round"))
    else:
        import random
        rnd = random.Random(3)
        for i in range(24):
            x = 20 + i * 7.8
            base = 52 - 38 * math.sin(math.pi * (x - 4) / 212.0) + 6
            hh = rnd.uniform(6, 12)
            s.add(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (x - 2.5, base, x - 1, base - hh * 0.6, x, base - hh,
                                                           x + 1, base - hh * 0.6, x + 2.5, base),
                       fill=[P.LEAF, P.LEAF_LIGHT, P.LEAF_DARK][i % 3]))
        for x, c in ((60, (250, 120, 150)), (150, (255, 220, 90)), (104, P.WHITE)):
            s.add(circle(x, 22, 3.5, fill=c))
    return s.to_string()


def green_belt():
    s = Svg(90, 90)
    import random
    rnd = random.Random(9)
    s.add(ellipse(45, 52, 42, 30, fill=(76, 150, 50)))
    s.add(ellipse(45, 48, 40, 27, fill=(116, 194, 70)))
    for i in range(16):
        a = rnd.uniform(0, 2 * math.pi)
        r = rnd.uniform(0.3, 0.95)
        x, y = 45 + math.cos(a) * 36 * r, 48 + math.sin(a) * 23 * r
        s.add(path("M%g,%g Q%g,%g %g,%g" % (x - 3, y + 3, x, y - 6, x + 3, y + 3), fill=P.LEAF_LIGHT, opacity=0.9))
    for x, y, c in ((24, 44, (250, 120, 150)), (66, 56, (255, 230, 100)), (58, 34, P.WHITE), (32, 62, (255, 230, 100))):
        s.add(circle(x, y, 3, fill=c))
    return s.to_string()


def open_tree():
    """No tree yet: a sprout in front of the faint outline of the tree it can become."""
    w, h = 150, 170
    s = Svg(w, h)
    s.add(group(poplar(w / 2, h - 8, h - 12, 70), opacity=0.25))
    s.add(ellipse(w / 2, h - 8, 40, 8, fill=(196, 146, 84)))
    s.add(sapling(w / 2, h - 10, 60))
    return s.to_string()


# -- water ------------------------------------------------------------------------------------------------

def ripple(width, period, col, crest, amp, foam=False):
    h = 80
    s = Svg(width, h)
    pts = []
    steps = int(width / 3) + 1
    for i in range(steps + 1):
        x = width * i / steps
        y = 10 + amp * math.sin(2 * math.pi * x / period)
        pts.append((x, y))
    d = "M" + " L".join("%g,%g" % p for p in pts) + " L%g,%d L0,%d Z" % (width, h, h)
    s.add(path(d, fill=col))
    line_d = "M" + " L".join("%g,%g" % (x, y + 1.5) for x, y in pts)
    s.add(path(line_d, fill="none", stroke=crest, stroke_width=3 if foam else 2, opacity=0.9))
    return s.to_string()


def pool_board():
    s = Svg(98, 98)
    s.add(circle(49, 51, 46, fill=(10, 40, 70), opacity=0.4))
    s.add(circle(49, 49, 46, fill=s.linear([(0, (40, 100, 150)), (1, (20, 60, 104))]), stroke=P.WHITE, stroke_width=4))
    s.add(path("M20,38 A32,32 0 0 1 60,18", fill="none", stroke=P.WHITE, stroke_width=4, stroke_linecap="round",
               opacity=0.35))
    return s.to_string()


def cloud(k):
    sizes = {1: (220, 100), 2: (180, 80), 3: (240, 110), 4: (200, 90)}
    w, h = sizes[k]
    s = Svg(w, h)
    import random
    rnd = random.Random(20 + k)
    blobs = []
    n = 5 + k % 2
    for i in range(n):
        t = (i + 0.5) / n
        r = h * (0.26 + 0.2 * math.sin(math.pi * t)) * rnd.uniform(0.9, 1.1)
        blobs.append((w * (0.12 + 0.76 * t), h - 14 - r * 0.8, r))
    base = path("M%g,%g L%g,%g" % (w * 0.1, h - 14, w * 0.9, h - 14), stroke=P.WHITE, stroke_width=20,
                stroke_linecap="round")
    shadow = "".join(circle(x, y + 5, r, fill=(232, 210, 220)) for x, y, r in blobs)
    light = "".join(circle(x, y, r, fill=P.WHITE) for x, y, r in blobs)
    s.add(group([path("M%g,%g L%g,%g" % (w * 0.1, h - 9, w * 0.9, h - 9), stroke=(232, 210, 220), stroke_width=20,
                      stroke_linecap="round"), shadow, base, light], opacity=0.92))
    return s.to_string()


def public_pictures():
    out = [Picture("map/number_%d.png" % d, DIGIT_W, DIGIT_H, (lambda k=d: digit(k))) for d in range(10)]
    out += [Picture("map/%dnumber.png" % n, NUMBER_BOARDS[n], 38, (lambda k=n: number_board(k))) for n in (2, 3, 4)]
    out += [Picture("map/tile_poplar_%s.png" % k, *TILE_POPLARS[k], (lambda z=k: tile_poplar(z))) for k in "sml"]
    out += [Picture("map/big_poplar_%s.png" % k, *BIG_POPLARS[k], (lambda z=k: big_poplar(z))) for k in "SML"]
    out += [Picture("map/cloud_%02d.png" % k, *{1: (220, 100), 2: (180, 80), 3: (240, 110), 4: (200, 90)}[k],
                    (lambda z=k: cloud(z))) for k in (1, 2, 3, 4)]
    out += [
        Picture("map/level_number_board.png", 297, 130, level_number_board),
        Picture("map/big_poplor_earth.png", 220, 56, lambda: earth_mound(False)),
        Picture("map/big_poplor_earth_growed.png", 220, 56, lambda: earth_mound(True)),
        Picture("map/tile_greenbelt.png", 90, 90, green_belt),
        Picture("map/open_tree.png", 150, 170, open_tree),
        Picture("map/ripple_up.png", 376, 80, lambda: ripple(376, 188, (86, 186, 232), (220, 246, 255), 4.5, True)),
        Picture("map/ripple_back.png", 351, 80, lambda: ripple(351, 117, (40, 128, 196), (120, 196, 236), 5)),
        Picture("map/pool_number_board.png", 98, 98, pool_board),
    ]
    return out


# -- lock ------------------------------------------------------------------------------------------------

def lock_mask():
    s = Svg(630, 630)
    f = s.blur(10, pad=0.05)
    s.add(rect(16, 16, 598, 598, 60, fill=(74, 34, 20), opacity=0.62, filter=f))
    # drifting sand lines
    for i, y in enumerate(range(90, 600, 70)):
        d = "M%d,%d C%d,%d %d,%d %d,%d" % (40 + (i % 2) * 60, y, 200, y - 24, 380, y + 24, 560 - (i % 3) * 40, y)
        s.add(path(d, fill="none", stroke=(240, 200, 150), stroke_width=4, stroke_linecap="round", opacity=0.18))
    return s.to_string()


def lock_matrix():
    s = Svg(180, 150)
    g = [rect(4, 10, 172, 136, 28, fill=(150, 96, 20)),
         rect(4, 4, 172, 136, 28, fill=s.linear([(0, (255, 214, 96)), (1, (226, 156, 40))]), stroke=(140, 86, 16),
              stroke_width=4),
         rect(14, 12, 152, 20, 10, fill=P.WHITE, opacity=0.35)]
    s.add(group(g))
    return s.to_string()


def lock_rod():
    """The shackle, centred on the lock body like the body itself: the U lies in the upper part."""
    s = Svg(130, 300)
    d = "M22,112 L22,62 C22,26 42,8 65,8 C88,8 108,26 108,62 L108,112"
    s.add(path(d, fill="none", stroke=(90, 90, 100), stroke_width=26, stroke_linecap="round"))
    s.add(path(d, fill="none", stroke=(190, 196, 206), stroke_width=18, stroke_linecap="round"))
    s.add(path("M30,70 L30,58 C30,34 46,18 64,16", fill="none", stroke=P.WHITE, stroke_width=5, stroke_linecap="round",
               opacity=0.7))
    return s.to_string()


def lock_scale():
    """The keyhole dial; it turns about its anchor (0.5, 0.382), the dial's centre."""
    w, h = 64, 80
    cy = h - 0.382 * h
    s = Svg(w, h)
    s.add(poly([(32, 2), (24, 16), (40, 16)], fill=(120, 70, 10)))
    s.add(circle(32, cy + 1.5, 28, fill=(120, 70, 10)))
    s.add(circle(32, cy, 28, fill=s.linear([(0, (255, 236, 160)), (1, (210, 150, 50))]), stroke=(120, 70, 10),
                 stroke_width=3))
    s.add(circle(32, cy - 6, 8, fill=(60, 36, 10)))
    s.add(poly([(27, cy - 4), (37, cy - 4), (40, cy + 14), (24, cy + 14)], fill=(60, 36, 10)))
    return s.to_string()


def lock_shadow():
    s = Svg(340, 130)
    f = s.blur(10, pad=0.2)
    s.add(ellipse(170, 65, 140, 34, fill=(30, 12, 6), opacity=0.38, filter=f, transform="rotate(-12 170 65)"))
    return s.to_string()


def lock_pictures():
    return [Picture("lock/lock_mask.png", 630, 630, lock_mask), Picture("lock/lock_matrix.png", 180, 150, lock_matrix),
            Picture("lock/lock_rod.png", 130, 300, lock_rod), Picture("lock/lock_Scale.png", 64, 80, lock_scale),
            Picture("lock/lock_shadow.png", 340, 130, lock_shadow)]


# -- water drop animation -----------------------------------------------------------------------------------
# Played from frame 20 down to 0 at the water surface (the frame's centre); frame 21 is the waiting drop.

DROP_W, DROP_H = 110, 240


def drop_shape(x, y, r, stretch=1.0):
    return path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        x, y - r * 1.9 * stretch, x + r * 0.9, y - r * 0.6, x + r * 1.05, y + r * 0.2, x, y + r,
        x - r * 1.05, y + r * 0.2, x - r * 0.9, y - r * 0.6, x, y - r * 1.9 * stretch))


def water_frame(i):
    s = Svg(DROP_W, DROP_H)
    cx, cy = DROP_W / 2, DROP_H / 2
    k = 20 - i if i <= 20 else -1   # step of the animation, 0 first
    col, light = (60, 160, 226), (200, 236, 255)

    def drop(y, r, stretch=1.0):
        s.add(group([drop_shape(cx, y, r, stretch), ellipse(cx - r * 0.35, y - r * 0.2, r * 0.22, r * 0.4,
                                                            fill=light, opacity=0.9)], fill=col,
                    stroke=(30, 110, 180), stroke_width=1.5))

    if k < 0:
        drop(cy - 96, 11)
    elif k <= 8:
        t = k / 8.0
        drop(cy - 96 + 92 * t * t, 11, 1.0 + 0.5 * t)
    else:
        u = (k - 9) / 11.0          # 0..1 over the splash
        rr = 10 + 40 * u
        s.add(ellipse(cx, cy, rr, rr * 0.28, fill="none", stroke=P.WHITE, stroke_width=3 * (1 - u) + 0.5,
                      opacity=1 - u))
        if u < 0.6:
            s.add(ellipse(cx, cy, rr * 0.6, rr * 0.17, fill="none", stroke=light, stroke_width=2, opacity=0.8 - u))
        if u < 0.7:
            for a in (-60, -25, 25, 60):
                h = 26 * math.sin(math.pi * min(1.0, u / 0.7))
                x = cx + math.sin(math.radians(a)) * (6 + 30 * u)
                y = cy - 4 - h * (1.0 - abs(a) / 120.0)
                s.add(circle(x, y, 3.5 * (1 - u) + 1, fill=col, opacity=1 - u))
    return s.to_string()


def drop_pictures():
    return [Picture("drop/water_anima%02d.png" % i, DROP_W, DROP_H, (lambda k=i: water_frame(k))) for i in range(22)]


# -- base desert and greening masks ------------------------------------------------------------------------

def wrapped(svg_fn):
    """Draws an element at x - 720, x and x + 720 so the page tiles seamlessly."""
    return "".join('<g transform="translate(%d 0)">%s</g>' % (dx, svg_fn()) for dx in (-720, 0, 720))


def trail_points():
    pts = [(-90, 135)] + level_centres() + [(810, 135)]
    return [(x, BASE_H - y) for x, y in pts]


def ground_ripples(s, col, opacity):
    import random
    rnd = random.Random(4)
    lines = []
    for i in range(26):
        x = rnd.uniform(0, 720)
        y = rnd.uniform(30, BASE_H - 30)
        w = rnd.uniform(40, 110)
        lines.append((x, y, w))

    def draw():
        return "".join(path("M%g,%g Q%g,%g %g,%g" % (x - w / 2, y, x, y - 6, x + w / 2, y), fill="none", stroke=col,
                            stroke_width=2.2, stroke_linecap="round", opacity=opacity) for x, y, w in lines)
    return wrapped(draw)


def trail(s, road, edge, width=36):
    d = smooth_path(trail_points(), tension=0.9)
    out = [path(d, fill="none", stroke=edge, stroke_width=width + 8, stroke_linecap="round", stroke_linejoin="round",
                opacity=0.55),
           path(d, fill="none", stroke=road, stroke_width=width, stroke_linecap="round", stroke_linejoin="round"),
           path(d, fill="none", stroke=P.WHITE, stroke_width=3, stroke_dasharray="2 16", stroke_linecap="round",
                opacity=0.55)]
    return "".join(out)


def pool_rim(stone, dark):
    """A low stone ledge around the pool's basin (180 x 90 below the tree), page units. Inside it lies still
    water: the game draws the filling pool over it, and removes that pool once it is full."""
    x0, x1 = POOL_CX - 90, POOL_CX + 90
    y0, y1 = BASE_H - 450, BASE_H - 360
    out = [rect(x0 - 9, y0 - 7, x1 - x0 + 18, y1 - y0 + 16, 14, fill=dark),
           rect(x0 - 8, y0 - 8, x1 - x0 + 16, y1 - y0 + 14, 13, fill=stone),
           rect(x0 - 3, y0 - 3, x1 - x0 + 6, y1 - y0 + 6, 6, fill=(64, 160, 214)),
           rect(x0 - 3, y0 - 3, x1 - x0 + 6, 14, 6, fill=(40, 128, 190), opacity=0.7)]
    for k, (dx, dy, w) in enumerate(((30, 34, 40), (100, 52, 50), (50, 70, 34), (130, 26, 30))):
        out.append(path("M%g,%g q%g,-5 %g,0" % (x0 + dx, y0 + dy, w / 2, w), fill="none", stroke=(200, 236, 255),
                        stroke_width=2.4, stroke_linecap="round", opacity=0.8))
    for k in range(9):
        x = x0 + 8 + k * 20.5
        out.append(ellipse(x, y1 + 5, 8, 3.5, fill=shade(stone, 1.12), opacity=0.9))
    return "".join(out)


def base_desert():
    s = Svg(BASE_W, BASE_H)
    crest = 18
    clip = s.clip(path("M0,%d C180,%d 360,%d 540,%d C630,%d 690,%d 720,%d L720,%d L0,%d Z" % (
        crest + 4, crest - 6, crest + 8, crest - 2, crest - 8, crest + 2, crest + 4, BASE_H, BASE_H)))
    g = [rect(0, 0, BASE_W, BASE_H, fill=s.linear([(0, (246, 214, 150)), (0.4, (240, 200, 132)),
                                                   (1, (226, 176, 108))]))]
    g.append(ground_ripples(s, (214, 160, 92), 0.55))
    g.append(ground_ripples(s, (255, 236, 190), 0.0))
    # a damp patch where the pool lies, under the big tree
    g.append(ellipse(POOL_CX, BASE_H - 405, 118, 62, fill=(210, 150, 90), opacity=0.45))
    g.append(trail(s, (252, 230, 180), (196, 140, 80)))
    g.append(pool_rim((214, 166, 104), (170, 116, 62)))
    # pebbles scattered on a fixed pattern
    import random
    rnd = random.Random(12)
    peb = []
    for i in range(40):
        peb.append((rnd.uniform(0, 720), rnd.uniform(40, BASE_H - 20), rnd.uniform(2, 5)))

    def pebbles():
        return "".join(ellipse(x, y, r * 1.4, r, fill=(186, 130, 76), opacity=0.7) for x, y, r in peb)
    g.append(wrapped(pebbles))
    g.append(rect(0, 0, BASE_W, 40, fill=s.linear([(0, (255, 240, 200), 0.8), (1, (255, 240, 200), 0)])))
    s.add(group(g, clip_path=clip))
    s.add(path("M0,%d C180,%d 360,%d 540,%d C630,%d 690,%d 720,%d" % (
        crest + 4, crest - 6, crest + 8, crest - 2, crest - 8, crest + 2, crest + 4), fill="none",
        stroke=(255, 244, 210), stroke_width=3, opacity=0.9))
    return s.to_string()


def mask_1():
    """The soft leading edge of the greening wipe: opaque on the left, breaking up into leafy blobs."""
    w, h = 397, 707
    s = Svg(w, h)
    import random
    rnd = random.Random(6)
    g = [rect(0, 0, 140, h)]
    for j in range(0, h, 22):
        x = 140 + 40 * math.sin(j / 60.0) + rnd.uniform(-10, 10)
        g.append(circle(x, j, rnd.uniform(22, 40)))
    for i in range(70):
        x = rnd.uniform(150, 390)
        y = rnd.uniform(0, h)
        r = max(2.0, 18 * (1 - (x - 150) / 250.0) * rnd.uniform(0.4, 1.0))
        g.append(circle(min(x, w - r - 1), y, r))
    s.add(group(g, fill=P.WHITE))
    return s.to_string()


def mask_2():
    s = Svg(16, 16)
    s.add(rect(0, 0, 16, 16, fill=P.WHITE))
    return s.to_string()


def pictures():
    return public_pictures() + lock_pictures() + drop_pictures() + [
        Picture("map/base_desert.png", BASE_W, BASE_H, base_desert),
        Picture("map/mask_1.png", 397, 707, mask_1),
        Picture("map/mask_2.png", 16, 16, mask_2),
    ]


def sheets():
    public = {}
    for p in public_pictures():
        public[p.key.split("/", 1)[1]] = p.key
    return [
        dict(plist="map/worlds/public/worlds_public_tex.plist", frames=public, trim=True),
        # The veil is a picture of its own (the game keeps it at half its pixels); the lock's pieces share a sheet.
        dict(plist="map/worlds/public/lock.plist",
             frames={p.key.split("/", 1)[1]: p.key for p in lock_pictures() if p.key != "lock/lock_mask.png"},
             trim=True),
        dict(plist="ui/waterDrop.plist", frames={p.key.split("/", 1)[1]: p.key for p in drop_pictures()}, trim=True),
    ]


def files():
    return [("map/worlds/public/base_desert.png", "map/base_desert.png", dict(opaque=False)),
            ("map/worlds/public/lock_mask.png", "lock/lock_mask.png", {}),
            ("map/worlds/public/mask_1.png", "map/mask_1.png", {}),
            ("map/worlds/public/mask_2.png", "map/mask_2.png", dict(quantize=False))]
