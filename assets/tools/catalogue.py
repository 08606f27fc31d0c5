"""The packaged catalogue res/Data/project.json: the version (MD5 of the bytes, 32 lower-case hex digits)
of every packaged file that the content server may later replace, keyed by its path under res/.

Run it after changing any of those files (assets/build.sh --only catalogue); unit_assets fails while the
catalogue and the files disagree.
"""
import hashlib
import json
import os

# The data files the content updates keep current: the two configuration documents, the English
# text file and the level packs.
FIXED_KEYS = ["config/normalconfig.json", "config/activityconfig.json", "data/game_text_en.json"]


def keys(res):
    level_dir = os.path.join(res, "level")
    packs = sorted(
        (n for n in os.listdir(level_dir) if n.startswith("level") and n.endswith(".json")),
        key=lambda n: int(n[len("level"):-len(".json")]),
    )
    return FIXED_KEYS + ["level/" + n for n in packs]


def build(res):
    doc = {}
    for key in keys(res):
        with open(os.path.join(res, key), "rb") as f:
            doc[key] = hashlib.md5(f.read()).hexdigest()
    out = os.path.join(res, "Data", "project.json")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")
    print("catalogue: %d files" % len(doc))
