#!/usr/bin/env python3
"""The walls between the sources: SDL is included only in platform/sdl/; Xlib
(and SDL_syswm.h, which brings it in) only in the X connection's files, which
X11Connection.h names; and no room (a source with its header) includes
another that includes it back, directly or around a circle.
    check_includes.py SOURCE_DIR"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1])
folders = ["platform", "framework", "texture", "demo"]
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

# The X connection's files (X11Connection.h) and the Wayland connection's,
# which reaches SDL's window-system information, SDL_syswm.h, as they do.
xlib_allowed = {"X11Connection.cpp", "X11Frame.cpp", "X11Dialog.cpp"}
syswm_allowed = xlib_allowed | {"WaylandConnection.cpp"}

files = [p for f in folders for p in (root / f).rglob("*") if p.suffix in (".h", ".cpp")]
room_of = {p: p.with_suffix("") for p in files}
by_name = {}
for p in files:
    by_name.setdefault(p.name, []).append(p)

failures = []
edges = {}
for p in files:
    for kind, name in include.findall(p.read_text(encoding="utf-8")):
        if kind == "<" and re.match(r"SDL\w*\.h$|SDL2/", name):
            if (root / "platform" / "sdl") not in p.parents:
                failures.append(f"{p.relative_to(root)} includes <{name}> outside platform/sdl/")
        if kind == "<" and name.startswith("X11/") and p.name not in xlib_allowed:
            failures.append(f"{p.relative_to(root)} includes <{name}>: Xlib only through X11Connection.h")
        if kind == "<" and re.match(r"(SDL2/)?SDL_syswm\.h$", name) and p.name not in syswm_allowed:
            failures.append(f"{p.relative_to(root)} includes <{name}>, which brings Xlib in")
        if kind == '"':
            # The header of the same name beside the includer, else anywhere.
            targets = [t for t in by_name.get(pathlib.Path(name).name, []) if t.parent == p.parent]
            targets = targets or by_name.get(pathlib.Path(name).name, [])
            for t in targets[:1]:
                if room_of[t] != room_of[p]:
                    edges.setdefault(room_of[p], set()).add(room_of[t])

# Circles: a room that reaches itself.
def reaches(start):
    seen, todo = set(), list(edges.get(start, ()))
    while todo:
        r = todo.pop()
        if r in seen:
            continue
        seen.add(r)
        todo.extend(edges.get(r, ()))
    return seen

for room in sorted(edges):
    if room in reaches(room):
        failures.append(f"{room.relative_to(root)} includes itself around a circle")

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
