#!/usr/bin/env python3
"""Fails when a row of a room text or message in an adventure source is wider
than the narrow screen: the console breaks such a row at the right edge, in
the middle of a word. Object texts and the introduction are exempt: the
console moves their records and words whole."""
import re
import sys

WIDTH = 40
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')


def unescape(text):
    return re.sub(r'\\(x[0-9A-Fa-f]{2}|.)',
                  lambda m: '\n' if m.group(1) == 'n' else 'X', text)


def texts(path):
    """Yields (line number, declaration, joined text) for every room text and
    message."""
    kind, start, parts = None, 0, []
    for number, line in enumerate(open(path, encoding='latin-1'), 1):
        code = line.split('#', 1)[0] if '"' not in line else line
        if code.strip() and not code[0].isspace():
            if parts:
                yield start, kind, ''.join(parts)
            words = code.split()
            kind, parts = words[0], []
            if kind == 'message':
                start, parts = number, [unescape(s) for s in STRING.findall(code)]
            continue
        stripped = code.strip()
        if kind == 'room' and stripped.startswith('text'):
            if parts:
                yield start, kind, ''.join(parts)
            start, parts = number, [unescape(s) for s in STRING.findall(code)]
        elif parts and stripped.startswith('"'):
            parts += [unescape(s) for s in STRING.findall(code)]
        elif parts and stripped:
            yield start, kind, ''.join(parts)
            parts = []
    if parts:
        yield start, kind, ''.join(parts)


def main(path):
    faults = 0
    for number, kind, text in texts(path):
        for row in text.split('\n'):
            if len(row) > WIDTH:
                print(f'{path}:{number}: a row of this {kind} text holds '
                      f'{len(row)} characters: "{row}"')
                faults += 1
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
