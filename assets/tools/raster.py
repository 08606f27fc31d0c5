"""Rendering SVG pictures to PNG with rsvg-convert, and the PNG post-processing steps."""
import os
import subprocess
from concurrent.futures import ThreadPoolExecutor

from PIL import Image


class Picture:
    """One picture: its key (used by sheets and files), design size and SVG source.

    Pictures are drawn at two pixels per design unit, the game's content scale; `density` 1 halves that
    for pictures the game scales to the window anyway (the loading pictures), which load and upload in a
    quarter of the time.
    """

    def __init__(self, key, w, h, svg, post=None, density=2):
        self.key, self.w, self.h, self.svg, self.post, self.density = key, w, h, svg, post, density

    @property
    def px(self):
        return (int(round(self.w * self.density)), int(round(self.h * self.density)))


def render_all(pictures, out_dir, jobs=8):
    """Renders every picture's SVG to out_dir/<key>; returns {key: path}."""
    os.makedirs(out_dir, exist_ok=True)
    paths = {}

    def one(p):
        base = os.path.join(out_dir, p.key.replace("/", "__"))
        svg_path = base + ".svg"
        png_path = base + ".png"
        src = p.svg() if callable(p.svg) else p.svg
        with open(svg_path, "w") as f:
            f.write(src)
        w, h = p.px
        subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png", "-o", png_path, svg_path],
                       check=True)
        if p.post:
            img = Image.open(png_path).convert("RGBA")
            img = p.post(img)
            img.save(png_path, compress_level=6)
        return p.key, png_path

    keys = set()
    for p in pictures:
        if p.key in keys:
            raise SystemExit("duplicate picture key %s" % p.key)
        keys.add(p.key)
    with ThreadPoolExecutor(max_workers=jobs) as ex:
        for k, path in ex.map(one, pictures):
            paths[k] = path
    return paths


def make_periodic(path, row0, period):
    """Copies the palette rows of one period over every row below row0, so the picture repeats exactly."""
    import numpy as np
    img = Image.open(path)
    a = np.array(img)
    for r in range(row0 + period, a.shape[0]):
        a[r] = a[row0 + (r - row0) % period]
    out = Image.fromarray(a, mode=img.mode)
    if img.mode == "P":
        out.putpalette(img.getpalette())
        if "transparency" in img.info:
            out.info["transparency"] = img.info["transparency"]
    out.save(path, compress_level=9, **({"transparency": img.info["transparency"]} if "transparency" in img.info else {}))


def save_png(img, path, quantize=True, quality="75-98", opaque=False, periodic=None):
    """Writes a PNG deterministically; palette-reduced with pngquant when asked."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if opaque:
        img = img.convert("RGB")
    tmp = path + ".tmp.png"
    img.save(tmp, compress_level=9)
    if quantize:
        r = subprocess.run(["pngquant", "--quality=" + quality, "--speed", "1", "--strip", "--force",
                            "--output", path, tmp])
        if r.returncode == 0:
            os.remove(tmp)
            if periodic:
                make_periodic(path, *periodic)
            return
        # pngquant refuses when it cannot meet the quality floor: keep the full-colour picture.
    os.replace(tmp, path)
    if periodic:
        make_periodic(path, *periodic)
