#!/usr/bin/env python3
"""Plays the demo's walkthrough through `quorvan --json` and prints the final
score: a program that plays, in the standard library only.

    examples/play-json.py [QUORVAN [DEMO_FOLDER]]

QUORVAN defaults to build/src/quorvan and DEMO_FOLDER (where DEMO.DAT and
DEMO.REF are) to build/examples, both beside this folder. The protocol is in
docs/json-display.md.
"""

import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
quorvan = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "src", "quorvan")
folder = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "build", "examples")
with open(os.path.join(HERE, "demo-walkthrough.txt"), encoding="ascii") as f:
    walkthrough = f.read().splitlines()

game = subprocess.Popen([os.path.abspath(quorvan), "--json"], cwd=folder, text=True, encoding="utf-8",
                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)


def send(message):
    """Sends one message and returns the answer (an update, or the end)."""
    game.stdin.write(json.dumps(message) + "\n")
    game.stdin.flush()
    return receive()


def receive():
    answer = json.loads(game.stdout.readline())
    if answer["type"] == "error":
        sys.exit("quorvan refused a message: " + answer["message"])
    return answer


update = receive()
text = update["text"]
for command in walkthrough:
    if update["type"] == "end":
        break
    if update["wait"] == "key":  # the space bar that starts play
        update = send({"type": "key", "key": "Space"})
    else:
        update = send({"type": "line", "text": command})
    text += update["text"]
if update["type"] != "end":
    game.stdin.close()
    update = receive()
game.wait()

score = re.search(r"final score is (-?\d+)", text)
if score is None:  # the game did not end: the score of its status line
    score = re.search(r"Score:\s*(-?\d+)", update["rows"][24])
print(f"final score {score.group(1)} ({update['reason']})")
