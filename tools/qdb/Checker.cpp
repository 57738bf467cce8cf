/*
 * Goes through a database that has already been read and lists, as sentences, what would go wrong
 * in play. Checker starts from the reader's own faults, then walks the object and room records,
 * the word tables, the auto actions and the action table. On the way these passes note which
 * objects, rooms and messages are in use, and the text pass at the end tests the text pointers of
 * just those. The order matters: the action table pass also needs the words that the vocabulary
 * pass collects. A separate function sums up a database in one line.
 */
#include "Checker.h"

#include <limits>
#include <map>
#include <set>

#include "ProgramDecoder.h"
#include "WordTables.h"

namespace quorvan::qdb {
namespace {

std::string str(long value) { return std::to_string(value); }

// Bytes of the database as they may stand in a one-line report: control
// and non-ASCII bytes as \xHH.
std::string shown(const Bytes& bytes) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char c : bytes) {
        // Plain char may be signed, and a byte above 127 would then be negative and index hex out
        // of bounds. Byte 255 comes out as \xFF: 255 >> 4 and 255 & 15 are both 15.
        const auto b = static_cast<unsigned char>(c);
        if (b >= ' ' && b < 127) {
            out += c;
        } else {
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    return out;
}

class Checker {
public:
    // Keeps references to the report and its image, so the report must outlive the Checker. The
    // header is copied once, and the three counts set the upper bounds for every number tested
    // later.
    explicit Checker(const ReadReport& report)
        : report_(report), image_(report.image), header_(report.image.header()) {
        objects_ = static_cast<int>(image_.objects.size());
        rooms_ = static_cast<int>(image_.rooms.size());
        messages_ = header_.messageCount;
    }

    // The assignment to faults_ replaces the whole list, so it has to come before the first
    // fault() call. checkTexts must stay last, because it reads the used sets that the other
    // passes fill.
    std::vector<std::string> run() {
        faults_ = report_.faults;
        if (image_.recordCount() < 2) fault("the text file holds no header record (record 2)");
        if (report_.complete && header_.nounsPerVerb == 0) fault("nounsPerVerb is 0: every verb would share one row of the action table");
        checkObjects();
        checkRooms();
        checkVocabulary();
        checkAutoActions();
        // The action table and the texts are looked up through pointers, which is done only for a
        // database the reader marked as loadable. The passes above work on whatever was read, even
        // when that is only a part.
        if (report_.loadable) {
            checkActionTable();
            checkTexts();
        }
        return faults_;
    }

private:
    void fault(const std::string& message) { faults_.push_back(message); }

    // Takes a number counted from 1, which must be within 1..objects_ since it indexes the list
    // unchecked. OBJECT_NAME_FIRST also counts from 1, hence the second subtraction.
    std::string objectName(int n) const {
        return "object " + str(n) + " (" + shown(withoutTrailingBlanks(image_.objects[static_cast<std::size_t>(n - 1)].substr(OBJECT_NAME_FIRST - 1, OBJECT_NAME_SHOWN))) + ")";
    }
    std::string roomName(int n) const {
        return "room " + str(n) + " (" + shown(withoutTrailingBlanks(roomNameField(image_.rooms[static_cast<std::size_t>(n - 1)]))) + ")";
    }
    bool isRoom(int n) const { return n >= 1 && n <= rooms_; }
    // Besides real rooms, an object may be at 0 or be CARRIED. Room exits and the start room go
    // through isRoom instead, where neither value gets special treatment.
    bool isLocation(int n) const { return n == 0 || n == CARRIED || isRoom(n); }

    // --- records -----------------------------------------------------------

    void checkObjects() {
        for (int n = 1; n <= objects_; ++n) {
            const Bytes& record = image_.objects[static_cast<std::size_t>(n - 1)];
            const std::string name = objectName(n);
            const int location = byteAt(record, OBJECT_LOCATION - 1);
            const int home = byteAt(record, OBJECT_HOME - 1);
            if (!isLocation(location)) fault(name + " lies in room " + str(location) + ", which does not exist");
            if (!isLocation(home)) fault(name + " has room " + str(home) + " as its home, which does not exist");
            // An object that starts at 0 is not yet counted as in use. It is added later if a noun
            // or a program names it, and otherwise its text is not checked.
            if (location != 0) usedObjects_.insert(n);
            if (isRoom(location)) usedRooms_.insert(location);
            if (isRoom(home)) usedRooms_.insert(home);
            // The loader drops the blanks at the end of a record, so the length without them
            // decides which fields can still be read. A record whose last fields are blank bytes
            // is therefore shorter in play than in the file.
            const std::size_t kept = withoutTrailingBlanks(record).size();
            const bool loadFails = kept == 0 || (location == CARRIED && kept < OBJECT_WEIGHT);  // the reader said so
            if (kept == 1 && location == END_MARK) {
                fault(name + " reads as the end mark once the loader removes the blanks at its end");
            } else if (kept < OBJECT_POINTS && !loadFails) {
                fault(name + ": the loader removes the blanks at the end of the record and keeps " + str(static_cast<long>(kept)) +
                      " bytes, so its points cannot be read (failure 5)");
            }
        }
    }

    void checkRooms() {
        static const char* directions[] = {"north", "south", "east", "west", "up", "down"};
        for (int n = 1; n <= rooms_; ++n) {
            const Bytes& record = image_.rooms[static_cast<std::size_t>(n - 1)];
            // The first EXIT_COUNT bytes of a room record are its exits, in the order of the names
            // in directions. The two must stay equally long, since d indexes both.
            for (std::size_t d = 0; d < EXIT_COUNT; ++d) {
                const int exit = byteAt(record, d);
                // Zero means that there is no exit this way, so it is neither a fault nor a use of
                // a room.
                if (exit == 0) continue;
                if (!isRoom(exit)) {
                    fault(roomName(n) + ": the exit " + directions[d] + " leads to room " + str(exit) +
                          ", which does not exist");
                } else {
                    usedRooms_.insert(exit);
                }
            }
        }
        // With no rooms at all, every start room would count as missing. If the reader has already
        // reported faults, that extra message would only be a consequence of them, so it is left
        // out.
        if (!report_.faults.empty() && image_.rooms.empty()) return;
        if (!isRoom(image_.startRoom)) {
            fault("the start room " + str(image_.startRoom) + " does not exist");
        } else {
            usedRooms_.insert(image_.startRoom);
        }
    }

    // --- vocabulary --------------------------------------------------------

    void checkWords(const std::vector<WordSlot>& words, const char* kind) {
        for (const WordSlot& w : words) {
            for (const char c : w.word) {
                if (c >= 'a' && c <= 'z') {
                    fault(std::string(kind) + " word " + shown(w.word) + " (" + str(w.slot) +
                          ") holds lower-case letters and can never be matched");
                    // One lower-case letter is enough to spoil a word, so each word is reported
                    // once at most.
                    break;
                }
            }
        }
    }

    void checkVocabulary() {
        // Without complete tables there is nothing to look up, and the map accesses below could
        // run past the end. verbs_ and nouns_ then stay empty.
        if (image_.verbTable.size() != WORD_TABLE_SIZE || image_.nounMap.size() != MAP_SIZE) return;
        verbs_ = effectiveWords(image_.verbTable);
        nouns_ = effectiveWords(image_.nounTable);
        checkWords(verbs_, "the verb");
        checkWords(nouns_, "the noun");
        // Works on a copy because the added entry is no real word: noun 1 stands for whatever the
        // table lacks, and its map byte needs checking too. nouns_ must stay free of it, as it
        // supplies the noun names and the nouns tried against the action table.
        std::vector<WordSlot> mapped = nouns_;
        mapped.push_back({1, "(any word not in the table)"});
        for (const WordSlot& w : mapped) {
            // The map has one byte for each of the first MAP_SIZE slots, so a word in a later slot
            // has no byte to test.
            if (w.slot > static_cast<int>(MAP_SIZE)) continue;
            const int value = byteAt(image_.nounMap, static_cast<std::size_t>(w.slot - 1));
            // A map byte holds the object number plus MAP_OFFSET. With 10 objects, MAP_OFFSET + 3
            // names object 3, MAP_OFFSET itself names none, and MAP_OFFSET + 11 is a fault.
            const int object = value - MAP_OFFSET;
            if (object < 0) {
                fault("the noun map byte of noun " + str(w.slot) + " " + shown(w.word) + " is " + str(value) +
                      ", below " + str(MAP_OFFSET) + " (a blank for no object)");
            } else if (object > objects_) {
                fault("the noun " + shown(w.word) + " (" + str(w.slot) + ") names object " + str(object) +
                      ", which does not exist");
            } else if (object > 0) {
                usedObjects_.insert(object);
            }
        }
    }

    // --- programs ------------------------------------------------------------

    template <typename Where>
    void checkArgument(ArgKind kind, int value, const DecodedToken& t, const Where& at) {
        // A lambda, so that the position text is put together only when there is a fault to
        // report.
        const auto where = [&] { return at(t) + ": '" + std::string(t.token->name) + "'"; };
        switch (kind) {
            case ArgKind::OBJECT:
                if (value < 1 || value > objects_) {
                    fault(where() + " names object " + str(value) + ", which does not exist");
                } else {
                    usedObjects_.insert(value);
                }
                return;
            case ArgKind::ROOM:
                if (!isRoom(value)) {
                    fault(where() + " names room " + str(value) + ", which does not exist");
                } else {
                    usedRooms_.insert(value);
                }
                return;
            case ArgKind::LOCATION:
                if (!isLocation(value)) {
                    fault(where() + " names location " + str(value) + ", which is no room");
                } else if (isRoom(value)) {
                    // Location 0 and CARRIED are valid here but have no room text, so only real
                    // rooms are marked.
                    usedRooms_.insert(value);
                }
                return;
            case ArgKind::MESSAGE:
                if (value < 1 || value > messages_) {
                    fault(where() + " prints message " + str(value) + ", which does not exist");
                } else {
                    usedMessages_.insert(value);
                }
                return;
            default:
                return;
        }
    }

    // nounZero: why the noun's object may be 0 when this program runs, if it may.
    void checkProgram(const Bytes& program, const std::string& where, const std::string& nounZero) {
        bool nounReported = false;
        // Offsets count from 0 but reports count from 1, so the token at offset 0 is shown as byte
        // 1.
        const auto at = [&](const DecodedToken& t) { return where + ", byte " + str(static_cast<long>(t.offset + 1)); };
        TokenCursor cursor(program);
        while (const auto t = cursor.next()) {
            if (!t->token) {
                // The report leaves out the top bit of the byte: 200 is shown as token 72, since
                // 200 & 127 is 72.
                fault(at(*t) + ": undefined token " + str(t->byte & 127));
                continue;
            }
            if (t->cutShort) {
                fault(at(*t) + ": the program ends inside '" + std::string(t->token->name) +
                      "', before all its argument bytes (failure 5)");
                // Some argument bytes are missing, so neither the argument checks nor the noun
                // check is made for this token.
                continue;
            }
            for (std::size_t i = 0; i < t->argCount; ++i) {
                checkArgument(t->token->args[i], t->argBytes[i], *t, at);
            }
            // Only the first such token of a program is reported, since the later ones would fail
            // for the same reason.
            if (!nounZero.empty() && !nounReported && usesNounObject(t->token->number)) {
                fault(at(*t) + ": '" + std::string(t->token->name) + "' looks up the noun's object, which is 0 " +
                      nounZero + " (failure 5)");
                nounReported = true;
            }
        }
        // The runner's position is a 16-bit number: stepping past its last
        // value is failure 5, on every run that gets so far.
        const std::size_t reach = cursor.stop() ? *cursor.stop() + 1 : program.size();
        if (reach > MAX_PROGRAM_POSITION) {
            fault(where + ": its run reaches byte " + str(static_cast<long>(reach)) + ", past byte " +
                  str(MAX_PROGRAM_POSITION) + " where the runner's position ends (failure 5)");
        }
    }

    // These programs are checked with the noun's object taken as 0, since they can run before any
    // command has been typed. They also mark objects, rooms and messages as used.
    void checkAutoActions() {
        for (std::size_t i = 0; i < image_.autoActions.size(); ++i) {
            checkProgram(image_.autoActions[i], "auto action " + str(static_cast<long>(i + 1)),
                         "before the first command");
        }
    }

    // Several words may share one verb number through the verb map; the first match in verbs_
    // gives the name. If no word matches, the number alone is returned.
    std::string verbName(int verb) const {
        for (const WordSlot& w : verbs_) {
            if (w.slot <= static_cast<int>(MAP_SIZE) && verbNumberOf(image_.verbMap, w.slot) == verb) return "verb " + str(verb) + " " + shown(w.word);
        }
        return "verb " + str(verb);
    }
    std::string nounName(int noun) const {
        for (const WordSlot& w : nouns_) {
            if (w.slot == noun) return "noun " + str(noun) + " " + shown(w.word);
        }
        return "noun " + str(noun);
    }
    // Gives 0 for a noun outside the map. The result is negative when the map byte is below
    // MAP_OFFSET, so callers must test for <= 0 rather than for 0.
    int nounObject(int noun) const {
        return noun >= 1 && noun <= static_cast<int>(MAP_SIZE) ? byteAt(image_.nounMap, static_cast<std::size_t>(noun - 1)) - MAP_OFFSET : 0;
    }

    Int16 entryPointer(long k) const { return image_.actionEntry(static_cast<std::size_t>(k)); }
    // The range test comes first, so that an entry outside the table is not looked up.
    bool hasProgram(long k) const {
        return k >= 1 && k <= header_.actionEntryCount && holdsProgram(entryPointer(k));
    }

    // Entry k of the table belongs to verb and noun by k = verb * perVerb + noun, with verbs
    // counted from 0 and nouns from 1. With 20 nouns per verb, verb 3 and noun 5 give entry 65,
    // and back again (65 - 1) / 20 is 3 and (65 - 1) % 20 + 1 is 5.
    void checkActionTable() {
        const int perVerb = header_.nounsPerVerb;
        // perVerb is a divisor below, so zero has to leave here; run() has its own fault for it.
        if (perVerb == 0) return;
        const long count = header_.actionEntryCount;
        // A set, because words that share a verb number also share a row, which should be checked
        // once.
        std::set<int> verbNumbers;
        for (const WordSlot& w : verbs_) {
            if (w.slot <= static_cast<int>(MAP_SIZE)) verbNumbers.insert(verbNumberOf(image_.verbMap, w.slot));
        }
        for (const int verb : verbNumbers) {
            // The last entry of the verb's row: for verb 3 and 20 nouns per verb it is 80, and the
            // row is 61..80.
            const long last = static_cast<long>(verb) * perVerb + perVerb;
            if (last > count) {
                fault(verbName(verb) + ": its row of the action table, entries " + str(last - perVerb + 1) + ".." +
                      str(last) + ", reaches beyond the " + str(count) + " entries of the table");
            }
            for (const WordSlot& noun : nouns_) {
                // A noun number above perVerb runs over into the row of a later verb. With 20 per
                // verb, verb 3 and noun 25 give entry 85, which is the entry of verb 4, noun 5. It
                // matters only if a program is there to be run by mistake.
                if (noun.slot <= perVerb) continue;
                const long k = static_cast<long>(verb) * perVerb + noun.slot;
                if (!hasProgram(k)) continue;
                fault(verbName(verb) + " with " + nounName(noun.slot) + " (beyond nounsPerVerb " + str(perVerb) +
                      ") runs the program of " + verbName(static_cast<int>((k - 1) / perVerb)) + ", noun " +
                      str((k - 1) % perVerb + 1));
            }
        }
        // Starts after the row of verb 0, which is entries 1..perVerb.
        for (long k = perVerb + 1; k <= count; ++k) {
            const Int16 pointer = entryPointer(k);
            // Such an entry names no record, so there is no program to check. recordsExist relies
            // on this too, as it subtracts 1 from the first record before turning it into an
            // unsigned offset.
            if (spanOf(pointer).first < 1) continue;
            const int verb = static_cast<int>((k - 1) / perVerb);
            const int noun = static_cast<int>((k - 1) % perVerb + 1);
            const std::string where = "the program of " + verbName(verb) + ", " + nounName(noun);
            if (!recordsExist(pointer, where, true)) continue;
            const Bytes text = textOf(image_, pointer);
            if (text.find('\0') == Bytes::npos) {
                fault(where + " holds no zero byte, so it runs as an empty program");
                continue;
            }
            std::string nounZero;
            // Noun 1 is what a command without a noun gets, so its programs cannot count on an
            // object, whatever the map says.
            if (noun == 1) {
                nounZero = "for a command without a noun";
            } else if (nounObject(noun) <= 0) {
                nounZero = "since the noun names no object";
            }
            checkProgram(programText(text), where, nounZero);
        }
    }

    // --- texts ---------------------------------------------------------------

    // A text file may end inside its last record: the missing bytes read as
    // zeros. A program whose own bytes, its zero byte included, stand in the
    // file is whole; any other text must lie in the file entirely.
    bool recordsExist(Int16 pointer, const std::string& where, bool program = false) {
        const PointerSpan span = spanOf(pointer);
        const long last = span.first + span.extra;
        const std::size_t size = image_.textFile.size();
        const std::size_t start = static_cast<std::size_t>(span.first - 1) * RECORD_SIZE;
        if (program) {
            const std::size_t zero = textOf(image_, pointer).find('\0');
            // The zero found may be one that was filled in after the end of the file, so its place
            // is compared with the file size. If the file ends 10 bytes into the program's first
            // record, a zero at offset 6 is real and one at offset 10 is not.
            if (zero != Bytes::npos && start + zero < size) return true;
        }
        if (static_cast<std::size_t>(last) * RECORD_SIZE > size) {
            std::string held = str(static_cast<long>(image_.recordCount())) + " records";
            if (size % RECORD_SIZE != 0) held += " and " + str(static_cast<long>(size % RECORD_SIZE)) + " bytes";
            fault(where + ": its records " + str(span.first) + ".." + str(last) + " lie beyond the " + held +
                  " of the text file");
            return false;
        }
        return true;
    }

    // field: the header's value that sizes the pointer's block.
    void checkText(std::optional<Int16> found, const std::string& where, const std::string& field) {
        if (!found) {
            fault(where + " has no text pointer: the header's " + field +
                  " leaves none for it in the pointer list (failure 5 when shown)");
            return;
        }
        const Int16 pointer = *found;
        const PointerSpan span = spanOf(pointer);
        // A pointer below the first record falls into two cases with different results in play:
        // with extra at 0 or more it fails, while a negative extra leaves no records and so an
        // empty text.
        if (span.first < 1 && span.extra >= 0) {
            fault(where + " has text pointer " + str(pointer) + ", which names no record (failure 63 when shown)");
        } else if (span.first < 1) {
            fault(where + " has text pointer " + str(pointer) + ", which names an empty text");
        } else {
            // The result is not needed, since recordsExist adds its own fault and nothing follows
            // here.
            recordsExist(pointer, where);
        }
    }

    // Texts of things that no earlier pass marked are passed over, so a bad pointer there is not
    // reported. The sets give each number once and in rising order, which keeps the report in a
    // steady order.
    void checkTexts() {
        const std::string objectEnd = "object end " + str(header_.objectEnd);
        const std::string roomEnd = "room end " + str(header_.roomEnd);
        const std::string messageCount = "message count " + str(header_.messageCount);
        for (const int n : usedObjects_) {
            if (n >= 1 && n <= objects_) {
                checkText(image_.objectText(static_cast<std::size_t>(n)), objectName(n) + "'s text", objectEnd);
            }
        }
        for (const int r : usedRooms_) {
            if (isRoom(r)) checkText(image_.roomText(static_cast<std::size_t>(r)), roomName(r) + "'s text", roomEnd);
        }
        // No range test is needed here, because checkArgument adds a message only after testing it
        // against 1..messages_.
        for (const int m : usedMessages_) {
            checkText(image_.messageText(static_cast<std::size_t>(m)), "message " + str(m), messageCount);
        }
    }

    // The constructor's initialiser list follows this order of declaration, and header_ is a copy
    // rather than a reference.
    const ReadReport& report_;
    const Image& image_;
    DatabaseHeader header_;
    int objects_ = 0;
    int rooms_ = 0;
    int messages_ = 0;
    std::vector<WordSlot> verbs_, nouns_;
    std::set<int> usedObjects_, usedRooms_, usedMessages_;
    std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> checkDatabase(const ReadReport& report) {
    return Checker(report).run();
}

// The number of faults comes from the caller; nothing is checked here.
std::string checkSummary(const ReadReport& report, std::size_t faults) {
    const Image& image = report.image;
    const DatabaseHeader header = image.header();
    const auto counted = [](std::size_t n, const char* one, const char* many) {
        return str(static_cast<long>(n)) + " " + (n == 1 ? one : many);
    };
    std::size_t actions = 0;
    // The action entries are counted only when the database was read completely; otherwise the
    // summary shows 0 actions.
    if (report.complete) {
        for (long k = 1; k <= header.actionEntryCount; ++k) {
            if (holdsProgram(image.actionEntry(static_cast<std::size_t>(k)))) ++actions;
        }
    }
    // The first record named by the largest 16-bit pointer is the last one that a pointer can
    // start at, which makes it the limit shown beside the record count.
    const std::size_t reachable = static_cast<std::size_t>(spanOf(std::numeric_limits<Int16>::max()).first);
    return counted(image.rooms.size(), "room", "rooms") + ", " + counted(image.objects.size(), "object", "objects") +
           ", " + counted(header.messageCount, "message", "messages") + ", " + counted(actions, "action", "actions") +
           ", " + counted(image.autoActions.size(), "auto action", "auto actions") + ", " +
           str(static_cast<long>(image.recordCount())) + " of the " + str(static_cast<long>(reachable)) +
           " text records a pointer can reach: " + (faults == 0 ? "no faults" : counted(faults, "fault", "faults"));
}

}  // namespace quorvan::qdb
