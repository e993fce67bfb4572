#!/usr/bin/env python3
"""Writes the pseudo-language en-XA: every text of the installer's translation
files, accented, lengthened by 40 % and bracketed ("[Ïñšţåļļ ~~~~]"), so that a
text that skipped translation stands out in English and a layout too tight for
longer languages overflows before a translator sees it.

Placeholders ("%@", "%2$@", "%n", "%d", "%%") and the ellipsis stay as they are.

Usage: pseudo_translation.py OUTPUT.ts TRANSLATION.ts...
"""

import math
import re
import sys
import xml.etree.ElementTree as ElementTree
from xml.sax.saxutils import escape

ACCENTED = dict(zip(
    "abcdefghijklnoprstuwyzABCDEFGHIJKLNOPRSTUWYZ",
    "åƀçðéƒĝĥîĵķļñöþŕšţûŵýžÅßÇÐÉƑĜĤÎĴĶĻÑÖÞŔŠŢÛŴÝŽ"))
PLACEHOLDER = re.compile(r"%(?:%|\d+\$@|@|n|d)")


def pseudo(text):
    pieces = []
    at = 0
    for match in PLACEHOLDER.finditer(text):
        pieces.append("".join(ACCENTED.get(c, c) for c in text[at:match.start()]))
        pieces.append(match.group(0))
        at = match.end()
    pieces.append("".join(ACCENTED.get(c, c) for c in text[at:]))
    body = "".join(pieces)
    # The brackets and the spaces count towards the 40 %; the padding comes
    # in words, as longer texts do, so that it wraps like them.
    padding = max(1, math.ceil(len(text) * 0.4) - 3)
    words = []
    while padding > 0:
        words.append("~" * min(padding, 6))
        padding -= len(words[-1]) + 1
    return "[" + body + " " + " ".join(words) + "]"


def main():
    output, sources = sys.argv[1], sys.argv[2:]
    messages = {}  # source text -> whether it has plural forms, in first-seen order
    for path in sources:
        for message in ElementTree.parse(path).getroot().iter("message"):
            source = message.findtext("source")
            plural = message.get("numerus") == "yes"
            messages[source] = messages.get(source, False) or plural
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>",
             '<TS version="2.1" language="en_US" sourcelanguage="en_US">',
             "<context>", "    <name>Localizable</name>"]
    for source, plural in messages.items():
        if plural:
            forms = [source.replace("seconds", "second"), source]
            lines.append('    <message numerus="yes">')
            lines.append("        <source>" + escape(source) + "</source>")
            lines.append("        <translation>" + "".join(
                "<numerusform>" + escape(pseudo(form)) + "</numerusform>" for form in forms)
                + "</translation>")
        else:
            lines.append("    <message>")
            lines.append("        <source>" + escape(source) + "</source>")
            lines.append("        <translation>" + escape(pseudo(source)) + "</translation>")
        lines.append("    </message>")
    lines += ["</context>", "</TS>", ""]
    with open(output, "w", encoding="utf-8") as file:
        file.write("\n".join(lines))


main()
