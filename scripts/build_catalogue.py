#!/usr/bin/env python3
"""Builds a content catalogue from a folder: a JSON object from every file's key (its path relative to
the folder, "/" separated) to the MD5 digest of its bytes, as the content server publishes it and as
res/Data/project.json ships it.

    scripts/build_catalogue.py FOLDER [--out FILE] [--only KEY ...]

Hidden files, "clientcfg.json" at the top (the important configuration, fetched on its own) and keys
that would leave the folder are left out. --only keeps just the named keys (the packaged catalogue
lists the streamed files only: scripts/build_catalogue.py res --out res/Data/project.json --only
config/normalconfig.json config/activityconfig.json data/game_text_en.json level/level1.json).
"""
import argparse
import hashlib
import json
import os
import sys


def safe_key(key):
    parts = key.split("/")
    return bool(key) and "\\" not in key and ".." not in key and all(p not in ("", ".") for p in parts)


def build(folder, only=None):
    catalogue = {}
    for root, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if name.startswith("."):
                continue
            path = os.path.join(root, name)
            key = os.path.relpath(path, folder).replace(os.sep, "/")
            if key == "clientcfg.json" or not safe_key(key) or (only and key not in only):
                continue
            with open(path, "rb") as f:
                catalogue[key] = hashlib.md5(f.read()).hexdigest()
    return catalogue


def main():
    parser = argparse.ArgumentParser(description="Builds a content catalogue from a folder.")
    parser.add_argument("folder")
    parser.add_argument("--out", help="write here instead of standard output")
    parser.add_argument("--only", nargs="+", help="keep only these keys, in this order")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        print(f"build_catalogue.py: {args.folder} is not a folder", file=sys.stderr)
        return 2
    catalogue = build(args.folder, set(args.only) if args.only else None)
    if args.only:
        missing = [k for k in args.only if k not in catalogue]
        if missing:
            print("build_catalogue.py: not found: " + ", ".join(missing), file=sys.stderr)
            return 1
        catalogue = {k: catalogue[k] for k in args.only}
    text = json.dumps(catalogue, indent=2) + "\n"
    if args.out:
        with open(args.out, "w") as f:
            f.write(text)
    else:
        sys.stdout.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
