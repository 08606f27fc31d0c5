"""Regenerates every packaged asset under res/ from the sources in assets/.

Usage: python3 assets/tools/build.py [--only GROUP ...] [--jobs N]
Groups: pictures (all pictures and sheets), sounds, maps, font, contact, catalogue.
"""
import argparse
import importlib
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.dirname(HERE)
ROOT = os.path.dirname(ASSETS)
RES = os.path.join(ROOT, "res")
OUT = os.path.join(ASSETS, "out")
sys.path.insert(0, ASSETS)

from PIL import Image  # noqa: E402

from tools import atlas, raster  # noqa: E402

ART_MODULES = ["art.cards", "art.table", "art.ui", "art.map_art", "art.worlds", "art.mascot", "art.avatars",
               "art.share", "art.rules", "art.vfx", "art.config"]


def load_art():
    mods = []
    for m in ART_MODULES:
        try:
            mods.append(importlib.import_module(m))
        except ModuleNotFoundError as e:
            if e.name != m:
                raise
    return mods


def build_pictures(jobs):
    mods = load_art()
    pics = []
    for m in mods:
        pics.extend(m.pictures())
    print("rendering %d pictures" % len(pics))
    rendered = raster.render_all(pics, os.path.join(OUT, "png"), jobs=jobs)
    images = {}

    def img(key):
        if key not in images:
            images[key] = Image.open(rendered[key]).convert("RGBA")
        return images[key]

    written = []
    for m in mods:
        for sh in getattr(m, "sheets", lambda: [])():
            frames = [(name, img(key)) for name, key in sorted(sh["frames"].items())]
            tex, info = atlas.pack(frames, trim=sh.get("trim", True), max_size=sh.get("max", 2048))
            plist = os.path.join(RES, sh["plist"])
            png = os.path.splitext(plist)[0] + ".png" if "png" not in sh else os.path.join(RES, sh["png"])
            raster.save_png(tex, png, quantize=sh.get("quantize", True), quality=sh.get("quality", "80-98"))
            os.makedirs(os.path.dirname(plist), exist_ok=True)
            with open(plist, "w") as f:
                f.write(atlas.plist_text(info, os.path.basename(png), tex.size))
            written.append((sh["plist"], len(frames), tex.size))
            print("sheet %-48s %3d frames %dx%d" % (sh["plist"], len(frames), tex.size[0], tex.size[1]))
        for path, content in getattr(m, "text_files", lambda: [])():
            full = os.path.join(RES, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(content)
        for path, key, opts in getattr(m, "files", lambda: [])():
            raster.save_png(img(key), os.path.join(RES, path), quantize=opts.get("quantize", True),
                            quality=opts.get("quality", "80-98"), opaque=opts.get("opaque", False),
                            periodic=opts.get("periodic"))
    return written


def build_font():
    src = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"
    dst = os.path.join(RES, "font", "tovik_QEL.ttf")
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copyfile(src, dst)
    import gzip
    with gzip.open("/usr/share/doc/fonts-comfortaa/OFL.txt.gz", "rt") as f:
        ofl = f.read()
    with open(os.path.join(RES, "font", "tovik_QEL.LICENSE.txt"), "w") as f:
        f.write("tovik_QEL.ttf is Comfortaa Bold, unmodified, copied from the Debian package fonts-comfortaa\n"
                "(Copyright 2008-2017 Johan Aakerlund and The Comfortaa Project Authors).\n"
                "It is distributed under the SIL Open Font License 1.1, reproduced below.\n\n")
        f.write(ofl)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", nargs="*", default=None)
    ap.add_argument("--jobs", type=int, default=8)
    args = ap.parse_args()
    groups = args.only or ["font", "pictures", "sounds", "maps", "contact", "catalogue"]
    if "font" in groups:
        build_font()
    if "pictures" in groups:
        build_pictures(args.jobs)
    if "sounds" in groups:
        from tools import sounds
        sounds.build(RES, os.path.join(OUT, "wav"), args.jobs)
    if "maps" in groups:
        from tools import maps
        maps.build(RES)
    if "contact" in groups:
        from tools import contact
        contact.build(RES, os.path.join(ASSETS, "contact_sheet.png"))
    if "catalogue" in groups:
        from tools import catalogue
        catalogue.build(RES)


if __name__ == "__main__":
    main()
