#!/usr/bin/env python3
"""Checks a scene dump taken after a resize: the scene has the window's shape, and the bars in use and
(in a game) the foundation row lie wholly inside it. Usage: check_layout.py DUMP.json WIDTH HEIGHT map|game"""
import json
import sys


def nodes(node):
    yield node
    for child in node.get("children", []):
        yield from nodes(child)


def inside(node, height, what):
    half = node["height"] * node["scaleY"] / 2
    bottom, top = node["worldY"] - half, node["worldY"] + half
    if bottom < -0.5 or top > height + 0.5:
        return f"{what} spans y {bottom:.1f}..{top:.1f}, outside 0..{height:.1f}"
    return None


def main():
    path, width, height, phase = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    scene = json.load(open(path))
    errors = []
    # The design area is 720 wide; its height follows the window, and is 960 on a window wider than 3:4.
    expected = 960 if height / width < 4 / 3 else 720 * height / width
    if abs(scene["height"] - expected) > 0.5:
        errors.append(f"the scene is {scene['height']:.1f} high, the window asks for {expected:.1f}")
    all_nodes = list(nodes(scene))
    bars = ("GameUIHUDUp", "GameUIHUDDown") if phase == "game" else ("MapUIHUDUp", "MapUIHUDDown")
    for kind in bars:
        found = [n for n in all_nodes if n["type"] == kind and n["visible"]]
        if not found:
            errors.append(f"no {kind}")
        for n in found:
            if (e := inside(n, scene["height"], kind)):
                errors.append(e)
    if phase == "game":
        table = next((n for n in all_nodes if n["name"] == "CardsLayer"), None)
        piles = [n for n in (table or {}).get("children", []) if n["type"] == "Pile" and n["height"] == 136]
        if len(piles) < 6:
            errors.append("the foundation row is missing")
        for n in piles:
            if (e := inside(n, scene["height"], f"the pile at x {n['worldX']:.0f}")):
                errors.append(e)
    for e in errors:
        print(f"{path} ({width}x{height}, {phase}): {e}", file=sys.stderr)
    if not errors:
        print(f"{path} ({width}x{height}, {phase}): bars and table inside the picture")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
