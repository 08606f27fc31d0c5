"""The contact sheet: every packaged picture and every sheet frame with its name, at phone scale
(one pixel per design unit), so the whole set can be judged at a glance."""
import os
import re

from PIL import Image, ImageDraw, ImageFont

from tools.mockup import load_sheet

FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
SHEET_W = 2400
MAX_THUMB = 420
PAD = 14


def checker(w, h, a=(150, 140, 130), b=(128, 118, 110), step=12):
    img = Image.new("RGBA", (w, h), a + (255,))
    d = ImageDraw.Draw(img)
    for y in range(0, h, step):
        for x in range((y // step) % 2 * step, w, 2 * step):
            d.rectangle([x, y, x + step - 1, y + step - 1], fill=b + (255,))
    return img


def collect(res):
    """[(section, name, image at 2x)] for every picture file and every frame of every sheet."""
    items = []
    textures = set()
    plists = []
    for dirpath, _, names in sorted(os.walk(res)):
        for n in sorted(names):
            if n.endswith(".plist"):
                p = os.path.join(dirpath, n)
                txt = open(p).read()
                m = re.search(r"<key>textureFileName</key>\s*<string>([^<]+)</string>", txt)
                if m:
                    textures.add(os.path.join(dirpath, m.group(1)))
                    plists.append(os.path.relpath(p, res))
    for pl in plists:
        for name, img in sorted(load_sheet(res, pl).items()):
            items.append(("res/" + pl, name, img))
    for dirpath, _, names in sorted(os.walk(res)):
        for n in sorted(names):
            p = os.path.join(dirpath, n)
            if n.endswith(".png") and p not in textures:
                rel = os.path.relpath(p, res)
                items.append(("res/" + os.path.dirname(rel), os.path.basename(rel), Image.open(p).convert("RGBA")))
    return items


def build(res, out_path):
    items = collect(res)
    font = ImageFont.truetype(FONT, 15)
    head = ImageFont.truetype(FONT, 26)
    tiles = []
    for section, name, img in items:
        w, h = img.width // 2, img.height // 2
        scale = min(1.0, MAX_THUMB / max(w, h, 1))
        tw, th = max(1, int(w * scale)), max(1, int(h * scale))
        thumb = img.resize((tw, th), Image.LANCZOS)
        label = name if scale == 1.0 else "%s (x%.2f)" % (name, scale)
        lw = int(font.getlength(label)) + 4
        cw = max(tw, lw, 60) + PAD
        ch = th + 24 + PAD
        tiles.append((section, label, thumb, cw, ch))
    # flow layout by section
    rows = []
    x = y = 0
    row_h = 0
    cur = None
    placed = []
    for section, label, thumb, cw, ch in tiles:
        if section != cur:
            y += row_h + (50 if cur is not None else 10)
            placed.append(("head", section, 10, y))
            y += 40
            x, row_h, cur = 10, 0, section
        if x + cw > SHEET_W:
            y += row_h
            x, row_h = 10, 0
        placed.append(("tile", (label, thumb, cw, ch), x, y))
        x += cw
        row_h = max(row_h, ch)
    total_h = y + row_h + 20
    sheet = Image.new("RGBA", (SHEET_W, total_h), (58, 50, 46, 255))
    d = ImageDraw.Draw(sheet)
    for kind, data, px, py in placed:
        if kind == "head":
            d.text((px, py), data, font=head, fill=(255, 226, 170, 255))
            continue
        label, thumb, cw, ch = data
        bg = checker(thumb.width, thumb.height)
        bg.alpha_composite(thumb)
        sheet.alpha_composite(bg, (px, py))
        d.text((px, py + thumb.height + 4), label, font=font, fill=(240, 236, 230, 255))
    from tools.raster import save_png
    save_png(sheet.convert("RGB"), out_path, quantize=True, quality="60-90")
    print("contact sheet %s: %d pictures, %dx%d" % (out_path, len(tiles), SHEET_W, total_h))
