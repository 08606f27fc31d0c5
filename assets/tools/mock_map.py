"""A mock-up of the map's first page (world 1): bands, decorations, level buttons, pool, tree, lock."""
import json
import os
import sys

from PIL import Image, ImageDraw, ImageFont

from tools.mockup import Screen, load_sheet

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"


def tinted(img, c):
    r, g, b, a = img.split()
    return Image.merge("RGBA", (r.point(lambda v: v * c[0] // 255), g.point(lambda v: v * c[1] // 255),
                                b.point(lambda v: v * c[2] // 255), a))


def label(text, size, colour):
    f = ImageFont.truetype(FONT, size * 2)
    w = int(f.getlength(text)) + 4
    img = Image.new("RGBA", (w, size * 3), (0, 0, 0, 0))
    ImageDraw.Draw(img).text((2, 0), text, font=f, fill=colour + (255,))
    return img.crop(img.getbbox())


def build(res, out, H=1280, stars=None, lowered=False, world=0, green=False):
    L = lambda p: Image.open(os.path.join(res, p)).convert("RGBA")
    r = H / 720.0
    hb = r * 85.5 - 54
    sc = Screen(720, int(H))
    bg = L("bg/BG_image.png")
    sc.put(bg, 360, H / 2)
    worlds = json.load(open(os.path.join(res, "map/worlds/worlds.json")))["worlds"]
    w = worlds[world]
    pub = load_sheet(res, "map/worlds/public/worlds_public_tex.plist")
    lock = load_sheet(res, "map/worlds/public/lock.plist")
    dy = -630 if lowered else 0
    far = tinted(L(w["downBackground"][4:]), (81, 168, 151))
    mid = tinted(L(w["middleBackground"][4:]), (182, 211, 147))
    for x in range(0, 720, far.width // 2):
        sc.put(far, x, hb + dy, 0, 0)
    sc.put(pub["level_number_board.png"], 360, hb + 707.5 + dy)
    sc.put(label("1-25", 38, (104, 59, 2)), 360 - 148.5 + 148.5, hb + 707.5 - 65 + 76 + dy)
    for x in range(0, 720, mid.width // 2):
        sc.put(mid, x, hb + dy, 0, 0)
    for d in w["decorate"]:
        if d["layer"] == 2:
            sc.put(L(d["decorateRes"][4:]), d["x"], hb + d["y"] + dy, 0, 1)
    sc.put(L("map/worlds/public/base_desert.png"), 0, hb + dy, 0, 0)
    if green:
        sc.put(L(w["greenLand"][4:]), 0, hb + dy, 0, 0)
    sc.put(L(w["upBackground"][4:]), 0, hb + 630 + dy, 0, 0)
    for d in w["decorate"]:
        if d["layer"] == 1:
            sc.put(L(d["decorateRes"][4:]), d["x"], hb + d["y"] + dy, 0, 1)
    if lowered:
        sc.save(out, 0.5)
        return
    # pool and tree at (585, 450) on the page
    import xml.etree.ElementTree as ET
    tmx = ET.parse(os.path.join(res, w["worldResourceTmx"][4:])).getroot()
    mh = int(tmx.get("height")) * int(tmx.get("tileheight"))
    stars = stars or {}
    px, py = 585, hb + 450
    pool = Image.new("RGBA", (360, 180), (255, 255, 255, 255))
    ratio = 12 / 40.0
    water_y = (ratio - 1) * 70
    rb, ru = pub["ripple_back.png"], pub["ripple_up.png"]
    layer = Image.new("RGBA", (360, 180), (0, 0, 0, 0))
    # in pool coordinates (y up from pool bottom at py-90)
    base = 90 + water_y - 89
    layer.alpha_composite(rb, (360 - rb.width, int(180 - (base * 2) - rb.height)))
    layer.alpha_composite(ru, (0, int(180 - (base * 2) - ru.height)))
    pool.alpha_composite(layer)
    sc.put(pool, px, py - 90, 0.5, 0)
    sc.put(pub["pool_number_board.png"], px, py - 45, scale=0.61)
    sc.put(label("30%", 36, (151, 212, 233)), px, py - 45)
    sc.put(pub["big_poplor_earth.png"], px, py, 0.5, 0)
    sc.put(pub["big_poplar_S.png"], px, py, 0.5, 0)
    for o in tmx.iter("object"):
        lv = int([p.get("value") for p in o.iter("property") if p.get("name") == "level"][0])
        if lv > 25:
            continue
        ox = float(o.get("x")) + 45
        oy = mh - float(o.get("y")) - float(o.get("height"))
        cx, cy = ox + 45, hb + oy + 45
        st = stars.get(lv)
        if st is not None:
            sc.put(pub["tile_greenbelt.png"], cx, cy)
            if st:
                sc.put(pub["tile_poplar_%s.png" % "sml"[st - 1]], cx, cy - 45, 0.5, 0)
        board = pub["2number.png"]
        bx, by = cx + 45, cy - 45
        sc.put(board, bx, by, 1, 0, opacity=168 / 255.0 if st is not None else 1.0)
        digits = "%d" % lv
        dx0 = bx - board.width / 2 + (18 if lv > 9 else 22)
        for k, ch in enumerate(digits):
            dg = tinted(pub["number_%s.png" % ch], (109, 114, 0))
            sc.put(dg, dx0 + (12 + 4) * k, by + 21, 0, 0.5, scale=0.5)
    # the lock over page 2 starts at x = 720 + 45: show its left part at the screen edge by drawing page 2 shifted
    sc.save(out, 0.5)


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    world = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    green = len(sys.argv) > 4 and sys.argv[4] == "green"
    lowered = len(sys.argv) > 4 and sys.argv[4] == "lowered"
    build(sys.argv[1], sys.argv[2], stars={1: 3, 2: 2, 3: 1, 4: 0, 5: 3}, world=world, green=green, lowered=lowered)
