#!/usr/bin/env python3
"""Checks the include graph of src/ between folders.

Every include names its layer (common/, xlsx/, core/<subsystem>/,
gui/<subsystem>/). The check fails when a layer includes one above it
(common < xlsx < core < gui) or when the subsystem folders include each
other in a cycle, and prints what it found.
"""
import os
import re
import sys

RANK = {"common": 0, "xlsx": 1, "core": 2, "gui": 3}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    """The folder an include path or a source file belongs to: 'common',
    'xlsx', 'core/<subsystem>' or 'gui/<subsystem>'; None outside them."""
    parts = path.split("/")
    if parts[0] in ("common", "xlsx"):
        return parts[0]
    if parts[0] in ("core", "gui") and len(parts) > 2:
        return parts[0] + "/" + parts[1]
    return None


def main(src):
    edges = {}
    problems = []
    for dirpath, _, files in os.walk(src):
        for name in files:
            if not name.endswith((".h", ".cpp")):
                continue
            full = os.path.join(dirpath, name)
            own = folder_of(os.path.relpath(full, src).replace(os.sep, "/"))
            if own is None:
                continue
            with open(full, encoding="utf-8") as f:
                text = f.read()
            for included in INCLUDE.findall(text):
                other = folder_of(included)
                if other is None or other == own:
                    continue
                edges.setdefault(own, set()).add(other)
                if RANK[other.split("/")[0]] > RANK[own.split("/")[0]]:
                    problems.append(f"{os.path.relpath(full, src)} includes {included}: {other} is above {own}")

    # Cycles: the strongly connected components with more than one folder.
    index, low, stack, on_stack, counter, cycles = {}, {}, [], set(), [0], []

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                cycles.append(sorted(component))

    for v in sorted(set(edges) | {w for ws in edges.values() for w in ws}):
        if v not in index:
            visit(v)
    for component in cycles:
        detail = "; ".join(f"{a} -> {', '.join(sorted(b for b in edges.get(a, ()) if b in component))}"
                           for a in component)
        problems.append(f"folders include each other: {detail}")

    for p in problems:
        print(p)
    if not problems:
        print(f"{len(edges)} folders, {sum(len(e) for e in edges.values())} folder includes, no cycle")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")))
