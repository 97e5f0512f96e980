#!/usr/bin/env python3
"""Cuts the page's fonts down to the characters the game can show, so the page downloads a
small part of each: printable ASCII, Latin-1, the common punctuation (dashes, quotes, the
ellipsis) and every character of the content's texts.

    subset_fonts.py CONTENT_DIR OUT_DIR FONT...   writes OUT_DIR/<font's file name> for each
"""
import json
import os
import sys

from fontTools import subset


def content_characters(folder):
    chars = set()

    def walk(value):
        if isinstance(value, str):
            chars.update(value)
        elif isinstance(value, dict):
            for k, v in value.items():
                walk(k)
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)

    for root, _, files in os.walk(folder):
        for name in files:
            if name.endswith('.json'):
                with open(os.path.join(root, name), encoding='utf-8') as f:
                    walk(json.load(f))
    return chars


def main(argv):
    if len(argv) < 4:
        sys.exit('usage: subset_fonts.py CONTENT_DIR OUT_DIR FONT...')
    content, out, fonts = argv[1], argv[2], argv[3:]
    codes = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100)) | set(range(0x2010, 0x2028)) | {0x20AC, 0x2122}
    codes |= {ord(c) for c in content_characters(content) if ord(c) >= 0x20}
    os.makedirs(out, exist_ok=True)
    unicodes = ','.join('U+%04X' % c for c in sorted(codes))
    for font in fonts:
        target = os.path.join(out, os.path.basename(font))
        subset.main([font, '--output-file=' + target, '--unicodes=' + unicodes, '--layout-features=*',
                     '--no-hinting', '--desubroutinize', '--notdef-outline', '--name-IDs=*'])


if __name__ == '__main__':
    main(sys.argv)
