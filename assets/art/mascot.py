"""Tutorial pictures (mascot poses, earth, branch, paws, hand, arrows, masks), the wait animation of the
purchase overlay and the loading picture's foreground."""
import json
import math

from art import palette as P
from art.fox import fox, _arm
from art.trees import poplar, sapling
from art.shapes import star
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, text, rgb, shade, smooth_path

FOX_W, FOX_H = 200, 240


def fox_picture(w, h, pose, x=0, y=0, scale=1.0, extra=""):
    s = Svg(w, h)
    f = s.drop_shadow(0, 3, 2.5, (90, 40, 10), 0.25, pad=0.1)
    s.add('<g filter="%s" transform="translate(%g %g) scale(%g)">%s</g>' % (f, x, y, scale, fox(**pose)))
    s.add(extra)
    return s.to_string()


def tovik():
    """Standing beside the speech panel, presenting it (the panel is on the left)."""
    return fox_picture(FOX_W, FOX_H, dict(arm_l=120, arm_r=14, look=-0.7, mouth="open"), 0, 2)


def tovik_2():
    """Sorry: a life was spent."""
    return fox_picture(FOX_W, FOX_H, dict(arm_l=34, arm_r=34, ears=14, eyes="sad", mouth="frown", tail=-12), 0, 2)


def tovik_3():
    """Cheering the player on."""
    return fox_picture(FOX_W, FOX_H, dict(arm_l=158, arm_r=158, eyes="happy", mouth="grin", tail=10), 0, 2)


# The waving pose: the fox sits with its right upper arm raised; the separate paws picture (the forearm and
# paw, turning about its elbow at (113, 16) from its lower left) waves from the arm's end.
WAVE_W, WAVE_H = 320, 300
WAVE_SCALE = 1.25


def tovik_wave():
    s = Svg(WAVE_W, WAVE_H)
    f = s.drop_shadow(0, 3, 2.5, (90, 40, 10), 0.25, pad=0.1)
    body = fox(arm_l=30, arm_r=None, sitting=True, eyes="happy", mouth="open", look=0.4, tail=8)
    # the raised upper arm, ending at the elbow where the paws picture is pinned
    sx, sy = 136, 150
    ex, ey = elbow_in_fox()
    upper = (path("M%g,%g L%g,%g" % (sx, sy, ex, ey), stroke=P.FUR_DARK, stroke_width=23, stroke_linecap="round") +
             path("M%g,%g L%g,%g" % (sx, sy, ex, ey), stroke=P.FUR, stroke_width=19, stroke_linecap="round"))
    s.add('<g filter="%s" transform="translate(0 %g) scale(%g)">%s%s</g>' % (
        f, WAVE_H - 240 * WAVE_SCALE, WAVE_SCALE, body, upper))
    return s.to_string()


def elbow_in_fox():
    """The elbow in fox coordinates: 86 left of the picture's right edge and 171 above its bottom."""
    x = (WAVE_W - 86) / WAVE_SCALE
    y = (WAVE_H - 171 - (WAVE_H - 240 * WAVE_SCALE)) / WAVE_SCALE
    return x, y


def paws():
    """The waving forearm: from the elbow (113, 16 from the lower left) up to an open paw."""
    s = Svg(152, 100)
    px, py = 113, 100 - 16
    hx, hy = 94, 26
    f = s.drop_shadow(0, 2, 2, (90, 40, 10), 0.25, pad=0.2)
    g = [path("M%g,%g L%g,%g" % (px, py, hx, hy), stroke=P.FUR_DARK, stroke_width=27, stroke_linecap="round"),
         path("M%g,%g L%g,%g" % (px, py, hx, hy), stroke=P.FUR, stroke_width=23, stroke_linecap="round"),
         circle(hx, hy, 16, fill=P.FUR_LIGHT, stroke=P.FUR_DARK, stroke_width=2.5)]
    for a in (-150, -115, -80):
        ra = math.radians(a)
        g.append(circle(hx + 15 * math.cos(ra), hy + 15 * math.sin(ra), 5.5, fill=P.FUR_LIGHT, stroke=P.FUR_DARK,
                        stroke_width=2))
    g.append(ellipse(hx + 1, hy + 3, 6, 5, fill=(250, 186, 170)))
    s.add(group(g, filter=f))
    # motion marks
    s.add(path("M56,12 Q46,26 52,42", fill="none", stroke=P.WHITE, stroke_width=3.5, stroke_linecap="round",
               opacity=0.85))
    s.add(path("M40,18 Q32,30 36,44", fill="none", stroke=P.WHITE, stroke_width=3, stroke_linecap="round",
               opacity=0.6))
    return s.to_string()


def branch():
    s = Svg(380, 70)
    g = [path("M380,26 C300,22 200,32 120,28 C80,26 40,32 6,38 C40,44 90,40 130,42 C210,46 300,38 380,42 Z",
              fill=P.BARK, stroke=P.BARK_DARK, stroke_width=3, stroke_linejoin="round"),
         path("M160,38 C150,24 140,16 124,10", fill="none", stroke=P.BARK_DARK, stroke_width=7, stroke_linecap="round"),
         path("M160,38 C150,24 140,16 124,10", fill="none", stroke=P.BARK, stroke_width=4, stroke_linecap="round"),
         path("M300,38 C280,20 270,16 250,14", fill="none", stroke=P.BARK_DARK, stroke_width=6, stroke_linecap="round"),
         path("M40,44 C60,40 80,40 100,40", fill="none", stroke=(150, 100, 60), stroke_width=2, opacity=0.7)]
    for x, y, a, c in ((124, 10, -30, P.LEAF), (250, 14, -20, P.LEAF_LIGHT), (60, 50, 30, P.LEAF), (200, 52, 40, P.LEAF_DARK),
                       (330, 30, -50, P.LEAF), (20, 44, 160, P.LEAF_LIGHT), (100, 38, -60, P.LEAF_DARK)):
        g.append('<g transform="translate(%g %g) rotate(%g)">%s</g>' % (x, y, a, path(
            "M0,0 C6,-10 22,-10 28,0 C22,10 6,10 0,0 Z", fill=c, stroke=P.LEAF_DARK, stroke_width=1.5)))
    s.add(group(g))
    return s.to_string()


def earth():
    s = Svg(240, 60)
    g = [path("M0,60 C20,30 70,16 120,16 C170,16 220,30 240,60 Z", fill=(226, 170, 100)),
         path("M30,60 C50,40 90,30 120,30 C150,30 190,40 210,60 Z", fill=(240, 196, 128)),
         path("M60,28 C80,20 100,18 120,18", fill="none", stroke=P.SAND_LIGHT, stroke_width=3, opacity=0.8)]
    for x, hh in ((40, 14), (52, 20), (64, 12), (170, 16), (182, 22), (194, 12)):
        base = 60 - 40 * math.sin(math.pi * x / 240.0) + 6
        g.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (x - 3, base, x - 1, base - hh * 0.5, x, base - hh,
                                                         x + 1, base - hh * 0.5, x + 3, base), fill=P.LEAF))
    s.add(group(g))
    return s.to_string()


def pointing_hand():
    """A white glove pointing to the upper left."""
    s = Svg(100, 120)
    f = s.drop_shadow(2, 3, 2.5, (40, 20, 10), 0.35, pad=0.2)
    o = (60, 30, 18)
    g = ('<g transform="rotate(-28 50 60)">' +
         rect(38, 8, 17, 58, 8.5, fill=P.WHITE, stroke=o, stroke_width=3.5) +
         path("M30,52 C30,44 36,42 40,44 L62,44 C70,44 74,50 74,56 L74,86 C74,100 64,108 50,108 "
              "C36,108 28,100 28,88 Z", fill=P.WHITE, stroke=o, stroke_width=3.5, stroke_linejoin="round") +
         path("M55,48 L55,62 M64,50 L64,64", stroke=o, stroke_width=2.5, stroke_linecap="round", opacity=0.7) +
         path("M30,66 C20,64 14,70 18,76 C22,82 30,84 34,82", fill=P.WHITE, stroke=o, stroke_width=3.5,
              stroke_linejoin="round") +
         rect(30, 96, 44, 14, 5, fill=P.ROSE, stroke=o, stroke_width=3) + '</g>')
    s.add('<g filter="%s">%s</g>' % (f, g))
    return s.to_string()


def arrow_curved():
    """Curving from the upper right down to its head at the lower left."""
    s = Svg(130, 130)
    f = s.drop_shadow(0, 2, 2, (40, 20, 10), 0.3, pad=0.2)
    d = "M118,12 C116,70 86,100 34,104"
    g = [path(d, fill="none", stroke=(60, 30, 18), stroke_width=18, stroke_linecap="round"),
         poly([(10, 104), (40, 80), (40, 126)], fill=(60, 30, 18), stroke=(60, 30, 18), stroke_width=8,
              stroke_linejoin="round"),
         path(d, fill="none", stroke=P.GOLD_LIGHT, stroke_width=10, stroke_linecap="round"),
         poly([(16, 104), (38, 87), (38, 121)], fill=P.GOLD_LIGHT, stroke=P.GOLD_LIGHT, stroke_width=3,
              stroke_linejoin="round")]
    s.add(group(g, filter=f))
    return s.to_string()


def arrow_left():
    s = Svg(150, 70)
    f = s.drop_shadow(0, 2, 2, (40, 20, 10), 0.3, pad=0.2)
    g = [path("M140,35 L46,35", stroke=(60, 30, 18), stroke_width=20, stroke_linecap="round"),
         poly([(8, 35), (46, 8), (46, 62)], fill=(60, 30, 18), stroke=(60, 30, 18), stroke_width=8, stroke_linejoin="round"),
         path("M140,35 L46,35", stroke=P.GOLD_LIGHT, stroke_width=12, stroke_linecap="round"),
         poly([(14, 35), (44, 14), (44, 56)], fill=P.GOLD_LIGHT, stroke=P.GOLD_LIGHT, stroke_width=3,
              stroke_linejoin="round")]
    s.add(group(g, filter=f))
    return s.to_string()


def soft_mask(w, h, shape, feather):
    """An opaque shape with a feathered edge (the overlay's hole)."""
    s = Svg(w, h)
    f = s.blur(feather, pad=0.05)
    s.add(group(shape, fill=P.WHITE, filter=f))
    return s.to_string()


def masks():
    return [
        Picture("tut/deser_mask.png", 720, 640, lambda: soft_mask(720, 640, rect(14, 14, 692, 612, 40), 7)),
        Picture("tut/level_mask.png", 90, 90, lambda: soft_mask(90, 90, circle(45, 45, 38), 3)),
        Picture("tut/tip3_mask.png", 250, 190, lambda: soft_mask(250, 190, rect(10, 10, 230, 76, 38), 4)),
        Picture("tut/water_tip_mask.png", 220, 220, lambda: soft_mask(220, 220, circle(110, 110, 96), 6)),
        Picture("tut/button_mask.png", 348, 82, lambda: soft_mask(348, 82, rect(5, 4, 338, 74, 30), 2.5)),
    ]


# -- wait animation ----------------------------------------------------------------------------------------

WAIT_FRAMES = 8
WAIT_W, WAIT_H = 230, 270


def wait_frame(i):
    """Tovik hops gently while watering; the can tips and drops fall in a loop of 8 frames."""
    t = i / float(WAIT_FRAMES)
    hop = abs(math.sin(math.pi * t)) * 14
    s = Svg(WAIT_W, WAIT_H)
    s.add(ellipse(100, 262, 62 - hop * 1.4, 7, fill=(0, 0, 0), opacity=0.25))
    pose = dict(sitting=False, arm_l=20 + 8 * math.sin(2 * math.pi * t), arm_r=70, prop="can", eyes="happy",
                mouth="smile", tail=10 * math.sin(2 * math.pi * t), tilt=3 * math.sin(2 * math.pi * t))
    s.add('<g transform="translate(0 %g)">%s</g>' % (22 - hop, fox(**pose)))
    # drops leaving the spout
    spout_x, spout_y = 196, 164 - hop
    for k in range(3):
        u = (t + k / 3.0) % 1.0
        x = spout_x + 6 + u * 14
        y = spout_y + 10 + u * 90
        s.add(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            x, y - 7, x + 5, y, x + 5, y + 4, x, y + 5, x - 5, y + 4, x - 5, y, x, y - 7), fill=P.WATER,
            opacity=1 - 0.6 * u))
    return s.to_string()


def tovik_export_json():
    frames = ["tovik_wait_%02d.png" % i for i in range(WAIT_FRAMES)]
    doc = {"format": "zovavezad-frame-animation", "version": 1, "name": "tovik",
           "sheets": ["tovik.plist"],
           "animations": [{"name": "wait", "frames": frames, "frameDuration": 0.1, "loop": True}]}
    return json.dumps(doc, indent=2) + "\n"


# -- loading picture foreground ----------------------------------------------------------------------------

def login_tree():
    w, h = 720, 1000
    s = Svg(w, h)
    f = s.drop_shadow(0, 4, 3, (90, 40, 10), 0.3, pad=0.1)
    # title
    tf = s.drop_shadow(0, 6, 3, (60, 20, 10), 0.45, pad=0.2)
    s.add(group([text(360, 240, "Zovavezad", 104, fill=P.WHITE, stroke=(150, 60, 30), stroke_width=10,
                      paint_order="stroke", stroke_linejoin="round"),
                 text(360, 300, "Klondike Solitaire", 38, fill=P.GOLD_LIGHT, stroke=(150, 60, 30), stroke_width=7,
                      paint_order="stroke", stroke_linejoin="round")], filter=tf))
    # foreground dune with a little oasis
    s.add(path("M0,820 C140,770 260,752 360,752 C470,752 600,780 720,830 L720,1000 L0,1000 Z", fill=(214, 150, 84)))
    s.add(path("M0,880 C160,836 300,826 380,828 C500,832 620,860 720,890 L720,1000 L0,1000 Z", fill=(236, 184, 112)))
    s.add(path("M120,800 C220,772 300,766 360,766", fill="none", stroke=P.SAND_LIGHT, stroke_width=5, opacity=0.6))
    s.add(ellipse(300, 786, 150, 26, fill=(120, 196, 70)))
    s.add(ellipse(300, 780, 132, 18, fill=P.LEAF_LIGHT, opacity=0.7))
    s.add(group([poplar(250, 786, 380, 150), poplar(158, 790, 190, 76, leaf=(120, 200, 76)),
                 poplar(372, 792, 240, 92, leaf=(96, 180, 64))], filter=f))
    # mirrored, so the can in its paw pours towards the trees
    s.add('<g filter="%s" transform="translate(440 520) scale(1.45) translate(200 0) scale(-1 1)">%s</g>' % (
        f, fox(sitting=True, arm_l=20, arm_r=76, prop="can", eyes="happy", mouth="smile", look=0.6, tail=6)))
    for k, (x, y) in enumerate(((398, 752), (392, 774), (400, 796))):
        s.add(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            x, y - 9, x + 6, y, x + 6, y + 5, x, y + 6, x - 6, y + 5, x - 6, y, x, y - 9), fill=P.WATER))
    return s.to_string()


def pictures():
    out = [
        Picture("tut/tovik.png", FOX_W, FOX_H, tovik),
        Picture("tut/tovik_2.png", FOX_W, FOX_H, tovik_2),
        Picture("tut/tovik_3.png", FOX_W, FOX_H, tovik_3),
        Picture("tut/tovik_wave.png", WAVE_W, WAVE_H, tovik_wave),
        Picture("tut/Paws_113_16.png", 152, 100, paws),
        Picture("tut/branch.png", 380, 70, branch),
        Picture("tut/earth.png", 240, 60, earth),
        Picture("tut/hand.png", 100, 120, pointing_hand),
        Picture("tut/arrow.png", 130, 130, arrow_curved),
        Picture("tut/arrow_HTP.png", 150, 70, arrow_left),
        Picture("load/login_layer_bg_tree.png", 720, 1000, login_tree, density=1),
    ] + masks()
    for i in range(WAIT_FRAMES):
        out.append(Picture("wait/tovik_wait_%02d.png" % i, WAIT_W, WAIT_H, (lambda k=i: wait_frame(k))))
    return out


def sheets():
    return [dict(plist="ui/masklayer/tovik.plist", trim=True,
                 frames={"tovik_wait_%02d.png" % i: "wait/tovik_wait_%02d.png" % i for i in range(WAIT_FRAMES)})]


def files():
    out = [("bg/login_layer_bg_tree.png", "load/login_layer_bg_tree.png", {})]
    for n in ("tovik", "tovik_2", "tovik_3", "tovik_wave", "Paws_113_16", "branch", "earth", "hand", "arrow",
              "arrow_HTP", "deser_mask", "level_mask", "tip3_mask", "water_tip_mask", "button_mask"):
        out.append(("tutorial/%s.png" % n, "tut/%s.png" % n, {}))
    return out


def text_files():
    return [("ui/masklayer/tovik.ExportJson", tovik_export_json())]
