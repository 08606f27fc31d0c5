"""A small atlas packer of ours: packs frames into one texture and writes the property-list sheet.

Sheet format (XML plist read by the engine's sprite-frame cache):
  <plist><dict>
    <key>frames</key><dict>
      <key>NAME</key><dict>
        <key>frame</key><string>{{x,y},{w,h}}</string>      trimmed rectangle in texture pixels
        <key>offset</key><string>{x,y}</string>             centre of the trimmed rectangle minus centre of
                                                            the untrimmed picture, pixels, x right, y up
        <key>rotated</key><false/>
        <key>sourceSize</key><string>{w,h}</string>         untrimmed picture size in pixels
      </dict> ...
    </dict>
    <key>metadata</key><dict>
      <key>textureFileName</key><string>sheet.png</string>
      <key>size</key><string>{w,h}</string>
    </dict>
  </dict></plist>
"""
from PIL import Image

PAD = 2  # transparent-or-extruded gap between frames, in pixels


def trim_box(img):
    """Bounding box of the pixels with any alpha; the whole picture when it is empty."""
    box = img.getchannel("A").getbbox()
    return box or (0, 0, img.width, img.height)


class MaxRects:
    """Max-rectangles bin packing (best short side fit); deterministic for a given input order."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.free = [(0, 0, w, h)]

    def insert(self, w, h):
        best = None
        for fx, fy, fw, fh in self.free:
            if w <= fw and h <= fh:
                short = min(fw - w, fh - h)
                long_ = max(fw - w, fh - h)
                key = (short, long_, fy, fx)
                if best is None or key < best[0]:
                    best = (key, fx, fy)
        if best is None:
            return None
        _, x, y = best
        self._split(x, y, w, h)
        return x, y

    def _split(self, x, y, w, h):
        out = []
        for f in self.free:
            fx, fy, fw, fh = f
            if x >= fx + fw or x + w <= fx or y >= fy + fh or y + h <= fy:
                out.append(f)
                continue
            if x > fx:
                out.append((fx, fy, x - fx, fh))
            if x + w < fx + fw:
                out.append((x + w, fy, fx + fw - x - w, fh))
            if y > fy:
                out.append((fx, fy, fw, y - fy))
            if y + h < fy + fh:
                out.append((fx, y + h, fw, fy + fh - y - h))
        # drop rectangles contained in others
        pruned = []
        for i, a in enumerate(out):
            contained = False
            for j, b in enumerate(out):
                if i != j and a[0] >= b[0] and a[1] >= b[1] and a[0] + a[2] <= b[0] + b[2] and \
                        a[1] + a[3] <= b[1] + b[3] and (a != b or i > j):
                    contained = True
                    break
            if not contained:
                pruned.append(a)
        self.free = pruned


def pack(frames, trim=True, max_size=2048):
    """frames: list of (name, PIL RGBA image). Returns (texture image, {name: frame info})."""
    items = []
    for name, img in frames:
        box = trim_box(img) if trim else (0, 0, img.width, img.height)
        items.append((name, img, box))
    order = sorted(items, key=lambda it: (-(it[2][3] - it[2][1]), -(it[2][2] - it[2][0]), it[0]))
    area = sum((b[2] - b[0] + 2 * PAD) * (b[3] - b[1] + 2 * PAD) for _, _, b in items)
    widest = max(b[2] - b[0] + 2 * PAD for _, _, b in items)
    tallest = max(b[3] - b[1] + 2 * PAD for _, _, b in items)

    def attempt(W, H):
        packer = MaxRects(W, H)
        placed = {}
        for name, img, box in order:
            pos = packer.insert(box[2] - box[0] + 2 * PAD, box[3] - box[1] + 2 * PAD)
            if pos is None:
                return None
            placed[name] = (pos[0] + PAD, pos[1] + PAD)
        return placed

    def used(placed):
        uw = max(placed[n][0] + (b[2] - b[0]) + PAD for n, _, b in items)
        uh = max(placed[n][1] + (b[3] - b[1]) + PAD for n, _, b in items)
        return uw + uw % 2, uh + uh % 2

    # The smallest texture wins: for each width (in steps of 64 pixels), the least height (in steps of 16) that holds every
    # frame; ties go to the squarer texture, then the narrower one.
    best = None
    for W in range(max(256, widest + widest % 2), max_size + 1, 64):
        H = max(tallest, -(-area // W))
        H += -H % 16
        while H <= max_size:
            placed = attempt(W, H)
            if placed is not None:
                uw, uh = used(placed)
                key = (uw * uh, max(uw, uh), uw)
                if best is None or key < best[0]:
                    best = (key, placed)
                break
            H += 16
    if best is None:
        raise SystemExit("atlas does not fit in %d x %d" % (max_size, max_size))
    placed = best[1]
    W, H = used(placed)
    tex = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    info = {}
    for name, img, box in items:
        x, y = placed[name]
        crop = img.crop(box)
        cw, ch = crop.size
        # extrude the border pixels into the gap so stretched or filtered frames do not bleed
        for i in range(PAD, 0, -1):
            tex.paste(crop.crop((0, 0, cw, 1)).resize((cw, 1)), (x, y - i))
            tex.paste(crop.crop((0, ch - 1, cw, ch)), (x, y + ch - 1 + i))
        for i in range(PAD, 0, -1):
            tex.paste(tex.crop((x, y - PAD, x + 1, y + ch + PAD)), (x - i, y - PAD))
            tex.paste(tex.crop((x + cw - 1, y - PAD, x + cw, y + ch + PAD)), (x + cw - 1 + i, y - PAD))
        tex.paste(crop, (x, y))
        sx, sy = img.size
        ox = (box[0] + box[2]) / 2 - sx / 2
        oy = -((box[1] + box[3]) / 2 - sy / 2)
        info[name] = dict(x=x, y=y, w=cw, h=ch, ox=ox, oy=oy, sw=sx, sh=sy)
    return tex, info


def _num(v):
    return ("%d" % v) if float(v).is_integer() else ("%g" % v)


def plist_text(info, texture_name, size):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>', '    <key>frames</key>', '    <dict>']
    for name in sorted(info):
        f = info[name]
        out += ['        <key>%s</key>' % name, '        <dict>',
                '            <key>frame</key>',
                '            <string>{{%d,%d},{%d,%d}}</string>' % (f["x"], f["y"], f["w"], f["h"]),
                '            <key>offset</key>',
                '            <string>{%s,%s}</string>' % (_num(f["ox"]), _num(f["oy"])),
                '            <key>rotated</key>', '            <false/>',
                '            <key>sourceSize</key>',
                '            <string>{%d,%d}</string>' % (f["sw"], f["sh"]),
                '        </dict>']
    out += ['    </dict>', '    <key>metadata</key>', '    <dict>',
            '        <key>textureFileName</key>', '        <string>%s</string>' % texture_name,
            '        <key>size</key>', '        <string>{%d,%d}</string>' % size,
            '    </dict>', '</dict>', '</plist>', '']
    return "\n".join(out)
