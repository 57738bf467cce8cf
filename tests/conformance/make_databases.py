#!/usr/bin/env python3
"""Writes the conformance adventures into a directory.

These databases are laid out byte by byte from the file format alone, with
none of the project's own code, so that the interpreter and qdb meet files
shaped the way another authoring tool (or a hand-edited file) would shape
them: introduction items plain and quoted, CR-only line ends, pointers
several to a line with empty items and negative values, words in every
chunk, synonyms, a texts file that ends inside its last record, and a few
damaged files.

usage: make_databases.py DIR
"""

import os
import sys

BLANK = 0x20
END_MARK = bytes([255] * 32)


# ----------------------------------------------------------------------------
# Pieces of the data file


def word_table(words):
    """Eight 255-byte chunks of 25 ten-byte slots, the filler blanks after."""
    table = bytearray(b" " * (8 * 255))
    for number, word in words.items():
        assert 1 <= number <= 200 and len(word) <= 9, (number, word)
        chunk, slot = divmod(number - 1, 25)
        at = chunk * 255 + slot * 10
        table[at:at + 10] = (b" " + word.encode("latin-1")).ljust(10)
    return bytes(table)


def word_map(entries, rest=BLANK):
    """255 map bytes: entries {word number: byte}, blanks elsewhere; bytes
    201 to 255 belong to no word and get `rest`."""
    m = bytearray([BLANK] * 200 + [rest] * 55)
    for number, value in entries.items():
        m[number - 1] = value
    return bytes(m)


def object_record(location, home, weight, points, name):
    name = name.encode("latin-1")
    assert len(name) <= 28
    return bytes([location, home, weight, points]) + name.ljust(28)


def room_record(exits, name):
    name = name.encode("latin-1")
    assert len(exits) == 6 and len(name) <= 26
    return bytes(exits) + name.ljust(26)


def pointer_section(values, separators):
    """Number items for `values` (None is an empty item), each followed by the
    next separator in turn; the last item stands at the end of the file with
    no separator after it."""
    out = bytearray()
    previous = b","
    for i, value in enumerate(values):
        sep = separators[i % len(separators)] if i + 1 < len(values) else b""
        if sep and value is None and sep.lstrip(b" \n")[:1] not in (b",", b"\r"):
            sep = b",\n"
        if sep and values[i + 1] is None and sep.strip(b" ") == b"":
            sep = b" \r"
        if value is None:
            # An empty item is made only by a comma or a CR where the item
            # begins (blanks and LFs before it are skipped), and only when
            # the item before it consumed its own comma or line end; blanks
            # alone after a number would let it take this one's comma.
            assert sep.lstrip(b" \n")[:1] in (b",", b"\r"), sep
            assert previous.strip(b" ") != b"", previous
        out += b"" if value is None else str(value).encode()
        out += sep
        previous = sep
    return bytes(out)


def data_file(intro, verbs, verb_map, nouns, noun_map, objects, start, rooms,
              autos, pointers):
    return (intro + word_table(verbs) + verb_map + word_table(nouns) + noun_map
            + b"".join(objects) + END_MARK + bytes([start]) + b"".join(rooms)
            + END_MARK + b"".join(autos) + bytes([255]) + pointers)


# ----------------------------------------------------------------------------
# The text file


class TextFile:
    """Records of 32 bytes from 1; record 1 a signature, record 2 the header,
    texts placed where they are put (not in pointer order)."""

    def __init__(self):
        self.records = {1: b"CONFORMANCE GENERATOR".ljust(32, b".")}

    def header(self, nouns_per_verb, object_end, room_end, messages, auto_end,
               action_entries, reserved=0x51, reserved_pair=0x1234):
        self.records[2] = bytes([
            reserved, nouns_per_verb, object_end, room_end, messages, auto_end,
            reserved_pair >> 8, reserved_pair & 255,
            action_entries >> 8, action_entries & 255]) + bytes([0xEE] * 22)

    def put(self, record, content, pad=BLANK, records=None):
        """Stores `content` from `record` on, padded to whole records (or to
        `records` of them); returns the pointer that names it."""
        count = records or max(1, (len(content) + 31) // 32)
        assert len(content) <= 32 * count and 1 <= count <= 8
        content = content.ljust(32 * count, bytes([pad]))
        for i in range(count):
            assert record + i not in self.records, record + i
            self.records[record + i] = content[32 * i:32 * i + 32]
        return record * 8 + count - 1

    def image(self, cut_last_to=None):
        last = max(self.records)
        out = bytearray()
        for n in range(1, last + 1):
            # A record no text uses is filled with something no reader wants.
            out += self.records.get(n, b"#" * 32)
        if cut_last_to is not None:
            del out[32 * (last - 1) + cut_last_to:]
        return bytes(out)


def write(directory, name, dat, ref):
    with open(os.path.join(directory, name + ".DAT"), "wb") as f:
        f.write(dat)
    if ref is not None:
        with open(os.path.join(directory, name + ".REF"), "wb") as f:
            f.write(ref)


# ----------------------------------------------------------------------------
# ALPHA: a clean adventure in an unusual layout


def alpha():
    wide = "A" * 40 + "," + "B" * 39   # 80 characters, a comma inside: quoted
    row80 = "=" * 80                   # 80 characters, plain
    intro = (
        b'  "QUORVAN CONFORMANCE KEEP\r\n"\r\n'   # quoted, CR LF inside
        b'   Plain words ,\r\n'                    # plain: blanks go, comma ends
        b' lose their blanks, "\r"\r'              # CR alone after a quote
        b'"  but quoted ones keep them,  "\r'      # commas and blanks kept
        b'"and commas, too.\r"\r\n'
        b'Line one\rLine\ttwo\r\tTabbed start\r'  # CR-only line ends, tabs
        b'Joined\nby\n\rLF,'                       # LF dropped, and CR after it
        b'Ze\x00ro,"\x00!"\r\n'                    # zero bytes dropped
        b'Tail\t,"One"  Two\r\n'                   # a tab at the end stays
        b'"Q"\n"R",'                               # LF after a quote: plain
        b'"This long item is moved to the next row whole.",'
        b'"\r",' + row80.encode() + b'\r\n'
        b'"' + wide.encode() + b'"\r\n'
        b'"Press on.\xff"\r'                       # the last item, CR alone
    )
    verbs = {1: "TAKE", 2: "DROP", 3: "GO", 4: "DOUSE", 5: "LIGHT", 6: "READ",
             7: "QUIT", 8: "PONDER", 25: "EXTINGUIS", 26: "GRAB",
             60: "DISCARD", 130: "PERUSE", 200: "WALK"}
    # 25 EXTINGUIS: slot 25, closed by the filler blank; 26 GRAB (code 33) is
    # verb 1, 60 DISCARD verb 2, 200 WALK verb 3, 130 PERUSE verb 6; 8 PONDER
    # has map byte 0 and so is verb 8 itself.
    vmap = word_map({8: 0, 25: 32 + 4, 26: 33, 60: 34, 130: 32 + 6, 200: 35},
                    rest=33)
    # Slot 2 holds two words, LAMP and LITE: each is found by its blanks,
    # LITE's closed by the next slot's leading blank, and both are noun 2.
    nouns = {2: "LAMP LITE", 3: "COIN", 4: "BOOK", 5: "ROCK", 6: "KEY",
             27: "MONEY"}
    # A second word not in the table takes the object of noun 1: the key.
    nmap = word_map({1: 37, 2: 33, 3: 34, 4: 35, 5: 36, 6: 37, 27: 34})
    objects = [
        object_record(255, 1, 30, 0, "a brass lamp, dented & bent!"),  # 28
        object_record(1, 1, 5, 10, "a gold coin"),
        object_record(2, 2, 10, 0, "an old book"),
        object_record(2, 2, 255, 0, "a huge rock"),
        object_record(0, 3, 1, 0, "a silver key"),
    ]
    tower = "Top of the Ruined Tower NW"
    assert len(tower) == 26
    rooms = [
        room_record([2, 0, 3, 0, 4, 0], "Gatehouse"),
        room_record([0, 1, 0, 2, 0, 0], "Courtyard"),
        room_record([0, 0, 0, 1, 0, 0], "Cellar"),
        room_record([0, 0, 0, 0, 0, 1], tower),
    ]
    autos = [
        bytes([4, 2, 255, 21, 4, 46, 1, 0]),  # 255 as an argument
        bytes([42, 1, 1, 0]),
        bytes([0, 46, 1, 0]),                 # first byte 0: runs as nothing
    ]

    ref = TextFile()
    ref.header(nouns_per_verb=8, object_end=6, room_end=5, messages=5,
               auto_end=4, action_entries=300)
    run = "The floor is paved with flagstones worn smooth by centuries of boots," \
          " carts and hooves."
    assert len(run) == 87
    gate = (b"You stand in the gatehouse of an old keep.\r"
            b"A stair climbs up; doors lead north and east.\r" + run.encode()
            + b"\r")
    assert len(gate) <= 256
    court = (b"Weeds grow between the cobbles of a wide courtyard.\n"
             b"An archway leads south; a gap in the west wall leads "
             b"round to here.")
    msg_book = (b"The book is a keeper's log.\r"
                b"Day one: the well is dry. Day two: the well is still dry.\r"
                b"Day three: we dig deeper. Day four: we find a stair.\r"
                b"Day five: the stair goes down and down, further than any rope"
                b" we have, and still we follow it")
    assert 224 < len(msg_book) <= 256
    read_book = bytes([3, 3] + [42, 9, 1] * 12 + [46, 2, 174, 3, 0])
    assert len(read_book) == 43

    p = {}
    p["quit"] = None  # placed last, in the cut record
    p["m4"] = ref.put(3, b"Read what?")
    p["room1"] = ref.put(5, gate, records=8)
    p["obj1"] = ref.put(13, b"A brass lamp lies here.")
    p["obj2"] = ref.put(14, b"A gold coin glints here.")
    p["obj3"] = ref.put(15, b"An old book lies open on the".ljust(32)
                        + b"floor.")
    # Three records: the third does not fit the rest of the row and starts
    # the next one whole.
    p["obj4"] = ref.put(17, b"A huge rock blocks nothing.".ljust(32)
                        + b"It is grey.".ljust(32) + b"And it is heavy.")
    p["obj5"] = ref.put(4, b"A silver key.")
    p["room2"] = ref.put(45, court)
    p["room3"] = ref.put(23, b"A cold cellar. Steps lead west.")
    p["room4"] = ref.put(24, b"Wind howls round the top of the tower.\r")
    p["m1"] = ref.put(26, b"The coin glints in the sunlight.")
    p["m2"] = ref.put(27, msg_book, records=8)
    p["m3"] = ref.put(35, b"You have no book.")
    p["m5"] = ref.put(36, b"You ponder.")
    p["douse"] = ref.put(37, bytes([49, 0, 46, 1, 0]), pad=0xFF)
    p["light"] = ref.put(38, bytes([48, 0]), pad=0)
    p["read"] = ref.put(39, bytes([46, 4, 0]), pad=0)
    p["readbook"] = ref.put(40, read_book, pad=0xFF)
    p["ponder"] = ref.put(42, bytes([46, 5, 0]), pad=0)
    # QUIT: record 49, cut to two bytes in the file; its second record lies
    # wholly beyond the end and reads as zeros.
    ref.records[49] = bytes([47, 0]).ljust(32, b"\0")
    p["quit"] = 49 * 8 + 1

    # 300 entries, more than the rows the verbs need: a table of a fixed
    # size, and a count whose high byte is not 0.
    actions = [None] * 300
    actions[0:8] = [None, "0", None, None, "-0", None, None, None]
    actions[9 - 1] = -8              # TAKE, column 1: negative, no program
    actions[10 - 1] = -1             # TAKE LAMP
    actions[17 - 1] = 5              # DROP, column 1: first record 0
    actions[25 - 1] = -32768         # GO, column 1
    actions[26 - 1] = "007"
    actions[33 - 1] = p["douse"]     # DOUSE
    actions[35 - 1] = 0              # TAKE MONEY lands here (4 x 8 + 3)
    actions[41 - 1] = p["light"]     # LIGHT
    actions[49 - 1] = p["read"]      # READ
    actions[52 - 1] = p["readbook"]  # READ BOOK
    actions[57 - 1] = p["quit"]      # QUIT
    actions[65 - 1] = p["ponder"]    # PONDER
    actions[300 - 1] = "-7"
    for i, v in enumerate(actions):
        if v is None and i % 3 == 1:
            actions[i] = 0
    values = (["+" + str(p["obj1"]), p["obj2"], p["obj3"], p["obj4"], p["obj5"], None]
              + [p["room1"], p["room2"], p["room3"], p["room4"], -12345]
              + [p["m1"], p["m2"], p["m3"], p["m4"], p["m5"]] + actions)
    assert len(values) == 6 + 5 + 5 + 300
    separators = [b",", b" , ", b"\r", b",", b"\r\n", b"  ", b",", b"\r\n\n ",
                  b"\r\n", b" ,", b",", b"\r"]
    pointers = b"\n" + pointer_section(values, separators)
    dat = data_file(intro, verbs, vmap, nouns, nmap, objects, 1, rooms, autos,
                    pointers)
    return dat, ref.image(cut_last_to=2)


# ----------------------------------------------------------------------------
# BETA: no objects, no auto actions, one verb row per verb


def beta():
    wide = b"The first item of the introduction is as wide as the screen".ljust(80, b".")
    # After the full row, a short item; then a last item of 76 characters,
    # which gets no wrap test of the loader's but does not fit the 75
    # columns left, so the console's own rule starts it on a new row.
    last = b"Alone" + b"." * 70 + b"\xff"
    intro = wide + b",\r\n Short,\r\n" + b'"' + last + b'",'

    assert intro.index(b",") == 80
    verbs = {5: "QUIT", 199: "SHOUT"}
    vmap = word_map({199: 32 + 6})
    ref = TextFile()
    ref.header(nouns_per_verb=1, object_end=1, room_end=2, messages=1,
               auto_end=1, action_entries=7, reserved=0, reserved_pair=0)
    room = ref.put(3, b"Six ways out, and all lead back here.")
    msg = ref.put(5, b"Nobody answers.")
    quit_ = ref.put(6, bytes([40, 200, 47, 0]), pad=0)
    shout = ref.put(7, bytes([46, 1, 0]), pad=0)
    values = [0, room, 8, msg, 0, 0, 0, 0, 0, quit_, shout]
    # One line of pointers, then the DOS end-of-file byte and whatever
    # follows it: nothing after the last pointer is read.
    pointers = (b"  " + b",".join(str(v).encode() for v in values) + b"\r\n"
                + b"\x1a" + b"left over\r\n" * 3)
    rooms = [room_record([1, 1, 1, 1, 1, 1], "Only Room")]
    dat = data_file(intro, verbs, vmap, {}, word_map({}), [], 1, rooms, [],
                    pointers)
    return dat, ref.image()


# ----------------------------------------------------------------------------
# GAMMA: loads and plays, but with the faults an author's slip leaves


def gamma():
    intro = b'"GAMMA: one item.\r\n\xff"\r\n'
    verbs = {1: "TAKE", 2: "DROP", 4: "CUT", 5: "ZAP", 6: "SAY", 7: "YELL",
             8: "SING", 9: "QUIT", 10: "ECHO", 20: "jump", 55: "DANCE"}
    # ROPE (4) lies beyond nounsPerVerb 3: ZAP ROPE reads entry 5 x 3 + 4,
    # column 1 of verb 6 (SAY).
    nouns = {2: "GHOST", 3: "CUP", 4: "ROPE"}
    nmap = word_map({2: 33, 3: 34})
    objects = [
        # All-blank name and points 32: the loader's blank removal leaves
        # three bytes, and reading the points fails.
        bytes([1, 1, 5, 32]) + b" " * 28,
        object_record(255, 1, 20, 0, "a tin cup"),
    ]
    rooms = [room_record([0, 0, 2, 0, 0, 0], "Haunted Hall"),
             room_record([0, 0, 0, 1, 0, 0], "Chapel")]
    # Not in room 2: the clause holds and the run ends; in room 2 byte 255
    # is read as a token (127 with the mark) and reported.
    autos = [bytes([21 | 128, 2, 56, 255, 0])]
    ref = TextFile()
    ref.header(nouns_per_verb=3, object_end=3, room_end=3, messages=3,
               auto_end=2, action_entries=33)
    ghost = ref.put(3, b"A pale ghost hovers here.")
    cup = ref.put(4, b"A tin cup.")
    hall = ref.put(5, b"A hall of cobwebs.\r")
    chapel = ref.put(6, b"A ruined chapel.\r")
    zap_msg = ref.put(7, b"Zap!\r")
    cut = ref.put(8, bytes([40, 5, 25, 0]), pad=0)           # cut short
    zap = ref.put(9, bytes([59, 200, 255, 46, 1, 0]), pad=0)  # undefined
    say = ref.put(10, bytes([46, 2, 52, 0]), pad=0)
    yell = ref.put(11, bytes([46, 3, 0]), pad=0)
    sing = ref.put(12, bytes([40, 1] * 16))                  # no zero byte
    quit_ = ref.put(13, bytes([47, 0]), pad=0)
    # Message 4 lies beyond the three messages: it is the first action entry
    # (row 0, which no command reads); message 0 is the room end mark's.
    echo = ref.put(14, bytes([46, 4, 46, 0]), pad=0)
    actions = [0] * 33
    actions[0] = chapel
    actions[10 * 3 + 1 - 1] = echo
    actions[4 * 3 + 1 - 1] = cut
    actions[5 * 3 + 1 - 1] = zap
    actions[6 * 3 + 1 - 1] = say
    actions[7 * 3 + 1 - 1] = yell
    actions[8 * 3 + 1 - 1] = sing
    actions[9 * 3 + 1 - 1] = quit_
    # Message 2 is -3: no record is read and the text is empty; message 3
    # is -8: record -1, a bad record number.
    values = [ghost, cup, 0, hall, chapel, hall, zap_msg, -3, -8] + actions
    pointers = b"\n" + b"\r\n".join(str(v).encode() for v in values) + b"\r\n"
    dat = data_file(intro, verbs, word_map({}), nouns, nmap, objects, 1,
                    rooms, autos, pointers)
    return dat, ref.image()


# ----------------------------------------------------------------------------
# DELTA and its damaged copies


def delta(object_end=2, room_end=3, auto_end=2, exit_east=2, carried_stub=False,
          room_pointer="48", cut=0, autos=None):
    intro = b'"DELTA\xff",'
    verbs = {1: "TAKE"}
    nouns = {2: "COIN"}
    nmap = word_map({2: 33})
    if carried_stub:
        # Carried, every other byte a blank: blank removal leaves one byte.
        objects = [bytes([255]) + b" " * 31]
    else:
        objects = [object_record(1, 1, 5, 1, "a coin")]
    rooms = [room_record([0, 0, exit_east, 0, 0, 0], "West End"),
             room_record([0, 0, 0, 1, 0, 0], "East End")]
    autos = autos or [bytes([22, 0])]
    ref = TextFile()
    ref.header(nouns_per_verb=2, object_end=object_end, room_end=room_end,
               messages=0, auto_end=auto_end, action_entries=4)
    coin = ref.put(3, b"A coin.")
    west = ref.put(6, b"The west end.")
    east = ref.put(7, b"The east end.")
    assert west == 48
    pointers = ("\n" + str(coin) + ",0\r\n" + room_pointer + "," + str(east)
                + ",0\r\n0,0,0,0\r\n").encode()
    if cut:
        pointers = pointers[:-cut]
    dat = data_file(intro, verbs, word_map({}), nouns, nmap, objects, 1,
                    rooms, autos, pointers)
    return dat, ref.image()


def damaged():
    out = {}
    out["OBJMIS"] = delta(object_end=1)   # found 2, declared 1
    out["ROOMMIS"] = delta(room_end=4)    # found 3, declared 4
    out["AUTOMIS"] = delta(auto_end=1)    # found 2, declared 1
    out["BYTE26"] = delta(exit_east=26)   # a room exit of 26 in the raw rooms
    out["OVERFLOW"] = delta(room_pointer="32768")
    # Ends right after the third action pointer's comma: the fourth begins
    # at the end of the file.
    out["SHORT"] = delta(cut=3)
    dat, ref = delta()
    out["CUTRAW"] = (dat[:3000], ref)      # ends inside the noun table
    out["STUB"] = delta(carried_stub=True)
    # An auto action of 32,767 tokens (light on) and its end byte: the
    # runner's 16-bit position cannot reach the end byte, so every turn fails.
    out["LONGRUN"] = delta(autos=[bytes([48] * 32767 + [0])])
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    write(directory, "ALPHA", *alpha())
    write(directory, "BETA", *beta())
    write(directory, "GAMMA", *gamma())
    write(directory, "DELTA", *delta())
    for name, (dat, ref) in damaged().items():
        write(directory, name, dat, ref)


if __name__ == "__main__":
    main()
