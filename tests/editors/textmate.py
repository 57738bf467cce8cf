#!/usr/bin/env python3
"""Tokenizes a file with a TextMate grammar the way editors apply one: at
each place of a line the pattern that matches earliest wins (the first one
listed among equals); a begin/end rule opens a scope until its end matches,
on a later line if need be. Python's regular expressions stand in for
Oniguruma's, which read every pattern of qdb's grammar the same way.

Usage: textmate.py GRAMMAR FILE LINE:COLUMN:SCOPE...
Checks that the character at each 1-based LINE:COLUMN carries SCOPE (the
innermost scope) and prints what differs; exit status 1 when anything does.
"""

import json
import re
import sys


def rules(grammar, patterns):
    out = []
    for p in patterns:
        if "include" in p:
            out.extend(rules(grammar, [grammar["repository"][p["include"][1:]]]))
        else:
            out.append(p)
    return out


def scan(grammar, lines):
    """The innermost scope of every character: {(line, column): scope}."""
    scopes = {}
    stack = []  # the begin/end rules open, innermost last

    def mark(line, first, last, scope):
        for c in range(first, last):
            scopes[(line, c + 1)] = scope

    for ln, text in enumerate(lines, 1):
        pos = 0
        while pos <= len(text):
            top = stack[-1] if stack else None
            outer = top.get("name") if top else None
            best = None  # (start, match, rule); rule None: the open rule's end
            if top:
                m = re.compile(top["end"]).search(text, pos)
                if m:
                    best = (m.start(), m, None)
            for rule in rules(grammar, top.get("patterns", []) if top else grammar["patterns"]):
                m = re.compile(rule.get("match") or rule["begin"]).search(text, pos)
                if m and (best is None or m.start() < best[0]):
                    best = (m.start(), m, rule)
            if best is None:
                mark(ln, pos, len(text), outer)
                break
            start, m, rule = best
            mark(ln, pos, start, outer)
            if rule is None:
                mark(ln, m.start(), m.end(), outer)
                stack.pop()
                pos = m.end()
                continue
            mark(ln, m.start(), m.end(), rule.get("name") or outer)
            for group, capture in rule.get("captures", rule.get("beginCaptures", {})).items():
                mark(ln, m.start(int(group)), m.end(int(group)), capture["name"])
            if "begin" in rule:
                stack.append(rule)
            # A match of nothing moves on by one, so that the scan ends.
            pos = m.end() if m.end() > m.start() else m.end() + 1
    return scopes


def main():
    grammar = json.load(open(sys.argv[1]))
    lines = open(sys.argv[2]).read().split("\n")
    scopes = scan(grammar, lines)
    failed = 0
    for probe in sys.argv[3:]:
        line, column, want = probe.split(":", 2)
        got = scopes.get((int(line), int(column)))
        if got != (want or None):
            print(f"{sys.argv[2]}:{line}:{column}: {got} where {want or None} was expected")
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
