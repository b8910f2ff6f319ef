#!/usr/bin/python3
# Writes the emoji shortcode table of the Markdown preview: one "name<TAB>emoji" line per
# shortcode, the GitHub-style aliases first and then the English names, lower-case names only.
# Run once by hand (needs python3-emoji); the build reads the committed table.
import re
import sys

import emoji

NAME = re.compile(r"^[a-z0-9_+-]+$")


def table():
    fully_qualified = emoji.STATUS["fully_qualified"]
    names = {}
    for kind in ("alias", "en"):
        for char, data in emoji.EMOJI_DATA.items():
            if data.get("status") != fully_qualified:
                continue
            codes = data.get("alias", []) if kind == "alias" else [data["en"]]
            for code in codes:
                name = code.strip(":")
                if NAME.match(name) and name not in names:
                    names[name] = char
    return names


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/static/emoji/shortcodes.tsv"
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for name, char in sorted(table().items()):
            f.write(f"{name}\t{char}\n")


if __name__ == "__main__":
    main()
