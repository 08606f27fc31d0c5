"""The world description res/map/worlds/worlds.json and one TMX map per world.

Each TMX map is an orthogonal map of 32 x 8 tiles of 90 x 90 (four 720-wide desert pages) with one object
group, "objectlev": 100 tile-sized objects, one per level, with an integer property "level"; world k holds
levels 100(k - 1) + 1 .. 100k. Object x and y
follow the TMX convention (y measured from the top of the map to the object's top edge); a loader that
works bottom-up turns them into (x, mapHeight - y - height), the lower-left corner of the level's tile.
"""
import json
import os

from art import worlds as W
from art.map_art import LEVEL_CELLS, CELL

TILES_X, TILES_Y = 32, 8
MAP_H = TILES_Y * CELL


def level_objects(world_index):
    """[(level, x, y bottom-up)]: world k (index k - 1) holds levels 100(k - 1) + 1 .. 100k; the corners are
    the lower-left ones on the tile map (page offset 45 removed)."""
    first = world_index * 100 + 1
    out = []
    for page in range(4):
        for k, (mx, my) in enumerate(LEVEL_CELLS):
            out.append((first + page * 25 + k, page * 720 + mx - 45, my))
    return out


def tmx_text(world_index):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<map version="1.2" orientation="orthogonal" renderorder="right-down" width="%d" height="%d" '
             'tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="2" nextobjectid="101">'
             % (TILES_X, TILES_Y, CELL, CELL),
             ' <properties>', '  <property name="world" type="int" value="%d"/>' % (world_index + 1),
             ' </properties>',
             ' <objectgroup id="1" name="objectlev">']
    for oid, (level, x, y) in enumerate(level_objects(world_index), start=1):
        top = MAP_H - y - CELL
        lines += ['  <object id="%d" name="level_%d" x="%d" y="%d" width="%d" height="%d">' % (
            oid, level, x, top, CELL, CELL),
                  '   <properties>', '    <property name="level" type="int" value="%d"/>' % level,
                  '   </properties>', '  </object>']
    lines += [' </objectgroup>', '</map>', '']
    return "\n".join(lines)


def worlds_doc():
    worlds = []
    for i, wi in enumerate(W.WORLDS):
        d = "res/" + W.world_dir(i)
        deco = [dict(decorateRes=res, layer=layer, x=x, y=y) for _, res, layer, x, y in W.decorations(i)]
        first = "%s/deco_%s.png" % (d, wi["props"][0])
        second = "%s/deco_%s.png" % (d, wi["props"][1])
        deco += [dict(decorateRes=first, layer=2, x=20, y=706), dict(decorateRes=second, layer=2, x=622, y=700)]
        worlds.append({
            "worldType": 1,
            "worldName": wi["name"],
            "worldResourceTmx": "%s/world%d.tmx" % (d, i + 1),
            "upBackground": "%s/up.png" % d,
            "middleBackground": "%s/middle.png" % d,
            "downBackground": "%s/down.png" % d,
            "greenLand": "%s/green.png" % d,
            "decorate": deco,
            "water": list(W.WATER[i]),
        })
    return {"worlds": worlds}


def build(res):
    for i in range(len(W.WORLDS)):
        p = os.path.join(res, W.world_dir(i), "world%d.tmx" % (i + 1))
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "w") as f:
            f.write(tmx_text(i))
    with open(os.path.join(res, "map", "worlds", "worlds.json"), "w") as f:
        json.dump(worlds_doc(), f, indent=2)
        f.write("\n")
    print("maps: worlds.json and %d TMX maps" % len(W.WORLDS))
