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
BODY = 27
LINE = 38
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


def page():
    s = Svg(W, 4000)
    s.add(rect(0, 0, W, 230, fill=s.linear([(0, (255, 214, 150)), (1, (255, 238, 200))])))
    s.add(path("M0,200 C180,170 360,190 520,180 C620,174 680,184 720,190 L720,230 L0,230 Z", fill=(255, 249, 236)))
    s.add(text(MARGIN, 110, "How to play", 56, fill=HEAD_COL, anchor="start"))
    s.add(text(MARGIN, 160, "Klondike in the desert", 30, fill=(190, 110, 50), anchor="start", weight="normal"))
    s.add(embed(Svg(200, 240).add(fox(arm_l=125, arm_r=20, mouth="open", look=-0.6)).to_string(), 520, 20, 170, 204,
                "fox"))
    y = 300
    # 1. the goal
    y = heading(s, y, 1, "The goal")
    y = paragraph(s, MARGIN, y, W - 2 * MARGIN,
                  "Move all 52 cards to the four foundations at the top. Each foundation takes one suit, "
                  "from the Ace up to the King.")
    y += 10
    for k, suit in enumerate(["Heart", "Club", "Diamond", "Spade"]):
        x = MARGIN + 20 + k * 160
        for r in range(3):
            card(s, suit, r + 1, x + r * 14, y + r * 6, 86)
    y += 180
    # 2. the tableau
    y = heading(s, y + 20, 2, "Build down the columns")
    y = paragraph(s, MARGIN, y, W - 2 * MARGIN,
                  "In the seven columns, put a card on one rank higher of the other colour: a red 9 on a black 10. "
                  "You can move a whole run of face-up cards at once. An empty column takes only a King.")
    y += 10
    x0 = MARGIN + 30
    for k, (suit, rank) in enumerate([("Spade", 10), ("Heart", 9), ("Club", 8)]):
        card(s, suit, rank, x0, y + k * 44, 98)
    card(s, "Diamond", 7, x0 + 330, y + 40, 98)
    arrow(s, x0 + 380, y + 40, x0 + 60, y + 150)
    s.add(text(x0 + 470, y + 120, "tap or drag", 26, fill=P.ROSE, anchor="start"))
    # an empty column takes a King
    s.add(rect(x0 + 190, y + 10, 98, 136, 9, fill="none", stroke=(200, 160, 110), stroke_width=3,
               stroke_dasharray="10 7"))
    s.add(text(x0 + 239, y + 96, "K", 54, fill=(214, 190, 150)))
    s.add(text(x0 + 239, y + 176, "empty column", 22, fill=(190, 140, 90), weight="normal"))
    y += 250
    # 3. stock and waste
    y = heading(s, y + 20, 3, "Draw from the stock")
    y = paragraph(s, MARGIN, y, W - 2 * MARGIN,
                  "Tap the stock to turn its top card onto the waste. When the stock is empty, tap its place to turn "
                  "the waste over and go through it again.")
    y += 10
    card(s, "", 0, W - MARGIN - 130, y, 98, back=True, key="bk2")
    for k, (suit, rank) in enumerate([("Club", 4), ("Diamond", 12), ("Spade", 6)]):
        card(s, suit, rank, W - MARGIN - 420 + k * 38, y, 98)
    s.add(embed(_hand(), W - MARGIN - 90, y + 80, 80, 96, "hand"))
    y += 180
    # 4. stars and trees
    y = heading(s, y + 20, 4, "Grow trees")
    y = paragraph(s, MARGIN, y, W - 2 * MARGIN,
                  "Every level is a fixed deal. Win it in fewer moves to earn more stars, shown as trees: "
                  "one, two or three.")
    y += 10
    for k, (sz, n) in enumerate((("S", 1), ("M", 2), ("L", 3))):
        tw, th = ui.TREE_SIZES[sz]
        x = MARGIN + 40 + k * 220
        s.add(embed(ui.settle_tree(sz), x + (160 - tw * 0.7) / 2, y + 220 - th * 0.7, tw * 0.7, th * 0.7, "t" + sz))
        for j in range(n):
            s.add(star(x + 80 + (j - (n - 1) / 2.0) * 34, y + 244, 14, 6.5, fill=P.GOLD, stroke=P.GOLD_DARK,
                       stroke_width=2))
    y += 280
    # 5. water the desert
    y = heading(s, y + 20, 5, "Water the desert")
    y = paragraph(s, MARGIN, y, W - 2 * MARGIN - 200,
                  "The stars you win flow as water into the pool of the desert. A full pool opens the next desert: "
                  "tap its big tree to unlock it. Win all 25 levels and the whole desert turns green.")
    px, py = W - MARGIN - 190, y - 180
    s.add(rect(px - 8, py + 60, 196, 106, 16, fill=(214, 166, 104)))
    s.add(rect(px, py + 68, 180, 90, 8, fill=P.WHITE))
    s.add(path("M%g,%g q22,-8 45,0 t45,0 t45,0 t45,0 L%g,%g L%g,%g Z" % (px, py + 110, px + 180, py + 158, px, py + 158),
               fill=(86, 186, 232)))
    s.add(ellipse(px + 90, py + 66, 90, 14, fill=(196, 146, 84)))
    s.add(poplar(px + 90, py + 66, 110, 56))
    s.add(path("M%g,%g C%g,%g %g,%g %g,%g C%g,%g %g,%g %g,%g Z" % (
        px + 150, py + 6, px + 158, py + 18, px + 158, py + 24, px + 150, py + 26, px + 142, py + 24, px + 142, py + 18,
        px + 150, py + 6), fill=P.WATER))
    y += 30
    # 6. lives
    y = heading(s, y + 20, 6, "Lives")
    y = paragraph(s, MARGIN + 150, y, W - 2 * MARGIN - 150,
                  "Playing a level costs one life, drawn as a seedling. Lives grow back over time, up to ten, and a "
                  "won level gives its life back. Out of lives? Refill them with gold.")
    s.add(embed(ui.seed(), MARGIN, y - 180, 120, 129, "seed"))
    s.add(text(MARGIN + 60, y - 96, "10", 40, fill=P.WHITE))
    y += 30
    # 7. help
    y = heading(s, y + 20, 7, "A helping hand")
    rows = [(ui.icon_hint, (247, 255, 46), "Hint shows a useful move."),
            (ui.icon_undo, (26, 238, 55), "Undo takes back moves, as many as you like."),
            (ui.icon_auto_complete, None, "Auto-complete finishes a game once every card is face up.")]
    for k, (fn, tint, words) in enumerate(rows):
        s.add(circle(MARGIN + 36, y + 14, 36, fill=(196, 100, 50)))
        icon = fn()
        if tint:
            icon = icon.replace('fill="#ffffff"', 'fill="%s"' % rgb(tint))
        s.add(embed(icon, MARGIN + 6, y - 16, 60, 60, "ic%d" % k))
        yy = paragraph(s, MARGIN + 96, y + 8, W - 2 * MARGIN - 96, words)
        y = max(yy, y + 80) + 8
    s.add(text(W / 2, y + 60, "Good luck, and make the desert bloom!", 30, fill=P.OASIS))
    s.add(group([poplar(W / 2 - 120, y + 160, 70, 30), poplar(W / 2 + 120, y + 160, 80, 34),
                 sapling(W / 2, y + 150, 50)]))
    total = int(y + 190)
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
