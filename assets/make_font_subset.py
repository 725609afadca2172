#!/usr/bin/python3
"""Makes the font the program carries for its Chinese texts, and checks it.

The windows and boxes show a few dozen distinct Chinese characters. Finding and mapping a system
CJK font for them would cost the start-up tens of milliseconds and several MiB, so the program
carries a subset of Noto Sans CJK SC holding exactly the characters it can show: printable ASCII
(the digits, problems and messages, drawn by the same font as the Chinese where Tahoma is
missing) and every non-ASCII character found in the string literals of the program's sources,
and twenty accented letters besides, without which fontconfig would not count it as English.
The subset gets a family name of its own, "Numora CJK", so that it never stands in for the
system's Noto Sans CJK SC, and its character map holds only those characters: Noto maps some
characters that look alike to one glyph (口 and the radical ⼝), and a text copied out of a
document drawn with the subset must read as the program wrote it.

    assets/make_font_subset.py           writes assets/fonts/numora-cjk.otf and its licence
                                         (needs Debian's fonts-noto-cjk and python3-fonttools)
    assets/make_font_subset.py --check   fails when the committed font's characters differ from
                                         those the sources need (needs python3-fonttools only)

New texts are picked up without editing this script: every .cpp and .h file under app/, sheet/,
game/ and worksheet/ (where it exists) is read, and main.cpp, and the built-in worksheet designs
under worksheet/presets/; the numerals that number a designed sheet's sections are always held.
"""

import argparse
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_FOLDERS = ("app", "sheet", "game", "worksheet")
SOURCE_FILES = ("main.cpp",)
OUTPUT = ROOT / "assets" / "fonts" / "numora-cjk.otf"
LICENCE = ROOT / "assets" / "fonts" / "OFL.txt"

NOTO = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
NOTO_FAMILY = "Noto Sans CJK SC"
DEBIAN_COPYRIGHT = pathlib.Path("/usr/share/doc/fonts-noto-cjk/copyright")

FAMILY = "Numora CJK"
POSTSCRIPT_NAME = "NumoraCJK-Regular"

PRINTABLE_ASCII = {chr(code) for code in range(0x20, 0x7F)}
# The letters fontconfig's orthography of English asks beyond ASCII. A font without them is not
# counted as Latin, and Qt then makes a font engine of its own for every size and script the
# font draws (digits and Chinese at one size: two engines); with them, one per size.
ENGLISH_ORTHOGRAPHY = set("ÀÇÈÉÊËÏÑÔÖàçèéêëïñôö")
# A teacher's headings number the sections of a sheet: "一、口算", "二、填空". Drawn from a system
# font, some of these numerals would read back from the PDF as look-alike radicals.
SECTION_NUMBERS = set("一二三四五六七八九十、")
PRESETS = ROOT / "worksheet" / "presets"


def source_paths():
    for folder in SOURCE_FOLDERS:
        base = ROOT / folder
        if base.is_dir():
            yield from sorted(p for p in base.rglob("*") if p.suffix in (".cpp", ".h"))
    for name in SOURCE_FILES:
        path = ROOT / name
        if path.is_file():
            yield path


ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", re.S)
RAW_PREFIX = re.compile(r"(?<![A-Za-z0-9_])(?:u8|u|U|L)?R$")


def literal_characters(text):
    """The non-ASCII characters of the string and character literals of one C++ source,
    comments skipped; \\u and \\U escapes count as the characters they stand for."""
    found = set()
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif c == '"' and RAW_PREFIX.search(text, max(0, i - 4), i):
            # Raw string: R"delim( ... )delim"
            open_paren = text.find("(", i)
            delimiter = text[i + 1:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end
            found.update(ch for ch in text[open_paren + 1:end] if ord(ch) > 0x7E)
            i = end + len(delimiter) + 2
        elif c == "'" and i > 0 and text[i - 1].isalnum():
            i += 1  # a digit separator, as in 1'000
        elif c in "\"'":
            j = i + 1
            body = []
            while j < n and text[j] != c and text[j] != "\n":
                if text[j] == "\\" and j + 1 < n:
                    match = ESCAPE.match(text, j)
                    escape = match.group(1)
                    if escape[0] in "uU":
                        body.append(chr(int(escape[1:], 16)))
                    j = match.end()
                else:
                    body.append(text[j])
                    j += 1
            found.update(ch for ch in body if ord(ch) > 0x7E)
            i = j + 1
        else:
            i += 1
    return found


def wanted_characters():
    characters = set(PRINTABLE_ASCII) | ENGLISH_ORTHOGRAPHY | SECTION_NUMBERS
    for path in source_paths():
        characters |= literal_characters(path.read_text(encoding="utf-8"))
    if PRESETS.is_dir():
        for path in sorted(PRESETS.rglob("*.json")):
            characters |= {ch for ch in path.read_text(encoding="utf-8") if ord(ch) > 0x7E}
    return characters


def describe(characters):
    return " ".join(f"{ch} (U+{ord(ch):04X})" for ch in sorted(characters))


def check():
    if not OUTPUT.is_file():
        print(f"missing {OUTPUT.relative_to(ROOT)}: run assets/make_font_subset.py", file=sys.stderr)
        return 1
    wanted = wanted_characters()
    held = {chr(code) for code in TTFont(OUTPUT)["cmap"].getBestCmap()}
    missing, extra = wanted - held, held - wanted
    if missing:
        print(f"the carried font lacks characters the sources show: {describe(missing)}",
              file=sys.stderr)
    if extra:
        print(f"the carried font maps characters no source shows: {describe(extra)}",
              file=sys.stderr)
    if missing or extra:
        print("run assets/make_font_subset.py on a machine with fonts-noto-cjk and commit "
              f"{OUTPUT.relative_to(ROOT)}", file=sys.stderr)
        return 1
    return 0


def noto_font_number():
    from fontTools.ttLib import TTCollection
    collection = TTCollection(NOTO, lazy=True)
    for number, font in enumerate(collection.fonts):
        if font["name"].getDebugName(1) == NOTO_FAMILY:
            return number
    raise SystemExit(f"{NOTO} holds no {NOTO_FAMILY}")


def rename(font):
    names = font["name"]
    copyright_notice = names.getDebugName(0)
    version = names.getDebugName(5)
    names.names = [record for record in names.names
                   if record.nameID not in (1, 2, 3, 4, 6, 10, 16, 17, 18, 21, 22)]
    for platform, encoding, language in ((3, 1, 0x409), (1, 0, 0)):
        for name_id, value in ((1, FAMILY), (2, "Regular"), (3, f"{POSTSCRIPT_NAME};{version}"),
                               (4, f"{FAMILY} Regular"), (6, POSTSCRIPT_NAME),
                               (10, f"Subset of {NOTO_FAMILY} made for Numora")):
            names.setName(value, name_id, platform, encoding, language)
    cff = font["CFF "].cff
    cff.fontNames = [POSTSCRIPT_NAME]
    top = cff.topDictIndex[0]
    top.FamilyName = FAMILY
    top.FullName = f"{FAMILY} Regular"
    return copyright_notice


def licence_text(copyright_notice):
    """The SIL Open Font License 1.1 as Debian ships it with fonts-noto-cjk."""
    lines = DEBIAN_COPYRIGHT.read_text(encoding="utf-8").splitlines()
    start = lines.index("License: SIL-1.1", lines.index("License: SIL-1.1") + 1) + 1
    body = []
    for line in lines[start:]:
        if not line.startswith(" "):
            break
        body.append("" if line == " ." else line[1:])
    return (f"{FAMILY} ({OUTPUT.name}) is a subset of {NOTO_FAMILY}, renamed.\n"
            f"{copyright_notice}\n\n" + "\n".join(body).strip("\n") + "\n")


def make():
    if not NOTO.is_file():
        raise SystemExit(f"missing {NOTO}: install Debian's fonts-noto-cjk")
    characters = wanted_characters()
    font = TTFont(NOTO, fontNumber=noto_font_number(), recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(ch) for ch in characters))
    subsetter.subset(font)
    # Glyphs reached only through layout rules stay, but the character map holds exactly the
    # characters asked for, nothing that merely shares their glyphs.
    for table in font["cmap"].tables:
        table.cmap = {code: glyph for code, glyph in table.cmap.items() if chr(code) in characters}
    copyright_notice = rename(font)
    OUTPUT.parent.mkdir(parents=True, exist_ok=True)
    font.save(OUTPUT)
    LICENCE.write_text(licence_text(copyright_notice), encoding="utf-8")
    print(f"wrote {OUTPUT.relative_to(ROOT)}: {len(characters)} characters, "
          f"{OUTPUT.stat().st_size} bytes")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the committed font with the sources; change nothing")
    arguments = parser.parse_args()
    return check() if arguments.check else make()


if __name__ == "__main__":
    sys.exit(main())
