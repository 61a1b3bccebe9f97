#!/usr/bin/env python3
"""Makes the demo folder's two fonts from Debian's DejaVu fonts.

DejaVu's licence lets a changed font ship only under a new name, and the
game looks its fonts up by the family names "Morpheus" and "Annifont": so
every name record (Macintosh and Windows alike) that names the family,
the full name, the PostScript name or the unique identifier is rewritten.
The fonts' timestamps are kept, so every run writes the same bytes.

Usage: make_fonts.py <DejaVu folder> <DejaVu copyright file> <output folder>
"""

import os
import shutil
import sys

try:
    from fontTools.ttLib import TTFont
except ImportError:
    sys.exit("make_fonts.py: python3-fonttools is missing (scripts/install-deps installs it)")

# Output file, source file, new family name.
FONTS = [
    ("morpheus.ttf", "DejaVuSerif.ttf", "Morpheus"),
    ("annifont.ttf", "DejaVuSans.ttf", "Annifont"),
]
FAMILY_IDS = (1, 16, 21)       # family, typographic family, WWS family
FULL_NAME_ID = 4
UNIQUE_ID = 3
POSTSCRIPT_ID = 6
STYLE_ID = 2


def rename(font, family):
    names = font["name"]
    style = names.getDebugName(STYLE_ID) or "Regular"
    replacements = {UNIQUE_ID: f"{family} {style} (demo)",
                    FULL_NAME_ID: family if style == "Regular" else f"{family} {style}",
                    POSTSCRIPT_ID: f"{family}-{style}".replace(" ", "")}
    for family_id in FAMILY_IDS:
        replacements[family_id] = family
    for record in names.names:
        if record.nameID in replacements:
            record.string = replacements[record.nameID]
    # The Windows family name must exist even where the source had none.
    for name_id in (1, 4, 6):
        names.setName(replacements[name_id], name_id, 3, 1, 0x409)
    left = [r.toUnicode() for r in names.names if r.nameID in (1, 4, 6, 16) and "DejaVu" in r.toUnicode()]
    if left:
        sys.exit(f"make_fonts.py: {family}: names still say DejaVu: {left}")


def write_atomically(font, path):
    part = path + ".part"
    font.save(part)
    os.replace(part, path)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, copyright_file, out = sys.argv[1:]
    os.makedirs(out, exist_ok=True)
    for target, origin, family in FONTS:
        font = TTFont(os.path.join(source, origin), recalcTimestamp=False)
        rename(font, family)
        write_atomically(font, os.path.join(out, target))
    part = os.path.join(out, "fonts-dejavu-copyright.txt.part")
    shutil.copyfile(copyright_file, part)
    os.replace(part, os.path.join(out, "fonts-dejavu-copyright.txt"))


if __name__ == "__main__":
    main()
