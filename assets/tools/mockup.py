"""Screen mock-ups composed from the built res/ files, to judge the set at phone scale."""
import os
import re

from PIL import Image


def load_sheet(res, plist):
    txt = open(os.path.join(res, plist)).read()
    tex_name = re.search(r"<key>textureFileName</key>\s*<string>([^<]+)</string>", txt).group(1)
    tex = Image.open(os.path.join(res, os.path.dirname(plist), tex_name)).convert("RGBA")
    frames = {}
    for m in re.finditer(r"<key>([^<]+)</key>\s*<dict>\s*<key>frame</key>\s*<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}"
                         r"</string>\s*<key>offset</key>\s*<string>\{([-\d.]+),([-\d.]+)\}</string>.*?"
                         r"<key>sourceSize</key>\s*<string>\{(\d+),(\d+)\}</string>", txt, re.S):
        name = m.group(1)
        x, y, w, h = map(int, m.group(2, 3, 4, 5))
        ox, oy = float(m.group(6)), float(m.group(7))
        sw, sh = int(m.group(8)), int(m.group(9))
        img = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
        crop = tex.crop((x, y, x + w, y + h))
        px = int(round(sw / 2 + ox - w / 2))
        py = int(round(sh / 2 - oy - h / 2))
        img.paste(crop, (px, py))
        frames[name] = img
    return frames


class Screen:
    """A design-unit canvas (y up) rendered at 2 px per unit."""

    def __init__(self, w=720, h=1280):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * 2, h * 2), (0, 0, 0, 255))

    def put(self, pic, x, y, ax=0.5, ay=0.5, opacity=1.0, scale=1.0, tint=None):
        if scale != 1.0:
            pic = pic.resize((max(1, int(pic.width * scale)), max(1, int(pic.height * scale))), Image.LANCZOS)
        if tint:
            r, g, b, a = pic.split()
            r = r.point(lambda v: v * tint[0] // 255)
            g = g.point(lambda v: v * tint[1] // 255)
            b = b.point(lambda v: v * tint[2] // 255)
            pic = Image.merge("RGBA", (r, g, b, a))
        if opacity < 1.0:
            a = pic.getchannel("A").point(lambda v: int(v * opacity))
            pic = pic.copy()
            pic.putalpha(a)
        px = int(round(x * 2 - ax * pic.width))
        py = int(round((self.h - y) * 2 - (1 - ay) * pic.height))
        self.img.alpha_composite(pic, (max(px, 0), max(py, 0)),
                                 (max(-px, 0), max(-py, 0)))

    def save(self, path, scale=0.5):
        self.img.resize((int(self.img.width * scale), int(self.img.height * scale)), Image.LANCZOS).save(path)
