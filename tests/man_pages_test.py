"""The manual pages against the programs' own --help: every option that a
program's --help prints is in its page, and every key of the game's
controls is in the page's KEYS section. A new option or key fails here
until its page tells it too.

Usage: man_pages_test.py MAN_DIR FLIGHTSIM FLIGHTSIM_REPLAY FLIGHTSIM_PLOT
(MAN_DIR holds the built pages, NAME.6).
"""
import os
import re
import subprocess
import sys

# An option as --help writes it: one or two dashes and a letter, not inside a
# word ("NAME-2", "16-bit") and not a lone dash ("- for standard input").
OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][A-Za-z0-9-]*)")


def help_text(program):
    run = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30,
                         env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
    if run.returncode != 0:
        raise SystemExit(f"{program} --help: status {run.returncode}: {run.stderr.strip()}")
    return run.stdout


def page_text(path):
    """The page's words with roff's escapes and font changes taken out."""
    lines = [line for line in open(path, encoding="utf-8") if not line.startswith('.\\"')]
    text = "".join(lines)
    text = re.sub(r"\\f[BIRP]", "", text)
    return text.replace("\\-", "-")


def section(text, name):
    """The text of a .SH section, up to the next one."""
    match = re.search(r"^\.SH " + re.escape(name) + r"\n(.*?)(?=^\.SH |\Z)", text, re.M | re.S)
    return match.group(1) if match else ""


def mentions(text, word):
    return re.search(r"(?<![\w-])" + re.escape(word) + r"(?![\w-])", text) is not None


def control_keys(help_out):
    """The keys in the first column of --help's Controls: table."""
    block = help_out.split("\nControls:\n", 1)[1].split("\nGamepad:", 1)[0]
    keys = []
    for line in block.splitlines():
        match = re.match(r"  (\S.*?)\s{2,}\S", line)
        if match:
            keys += re.split(r" / |, ", match.group(1))
    return keys


def main():
    man_dir, flightsim, replay, plot = sys.argv[1:5]
    failures = []
    passed = 0

    def check(ok, what):
        nonlocal passed
        if ok:
            passed += 1
            print(f"PASS: {what}")
        else:
            failures.append(what)
            print(f"FAIL: {what}")

    for name, program in (("flightsim", flightsim), ("flightsim-replay", replay), ("flightsim-plot", plot)):
        out = help_text(program)
        page = page_text(os.path.join(man_dir, name + ".6"))
        options = sorted(set(OPTION.findall(out)))
        # Every program has these: an empty list would mean the reading broke.
        check({"-h", "--help", "--version"} <= set(options), f"{name}: --help lists -h, --help and --version")
        missing = [o for o in options if not mentions(section(page, "OPTIONS"), o)]
        check(not missing, f"{name}: the page's OPTIONS tell every option of --help"
              + (f" (missing: {' '.join(missing)})" if missing else ""))
        empty = [h for h in ("NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "SEE ALSO")
                 if not section(page, h).strip()]
        check(not empty, f"{name}: the page has its sections" + (f" (missing: {', '.join(empty)})" if empty else ""))
        statuses = re.findall(r"^\.B ([0-9])$", section(page, "EXIT STATUS"), re.M)
        check(statuses == ["0", "1", "2"], f"{name}: EXIT STATUS tells 0, 1 and 2 (found {statuses})")

        if name == "flightsim":
            keys = control_keys(out)
            check(len(keys) >= 10, f"flightsim: --help's Controls read ({len(keys)} keys)")
            missing = [k for k in keys if not mentions(section(page, "KEYS"), k)]
            check(not missing, "flightsim: the page's KEYS tell every key of --help"
                  + (f" (missing: {' '.join(missing)})" if missing else ""))
            files = section(page, "FILES")
            check("$XDG_DATA_HOME/flightsim/scores.txt" in files, "flightsim: FILES tells where the scores are kept")

    print(f"{passed} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
