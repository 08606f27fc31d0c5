"""The illustrated rules page shown by the how-to-play window (res/ui/how_to_play.png)."""
from PIL import ImageFont

from art import palette as P
from art import cards, ui
from art.fox import fox
from art.trees import poplar, sapling
from art.shapes import star
from tools.raster import Picture
from tools.svg import Svg, rect, circle, ellipse, path, poly, group, text, rgb, shade, embed

W = 720
BODY = 25
LINE = 34
MARGIN = 40
TEXT_COL = (70, 52, 40)
HEAD_COL = (150, 70, 30)
_font = ImageFont.truetype("/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf", BODY * 4)


def wrap(words, width):
    lines, cur = [], ""
    for w in words.split():
        trial = (cur + " " + w).strip()
        if _font.getlength(trial) / 4.0 > width and cur:
            lines.append(cur)
            cur = w
        else:
            cur = trial
    if cur:
        lines.append(cur)
    return lines


def paragraph(s, x, y, width, words):
    for line_ in wrap(words, width):
        s.add(text(x, y, line_, BODY, fill=TEXT_COL, anchor="start", weight="normal"))
        y += LINE
    return y


def heading(s, y, number, title):
    s.add(circle(MARGIN + 22, y - 12, 22, fill=P.OASIS))
    s.add(text(MARGIN + 22, y - 1, str(number), 28, fill=P.WHITE))
    s.add(text(MARGIN + 58, y, title, 38, fill=HEAD_COL, anchor="start"))
    s.add(rect(MARGIN + 58, y + 12, 140, 5, 2.5, fill=(240, 190, 110)))
    return y + 56


def card(s, suit, rank, x, y, w=98, key=None, back=False):
    src = cards.back() if back else cards.face(suit, rank)
    s.add(rect(x + 2, y + 4, w, w * 136 / 98.0, 8, fill=(80, 40, 20), opacity=0.2))
    s.add(embed(src, x, y, w, w * 136 / 98.0, key or "c%s%d%d%d" % (suit, rank, int(x), int(y))))


def arrow(s, x1, y1, x2, y2):
    s.add(path("M%g,%g Q%g,%g %g,%g" % (x1, y1, (x1 + x2) / 2, min(y1, y2) - 50, x2, y2), fill="none",
               stroke=P.ROSE, stroke_width=6, stroke_linecap="round", stroke_dasharray="2 12"))
    s.add(circle(x2, y2, 9, fill=P.ROSE))


COL_TEXT = 400
COL_ART = W - 2 * MARGIN - COL_TEXT - 20


def section(s, y, number, title, words, art, art_h, art_left=False):
    """A heading, then the text beside its illustration; returns the y below the section."""
    y = heading(s, y, number, title)
    tx = MARGIN + (COL_ART + 20 if art_left else 0)
    ax = MARGIN if art_left else MARGIN + COL_TEXT + 20
    end_text = paragraph(s, tx, y + 4, COL_TEXT, words)
    art(ax, y - 20)
    return max(end_text, y - 20 + art_h) + 26


def page():
    s = Svg(W, 4000)
    s.add(rect(0, 0, W, 190, fill=s.linear([(0, (255, 214, 150)), (1, (255, 238, 200))])))
    s.add(path("M0,160 C180,136 360,152 520,144 C620,140 680,148 720,152 L720,190 L0,190 Z", fill=(255, 249, 236)))
    s.add(text(MARGIN, 92, "How to play", 54, fill=HEAD_COL, anchor="start"))
    s.add(text(MARGIN, 136, "Klondike in the desert", 28, fill=(190, 110, 50), anchor="start", weight="normal"))
    s.add(embed(Svg(200, 240).add(fox(arm_l=125, arm_r=20, mouth="open", look=-0.6)).to_string(), 540, 12, 140, 168,
                "fox"))
    y = 246

    def goal(ax, ay):
        for k, suit in enumerate(["Heart", "Club", "Diamond", "Spade"]):
            for r in range(3):
                card(s, suit, r + 1, ax + k * 66 + r * 6, ay + 10 + r * 8, 52)
    y = section(s, y, 1, "The goal", "Move all 52 cards to the four foundations: one suit each, from the Ace up "
                "to the King.", goal, 110)

    def columns(ax, ay):
        for k, (suit, rank) in enumerate([("Spade", 10), ("Heart", 9), ("Club", 8)]):
            card(s, suit, rank, ax + 10, ay + 6 + k * 34, 70)
        card(s, "Diamond", 7, ax + 160, ay + 30, 70)
        arrow(s, ax + 195, ay + 30, ax + 46, ay + 120)
    y = section(s, y, 2, "Build down the columns", "Build down in alternating colours: a red 9 on a black 10. "
                "Move runs of face-up cards together. An empty column takes only a King.", columns, 200,
                art_left=True)

    def stock(ax, ay):
        for k, (suit, rank) in enumerate([("Club", 4), ("Diamond", 12), ("Spade", 6)]):
            card(s, suit, rank, ax + k * 28, ay + 10, 70)
        card(s, "", 0, ax + 170, ay + 10, 70, back=True, key="bk2")
        s.add(embed(_hand(), ax + 190, ay + 64, 64, 77, "hand"))
    y = section(s, y, 3, "Draw from the stock", "Tap the stock to turn a card onto the waste. When the stock is "
                "empty, tap its place to turn the waste over.", stock, 150)

    def trees(ax, ay):
        for k, (sz, n) in enumerate((("S", 1), ("M", 2), ("L", 3))):
            tw, th = ui.TREE_SIZES[sz]
            sc = 0.36
            x = ax + k * 76 - 8
            s.add(embed(ui.settle_tree(sz), x + 40 - tw * sc / 2, ay + 130 - th * sc, tw * sc, th * sc, "t" + sz))
            for j in range(n):
                s.add(star(x + 40 + (j - (n - 1) / 2.0) * 20, ay + 146, 9, 4.2, fill=P.GOLD, stroke=P.GOLD_DARK,
                           stroke_width=1.6))
    y = section(s, y, 4, "Grow trees", "Every level is a fixed deal. Win it in fewer moves to earn more stars, "
                "shown as one, two or three trees.", trees, 160, art_left=True)

    def water(ax, ay):
        px, py = ax + 40, ay + 20
        s.add(rect(px - 8, py + 60, 196, 106, 16, fill=(214, 166, 104)))
        s.add(rect(px, py + 68, 180, 90, 8, fill=P.WHITE))
        s.add(path("M%g,%g q22,-8 45,0 t45,0 t45,0 t45,0 L%g,%g L%g,%g Z" % (px, py + 110, px + 180, py + 158, px,
                                                                          py + 158), fill=(86, 186, 232)))
        s.add(ellipse(px + 90, py + 66, 90, 14, fill=(196, 146, 84)))
        s.add(poplar(px + 90, py + 66, 90, 46))
        s.add(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
            px + 150, py + 6, px + 158, py + 18, px + 158, py + 24, px + 150, py + 26, px + 142, py + 24, px + 142,
            py + 18, px + 150, py + 6), fill=P.WATER))
    y = section(s, y, 5, "Water the desert", "Stars flow as water into the desert's pool. A full pool opens the "
                "next desert: tap its big tree. Win all 25 levels and the desert turns green.", water, 190)

    def lives(ax, ay):
        s.add(embed(ui.seed(), ax + 70, ay + 4, 112, 121, "seed"))
        s.add(text(ax + 126, ay + 92, "10", 38, fill=P.WHITE))
    y = section(s, y, 6, "Lives", "A level costs one life, drawn as a seedling. Lives grow back over time, up to "
                "ten, and a won level gives its life back.", lives, 130, art_left=True)

    y = heading(s, y, 7, "A helping hand")
    rows = [(ui.icon_hint, (247, 255, 46), "Hint shows a useful move."),
            (ui.icon_undo, (26, 238, 55), "Undo takes moves back, as many as you like."),
            (ui.icon_auto_complete, None, "Auto-complete finishes a game once every card is face up.")]
    for k, (fn, tint, words) in enumerate(rows):
        s.add(circle(MARGIN + 32, y + 10, 32, fill=(196, 100, 50)))
        icon = fn()
        if tint:
            icon = icon.replace('fill="#ffffff"', 'fill="%s"' % rgb(tint))
        s.add(embed(icon, MARGIN + 6, y - 16, 52, 52, "ic%d" % k))
        yy = paragraph(s, MARGIN + 86, y + 6, W - 2 * MARGIN - 86, words)
        y = max(yy, y + 70) + 4
    s.add(text(W / 2, y + 40, "Good luck, and make the desert bloom!", 28, fill=P.OASIS))
    s.add(group([poplar(W / 2 - 120, y + 124, 60, 26), poplar(W / 2 + 120, y + 124, 70, 30),
                 sapling(W / 2, y + 116, 44)]))
    total = int(y + 140)
    total += total % 2
    s.h = total
    s.body.insert(0, rect(0, 0, W, total, fill=(255, 249, 236)))
    return s.to_string(), total


def _hand():
    from art.mascot import pointing_hand
    return pointing_hand()


_PAGE = None


def rules_svg():
    return _page()[0]


def _page():
    global _PAGE
    if _PAGE is None:
        _PAGE = page()
    return _PAGE


def pictures():
    return [Picture("rules/how_to_play.png", W, _page()[1], rules_svg)]


def files():
    return [("ui/how_to_play.png", "rules/how_to_play.png", {})]
