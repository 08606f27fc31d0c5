#!/usr/bin/env python3
"""Prints the include circles among the game's classes.

A class is a file stem in Classes/ (Card.h + Card.cpp). Class A depends on class B when A's
header or source includes B's header. Circles are the strongly connected components of that
graph with more than one class. Exit status 1 when a manager sits in a circle or a circle holds
more than --max classes, so the script can guard the layering.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def load_graph(folder):
    stems = {}
    for name in sorted(os.listdir(folder)):
        stem, ext = os.path.splitext(name)
        if ext in (".h", ".cpp"):
            stems.setdefault(stem, []).append(os.path.join(folder, name))
    headers = {os.path.splitext(n)[0] for n in os.listdir(folder) if n.endswith(".h")}
    graph = {stem: set() for stem in stems}
    for stem, files in stems.items():
        for path in files:
            with open(path, encoding="utf-8") as f:
                for inc in INCLUDE.findall(f.read()):
                    target = os.path.splitext(os.path.basename(inc))[0]
                    if "/" not in inc and target in headers and target != stem:
                        graph[stem].add(target)
    return graph


def circles(graph):
    """Tarjan's strongly connected components, iterative."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = 0
    for root in graph:
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, it = work[-1]
            advanced = False
            for nxt in it:
                if nxt not in index:
                    index[nxt] = low[nxt] = counter
                    counter += 1
                    stack.append(nxt)
                    on_stack.add(nxt)
                    work.append((nxt, iter(sorted(graph[nxt]))))
                    advanced = True
                    break
                if nxt in on_stack:
                    low[node] = min(low[node], index[nxt])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                comp = []
                while True:
                    top = stack.pop()
                    on_stack.discard(top)
                    comp.append(top)
                    if top == node:
                        break
                if len(comp) > 1:
                    out.append(sorted(comp))
    return sorted(out, key=lambda c: (-len(c), c))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "Classes"))
    parser.add_argument("--max", type=int, default=8, help="largest circle allowed (default 8)")
    args = parser.parse_args()
    graph = load_graph(args.folder)
    found = circles(graph)
    bad = False
    for comp in found:
        managers = [c for c in comp if c.endswith("Manager")]
        flag = ""
        if managers or len(comp) > args.max:
            bad = True
            flag = "  <- too large" if len(comp) > args.max else ""
            if managers:
                flag += "  <- managers: " + ", ".join(managers)
        print(f"{len(comp)} classes: {' '.join(comp)}{flag}")
    print(f"{len(graph)} classes, {len(found)} circles, largest {max((len(c) for c in found), default=0)}")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
