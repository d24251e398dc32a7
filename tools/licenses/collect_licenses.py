#!/usr/bin/env python3
"""Collects the licence texts of the libraries the program links or embeds.

Reads the package list (assets/licenses/packages.txt), copies each Debian package's copyright
file (or a file of the source tree) into OUT/<package>/, and writes OUT/index.json:
[{"packages": [name], "file": "<package>/<item>.txt", "sources": [items]}, ...].
A package whose files are all missing is left out with a warning; the licences test names it.
"""
import argparse
import glob
import json
import os
import re
import sys


def slug(name):
    return re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-")


def readable(text):
    """A Debian machine-readable copyright file with its field layout undone: the one-space
    indent of continuation lines dropped and " ." lines made blank, as the text was written."""
    if not text.startswith("Format:"):
        return text
    lines = []
    for line in text.split("\n"):
        if line.startswith(" "):
            line = "" if line.strip() == "." else line[1:]
        lines.append(line)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("package_list")
    parser.add_argument("out_dir")
    parser.add_argument("--source-root", default=".")
    parser.add_argument("--doc-root", default="/usr/share/doc")
    args = parser.parse_args()

    index = []
    for raw in open(args.package_list, encoding="utf-8"):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        name, _, items = line.partition(":")
        name = name.strip()
        texts = {}  # text -> (file name, items)
        for item in items.split():
            if item.startswith("file:"):
                paths = [os.path.join(args.source_root, item[len("file:"):])]
                label = os.path.basename(item[len("file:"):]).rsplit(".", 1)[0]
            else:
                paths = sorted(glob.glob(os.path.join(args.doc_root, item, "copyright")))
                label = item
            paths = [p for p in paths if os.path.isfile(p)]
            if not paths:
                print(f"collect_licenses: no licence text for {name} ({item})", file=sys.stderr)
                continue
            for path in paths:
                text = readable(open(path, encoding="utf-8", errors="replace").read())
                source = item if not item.startswith("file:") else item
                if "*" in item:
                    source = os.path.basename(os.path.dirname(path))
                if text in texts:
                    texts[text][1].append(source)
                else:
                    texts[text] = (slug(label if "*" not in item else source), [source])
        folder = slug(name)
        os.makedirs(os.path.join(args.out_dir, folder), exist_ok=True)
        for text, (file_name, sources) in texts.items():
            relative = f"{folder}/{file_name}.txt"
            with open(os.path.join(args.out_dir, relative), "w", encoding="utf-8") as out:
                out.write(text)
            index.append({"packages": [name], "file": relative, "sources": sources})

    with open(os.path.join(args.out_dir, "index.json"), "w", encoding="utf-8") as out:
        json.dump(index, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
