"""Tovik, the desert mascot: a fennec fox drawn from simple shapes, in a 200 x 240 box (feet at the bottom).

fox(**pose) returns the SVG of the figure; pose parameters:
  arm_l, arm_r   arm angles in degrees (0 hangs down, 90 points sideways, 160 raised high); None hides the arm
  ears           ear droop in degrees (0 upright, positive folds them outwards)
  eyes           'open', 'happy', 'sad', 'wink'
  mouth          'smile', 'open', 'frown', 'grin'
  tilt           whole-body lean in degrees (about the feet)
  tail           tail swing in degrees
  sitting        True draws short folded legs
  look           horizontal eye offset (-1..1)
  prop           'can' (a watering can in the right paw) or None
"""
import math

from art import palette as P
from tools.svg import rect, circle, ellipse, path, poly, group, rgb, shade

EYE = (43, 27, 20)
INNER_EAR = (250, 186, 170)
BLUSH = (246, 126, 110)


def _arm(sx, sy, angle, side, length=46, width=19):
    """A rounded arm from the shoulder; side -1 is the figure's right (viewer's left)."""
    a = math.radians(angle)
    ex = sx + side * math.sin(a) * length
    ey = sy + math.cos(a) * length
    d = "M%g,%g L%g,%g" % (sx, sy, ex, ey)
    return (path(d, stroke=P.FUR_DARK, stroke_width=width + 4, stroke_linecap="round") +
            path(d, stroke=P.FUR, stroke_width=width, stroke_linecap="round") +
            circle(ex, ey, width * 0.58, fill=P.FUR_LIGHT, stroke=P.FUR_DARK, stroke_width=2)), (ex, ey)


def _ear(side, droop):
    """Big fennec ear; side -1 left, 1 right (viewer's view)."""
    bx, by = 100 + side * 34, 62
    tip = (100 + side * 78, -4)
    outer = "M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        bx - side * 26, by + 8, bx - side * 22, by - 30, tip[0] - side * 14, tip[1] + 6, tip[0], tip[1],
        tip[0] + side * 8, tip[1] + 26, bx + side * 30, by - 4, bx + side * 22, by + 22)
    inner = "M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        bx - side * 12, by + 6, bx - side * 10, by - 20, tip[0] - side * 14, tip[1] + 18, tip[0] - side * 4,
        tip[1] + 16, tip[0] + side * 0, tip[1] + 34, bx + side * 18, by - 2, bx + side * 12, by + 14)
    g = path(outer, fill=P.FUR, stroke=P.FUR_DARK, stroke_width=3, stroke_linejoin="round") + path(inner, fill=INNER_EAR)
    return '<g transform="rotate(%g %g %g)">%s</g>' % (side * droop, bx, by + 10, g)


def _eyes(kind, look):
    out = []
    for side in (-1, 1):
        ex, ey = 100 + side * 24 + look * 4, 92
        if kind == "happy" or (kind == "wink" and side > 0):
            out.append(path("M%g,%g Q%g,%g %g,%g" % (ex - 10, ey + 3, ex, ey - 10, ex + 10, ey + 3), fill="none",
                            stroke=EYE, stroke_width=5, stroke_linecap="round"))
        else:
            out.append(ellipse(ex, ey, 9.5, 12.5, fill=EYE))
            out.append(circle(ex - 3 + look * 1.5, ey - 5, 3.8, fill=P.WHITE))
            out.append(circle(ex + 3.5 + look * 1.5, ey + 4, 1.8, fill=P.WHITE))
            if kind == "sad":
                out.append(path("M%g,%g L%g,%g" % (ex - side * 12, ey - 22, ex + side * 8, ey - 16), stroke=P.FUR_DARK,
                                stroke_width=4, stroke_linecap="round"))
    return "".join(out)


def _mouth(kind):
    if kind == "open":
        return (path("M90,114 Q100,132 110,114 Z", fill=(150, 50, 50), stroke=EYE, stroke_width=2.5,
                     stroke_linejoin="round") + ellipse(100, 122, 5, 3, fill=(240, 120, 120)))
    if kind == "grin":
        return path("M86,112 Q100,130 114,112", fill="none", stroke=EYE, stroke_width=3.5, stroke_linecap="round")
    if kind == "frown":
        return path("M91,120 Q100,112 109,120", fill="none", stroke=EYE, stroke_width=3.2, stroke_linecap="round")
    return path("M90,112 Q95,118 100,112 Q105,118 110,112", fill="none", stroke=EYE, stroke_width=3,
                stroke_linecap="round", stroke_linejoin="round")


def _can(x, y):
    """A small green watering can held at (x, y)."""
    return "".join([
        path("M%g,%g L%g,%g L%g,%g L%g,%g Z" % (x - 4, y - 6, x + 30, y - 6, x + 26, y + 22, x, y + 22), fill=P.TEAL,
             stroke=P.TEAL_DARK, stroke_width=2.5, stroke_linejoin="round"),
        path("M%g,%g L%g,%g" % (x + 28, y + 6, x + 50, y - 12), stroke=P.TEAL_DARK, stroke_width=6, stroke_linecap="round"),
        path("M%g,%g L%g,%g" % (x + 28, y + 6, x + 50, y - 12), stroke=P.TEAL, stroke_width=3, stroke_linecap="round"),
        ellipse(x + 52, y - 14, 6, 4, fill=P.TEAL_DARK, transform="rotate(-40 %g %g)" % (x + 52, y - 14)),
        path("M%g,%g C%g,%g %g,%g %g,%g" % (x + 2, y - 6, x + 2, y - 24, x + 26, y - 24, x + 26, y - 6), fill="none",
             stroke=P.TEAL_DARK, stroke_width=4),
    ])


def fox(arm_l=18, arm_r=18, ears=0, eyes="open", mouth="smile", tilt=0, tail=0, sitting=False, look=0, prop=None,
        scarf=True):
    parts = []
    # tail behind everything
    tail_d = "M128,206 C170,212 196,176 188,130 C184,104 166,92 156,98 C170,120 168,160 132,176 Z"
    tip_d = "M188,130 C184,104 166,92 156,98 C162,108 166,118 167,128 C176,126 184,127 188,130 Z"
    parts.append('<g transform="rotate(%g 130 196)">%s%s</g>' % (
        tail, path(tail_d, fill=P.FUR, stroke=P.FUR_DARK, stroke_width=3, stroke_linejoin="round"),
        path(tip_d, fill=P.FUR_LIGHT)))
    # legs and feet
    if sitting:
        parts.append(ellipse(76, 226, 22, 12, fill=P.FUR, stroke=P.FUR_DARK, stroke_width=3))
        parts.append(ellipse(124, 226, 22, 12, fill=P.FUR, stroke=P.FUR_DARK, stroke_width=3))
        parts.append(ellipse(70, 230, 12, 7, fill=P.FUR_LIGHT))
        parts.append(ellipse(130, 230, 12, 7, fill=P.FUR_LIGHT))
    else:
        for x in (82, 118):
            parts.append(rect(x - 9, 200, 18, 28, 9, fill=P.FUR, stroke=P.FUR_DARK, stroke_width=3))
            parts.append(ellipse(x, 229, 15, 8, fill=P.FUR_LIGHT, stroke=P.FUR_DARK, stroke_width=3))
    # body
    body = "M100,128 C132,128 146,160 146,188 C146,212 128,222 100,222 C72,222 54,212 54,188 C54,160 68,128 100,128 Z"
    parts.append(path(body, fill=P.FUR, stroke=P.FUR_DARK, stroke_width=3))
    parts.append(ellipse(100, 186, 28, 30, fill=P.FUR_LIGHT))
    # arms
    arms_front = []
    hand_r = None
    for side, ang in ((-1, arm_l), (1, arm_r)):
        if ang is None:
            continue
        g, end = _arm(100 + side * 36, 150, ang, side)
        arms_front.append(g)
        if side > 0:
            hand_r = end
    # head
    head = []
    head.append(_ear(-1, ears))
    head.append(_ear(1, ears))
    head.append(ellipse(100, 94, 60, 50, fill=P.FUR, stroke=P.FUR_DARK, stroke_width=3))
    head.append(path("M48,104 C58,140 142,140 152,104 C140,118 120,112 100,112 C80,112 60,118 48,104 Z",
                     fill=P.FUR_LIGHT))
    head.append(path("M86,62 Q100,54 114,62 Q100,76 86,62 Z", fill=P.FUR_LIGHT, opacity=0.8))
    head.append(_eyes(eyes, look))
    head.append(ellipse(70, 110, 9, 5.5, fill=BLUSH, opacity=0.5))
    head.append(ellipse(130, 110, 9, 5.5, fill=BLUSH, opacity=0.5))
    head.append(path("M94,101 Q100,98 106,101 Q104,108 100,109 Q96,108 94,101 Z", fill=EYE))
    head.append(_mouth(mouth))
    parts.append(group(head))
    if scarf:
        parts.append(path("M66,134 Q100,150 134,134 L136,144 Q100,162 64,144 Z", fill=P.LEAF, stroke=P.LEAF_DARK,
                          stroke_width=2.5, stroke_linejoin="round"))
        parts.append(path("M120,146 C132,158 134,172 126,182 C118,170 112,160 120,146 Z", fill=P.LEAF_LIGHT,
                          stroke=P.LEAF_DARK, stroke_width=2.5, stroke_linejoin="round"))
        parts.append(path("M121,150 L126,176", stroke=P.LEAF_DARK, stroke_width=1.6))
    parts.extend(arms_front)
    if prop == "can" and hand_r:
        parts.append(_can(hand_r[0] - 6, hand_r[1] - 2))
    return '<g transform="rotate(%g 100 236)">%s</g>' % (tilt, "".join(parts))
