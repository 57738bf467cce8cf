/*
 * Turns a parsed adventure into the image of its database: word tables, object and room records,
 * compiled programs, introduction items, and a text file with the pointers into it. Names get
 * their numbers first, because the later steps resolve references through the shared symbols_. The
 * sections are then built while faults gather in the diagnostics, and the texts are laid out only
 * if there are none. Last, the header is filled from the finished lists, the data bytes are
 * searched for byte 26, and a source not marked as-found has its database read back and checked.
 */
#include "Builder.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "Checker.h"
#include "DataStream.h"
#include "ImageIO.h"
#include "ProgramCompiler.h"
#include "ProgramDecoder.h"
#include "SourceParser.h"
#include "database/SectionReader.h"

namespace quorvan::qdb {

// Each item is a word with the blanks and then the line ends that follow it, so joining the items
// gives the text back unchanged. "Go  on\r\rNow" becomes "Go  ", "on\r\r" and "Now". A blank or
// line end at the start of an item is taken by the second or third loop, so each round moves
// forward. The end mark is added as an item of its own, which makes it the sole item for an empty
// text.
std::vector<Bytes> splitIntroduction(const Bytes& text) {
    std::vector<Bytes> items;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        while (pos < text.size() && text[pos] != ' ' && text[pos] != '\r') ++pos;
        while (pos < text.size() && text[pos] == ' ') ++pos;
        while (pos < text.size() && text[pos] == '\r') ++pos;
        items.push_back(text.substr(start, pos - start));
    }
    items.push_back(Bytes(1, toChar(END_MARK)));
    return items;
}

// Wraps one piece of an object's text at blanks into records of RECORD_SIZE bytes, each filled up
// with blanks. An empty piece still gives one blank record.
std::vector<Bytes> objectRecords(const Bytes& piece) {
    std::vector<Bytes> records;
    Bytes rest = piece;
    while (rest.size() > RECORD_SIZE) {
        // The search starts at index RECORD_SIZE, one past the last byte that fits, so a line that
        // fills the record exactly and is followed by a blank is not broken a word too early. The
        // blank at the cut is dropped. With no blank in reach, or just one at the very front,
        // which would give an empty record, the text is cut hard at the record size and nothing is
        // dropped.
        std::size_t cut = rest.rfind(' ', RECORD_SIZE);
        if (cut == Bytes::npos || cut == 0) {
            records.push_back(rest.substr(0, RECORD_SIZE));
            rest.erase(0, RECORD_SIZE);
            continue;
        }
        records.push_back(rest.substr(0, cut));
        rest.erase(0, cut + 1);
    }
    records.push_back(rest);
    for (Bytes& record : records) record.resize(RECORD_SIZE, ' ');
    return records;
}

namespace {

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// Numbers stored in one byte of a record, a map or the header.
constexpr bool isByte(int value) noexcept { return value >= 0 && value <= std::numeric_limits<std::uint8_t>::max(); }

bool has26(const Bytes& bytes) { return bytes.find(toChar(END_OF_TEXT)) != Bytes::npos; }

// Declared entries in position order; nullptr marks the filler number.
template <typename Decl>
std::vector<const Decl*> positions(const std::vector<Decl>& decls, bool use26) {
    std::vector<const Decl*> list;
    for (const Decl& decl : decls) {
        // The filler goes in only when another declaration follows: 25 entries stay 25, while a
        // 26th becomes number 27 and the list grows to 27. This is why numberEntries can tell from
        // the size alone whether a filler is present.
        if (!use26 && list.size() + 1 == FILLER_NUMBER) list.push_back(nullptr);
        list.push_back(&decl);
    }
    return list;
}

// Holds the state of a single build. The steps add to image_, symbols_, nounSlots_ and
// highestVerb_ and never reset them, so a second build needs a new Builder.
class Builder {
public:
    Builder(const Adventure& adventure, Diagnostics& diagnostics)
        : a_(adventure), d_(diagnostics), symbols_(diagnostics) {}

    // The order matters. Numbers must exist before objects, rooms, nouns and programs refer to
    // them; the vocabulary must be final before buildActions reads the noun map and the verb and
    // noun words; and the entries must be complete before layOutTexts makes their pointers. The
    // result is empty as soon as one of the checks between the steps finds a fault.
    std::optional<Image> build() {
        symbols_.asFound = a_.asFound;
        numberEntries();
        numberCountersAndFlags();
        buildVocabulary();
        buildObjects();
        buildRooms();
        buildAutoActions();
        buildActions();
        buildIntroduction();
        // The steps above carry on after a fault so that one run reports as many as it can,
        // putting in substitutes such as 0 where a value is missing. This test keeps those
        // substitutes from reaching the text file or the header.
        if (!d_.ok()) return std::nullopt;
        layOutTexts();
        if (!d_.ok()) return std::nullopt;
        writeHeader();
        const Bytes data = dataFileBytes(image_);
        if (const std::size_t at = data.find(toChar(END_OF_TEXT)); at != Bytes::npos) {
            d_.error(1, "internal fault: byte 26 at offset " + std::to_string(at) + " of the data file");
            return std::nullopt;
        }
        // What the built database would show qdb check: raw bytes, raw
        // pointers and settings can make faults that no name would.
        if (!a_.asFound) {
            for (const std::string& fault : checkDatabase(readImage(data, image_.textFile))) {
                d_.error(1, "the database would have this fault (only a source marked as-found keeps one): " + fault);
            }
        }
        if (!d_.ok()) return std::nullopt;
        return image_;
    }

private:
    // --- numbering -----------------------------------------------------------

    template <typename Decl>
    void number(const std::vector<const Decl*>& list, std::map<std::string, int>& names, const char* kind, int max) {
        // The number is the place in the list plus one, so the filler uses up a number although it
        // has no name.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Decl* decl = list[i];
            if (!decl) continue;
            const int n = static_cast<int>(i) + 1;
            // Stops at the first entry past the limit, giving one message instead of one for each
            // entry left over. As n counts the filler, a list with a filler holds one declared
            // entry fewer.
            if (n > max) {
                d_.error(decl->line, std::string("more than ") + std::to_string(max) + " " + kind +
                                         "s (counting the unused number 26): the tables hold no more");
                return;
            }
            // With a repeated name the first declaration keeps it. The repeated entry still uses
            // its number, so the entries after it do not shift.
            if (!names.emplace(decl->name, n).second) {
                d_.error(decl->line, std::string("a ") + kind + " named " + quoted(decl->name) + " is already declared");
            }
        }
    }

    void numberEntries() {
        rooms_ = positions(a_.rooms, a_.use26Rooms);
        objects_ = positions(a_.objects, a_.use26Objects);
        messages_ = positions(a_.messages, a_.use26Messages);
        number(rooms_, symbols_.rooms, "room", MAX_REAL_ENTRIES);
        number(objects_, symbols_.objects, "object", MAX_REAL_ENTRIES);
        number(messages_, symbols_.messages, "message", MAX_MESSAGES);
        // Only rooms need this check, since both words are read where a location is expected, and
        // a room of that name could not be told apart from them.
        for (const RoomDecl& room : a_.rooms) {
            if (room.name == "carried" || room.name == "nowhere") {
                d_.error(room.line, "a room cannot be named " + quoted(room.name) + ": the word stands for a location");
            }
        }
        // These counts include the filler, so they are also the highest number given out. With 30
        // declared rooms and a filler, roomCount is 31.
        symbols_.roomCount = static_cast<int>(rooms_.size());
        symbols_.objectCount = static_cast<int>(objects_.size());
        symbols_.messageCount = static_cast<int>(messages_.size());
        symbols_.roomFiller = !a_.use26Rooms && rooms_.size() >= FILLER_NUMBER;
        symbols_.objectFiller = !a_.use26Objects && objects_.size() >= FILLER_NUMBER;
        symbols_.messageFiller = !a_.use26Messages && messages_.size() >= FILLER_NUMBER;
    }

    void numberList(const std::vector<NumberedName>& list, std::map<std::string, int>& names, const char* kind) {
        // Works in two passes: explicit numbers are claimed first, so that an unnumbered name
        // can't take one that is declared further down. With a, b = 2 and c, b gets 2, then a gets
        // 1 and c gets 3. The set starts with the numbers already in names, which keeps counter 0
        // for "moves".
        std::set<int> used;
        for (const auto& [name, n] : names) used.insert(n);
        for (const NumberedName& entry : list) {
            if (!entry.number) continue;
            if (!isByte(*entry.number)) {
                d_.error(entry.line, std::string("a ") + kind + " number lies in 0..255");
            } else if (!used.insert(*entry.number).second) {
                d_.error(entry.line, std::string(kind) + " number " + std::to_string(*entry.number) + " is already taken");
            } else if (!names.emplace(entry.name, *entry.number).second) {
                d_.error(entry.line, std::string("a ") + kind + " named " + quoted(entry.name) + " is already declared");
            }
        }
        // Automatic numbers start at 1 and pass over 26 and whatever is taken. Number 0 is
        // therefore given only when the source asks for it.
        int next = 1;
        for (const NumberedName& entry : list) {
            if (entry.number) continue;
            while (next == FILLER_NUMBER || used.count(next)) ++next;
            if (!isByte(next)) {
                d_.error(entry.line, std::string("more than 255 ") + kind + "s");
                return;
            }
            if (!names.emplace(entry.name, next).second) {
                d_.error(entry.line, std::string("a ") + kind + " named " + quoted(entry.name) + " is already declared");
            }
            used.insert(next);
        }
    }

    void numberCountersAndFlags() {
        symbols_.counters.emplace("moves", 0);
        numberList(a_.counters, symbols_.counters, "counter");
        numberList(a_.flags, symbols_.flags, "flag");
    }

    // --- vocabulary ----------------------------------------------------------

    bool checkWord(const std::string& word, int line, const char* kind) {
        if (word.size() > MAX_WORD_LENGTH) {
            d_.error(line, std::string("the ") + kind + " word " + word +
                               " is longer than 9 characters: the parser cuts what the player types to 9, so it "
                               "could never be matched");
            return false;
        }
        for (const char c : word) {
            // The cast matters where char is signed: a byte above 127 would turn negative, pass as
            // less than a blank and be refused.
            const auto b = static_cast<std::uint8_t>(c);
            if (b <= ' ' || b == END_OF_TEXT || b == 127 || b == END_MARK) {
                d_.error(line, std::string("the ") + kind + " word " + word + " holds a character a player cannot type");
                return false;
            }
        }
        return true;
    }

    void placeWord(Bytes& table, Bytes& map, std::vector<bool>& used, int slot, const std::string& word,
                   char mapByte, int line, const char* kind) {
        if (slot < 1 || slot > WORD_SLOTS) {
            d_.error(line, std::string("the ") + kind + " word " + word + " would take slot " + std::to_string(slot) +
                               ": the word table has 200 slots");
            return;
        }
        // Slots can clash because a verb or noun line may name its own starting slot, and the
        // words after it count on from there into slots that an earlier line filled.
        if (used[static_cast<std::size_t>(slot)]) {
            d_.error(line, std::string("the ") + kind + " word " + word + " would take slot " + std::to_string(slot) +
                               ", which another word holds");
            return;
        }
        used[static_cast<std::size_t>(slot)] = true;
        // The word starts one byte past slotOffset(slot), and the rest of the slot keeps the
        // blanks the table was filled with. Nothing here limits the length, so checkWord must have
        // passed the word first or it would run into the next slot. The map has one byte a slot
        // and counts from 0.
        table.replace(slotOffset(slot) + 1, word.size(), word);
        map[static_cast<std::size_t>(slot - 1)] = mapByte;
    }

    void buildVerbs() {
        Bytes table(WORD_TABLE_SIZE, ' ');
        Bytes map(MAP_SIZE, ' ');
        std::vector<bool> used(WORD_SLOTS + 1, false);
        int nextNumber = 1;
        int nextSlot = 1;
        for (const VerbDecl& verb : a_.verbs) {
            const int number = verb.number.value_or(nextNumber);
            // A verb without a number follows on from the verb before it, even if that one had an
            // explicit number: after verb 10 comes 11. The same holds for slots through nextSlot,
            // but the two run apart as soon as a verb has a second word.
            nextNumber = number + 1;
            if (number < 1 || number > MAX_MAPPED_NUMBER) {
                d_.error(verb.line, "verb number " + std::to_string(number) +
                                        " cannot be stored: the verb map holds verb numbers 1..223");
                continue;
            }
            // Counts verbs that have no action too, as the player can still type them: collision
            // must look at their rows, and the action table gets room for them.
            highestVerb_ = std::max(highestVerb_, number);
            int slot = verb.slot.value_or(nextSlot);
            for (const std::string& word : verb.words) {
                if (!checkWord(word, verb.line, "verb")) continue;
                if (!symbols_.verbs.emplace(word, number).second) {
                    d_.error(verb.line, "the verb word " + word + " is already declared");
                    continue;
                }
                // A blank in the map means that the slot number is itself the verb number. If verb
                // 1 has the words GO and WALK in slots 1 and 2, GO gets a blank and WALK a byte
                // that leads to verb 1. The next verb is number 2 in slot 3, so its first word
                // already needs a map byte.
                const char mapByte = slot == number ? ' ' : toChar(mapByteOf(number));
                placeWord(table, map, used, slot, word, mapByte, verb.line, "verb");
                ++slot;
            }
            nextSlot = slot;
        }
        image_.verbTable = table;
        image_.verbMap = map;
    }

    // Gives each noun word a slot, which is also its column in the action table. Unlike a verb's
    // words, the words of a noun line keep separate columns; what they share is the map byte,
    // which names the object or stays blank if the line has none.
    void buildNouns() {
        Bytes table(WORD_TABLE_SIZE, ' ');
        Bytes map(MAP_SIZE, ' ');
        std::vector<bool> used(WORD_SLOTS + 1, false);
        int nextSlot = 2;  // noun 1 stays empty: its column answers commands without a noun
        for (const NounDecl& noun : a_.nouns) {
            char mapByte = ' ';
            if (noun.object) {
                if (const auto object = symbols_.resolve(*noun.object, ArgKind::OBJECT, "the noun's object")) {
                    if (*object > MAX_MAPPED_NUMBER) {
                        d_.error(noun.line, "object " + std::to_string(*object) +
                                                " cannot be named by a noun: the noun map holds objects 1..223");
                    } else {
                        mapByte = toChar(mapByteOf(*object));
                    }
                }
            }
            int slot = noun.number.value_or(nextSlot);
            std::vector<std::string> placed;
            std::vector<int> columns;
            for (const std::string& word : noun.words) {
                if (!checkWord(word, noun.line, "noun")) continue;
                // symbols_.nouns gets a line's words only after the whole line is placed, so a
                // word repeated within the same line has to be looked for in placed.
                if (symbols_.nouns.count(word) || std::find(placed.begin(), placed.end(), word) != placed.end()) {
                    d_.error(noun.line, "the noun word " + word + " is already declared");
                    continue;
                }
                placeWord(table, map, used, slot, word, mapByte, noun.line, "noun");
                placed.push_back(word);
                columns.push_back(slot);
                // Remembered for collision, which needs the nouns a player can type, whether or
                // not an action uses them.
                nounSlots_.push_back(slot);
                ++slot;
            }
            // An action on any word of the line applies to all its words.
            for (const std::string& word : placed) symbols_.nouns[word] = columns;
            nextSlot = slot;
        }
        image_.nounTable = table;
        image_.nounMap = map;
    }

    // A raw block replaces the whole table built from the declarations, while symbols_ keeps the
    // declared words, so actions still find their verbs and nouns by name. A block that is refused
    // leaves the built table in place.
    void rawVocabulary(const std::optional<RawBlock>& block, Bytes& target, std::size_t size, const char* what) {
        if (!block) return;
        if (block->bytes.size() != size) {
            d_.error(block->line, std::string(what) + " must be exactly " + std::to_string(size) + " bytes, not " +
                                      std::to_string(block->bytes.size()));
        } else if (has26(block->bytes)) {
            d_.error(block->line, std::string(what) + " holds byte 26, which ends the data file for the interpreter");
        } else {
            target = block->bytes;
        }
    }

    // The raw blocks must come after the built tables, which would otherwise overwrite them, and
    // before buildActions, which checks noun steps against the noun map that is really stored.
    void buildVocabulary() {
        buildVerbs();
        buildNouns();
        rawVocabulary(a_.verbTable, image_.verbTable, WORD_TABLE_SIZE, "verb-table");
        rawVocabulary(a_.verbMap, image_.verbMap, MAP_SIZE, "verb-map");
        rawVocabulary(a_.nounTable, image_.nounTable, WORD_TABLE_SIZE, "noun-table");
        rawVocabulary(a_.nounMap, image_.nounMap, MAP_SIZE, "noun-map");
    }

    // --- objects, rooms, start ----------------------------------------------

    bool byteField(int value, int line, const std::string& what) {
        // The range is tested before the callers narrow the value to one byte; a weight of 256
        // would otherwise be stored as 0 without a word.
        if (!isByte(value)) {
            d_.error(line, what + " " + std::to_string(value) + " is no byte (0..255)");
            return false;
        }
        if (value == END_OF_TEXT) {
            d_.error(line, what + " 26 cannot be stored: byte 26 ends the data file for the interpreter (use 25 or 27)");
            return false;
        }
        return true;
    }

    bool nameField(const Bytes& name, std::size_t size, int line, const std::string& what) {
        if (name.size() > size) {
            d_.error(line, what + " is " + std::to_string(name.size()) + " characters long; the record holds " +
                               std::to_string(size));
            return false;
        }
        if (has26(name)) {
            d_.error(line, what + " holds byte 26, which ends the data file for the interpreter");
            return false;
        }
        return true;
    }

    // The fallback is for a location that was left out. A reference that can't be resolved gives 0
    // instead, and a value of 26 is reported but still returned.
    std::uint8_t location(const std::optional<Ref>& ref, std::uint8_t fallback, const char* what) {
        if (!ref) return fallback;
        const auto value = symbols_.resolve(*ref, ArgKind::LOCATION, what);
        if (value && *value == END_OF_TEXT) {
            d_.error(ref->line, std::string(what) + " =26 cannot be stored: byte 26 ends the data file");
        }
        return value.value_or(0);
    }

    void buildObjects() {
        for (const ObjectDecl* object : objects_) {
            Bytes record;
            if (!object) {
                record = fillerObjectRecord();
                image_.objects.push_back(record);
                continue;
            }
            const std::string what = "object " + quoted(object->name);
            const std::uint8_t at = location(object->at, 0, "the object's location");
            // An object without a home gets its starting location as home: one placed in room 5
            // has 5 in both bytes.
            const std::uint8_t home = location(object->home, at, "the object's home");
            // The results of these checks are not needed here: the record is finished either way,
            // so that the other fields are checked too, and the reported fault stops the build
            // later.
            byteField(object->weight, object->weightLine, what + ": weight");
            byteField(object->points, object->pointsLine, what + ": points");
            nameField(object->display, OBJECT_NAME_LENGTH, object->line, what + ": the name");
            record += toChar(at);
            record += toChar(home);
            record += toChar(static_cast<std::uint8_t>(object->weight));
            record += toChar(static_cast<std::uint8_t>(object->points));
            Bytes name = object->display;
            name.resize(OBJECT_NAME_LENGTH, ' ');
            record += name;
            checkObjectRecord(record, *object, what);
            image_.objects.push_back(record);
        }
    }

    // Looks for two records that are valid field by field but that the loader would misread as a
    // whole: one equal to the end mark, which would close the table early, and one that loses its
    // points when the trailing blanks are removed.
    void checkObjectRecord(const Bytes& record, const ObjectDecl& object, const std::string& what) {
        if (record == sections::endMarkRecord()) {
            d_.error(object.line, what + " would be 32 bytes of 255, the end mark of the object table");
            return;
        }
        // kept + 1 is the length left after trimming. With an empty name and 5 points the fourth
        // byte is no blank and all four number bytes stay. With 32 points that byte is a blank
        // too, so at most three stay and the points are gone. A record of blanks alone gives npos.
        const std::size_t kept = record.find_last_not_of(' ');
        if (kept != Bytes::npos && kept + 1 >= OBJECT_POINTS) return;
        if (a_.asFound) return;  // a database found so keeps its shortened record
        d_.error(object.line, what + ": the loader removes the blanks at the end of an object record, and with an "
                                     "empty name it would also remove the points (32 is a blank), so that reading "
                                     "them fails; give the object a name or other points");
    }

    void buildRooms() {
        static const char* directions[] = {"north", "south", "east", "west", "up", "down"};
        for (const RoomDecl* room : rooms_) {
            if (!room) {
                // The filler keeps its place in the table, so that the record of room 27 is still
                // the 27th.
                image_.rooms.push_back(fillerRoomRecord());
                continue;
            }
            Bytes record;
            for (std::size_t i = 0; i < EXIT_COUNT; ++i) {
                // An exit that is not declared is stored as 0.
                std::uint8_t exit = 0;
                if (room->exits[i]) {
                    const std::string what = std::string("the exit ") + directions[i];
                    exit = symbols_.resolve(*room->exits[i], ArgKind::ROOM, what).value_or(0);
                    if (exit == END_OF_TEXT) {
                        d_.error(room->exits[i]->line, what + " =26 cannot be stored: byte 26 ends the data file");
                    }
                }
                record += toChar(exit);
            }
            nameField(room->display, ROOM_NAME_LENGTH, room->line, "room " + quoted(room->name) + ": the name");
            Bytes name = room->display;
            name.resize(ROOM_NAME_LENGTH, ' ');
            record += name;
            if (record == sections::endMarkRecord()) {
                d_.error(room->line, "room " + quoted(room->name) + " would be 32 bytes of 255, the end mark");
            }
            image_.rooms.push_back(record);
        }
        if (a_.rooms.empty()) {
            d_.error(1, "an adventure needs at least one room");
            return;
        }
        if (a_.start) {
            const auto start = symbols_.resolve(*a_.start, ArgKind::ROOM, "the start room");
            if (start == END_OF_TEXT) d_.error(a_.start->line, "start room =26 cannot be stored: byte 26 ends the data file");
            // A start room that can't be resolved is set to 1 just to have a value; the fault
            // stops the build.
            image_.startRoom = start.value_or(1);
        } else {
            image_.startRoom = 1;
        }
    }

    // --- programs ------------------------------------------------------------

    void buildAutoActions() {
        // Reported at the first action that is too many, index MAX_REAL_ENTRIES. The limit leaves
        // room for writeHeader to store the count plus one in a byte.
        if (static_cast<int>(a_.autoActions.size()) > MAX_REAL_ENTRIES) {
            d_.error(a_.autoActions[MAX_REAL_ENTRIES].line, "more than 254 auto actions: the table holds no more");
            return;
        }
        for (const AutoDecl& action : a_.autoActions) {
            if (action.program.nounStep) {
                nounFault(*action.program.nounStep, "auto actions run before the first command too, when there is none");
            }
            ProgramCompiler compiler(symbols_, d_);
            if (auto bytes = compiler.compile(action.program, true, action.line)) {
                image_.autoActions.push_back(std::move(*bytes));
            }
        }
    }

    // A source marked as-found may keep such a step, as it has to reproduce a database that
    // already contains it.
    void nounFault(const ProgramStep& step, const std::string& when) {
        if (a_.asFound) return;
        d_.error(step.line, "'" + std::string(step.token->name) + "' looks up the object of the command's noun, but " +
                                when + ": object 0, failure 5 in play");
    }

    // What one cell of the action table holds: a raw pointer, a text or a compiled program.
    // layOutTexts asks for them in that order and turns the entry into a pointer.
    struct Entry {
        std::optional<int> rawPointer;
        Bytes program;
        std::optional<Bytes> text;  // stored as a text, not a program
        int line = 0;
    };

    std::optional<int> verbNumber(const Ref& ref) {
        if (ref.kind == Ref::Kind::NAME) {
            const auto found = symbols_.verbs.find(upperCase(ref.name));
            if (found == symbols_.verbs.end()) {
                d_.error(ref.line, "no verb has the word " + upperCase(ref.name));
                return std::nullopt;
            }
            return found->second;
        }
        if (!isByte(ref.value)) {
            d_.error(ref.line, "verb number " + std::to_string(ref.value) + " lies outside 0..255");
            return std::nullopt;
        }
        return ref.value;
    }

    // Gives the columns an action applies to. Without a noun that is column 1, and a noun's name
    // stands for all the words of its line, so LAMP with LANTERN in slots 2 and 3 gives both.
    // After a fault the list is empty and the action fills no cell.
    std::vector<int> nounColumns(const std::optional<Ref>& ref) {
        if (!ref) return {1};
        if (ref->kind == Ref::Kind::NAME) {
            const auto found = symbols_.nouns.find(upperCase(ref->name));
            if (found == symbols_.nouns.end()) {
                d_.error(ref->line, "no noun has the word " + upperCase(ref->name));
                return {};
            }
            return found->second;
        }
        if (ref->value < 1 || !isByte(ref->value)) {
            d_.error(ref->line, "noun number " + std::to_string(ref->value) + " lies outside 1..255");
            return {};
        }
        return {ref->value};
    }

    // A noun beyond nounsPerVerb is looked up in a later verb's row: the
    // first such lookup that meets a program, which would run in its place.
    std::optional<std::string> collision(const std::map<std::pair<int, int>, Entry>& cells, int perVerb) const {
        // Guards the divisions below, as a source may set nouns-per-verb itself.
        if (perVerb < 1) return std::nullopt;
        for (const int noun : nounSlots_) {
            if (noun <= perVerb) continue;
            for (int verb = 1; verb <= highestVerb_; ++verb) {
                // The entry number the command leads to, counted from 1, taken apart again into
                // the row and column where it really lies. With 3 nouns per verb, verb 2 with noun
                // 5 gives k = 11, which is row 3, column 2: the program of verb 3 with noun 2.
                const int k = verb * perVerb + noun;
                const int row = (k - 1) / perVerb;
                const int column = (k - 1) % perVerb + 1;
                const auto found = cells.find({row, column});
                if (found == cells.end()) continue;
                return "with nouns-per-verb " + std::to_string(perVerb) + ", verb " + std::to_string(verb) +
                       " with noun " + std::to_string(noun) + " would run the program of verb " +
                       std::to_string(row) + " with noun " + std::to_string(column) + " (line " +
                       std::to_string(found->second.line) + ")";
            }
        }
        return std::nullopt;
    }

    using Cells = std::map<std::pair<int, int>, Entry>;

    // The programs by verb and noun column, as the actions declare them.
    Cells collectCells() {
        Cells cells;
        for (const ActionDecl& action : a_.actions) {
            const auto verb = verbNumber(action.verb);
            const std::vector<int> columns = nounColumns(action.noun);
            Entry entry;
            entry.line = action.line;
            if (action.rawPointer) {
                // Pointers from 8 up stand for records of the text file, whose places are known
                // only once place has laid them out.
                if (*action.rawPointer < -32768 || *action.rawPointer > 7) {
                    d_.error(action.line, "@" + std::to_string(*action.rawPointer) +
                                              " would name records of the text file; a raw pointer lies in "
                                              "-32768..7 (qdb places the texts itself)");
                    continue;
                }
                entry.rawPointer = *action.rawPointer;
            } else if (action.text.given) {
                Bytes text;
                for (const Bytes& piece : action.text.pieces) text += piece;
                entry.text = text;
            } else {
                ProgramCompiler compiler(symbols_, d_);
                const auto bytes = compiler.compile(action.program, false, action.line);
                if (!bytes) continue;
                entry.program = std::move(*bytes);
            }
            // The test for a missing verb waits until here so that faults in the noun and the
            // program are reported in the same run.
            if (!verb) continue;
            // An action may give a verb by a number that no verb line declares; its row must still
            // fit in the table.
            highestVerb_ = std::max(highestVerb_, *verb);
            if (const auto& step = action.program.nounStep) {
                for (const int column : columns) {
                    // The object comes from the noun map's byte for the column. A column past the
                    // end of the map, or a byte that gives 0 or less, means that the noun names no
                    // object.
                    const int object = column <= static_cast<int>(MAP_SIZE) ? byteAt(image_.nounMap, static_cast<std::size_t>(column - 1)) - MAP_OFFSET : 0;
                    if (column == 1) {
                        nounFault(*step, "a command without a noun (column 1) has none");
                    } else if (object <= 0) {
                        nounFault(*step, "noun " + std::to_string(column) + " names no object");
                    }
                }
            }
            for (const int column : columns) {
                // An action on several columns puts a copy of its entry in each. This costs no
                // extra text records, as place stores equal bytes once. If a cell is taken, the
                // first action keeps it.
                const auto [at, fresh] = cells.emplace(std::make_pair(*verb, column), entry);
                if (!fresh) {
                    d_.error(action.line, "verb " + std::to_string(*verb) + " with noun " + std::to_string(column) +
                                              " has a program already (line " + std::to_string(at->second.line) + ")");
                }
            }
        }
        return cells;
    }

    // nounsPerVerb: the setting, or the narrowest row that keeps every noun
    // off another verb's programs.
    std::optional<int> rowWidth(const Cells& cells) {
        int highestNoun = 1;
        for (const auto& [key, entry] : cells) highestNoun = std::max(highestNoun, key.second);
        if (!a_.nounsPerVerb) {
            // Starts at the highest column that has a program and widens until collision finds
            // nothing. Say three verbs, nouns 2 to 4 and one program, for verb 3 with noun 2. At
            // width 2, verb 2 with noun 4 is entry 8, that very program; at width 3 no noun meets
            // it. The search ends at the latest when the row covers the highest noun slot, as
            // collision then has nothing to look up.
            int perVerb = highestNoun;
            while (collision(cells, perVerb)) ++perVerb;
            if (!isByte(perVerb)) {
                d_.error(1, "noun " + std::to_string(perVerb) + " has a program, but the header holds at most 255 nouns per verb");
                return std::nullopt;
            }
            return perVerb;
        }
        // A width set by the source is never changed, only checked. It is returned even after a
        // fault, so that buildActions can go on and check the size of the table.
        const int perVerb = *a_.nounsPerVerb;
        if (highestNoun > perVerb && !cells.empty()) {
            d_.error(1, "nouns-per-verb " + std::to_string(perVerb) + " is less than noun " +
                            std::to_string(highestNoun) + ", which has a program: its entries would fall into "
                                                          "the next verb's row");
        } else if (const auto clash = collision(cells, perVerb)) {
            d_.error(1, *clash);
        }
        return perVerb;
    }

    void buildActions() {
        const Cells cells = collectCells();
        const auto perVerb = rowWidth(cells);
        if (!perVerb) return;
        nounsPerVerb_ = *perVerb;
        // The extra row is for verb 0, as verb v starts after v full rows. Verbs up to 3 with 3
        // nouns each need 12 entries, and verb 3 with noun 2 is entry 11, stored at index 10.
        const long count = a_.actionEntries ? *a_.actionEntries : static_cast<long>(highestVerb_ + 1) * *perVerb;
        // The header stores the number of entries in a signed 16-bit field.
        if (count > 32767) {
            d_.error(1, "the action table would need " + std::to_string(count) + " entries, more than 32767");
            return;
        }
        entries_.assign(static_cast<std::size_t>(count), Entry{});
        for (const auto& [key, entry] : cells) {
            const long k = static_cast<long>(key.first) * *perVerb + key.second;
            // Possible when the source sets the number of entries itself and makes the table
            // shorter than its actions need.
            if (k < 1 || k > count) {
                d_.error(entry.line, "verb " + std::to_string(key.first) + " with noun " + std::to_string(key.second) +
                                         " would be entry " + std::to_string(k) + ", beyond the " +
                                         std::to_string(count) + " entries of the action table");
                continue;
            }
            entries_[static_cast<std::size_t>(k - 1)] = entry;
        }
    }

    // --- introduction --------------------------------------------------------

    void buildIntroduction() {
        const int line = a_.intro.line ? a_.intro.line : 1;
        std::vector<Bytes> items;
        // Items given one by one are kept exactly as they stand, so the source must supply the
        // closing byte 255 itself. Otherwise the pieces are joined and splitIntroduction adds it.
        if (a_.intro.explicitItems) {
            items = a_.intro.pieces;
            if (items.empty() || items.back().empty() || byteAt(items.back(), items.back().size() - 1) != END_MARK) {
                d_.error(line, "the last introduction item must end in byte 255 (\\xFF): that byte ends the section");
            }
        } else {
            Bytes text;
            for (const Bytes& piece : a_.intro.pieces) text += piece;
            items = splitIntroduction(text);
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Bytes& item = items[i];
            if (has26(item)) d_.error(line, "the introduction holds byte 26, which ends the data file for the interpreter");
            if (!textItemText(item)) {
                d_.error(line, "the introduction item \"" + item +
                                   "\" cannot be written: a double quote with a comma, a line end or blanks at its "
                                   "ends, or a zero byte");
            }
            if (i + 1 < items.size() && !item.empty() && byteAt(item, item.size() - 1) == END_MARK) {
                d_.error(line, "an introduction item ends in byte 255 before the last one: the loader would stop there");
            }
        }
        image_.introItems = items;
    }

    // --- texts ---------------------------------------------------------------

    Int16 place(const Bytes& records, int line, const std::string& what) {
        // Expects whole records, as padded and objectRecords deliver them; a remainder would not
        // be counted here.
        const std::size_t count = records.size() / RECORD_SIZE;
        if (count > MAX_TEXT_RECORDS) {
            d_.error(line, what + " takes " + std::to_string(count) + " records (" + std::to_string(records.size()) +
                               " bytes); a text holds at most eight records (256 bytes)");
            return 0;
        }
        // Equal records are stored once and share a pointer, whether they came from a text or a
        // program. This comes before the test for a full file, so a repeated text still finds its
        // place there.
        if (const auto found = placed_.find(records); found != placed_.end()) return found->second;
        const long first = static_cast<long>(image_.recordCount()) + 1;
        const long pointer = pointerOf(static_cast<std::int32_t>(first), static_cast<std::int32_t>(count));
        // Tested while the pointer is still a long, as the cast to Int16 below could not hold a
        // larger value. The text file grows only after this test has passed.
        if (pointer > 32767) {
            d_.error(line, what + " would start at record " + std::to_string(first) +
                               ": its pointer would pass 32767 (the text file is full)");
            return 0;
        }
        image_.textFile += records;
        placed_.emplace(records, static_cast<Int16>(pointer));
        return static_cast<Int16>(pointer);
    }

    // An empty result means that the source gave no raw pointer and the caller should place the
    // text. A pointer out of range gives 0 instead, so the caller stops there.
    std::optional<Int16> rawPointer(const TextDecl& text, const std::string& what) {
        if (!text.rawPointer) return std::nullopt;
        if (*text.rawPointer < -32768 || *text.rawPointer > 7) {
            d_.error(text.line, what + ": @" + std::to_string(*text.rawPointer) +
                                    " would name records of the text file; a raw pointer lies in -32768..7");
            return Int16{0};
        }
        return static_cast<Int16>(*text.rawPointer);
    }

    static Bytes padded(Bytes bytes, char fill) {
        // Rounds up to whole records, with at least one: 33 bytes become 2 records of 32, and an
        // empty text becomes one record of filling.
        const std::size_t records = std::max<std::size_t>(1, (bytes.size() + RECORD_SIZE - 1) / RECORD_SIZE);
        bytes.resize(records * RECORD_SIZE, fill);
        return bytes;
    }

    Int16 joinedText(const TextDecl& text, const std::string& what, int line) {
        if (!text.given) {
            d_.error(line, what + " has no text");
            return 0;
        }
        if (auto raw = rawPointer(text, what)) return *raw;
        Bytes bytes;
        for (const Bytes& piece : text.pieces) bytes += piece;
        return place(padded(bytes, ' '), text.line, what + "'s text");
    }

    // Unlike the other texts, whose pieces are joined into one run of bytes, an object's pieces
    // each begin a new record and are wrapped by objectRecords. A text that is given but has no
    // pieces becomes one blank record.
    Int16 objectText(const ObjectDecl& object) {
        const std::string what = "object " + quoted(object.name);
        if (!object.text.given) {
            d_.error(object.line, what + " has no text (it is shown while the object lies in the player's room)");
            return 0;
        }
        if (auto raw = rawPointer(object.text, what)) return *raw;
        Bytes records;
        for (const Bytes& piece : object.text.pieces) {
            for (const Bytes& record : objectRecords(piece)) records += record;
        }
        if (records.empty()) records = Bytes(RECORD_SIZE, ' ');
        return place(records, object.text.line, what + "'s text");
    }

    // The end texts are optional, so one that is missing gets pointer 0 and no fault.
    Int16 endText(const TextDecl& text, const char* what) {
        if (!text.given) return 0;
        return joinedText(text, what, text.line);
    }

    void layOutTexts() {
        Bytes signature = SIGNATURE;
        signature.resize(RECORD_SIZE, ' ');
        // The text file opens with the signature record and a record of zero bytes. Both must be
        // there before the first call of place, which numbers new records from what the file
        // already holds.
        image_.textFile = signature + Bytes(RECORD_SIZE, '\0');
        auto& pointers = image_.pointers;
        // The pointers go in one list without separators: objects, object end text, rooms, room
        // end text, messages, action entries. Fillers and empty cells add a 0, since leaving one
        // out would shift all the pointers after it.
        for (const ObjectDecl* object : objects_) pointers.push_back(object ? objectText(*object) : Int16{0});
        pointers.push_back(endText(a_.objectEndText, "object-end-text"));
        for (const RoomDecl* room : rooms_) {
            pointers.push_back(room ? joinedText(room->text, "room " + quoted(room->name), room->line) : Int16{0});
        }
        pointers.push_back(endText(a_.roomEndText, "room-end-text"));
        for (const MessageDecl* message : messages_) {
            pointers.push_back(message ? joinedText(message->text, "message " + quoted(message->name), message->line)
                                       : Int16{0});
        }
        for (const Entry& entry : entries_) {
            if (entry.rawPointer) {
                pointers.push_back(static_cast<Int16>(*entry.rawPointer));
            } else if (entry.line == 0) {
                pointers.push_back(0);
            } else if (entry.text) {
                pointers.push_back(place(padded(*entry.text, ' '), entry.line, "the action's text"));
            } else {
                // Programs are filled up with zero bytes, texts with blanks.
                pointers.push_back(place(padded(entry.program, '\0'), entry.line, "the program"));
            }
        }
    }

    void writeHeader() {
        DatabaseHeader header;
        header.reserved = static_cast<std::uint8_t>(a_.headerReserved);
        header.nounsPerVerb = static_cast<std::uint8_t>(nounsPerVerb_);
        // The end fields hold the count plus one. With 10 objects objectEnd is 11, the place of
        // the object end text in the pointer list. The casts fit for these lists because number
        // and buildAutoActions have already enforced their limits.
        header.objectEnd = static_cast<std::uint8_t>(objects_.size() + 1);
        header.roomEnd = static_cast<std::uint8_t>(rooms_.size() + 1);
        header.messageCount = static_cast<std::uint8_t>(messages_.size());
        header.autoActionEnd = static_cast<std::uint8_t>(image_.autoActions.size() + 1);
        header.reservedPair = static_cast<Int16>(a_.headerReservedPair);
        header.actionEntryCount = static_cast<Int16>(entries_.size());
        image_.setHeader(header);
    }

    const Adventure& a_;
    Diagnostics& d_;
    Symbols symbols_;
    Image image_;
    // These pointers lead into the adventure's own lists, so the adventure must stay alive and
    // unchanged while the Builder works.
    std::vector<const RoomDecl*> rooms_;
    std::vector<const ObjectDecl*> objects_;
    std::vector<const MessageDecl*> messages_;
    // The action table in its stored order: entry k is at index k - 1.
    std::vector<Entry> entries_;
    // The padded bytes of each stored text or program with its pointer, which lets place find
    // repeats.
    std::map<Bytes, Int16> placed_;
    std::vector<int> nounSlots_;
    int highestVerb_ = 0;
    int nounsPerVerb_ = 1;
};

}  // namespace

// Faults already in the diagnostics count as well: the result is empty if they are not ok when the
// build begins.
std::optional<Image> buildImage(const Adventure& adventure, Diagnostics& diagnostics) {
    return Builder(adventure, diagnostics).build();
}

// Stops after a failed parse, as building a half-read adventure would add faults that merely
// follow from the first ones.
std::optional<Image> buildSource(const std::string& source, Diagnostics& diagnostics) {
    const Adventure adventure = parseSource(source, diagnostics);
    if (!diagnostics.ok()) return std::nullopt;
    return buildImage(adventure, diagnostics);
}

}  // namespace quorvan::qdb
