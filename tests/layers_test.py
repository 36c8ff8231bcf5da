#!/usr/bin/env python3
"""Every folder includes only from the folders under it.

The order, lowest first (README's layout table draws it):

    flight -> weather -> world -> script -> render -> hud -> game -> tools, bench

and sound, which stands on nothing and is used by game and above. A folder
may include its own headers and those of any folder before it in the
order, never one after it: render draws the scene and knows nothing of the
heads-up display, hud draws with render's canvas and knows nothing of the
game, and only tools/ and bench/ may include the game's headers.

The build gives the SDL-free libraries neither SDL's include path nor its
libraries; the sources given after SOURCE_DIR are theirs, and this test
also finds any SDL header they (or their own headers) name by another path.

Usage: layers_test.py SOURCE_DIR [SDL-FREE SOURCE...]
"""

import pathlib
import re
import sys

ORDER = ["flight", "weather", "world", "script", "render", "hud", "game", "tools"]
# Besides the chain: sound stands alone; the benchmark is a tool.
SOUND_USERS = {"game", "tools"}
FOLDER_LEVEL = {name: ORDER.index(name) for name in ORDER}
FOLDER_LEVEL["bench"] = FOLDER_LEVEL["tools"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.MULTILINE)
SDL_INCLUDE = re.compile(r'^\s*#\s*include\s+[<"](SDL|SDL2/|GL/|X11/|fontconfig/)[^>"]*[>"]', re.MULTILINE)


def allowed(folder, included):
    if included == folder:
        return True
    if included == "sound":
        return folder in SOUND_USERS or folder == "bench"
    if folder == "sound":
        return False
    if included not in FOLDER_LEVEL:
        return False
    return FOLDER_LEVEL[included] < FOLDER_LEVEL[folder]


def faults(root):
    found = []
    for folder in list(FOLDER_LEVEL) + ["sound"]:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            text = path.read_text(encoding="utf-8")
            for match in INCLUDE.finditer(text):
                included = match.group(1)
                if not allowed(folder, included):
                    line = text.count("\n", 0, match.start()) + 1
                    found.append(f"{path.relative_to(root)}:{line}: {folder}/ may not include {match.group(0).strip()}")
    return found


def sdl_faults(root, sources):
    found = []
    for source in sources:
        path = pathlib.Path(source)
        for file in (path, path.with_suffix(".h")):
            if not file.exists():
                continue
            text = file.read_text(encoding="utf-8")
            for match in SDL_INCLUDE.finditer(text):
                line = text.count("\n", 0, match.start()) + 1
                found.append(f"{file.relative_to(root)}:{line}: an SDL-free library's source includes "
                             f"{match.group(0).strip()}")
    return found


def self_check():
    # The rule itself, on both sides of each step of the order.
    cases = [
        ("world", "flight", True), ("flight", "world", False),
        ("script", "world", True), ("world", "script", False),
        ("render", "script", True), ("script", "render", False),
        ("hud", "render", True), ("render", "hud", False),
        ("game", "hud", True), ("hud", "game", False),
        ("tools", "game", True), ("bench", "game", True), ("game", "tools", False), ("game", "bench", False),
        ("game", "sound", True), ("hud", "sound", False), ("sound", "flight", False), ("sound", "sound", True),
        ("script", "tests", False),
    ]
    wrong = [c for c in cases if allowed(c[0], c[1]) != c[2]]
    assert not wrong, f"the order's rule is wrong for {wrong}"


def main():
    self_check()
    assert SDL_INCLUDE.search('#include <SDL.h>') and SDL_INCLUDE.search('#include <SDL2/SDL_ttf.h>')
    assert not SDL_INCLUDE.search('#include "script/flight_script.h"')
    root = pathlib.Path(sys.argv[1]).resolve()
    sources = [pathlib.Path(source).resolve() for source in sys.argv[2:]]
    missing = [str(source) for source in sources if not source.exists()]
    if missing:
        print("no such source: " + ", ".join(missing))
        return 1
    found = faults(root) + sdl_faults(root, sources)
    for fault in found:
        print(fault)
    if found:
        print(f"{len(found)} include(s) against the order flight -> world -> script -> render -> hud -> game -> tools,"
              " or of SDL where it is not allowed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
