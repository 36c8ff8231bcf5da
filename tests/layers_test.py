#!/usr/bin/env python3
"""Every folder includes only from the folders under it.

The order, lowest first (HACKING.md's map draws it):

    flight -> weather -> world -> script -> settings -> core -> aids -> practice -> session
      -> replay_player -> render -> hud -> frame -> app -> tools, bench

and sound, which stands on nothing and is used from aids on; files,
under everything, stands on nothing and any folder may use it (reading and
writing the files the game keeps). A folder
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

ORDER = ["flight", "weather", "world", "script", "settings", "core", "aids", "practice", "session", "replay_player", "render", "hud", "frame", "app",
         "tools"]
# Besides the chain: sound stands alone; the benchmark is a tool.
SOUND_USERS = {"aids", "practice", "session", "replay_player", "render", "hud", "frame", "app", "tools"}
FOLDER_LEVEL = {name: ORDER.index(name) for name in ORDER}
FOLDER_LEVEL["bench"] = FOLDER_LEVEL["tools"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]*"', re.MULTILINE)
SDL_INCLUDE = re.compile(r'^\s*#\s*include\s+[<"](SDL|SDL2/|GL/|X11/|fontconfig/)[^>"]*[>"]', re.MULTILINE)


def allowed(folder, included):
    if included == folder:
        return True
    if folder == "files":
        return False
    if included == "files":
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
    for folder in list(FOLDER_LEVEL) + ["sound", "files"]:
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
        ("settings", "script", True), ("settings", "flight", True), ("script", "settings", False),
        ("core", "settings", True), ("settings", "core", False), ("settings", "render", False),
        ("hud", "render", True), ("render", "hud", False),
        ("core", "script", True), ("script", "core", False),
        ("aids", "core", True), ("core", "aids", False),
        ("practice", "aids", True), ("aids", "practice", False),
        ("session", "practice", True), ("practice", "session", False),
        ("render", "session", True), ("session", "render", False),
        ("frame", "hud", True), ("hud", "frame", False),
        ("app", "frame", True), ("frame", "app", False),
        ("tools", "app", True), ("bench", "app", True), ("app", "tools", False), ("app", "bench", False),
        ("aids", "sound", True), ("core", "sound", False), ("sound", "flight", False), ("sound", "sound", True),
        ("script", "tests", False),
        ("sound", "files", True), ("flight", "files", True), ("tools", "files", True),
        ("files", "flight", False), ("files", "sound", False), ("files", "files", True),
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
        print(f"{len(found)} include(s) against the order flight -> world -> script -> settings -> core -> aids -> practice -> session -> "
              "render -> hud -> frame -> app -> tools,"
              " or of SDL where it is not allowed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
