"""The eight worlds: their horizon bands, green land and decorations. The world table here also feeds
res/map/worlds/worlds.json (tools/maps.py)."""
import math
import random

from art import palette as P
from art.map_art import (BASE_W, BASE_H, POOL_CX, free_cells, trail_points, wrapped, ground_ripples, trail,
                         level_centres, pool_rim)
from art.shapes import star
from art.trees import poplar, sapling
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, rgb, shade, mix, smooth_path

# name, rock colour, sand colour, up-band feature kind, far band shape, mid band shape, flower colours, props
WORLDS = [
    dict(name="Golden Dunes", rock=(214, 150, 80), sand=(242, 200, 126), up="cacti", far="round", mid="dunes",
         flowers=[(250, 120, 150), (255, 220, 90)], props=["cactus", "rock", "bush", "cactus_small"]),
    dict(name="Copper Canyon", rock=(196, 96, 60), sand=(232, 160, 104), up="mesas", far="mesa", mid="hills",
         flowers=[(255, 200, 80), (250, 110, 90)], props=["red_rock", "cactus", "tumbleweed", "rock"]),
    dict(name="Salt Lakes", rock=(226, 214, 200), sand=(240, 226, 200), up="crystals", far="ridge", mid="flats",
         flowers=[(140, 200, 250), (255, 255, 255)], props=["crystal", "rock", "bush", "crystal"]),
    dict(name="Palm Oasis", rock=(200, 150, 96), sand=(244, 208, 140), up="palms", far="round", mid="dunes",
         flowers=[(255, 140, 170), (255, 240, 120)], props=["palm_young", "rock", "bush", "cactus_small"]),
    dict(name="Rose Arches", rock=(214, 120, 110), sand=(240, 186, 160), up="arch", far="spires", mid="hills",
         flowers=[(250, 90, 140), (255, 210, 230)], props=["pink_rock", "cactus_small", "bush", "pink_rock"]),
    dict(name="Ember Erg", rock=(204, 110, 50), sand=(236, 156, 84), up="sharp_dunes", far="round", mid="dunes",
         flowers=[(255, 120, 60), (255, 220, 90)], props=["bush", "rock", "tumbleweed", "cactus"]),
    dict(name="Sage Steppe", rock=(170, 150, 120), sand=(226, 200, 150), up="sage", far="ridge", mid="hills",
         flowers=[(190, 130, 250), (255, 240, 140)], props=["sage", "rock", "sage", "bush"]),
    dict(name="Moon Valley", rock=(160, 140, 176), sand=(222, 196, 190), up="moon_rocks", far="jagged", mid="flats",
         flowers=[(150, 170, 255), (250, 200, 255)], props=["crystal", "moon_rock", "rock", "bush"]),
]
# Stars that fill each desert's pool, per world and desert slot. They come from the level pack's
# report (assets/levels/level1_report.txt): a share of the stars a good player earns on the desert's
# first wins, rising from 70 % in the first desert to 85 % in the last, so the next desert is reached
# by playing each level about as well as the bot, never by perfect play.
WATER = [[48, 49, 46, 48], [49, 50, 48, 49], [47, 47, 49, 45], [47, 48, 43, 44],
         [45, 46, 44, 44], [46, 45, 43, 44], [44, 42, 42, 44], [43, 42, 44, 43]]

UP_W, UP_H = 720, 130
MID_W, MID_H = 360, 720
FAR_W, FAR_H = 360, 800


def world_dir(i):
    return "map/worlds/world%d" % (i + 1)


# -- props --------------------------------------------------------------------------------------------------

def cactus(x, base, h, col=(96, 160, 70)):
    dark = shade(col, 0.7)
    w = h * 0.22
    g = [rect(x - w / 2, base - h, w, h, w / 2, fill=col, stroke=dark, stroke_width=2),
         path("M%g,%g L%g,%g C%g,%g %g,%g %g,%g" % (x - w / 2, base - h * 0.45, x - w * 1.3, base - h * 0.45,
                                                 x - w * 1.6, base - h * 0.45, x - w * 1.6, base - h * 0.55,
                                                 x - w * 1.6, base - h * 0.8), fill="none", stroke=dark,
              stroke_width=w * 0.8 + 2, stroke_linecap="round"),
         path("M%g,%g L%g,%g C%g,%g %g,%g %g,%g" % (x - w / 2, base - h * 0.45, x - w * 1.3, base - h * 0.45,
                                                 x - w * 1.6, base - h * 0.45, x - w * 1.6, base - h * 0.55,
                                                 x - w * 1.6, base - h * 0.8), fill="none", stroke=col,
              stroke_width=w * 0.8 - 1, stroke_linecap="round"),
         path("M%g,%g L%g,%g L%g,%g" % (x + w / 2, base - h * 0.6, x + w * 1.4, base - h * 0.6, x + w * 1.4,
                                       base - h * 0.85), fill="none", stroke=dark, stroke_width=w * 0.75 + 2,
              stroke_linecap="round", stroke_linejoin="round"),
         path("M%g,%g L%g,%g L%g,%g" % (x + w / 2, base - h * 0.6, x + w * 1.4, base - h * 0.6, x + w * 1.4,
                                       base - h * 0.85), fill="none", stroke=col, stroke_width=w * 0.75 - 1,
              stroke_linecap="round", stroke_linejoin="round"),
         path("M%g,%g L%g,%g" % (x, base - h + w * 0.6, x, base - w * 0.5), stroke=shade(col, 1.25), stroke_width=1.6,
              opacity=0.8)]
    return "".join(g)


def rock(x, base, w, col):
    h = w * 0.55
    return (path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        x - w / 2, base, x - w / 2, base - h, x - w * 0.1, base - h * 1.1, x + w * 0.15, base - h,
        x + w * 0.5, base - h * 0.9, x + w / 2, base - h * 0.3, x + w / 2, base), fill=col, stroke=shade(col, 0.7),
        stroke_width=2) + path("M%g,%g Q%g,%g %g,%g" % (x - w * 0.3, base - h * 0.6, x - w * 0.1, base - h * 0.95,
                                                        x + w * 0.1, base - h * 0.9), fill="none",
                               stroke=shade(col, 1.25), stroke_width=2.5, stroke_linecap="round"))


def bush(x, base, w, col=(150, 160, 80)):
    out = []
    for dx, r in ((-0.28, 0.26), (0.0, 0.34), (0.3, 0.24)):
        out.append(circle(x + dx * w, base - r * w * 0.8, r * w, fill=shade(col, 0.8)))
    for dx, r in ((-0.3, 0.2), (-0.02, 0.27), (0.28, 0.18)):
        out.append(circle(x + dx * w, base - r * w - w * 0.12, r * w, fill=col))
    return "".join(out)


def tumbleweed(x, base, r):
    out = [circle(x, base - r, r, fill="none", stroke=(170, 120, 60), stroke_width=2.2)]
    rnd = random.Random(int(x))
    for i in range(7):
        a1, a2 = rnd.uniform(0, 6.3), rnd.uniform(0, 6.3)
        out.append(path("M%g,%g Q%g,%g %g,%g" % (x + r * math.cos(a1), base - r + r * math.sin(a1), x, base - r,
                                                  x + r * math.cos(a2), base - r + r * math.sin(a2)), fill="none",
                        stroke=(190, 140, 70), stroke_width=1.8))
    return "".join(out)


def crystal(x, base, h, col=(200, 230, 250)):
    out = []
    for dx, hh, a in ((-0.3, 0.6, -14), (0, 1.0, 0), (0.32, 0.7, 16)):
        cx = x + dx * h * 0.5
        w = h * 0.18
        pts = [(cx - w, base), (cx - w, base - hh * h * 0.8), (cx, base - hh * h), (cx + w, base - hh * h * 0.8),
               (cx + w, base)]
        out.append('<g transform="rotate(%g %g %g)">%s%s</g>' % (
            a, cx, base, poly(pts, fill=col, stroke=shade(col, 0.7), stroke_width=1.8),
            poly([(cx - w * 0.3, base - 4), (cx - w * 0.3, base - hh * h * 0.78), (cx, base - hh * h * 0.95)],
                 fill=P.WHITE, opacity=0.6)))
    return "".join(out)


def palm(x, base, h, lean=0):
    out = []
    tx, ty = x + lean, base - h
    out.append(path("M%g,%g Q%g,%g %g,%g" % (x, base, x + lean * 0.2, base - h * 0.5, tx, ty), fill="none",
                    stroke=(130, 84, 40), stroke_width=h * 0.07, stroke_linecap="round"))
    for i in range(5):
        y = base - h * (0.15 + 0.16 * i)
        out.append(path("M%g,%g L%g,%g" % (x + lean * (i * 0.18) - h * 0.035, y, x + lean * (i * 0.18) + h * 0.035, y - 2),
                        stroke=(100, 60, 30), stroke_width=1.5))
    for a in (-160, -120, -70, -20, 20, -95):
        ra = math.radians(a)
        ex, ey = tx + math.cos(ra) * h * 0.5, ty + math.sin(ra) * h * 0.3 + h * 0.12
        out.append(path("M%g,%g Q%g,%g %g,%g" % (tx, ty, (tx + ex) / 2, ty - h * 0.12, ex, ey), fill="none",
                        stroke=(60, 140, 60), stroke_width=h * 0.09, stroke_linecap="round"))
        out.append(path("M%g,%g Q%g,%g %g,%g" % (tx, ty, (tx + ex) / 2, ty - h * 0.12, ex, ey), fill="none",
                        stroke=(110, 190, 80), stroke_width=h * 0.04, stroke_linecap="round"))
    out.append(circle(tx, ty + 3, h * 0.04, fill=(120, 70, 30)))
    return "".join(out)


def sage(x, base, w):
    return bush(x, base, w, col=(150, 176, 140)) + "".join(
        circle(x + dx, base - w * 0.5 + dy, 2.2, fill=(190, 130, 250)) for dx, dy in ((-8, -6), (6, -10), (12, 0)))


PROP_SIZE = (80, 80)


def prop_picture(kind, w_info):
    w, h = PROP_SIZE
    s = Svg(w, h)
    f = s.drop_shadow(2, 2, 1.5, (80, 40, 10), 0.25, pad=0.1)
    base = h - 6
    cx = w / 2
    rock_col = w_info["rock"]
    s.add(ellipse(cx, base, 28, 5, fill=(120, 70, 30), opacity=0.25))
    body = {
        "cactus": lambda: cactus(cx, base, 64),
        "cactus_small": lambda: cactus(cx, base, 42, (110, 170, 80)),
        "rock": lambda: rock(cx, base, 54, rock_col),
        "red_rock": lambda: rock(cx - 8, base, 40, (190, 90, 56)) + rock(cx + 14, base, 30, (210, 110, 70)),
        "pink_rock": lambda: rock(cx - 6, base, 50, (220, 130, 120)) + rock(cx + 18, base, 24, (236, 160, 150)),
        "moon_rock": lambda: rock(cx, base, 56, (170, 150, 190)) + crystal(cx + 16, base - 2, 26, (210, 200, 250)),
        "bush": lambda: bush(cx, base, 50),
        "sage": lambda: sage(cx, base, 52),
        "tumbleweed": lambda: tumbleweed(cx, base, 20),
        "crystal": lambda: crystal(cx, base, 56),
        "palm_young": lambda: palm(cx, base, 70, 6),
    }[kind]()
    s.add(group(body, filter=f))
    return s.to_string()


# -- bands ------------------------------------------------------------------------------------------------------

def up_band(i):
    wi = WORLDS[i]
    s = Svg(UP_W, UP_H)
    f = s.drop_shadow(0, 2, 1.5, (80, 40, 10), 0.2, pad=0.1)
    base = UP_H - 4
    kind = wi["up"]
    rnd = random.Random(100 + i)

    def features():
        g = []
        # a low dune rising at the page edge
        g.append(path("M-190,%g C-120,%g -50,%g 0,%g C50,%g 120,%g 190,%g Z" % (
            base + 4, base - 10, base - 26, base - 28, base - 26, base - 10, base + 4), fill=wi["sand"]))
        g.append(path("M-120,%g C-60,%g -20,%g 0,%g" % (base - 12, base - 22, base - 27, base - 27), fill="none",
                      stroke=shade(wi["sand"], 1.3), stroke_width=3, opacity=0.8))
        if kind == "cacti":
            g += [cactus(-70, base - 14, 76), cactus(60, base - 12, 56, (110, 170, 80)), rock(120, base - 4, 40, wi["rock"])]
        elif kind == "mesas":
            g += [path("M-160,%g L-150,%g L-60,%g L-50,%g Z" % (base - 6, base - 80, base - 80, base - 6), fill=wi["rock"],
                       stroke=shade(wi["rock"], 0.7), stroke_width=2),
                  path("M-150,%g L-60,%g" % (base - 66, base - 66), stroke=shade(wi["rock"], 0.8), stroke_width=3),
                  path("M40,%g L52,%g L110,%g L122,%g Z" % (base - 4, base - 60, base - 60, base - 4),
                       fill=shade(wi["rock"], 1.1), stroke=shade(wi["rock"], 0.7), stroke_width=2),
                  cactus(-10, base - 20, 50)]
        elif kind == "crystals":
            g += [crystal(-80, base - 10, 70), crystal(40, base - 14, 50, (230, 240, 255)), rock(110, base - 2, 44, wi["rock"])]
        elif kind == "palms":
            g += [palm(-90, base - 8, 112, 12), palm(-20, base - 20, 84, -8), palm(90, base - 10, 100, 10)]
        elif kind == "arch":
            col = wi["rock"]
            g += [path("M-150,%g L-150,%g C-150,%g -30,%g -30,%g L-30,%g L-56,%g L-56,%g C-56,%g -124,%g -124,%g "
                       "L-124,%g Z" % (base - 6, base - 60, base - 112, base - 112, base - 60, base - 6, base - 6,
                                       base - 56, base - 84, base - 84, base - 56, base - 6), fill=col,
                       stroke=shade(col, 0.7), stroke_width=2),
                  path("M60,%g L72,%g L80,%g L92,%g L100,%g Z" % (base - 4, base - 70, base - 86, base - 64, base - 4),
                       fill=shade(col, 1.1), stroke=shade(col, 0.7), stroke_width=2)]
        elif kind == "sharp_dunes":
            g += [path("M-180,%g L-80,%g L60,%g Z" % (base, base - 70, base), fill=shade(wi["sand"], 0.92)),
                  path("M-80,%g L60,%g L-20,%g Z" % (base - 70, base, base), fill=shade(wi["sand"], 0.8)),
                  path("M20,%g L110,%g L180,%g Z" % (base, base - 46, base), fill=shade(wi["sand"], 0.95)),
                  bush(-130, base - 4, 30, (170, 150, 80))]
        elif kind == "sage":
            g += [sage(-90, base - 12, 52), sage(-30, base - 22, 40), rock(40, base - 16, 50, wi["rock"]),
                  sage(110, base - 6, 46)]
        elif kind == "moon_rocks":
            col = wi["rock"]
            g += [path("M-150,%g C-150,%g -110,%g -90,%g C-80,%g -70,%g -60,%g Z" % (
                base - 4, base - 60, base - 96, base - 92, base - 60, base - 40, base - 4), fill=col,
                stroke=shade(col, 0.7), stroke_width=2),
                  crystal(-20, base - 22, 46, (210, 200, 250)),
                  path("M60,%g C70,%g 100,%g 130,%g C110,%g 90,%g 80,%g Z" % (
                      base - 6, base - 50, base - 60, base - 44, base - 30, base - 16, base - 6), fill=shade(col, 1.15),
                      stroke=shade(col, 0.7), stroke_width=2)]
        return "".join(g)
    s.add(group(wrapped(features), filter=f))
    return s.to_string()


def silhouette(width, height, top_min, top_max, shape, seed, col):
    """A horizontally tiling ridge silhouette: tops between top_min and top_max (from the picture's top)."""
    rnd = random.Random(seed)
    pts = []
    if shape in ("round", "dunes", "hills", "flats", "ridge"):
        n = {"round": 3, "dunes": 4, "hills": 5, "flats": 2, "ridge": 6}[shape]
        amps = [rnd.uniform(0.3, 1.0) for _ in range(n)]
        for k in range(0, width + 1, 4):
            v = 0
            for j, a in enumerate(amps):
                v += a * math.sin(2 * math.pi * (j + 1) * k / width + j * 1.7) / (j + 1)
            pts.append((k, v))
    else:
        # mesas, spires and jagged peaks from a repeating profile
        prof = {"mesa": [(0, 0.2), (0.1, 0.2), (0.14, 0.9), (0.4, 0.9), (0.44, 0.3), (0.6, 0.3), (0.63, 0.7),
                         (0.8, 0.7), (0.84, 0.2), (1.0, 0.2)],
                "spires": [(0, 0.2), (0.1, 0.3), (0.14, 0.95), (0.18, 0.35), (0.42, 0.4), (0.46, 0.8), (0.5, 0.35),
                           (0.72, 0.3), (0.76, 1.0), (0.8, 0.3), (1.0, 0.2)],
                "jagged": [(0, 0.3), (0.12, 0.8), (0.2, 0.5), (0.3, 1.0), (0.42, 0.45), (0.55, 0.85), (0.66, 0.4),
                           (0.8, 0.9), (0.9, 0.5), (1.0, 0.3)]}[shape]
        for x, v in prof:
            pts.append((x * width, v))
    vs = [v for _, v in pts]
    lo, hi = min(vs), max(vs)
    out = []
    for x, v in pts:
        t = (v - lo) / (hi - lo) if hi > lo else 0.5
        out.append((x, top_max - (top_max - top_min) * t))
    d = "M" + " L".join("%g,%g" % p for p in out) + " L%d,%d L0,%d Z" % (width, height, height)
    return path(d, fill=col)


def mid_band(i):
    wi = WORLDS[i]
    s = Svg(MID_W, MID_H)
    light = shade(wi["sand"], 1.35)
    s.add(silhouette(MID_W, MID_H, 18, 64, wi["mid"], 200 + i, light))
    s.add(silhouette(MID_W, MID_H, 44, 74, "hills", 300 + i, shade(light, 0.93)))
    return s.to_string()


def far_band(i):
    wi = WORLDS[i]
    s = Svg(FAR_W, FAR_H)
    base = (250, 246, 240)
    s.add(silhouette(FAR_W, FAR_H, 8, 110, wi["far"], 400 + i, base))
    s.add(silhouette(FAR_W, FAR_H, 60, 130, "ridge", 500 + i, shade(base, 0.9)))
    return s.to_string()


def green_land(i):
    wi = WORLDS[i]
    s = Svg(BASE_W, BASE_H)
    crest = 18
    clip = s.clip(path("M0,%d C180,%d 360,%d 540,%d C630,%d 690,%d 720,%d L720,%d L0,%d Z" % (
        crest + 4, crest - 6, crest + 8, crest - 2, crest - 8, crest + 2, crest + 4, BASE_H, BASE_H)))
    grass = mix(mix((132, 204, 84), wi["sand"], 0.18), wi["rock"], 0.08)
    g = [rect(0, 0, BASE_W, BASE_H, fill=s.linear([(0, shade(grass, 1.15)), (1, shade(grass, 0.9))]))]
    g.append(ground_ripples(s, shade(grass, 0.85), 0.6))
    g.append(ellipse(POOL_CX, BASE_H - 405, 118, 62, fill=shade(grass, 0.88), opacity=0.6))
    g.append(trail(s, (240, 226, 170), (120, 170, 70)))
    g.append(pool_rim((168, 184, 120), (104, 130, 70)))
    rnd = random.Random(700 + i)
    tufts = []
    for k in range(90):
        tufts.append((rnd.uniform(0, 720), rnd.uniform(30, BASE_H - 10), rnd.uniform(5, 11), k % 3))
    flowers = []
    for k in range(44):
        flowers.append((rnd.uniform(0, 720), rnd.uniform(40, BASE_H - 20), wi["flowers"][k % 2]))
    centres = [(x, BASE_H - y) for x, y in level_centres()]

    def clear(x, y):
        return all((x - cx) ** 2 + (y - cy) ** 2 > 48 ** 2 for cx, cy in centres)

    def deco():
        out = []
        for x, y, h, c in tufts:
            if clear(x, y):
                col = [P.LEAF, P.LEAF_LIGHT, P.LEAF_DARK][c]
                out.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (x - 3, y, x - 1, y - h * 0.6, x, y - h,
                                                                   x + 1, y - h * 0.6, x + 3, y), fill=col))
        for x, y, c in flowers:
            if clear(x, y):
                for a in range(0, 360, 72):
                    ra = math.radians(a)
                    out.append(circle(x + 3 * math.cos(ra), y + 3 * math.sin(ra), 2.4, fill=c))
                out.append(circle(x, y, 1.6, fill=P.GOLD_LIGHT))
        return "".join(out)
    g.append(wrapped(deco))
    # little ponds and shrubs on the free cells
    for k, (x, y) in enumerate(free_cells()):
        cx, cy = x + 45, BASE_H - (y + 45)
        if k % 4 == 0:
            g.append(ellipse(cx, cy + 10, 30, 11, fill=P.WATER))
            g.append(ellipse(cx - 4, cy + 8, 18, 5, fill=P.WATER_LIGHT, opacity=0.7))
        elif k % 4 == 2:
            g.append(bush(cx, cy + 24, 44, (90, 170, 70)))
    g.append(rect(0, 0, BASE_W, 40, fill=s.linear([(0, (230, 255, 200), 0.6), (1, (230, 255, 200), 0)])))
    s.add(group(g, clip_path=clip))
    s.add(path("M0,%d C180,%d 360,%d 540,%d C630,%d 690,%d 720,%d" % (
        crest + 4, crest - 6, crest + 8, crest - 2, crest - 8, crest + 2, crest + 4), fill="none",
        stroke=(220, 250, 190), stroke_width=3, opacity=0.9))
    return s.to_string()


# -- decorations (worlds.json "decorate") ------------------------------------------------------------------

def decorations(i):
    """[(picture key, res path, layer, x, y)]: x, y are the top-left corner on the page (anchor (0, 1))."""
    wi = WORLDS[i]
    cells = free_cells()
    rnd = random.Random(900 + i)
    chosen = sorted(rnd.sample(range(len(cells)), 8))
    out = []
    for k, ci in enumerate(chosen):
        x, y = cells[ci]
        kind = wi["props"][k % len(wi["props"])]
        key = "%s/deco_%s.png" % (world_dir(i), kind)
        px = x + 45 - PROP_SIZE[0] / 2 + rnd.uniform(-8, 8)
        py = y + 8 + PROP_SIZE[1] + rnd.uniform(0, 10)
        out.append((key, "res/%s/deco_%s.png" % (world_dir(i), kind), 1, round(px, 1), round(py, 1)))
    return out


def pictures():
    out = []
    for i, wi in enumerate(WORLDS):
        d = world_dir(i)
        out += [Picture("%s/up.png" % d, UP_W, UP_H, (lambda k=i: up_band(k))),
                Picture("%s/middle.png" % d, MID_W, MID_H, (lambda k=i: mid_band(k))),
                Picture("%s/down.png" % d, FAR_W, FAR_H, (lambda k=i: far_band(k))),
                Picture("%s/green.png" % d, BASE_W, BASE_H, (lambda k=i: green_land(k)))]
        for kind in sorted(set(wi["props"])):
            out.append(Picture("%s/deco_%s.png" % (d, kind), PROP_SIZE[0], PROP_SIZE[1],
                               (lambda k=kind, w=wi: prop_picture(k, w))))
    return out


def files():
    out = []
    for i, wi in enumerate(WORLDS):
        d = world_dir(i)
        for n in ("up", "middle", "down", "green"):
            out.append(("%s/%s.png" % (d, n), "%s/%s.png" % (d, n), {}))
        for kind in sorted(set(wi["props"])):
            out.append(("%s/deco_%s.png" % (d, kind), "%s/deco_%s.png" % (d, kind), {}))
    return out
