#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the fonts the program carries for its Chinese texts, and checks them.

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

Qt's own texts in Chinese (its dialogs and menus) need several hundred characters more. They go
into a second subset, "Numora CJK Qt", which the program loads only when one of Qt's dialogs or
menus opens: the start registers the small font alone, and fontconfig reads through every glyph
of a font it registers. The texts of the teacher's window (designer/) and of the 批改 window
(marking/, with the grading messages it lists), which are made only when first opened, go into
the second font too.

    assets/make_font_subset.py           writes assets/fonts/numora-cjk.otf, numora-cjk-qt.otf
                                         and their licence (needs Debian's fonts-noto-cjk,
                                         qt6-translations-l10n and python3-fonttools)
    assets/make_font_subset.py --check   fails when the committed fonts' characters differ from
                                         those the sources and Qt's texts need

New texts are picked up without editing this script: every .cpp and .h file under app/, sheet/,
game/ and worksheet/ (where it exists) is read, but for the few of worksheet/ in
LATER_SOURCE_FILES, whose texts go into the second font; and main.cpp, and the built-in worksheet
designs under worksheet/presets/; the numerals that number a designed sheet's sections are always held.
Qt's texts are read from the contexts listed below.
"""

import argparse
import doctest
import pathlib
import re
import sys
import unicodedata

from fontTools import subset
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOURCE_FOLDERS = ("app", "sheet", "game", "worksheet")
# Windows made only when first opened, whose texts wait in the second font with Qt's.
LATER_SOURCE_FOLDERS = ("designer", "marking")
# Files of worksheet/ whose texts only the teacher's window shows (a design file's mistakes, why a
# design is refused, a 卷号 that is none) or only the command line prints, to a terminal: they wait
# in the second font with the designer's.
LATER_SOURCE_FILES = (
    "worksheet/design_command.cpp",
    "worksheet/design_file.cpp",
    "worksheet/paper_number.cpp",
    "worksheet/refusal_words.cpp",
    "worksheet/worksheet_command.cpp",
    # Why a photo cannot be graded, as the 批改 window lists it.
    "grading/grade_command.cpp",
    "grading/grade_entry.cpp",
)
SOURCE_FILES = ("main.cpp",)
OUTPUT = ROOT / "assets" / "fonts" / "numora-cjk.otf"
QT_OUTPUT = ROOT / "assets" / "fonts" / "numora-cjk-qt.otf"
LICENCE = ROOT / "assets" / "fonts" / "OFL.txt"

NOTO = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
NOTO_FAMILY = "Noto Sans CJK SC"
DEBIAN_COPYRIGHT = pathlib.Path("/usr/share/doc/fonts-noto-cjk/copyright")

# Qt's own texts in Simplified Chinese, which the program carries and installs. Only the
# contexts of what it can show count: the file dialog, the print dialog with its page setup and
# properties, a text box's right-click menu, the standard buttons of dialogs, and the reasons Qt
# gives when a file cannot be written or the printing module cannot be loaded, which the error
# report shows. The whole translation would make the font several times larger.
QT_TRANSLATION = pathlib.Path("/usr/share/qt6/translations/qtbase_zh_CN.qm")
QT_CONTEXTS = {
    "QFileDialog", "QFileSystemModel",
    "QPrintDialog", "QPrintPropertiesDialog", "QPrintPropertiesWidget", "QPrintSettingsOutput",
    "QPrintWidget", "QPageSetupWidget", "QPageSize", "QCupsJobWidget", "QCupsPrinterSupport",
    "Print Device Input Slot", "Print Device Output Bin", "QAbstractSpinBox",
    "QLineEdit",
    "QDialogButtonBox", "QPlatformTheme", "QGnomeTheme",
    "QSaveFile", "QFile", "QFileDevice", "QIODevice", "QLibrary",
}
QM_MAGIC = bytes.fromhex("3cb86418caef9c95cd211cbf60a1bddd")
QM_MESSAGES = 0x69
QM_END, QM_TRANSLATION, QM_CONTEXT = 1, 3, 7
QM_TAGS_WITHOUT_LENGTH = {1, 5}

FAMILY = "Numora CJK"
POSTSCRIPT_NAME = "NumoraCJK-Regular"
QT_FAMILY = "Numora CJK Qt"
QT_POSTSCRIPT_NAME = "NumoraCJKQt-Regular"

PRINTABLE_ASCII = {chr(code) for code in range(0x20, 0x7F)}
# The letters fontconfig's orthography of English asks beyond ASCII. A font without them is not
# counted as Latin, and Qt then makes a font engine of its own for every size and script the
# font draws (digits and Chinese at one size: two engines); with them, one per size.
ENGLISH_ORTHOGRAPHY = set("ÀÇÈÉÊËÏÑÔÖàçèéêëïñôö")
# A teacher's headings number the sections of a sheet: "一、口算", "二、填空". Drawn from a system
# font, some of these numerals would read back from the PDF as look-alike radicals.
SECTION_NUMBERS = set("一二三四五六七八九十、")
PRESETS = ROOT / "worksheet" / "presets"


def source_paths(folders=SOURCE_FOLDERS, files=SOURCE_FILES, leaving=LATER_SOURCE_FILES):
    for folder in folders:
        base = ROOT / folder
        if base.is_dir():
            yield from sorted(p for p in base.rglob("*") if p.suffix in (".cpp", ".h")
                              and p.relative_to(ROOT).as_posix() not in leaving)
    for name in files:
        path = ROOT / name
        if path.is_file():
            yield path


ESCAPE = re.compile(r"\\(u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)", re.S)
RAW_PREFIX = re.compile(r"(?<![A-Za-z0-9_])(?:u8|u|U|L)?R$")
IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
# A number with its digit separators (1'000, 0xFF'FF) and exponent signs (1e-5, 0x1p+3).
NUMBER = re.compile(r"\.?[0-9](?:'[0-9A-Za-z_]|[eEpP][+-]|[0-9A-Za-z_.])*")


def literal_characters(text):
    """The non-ASCII characters of the string and character literals of one C++ source,
    comments skipped; \\u and \\U escapes count as the characters they stand for.

    >>> sorted(literal_characters("f(u'张', 1'000, 0xFF'FF, u8'x'); // 注释 '李'"))
    ['张']
    >>> sorted(literal_characters('L"王\\u4E00" /* 注释 */ R"x(赵")x" u8R"(钱)"'))
    ['一', '王', '赵', '钱']
    """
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
        elif (number := NUMBER.match(text, i)) and not (i > 0 and IDENTIFIER.match(text[i - 1])):
            # Whole, so that a digit separator is never taken for the start of a character.
            i = number.end()
        elif identifier := IDENTIFIER.match(text, i):
            # Whole, so that the digits of a name are never taken for a number; a prefix
            # (u8, u, U, L) leaves its quote to start the literal.
            i = identifier.end()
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


def qm_messages(path):
    """The (context, translations) of every message of a Qt translation (.qm) file."""
    data = path.read_bytes()
    if data[:16] != QM_MAGIC:
        raise SystemExit(f"{path} is not a Qt translation file")
    i, messages = 16, b""
    while i + 5 <= len(data):
        tag, length = data[i], int.from_bytes(data[i + 1:i + 5], "big")
        if tag == QM_MESSAGES:
            messages = data[i + 5:i + 5 + length]
        i += 5 + length
    context, translations, j = None, [], 0
    while j < len(messages):
        tag = messages[j]
        j += 1
        if tag == QM_END:
            yield context, translations
            context, translations = None, []
            continue
        if tag in QM_TAGS_WITHOUT_LENGTH:
            continue
        length = int.from_bytes(messages[j:j + 4], "big")
        length = 0 if length == 0xFFFFFFFF else length
        value = messages[j + 4:j + 4 + length]
        j += 4 + length
        if tag == QM_TRANSLATION:
            translations.append(value.decode("utf-16-be"))
        elif tag == QM_CONTEXT:
            context = value.decode("utf-8")


def qt_translation_characters():
    """The non-ASCII characters of Qt's own texts that the program can show."""
    if not QT_TRANSLATION.is_file():
        raise SystemExit(f"missing {QT_TRANSLATION}: install Debian's qt6-translations-l10n")
    found = set()
    for context, translations in qm_messages(QT_TRANSLATION):
        if context in QT_CONTEXTS:
            found.update(ch for text in translations for ch in text if ord(ch) > 0x7E)
    # Combining marks (the stroke of the pica's sign, P̸) Noto Sans CJK does not draw: they stay
    # with the system's fonts.
    return {ch for ch in found if not unicodedata.category(ch).startswith("M")}


def wanted_characters():
    """The characters of each font: the program's, and those of Qt's texts and of the windows
    made later that the first lacks.
    Both hold printable ASCII and the English letters, so that both are counted alike."""
    characters = set(PRINTABLE_ASCII) | ENGLISH_ORTHOGRAPHY | SECTION_NUMBERS
    for path in source_paths():
        characters |= literal_characters(path.read_text(encoding="utf-8"))
    if PRESETS.is_dir():
        for path in sorted(PRESETS.rglob("*.json")):
            characters |= {ch for ch in path.read_text(encoding="utf-8") if ord(ch) > 0x7E}
    later = set()
    for path in source_paths(LATER_SOURCE_FOLDERS, LATER_SOURCE_FILES, ()):
        later |= literal_characters(path.read_text(encoding="utf-8"))
    qt_characters = (qt_translation_characters() | later) - characters
    qt_characters |= PRINTABLE_ASCII | ENGLISH_ORTHOGRAPHY
    return {OUTPUT: characters, QT_OUTPUT: qt_characters}


def describe(characters):
    return " ".join(f"{ch} (U+{ord(ch):04X})" for ch in sorted(characters))


def check():
    # The scanner's own examples first: a character it misses would be missing from the font.
    if doctest.testmod().failed:
        return 1
    failed = False
    for output, wanted in wanted_characters().items():
        name = output.relative_to(ROOT)
        if not output.is_file():
            print(f"missing {name}: run assets/make_font_subset.py", file=sys.stderr)
            failed = True
            continue
        held = {chr(code) for code in TTFont(output)["cmap"].getBestCmap()}
        missing, extra = wanted - held, held - wanted
        if missing:
            print(f"{name} lacks characters the sources show: {describe(missing)}",
                  file=sys.stderr)
        if extra:
            print(f"{name} maps characters no source shows: {describe(extra)}", file=sys.stderr)
        failed = failed or bool(missing or extra)
    if failed:
        print("run assets/make_font_subset.py on a machine with fonts-noto-cjk and commit "
              "assets/fonts", file=sys.stderr)
        return 1
    return 0


def noto_font_number():
    from fontTools.ttLib import TTCollection
    collection = TTCollection(NOTO, lazy=True)
    for number, font in enumerate(collection.fonts):
        if font["name"].getDebugName(1) == NOTO_FAMILY:
            return number
    raise SystemExit(f"{NOTO} holds no {NOTO_FAMILY}")


def rename(font, family, postscript_name):
    names = font["name"]
    copyright_notice = names.getDebugName(0)
    version = names.getDebugName(5)
    names.names = [record for record in names.names
                   if record.nameID not in (1, 2, 3, 4, 6, 10, 16, 17, 18, 21, 22)]
    for platform, encoding, language in ((3, 1, 0x409), (1, 0, 0)):
        for name_id, value in ((1, family), (2, "Regular"), (3, f"{postscript_name};{version}"),
                               (4, f"{family} Regular"), (6, postscript_name),
                               (10, f"Subset of {NOTO_FAMILY} made for Numora")):
            names.setName(value, name_id, platform, encoding, language)
    cff = font["CFF "].cff
    cff.fontNames = [postscript_name]
    top = cff.topDictIndex[0]
    top.FamilyName = family
    top.FullName = f"{family} Regular"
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
    return (f"{FAMILY} ({OUTPUT.name}) and {QT_FAMILY} ({QT_OUTPUT.name}) are subsets of "
            f"{NOTO_FAMILY}, renamed.\n"
            f"{copyright_notice}\n\n" + "\n".join(body).strip("\n") + "\n")


def make():
    if not NOTO.is_file():
        raise SystemExit(f"missing {NOTO}: install Debian's fonts-noto-cjk")
    wanted = wanted_characters()
    names = {OUTPUT: (FAMILY, POSTSCRIPT_NAME), QT_OUTPUT: (QT_FAMILY, QT_POSTSCRIPT_NAME)}
    for output, characters in wanted.items():
        copyright_notice = make_subset(output, characters, *names[output])
    LICENCE.write_text(licence_text(copyright_notice), encoding="utf-8")
    return 0


def make_subset(output, characters, family, postscript_name):
    font = TTFont(NOTO, fontNumber=noto_font_number(), recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    # The Latin script's local forms (proportional digits 2 to 5, another space) are glyphs that
    # no character maps to, so a PDF's text would drop them: "Unit 2" would read back as "Unit".
    options.layout_features = [feature for feature in options.layout_features if feature != "locl"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(ch) for ch in characters))
    subsetter.subset(font)
    # Glyphs reached only through layout rules stay, but the character map holds exactly the
    # characters asked for, nothing that merely shares their glyphs.
    for table in font["cmap"].tables:
        table.cmap = {code: glyph for code, glyph in table.cmap.items() if chr(code) in characters}
    copyright_notice = rename(font, family, postscript_name)
    output.parent.mkdir(parents=True, exist_ok=True)
    font.save(output)
    print(f"wrote {output.relative_to(ROOT)}: {len(characters)} characters, "
          f"{output.stat().st_size} bytes")
    return copyright_notice


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare the committed font with the sources; change nothing")
    arguments = parser.parse_args()
    return check() if arguments.check else make()


if __name__ == "__main__":
    sys.exit(main())
