/*
 * Writes a loaded database back as source text that qdb can build. dumpSource first refuses a
 * database that does not load or has an entry without a text pointer, then chooseRendering makes
 * trial dumps and builds them to settle how the vocabulary and table size are written, and only
 * then does the real dump go to the caller's stream. Each dump uses a fresh Dumper, which makes
 * names and word groups first and writes the sections afterwards, so that the sections refer to
 * rooms, objects and messages by the same names. Programs are rendered twice, because the counters
 * and flags they use are declared ahead of them.
 */
#include "Dumper.h"

#include <array>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

#include "Builder.h"
#include "Checker.h"
#include "ProgramDecoder.h"
#include "SourceParser.h"
#include "SourceWriter.h"
#include "WordTables.h"

namespace quorvan::qdb {
namespace {

constexpr std::size_t FILLER = FILLER_NUMBER;

std::string str(long value) { return std::to_string(value); }

// A joined text without the blanks at its end, as far as that keeps its
// number of records.
Bytes joinedText(const Bytes& records) {
    // With three records whose text fits in two, the cut would lose the third record, so the text
    // is kept up to 2 * RECORD_SIZE + 1 bytes: one blank stays in the last record and holds the
    // count at three.
    Bytes text = withoutTrailingBlanks(records);
    const std::size_t count = records.size() / RECORD_SIZE;
    if (count > 1 && text.size() <= (count - 1) * RECORD_SIZE) text = records.substr(0, (count - 1) * RECORD_SIZE + 1);
    return text;
}

// Nouns written on one noun line. A mapByte equal to MAP_OFFSET stands for no object, and the line
// then gets no arrow.
struct NounGroup {
    std::vector<WordSlot> words;  // consecutive slots
    int mapByte = MAP_OFFSET;
};

// Renders one image once. The image and the stream are held by reference and must outlive the
// Dumper, while the header is a copy. Set the choices before calling dump, because the preparation
// already depends on them.
class Dumper {
public:
    Dumper(const Image& image, std::ostream& out) : image_(image), header_(image.header()), out_(out) {}

    // prepare must come first, since the sections look up names, fillers and noun groups. It
    // appends to those lists, so a second dump on the same Dumper would number and group things
    // wrongly. The programs come last, after the declarations of what they refer to.
    void dump(const std::string& title) {
        prepare();
        out_ << "# " << title << ", written by qdb dump.\n";
        settings();
        introduction();
        vocabulary();
        countersAndFlags();
        rooms();
        objects();
        messages();
        endTexts();
        renderPrograms(out_);
    }

    // Must be true when slotWords cannot split one of the word tables, because prepareVocabulary
    // takes its results without checking them.
    void setRawVocabulary(bool raw) { rawVocabulary_ = raw; }
    void setAsFound(bool asFound) { asFound_ = asFound; }
    void setAutoBodies(bool bodies) { autoBodies_ = bodies; }
    void setTableSize(std::optional<int> perVerb, std::optional<int> entries) {
        perVerbSetting_ = perVerb;
        entriesSetting_ = entries;
    }

private:
    // --- names -----------------------------------------------------------------

    bool roomFiller() const {
        // An entry counts as filler only if its record has the standard filler content and its
        // text pointer is present and 0. A missing pointer compares unequal to 0, so such an entry
        // is treated as a real one.
        return image_.rooms.size() >= FILLER && image_.rooms[FILLER - 1] == fillerRoomRecord() &&
               image_.roomText(FILLER) == Int16{0};
    }
    bool objectFiller() const {
        return image_.objects.size() >= FILLER && image_.objects[FILLER - 1] == fillerObjectRecord() &&
               image_.objectText(FILLER) == Int16{0};
    }
    bool messageFiller() const {
        // Messages have no record of their own, so the zero pointer alone decides.
        return header_.messageCount >= FILLER && image_.messageText(FILLER) == Int16{0};
    }

    void prepare() {
        // The two words are reserved because locationRef writes them for places that are not
        // rooms; a room of that name would be mixed up with them.
        NameMaker roomNames({"carried", "nowhere"});
        for (std::size_t r = 1; r <= image_.rooms.size(); ++r) {
            roomNames_.push_back(roomNames.make(roomNameField(image_.rooms[r - 1]), "room" + str(static_cast<long>(r))));
        }
        NameMaker objectNames;
        for (std::size_t n = 1; n <= image_.objects.size(); ++n) {
            Bytes name = withoutTrailingBlanks(objectNameField(image_.objects[n - 1]));
            // Each article is tried on what the one before left. "an old lamp" fails the test for
            // "a ", since its second character is "n", and then loses "an " to become "old lamp".
            for (const char* article : {"a ", "an ", "the ", "some "}) {
                const std::string a = article;
                if (lowerCase(name.substr(0, a.size())) == a) name = name.substr(a.size());
            }
            objectNames_.push_back(objectNames.make(name, "object" + str(static_cast<long>(n))));
        }
        NameMaker messageNames;
        for (std::size_t m = 1; m <= header_.messageCount; ++m) {
            const Bytes text = textOf(image_, image_.messageText(m).value_or(0));
            std::string words;
            int count = 0;
            for (std::size_t i = 0; i < text.size() && count < 3; ++i) {
                const bool letter = std::isalpha(static_cast<unsigned char>(text[i])) && static_cast<unsigned char>(text[i]) < 128;
                if (letter) words += text[i];
                if (!letter && !words.empty() && words.back() != ' ') {
                    words += ' ';
                    ++count;
                }
            }
            messageNames_.push_back(messageNames.make(words, "message" + str(static_cast<long>(m))));
        }
        // Has to be set before any reference is made: roomRef, objectRef and messageRef write a
        // filler by number because the dump leaves out its entry and so never declares its name.
        fillers_ = {roomFiller(), objectFiller(), messageFiller()};
        if (!rawVocabulary_) prepareVocabulary();
    }

    // A number that has no declared name is written with an equals sign: with 30 rooms, value 40
    // becomes "=40". Zero takes the same path.
    std::string roomRef(int value) const {
        if (value >= 1 && value <= static_cast<int>(roomNames_.size()) && !(value == FILLER && fillers_[0])) {
            return roomNames_[static_cast<std::size_t>(value - 1)];
        }
        return std::string("=").append(str(value));
    }
    // Zero and CARRIED are tested before the room names, so a location byte equal to CARRIED never
    // turns into a room, however many rooms there are.
    std::string locationRef(int value) const {
        if (value == 0) return "nowhere";
        if (value == CARRIED) return "carried";
        return roomRef(value);
    }
    std::string objectRef(int value) const {
        if (value >= 1 && value <= static_cast<int>(objectNames_.size()) && !(value == FILLER && fillers_[1])) {
            return objectNames_[static_cast<std::size_t>(value - 1)];
        }
        return std::string("=").append(str(value));
    }
    std::string messageRef(int value) const {
        if (value >= 1 && value <= static_cast<int>(messageNames_.size()) && !(value == FILLER && fillers_[2])) {
            return messageNames_[static_cast<std::size_t>(value - 1)];
        }
        return std::string("=").append(str(value));
    }
    // Not const, because it notes the number as used; countersAndFlags declares what was noted.
    // Counter 0 has the fixed name "moves" and is not noted, so it gets no declaration.
    std::string counterRef(int value) {
        if (value == 0) return "moves";
        counters_.insert(value);
        return "counter" + str(value);
    }
    // Notes the number as counterRef does, but has no special case: flag 0 becomes "flag0" and is
    // declared like the others.
    std::string flagRef(int value) {
        flags_.insert(value);
        return "flag" + str(value);
    }

    // --- settings and introduction --------------------------------------------

    void settings() {
        // Collected apart from the output, so that the blank line in front appears only when there
        // is at least one setting.
        std::ostringstream s;
        if (asFound_) s << "# qdb check finds faults in this database; as-found keeps them.\nas-found\n";
        if (header_.reserved != 0) s << "header-reserved " << int{header_.reserved} << "\n";
        if (header_.reservedPair != 0) s << "header-reserved-pair " << header_.reservedPair << "\n";
        if (perVerbSetting_) s << "nouns-per-verb " << *perVerbSetting_ << "\n";
        if (entriesSetting_) s << "action-entries " << *entriesSetting_ << "\n";
        // Names the kinds that reach the filler's number and have a real entry there. A kind with
        // fewer entries, or with the filler in place, is not listed.
        std::string use26;
        if (image_.rooms.size() >= FILLER && !fillers_[0]) use26 += " rooms";
        if (image_.objects.size() >= FILLER && !fillers_[1]) use26 += " objects";
        if (header_.messageCount >= FILLER && !fillers_[2]) use26 += " messages";
        if (!use26.empty()) s << "use-26" << use26 << "\n";
        if (!s.str().empty()) out_ << "\n" << s.str();
    }

    void introduction() {
        const auto& items = image_.introItems;
        Bytes text;
        for (std::size_t i = 0; i + 1 < items.size(); ++i) text += items[i];
        // Free text is used only if splitting it again gives exactly the stored items, with the
        // end mark as the last one. Otherwise the items are written one by one as quoted strings,
        // which keeps their borders.
        const bool free = !items.empty() && items.back() == Bytes(1, toChar(END_MARK)) && splitIntroduction(text) == items;
        // An introduction that holds nothing but the end mark is left out altogether.
        if (free && text.empty()) return;
        out_ << "\nintro" << (free ? "" : " items") << "\n";
        if (free) {
            for (const std::string& line : textLines(text)) out_ << "  " << line << "\n";
        } else {
            for (const Bytes& item : items) out_ << "  " << quotedString(item) << "\n";
        }
    }

    // --- vocabulary ------------------------------------------------------------

    void prepareVocabulary() {
        // The results are taken without a test: this runs only when the raw vocabulary is off,
        // which needs both tables to split into words.
        verbWords_ = *slotWords(image_.verbTable);
        const std::vector<WordSlot> nouns = *slotWords(image_.nounTable);
        for (const WordSlot& w : nouns) {
            const int mapByte = byteAt(image_.nounMap, static_cast<std::size_t>(w.slot - 1));
            // Neighbours that name the same object and have the same programs
            // are written as one noun line, as qdb's own sources group them.
            const bool numeric = parseInteger(w.word).has_value() ||
                                 (!groups_.empty() && parseInteger(groups_.back().words.front().word).has_value());
            // Comparing with the last word of the group is enough, as each word before it was
            // matched to its neighbour in the same way. A word that reads as a number always
            // stands alone, because nounRef refers to such a noun by its slot number.
            if (!groups_.empty() && !numeric && groups_.back().words.back().slot + 1 == w.slot &&
                groups_.back().mapByte == mapByte && sameEntries(groups_.back().words.back().slot, w.slot)) {
                groups_.back().words.push_back(w);
            } else {
                groups_.push_back({{w}, mapByte});
            }
        }
    }

    // Compares two columns of the action table. With 10 nouns per verb, slots 3 and 4 match if
    // entries 3 and 4, 13 and 14, 23 and 24 and so on hold equal pointers.
    bool sameEntries(int a, int b) const {
        const int perVerb = header_.nounsPerVerb;
        // A slot beyond the nouns per verb has no column: two such slots count as the same, and
        // one with a column never matches one without.
        if (perVerb == 0 || a > perVerb || b > perVerb) return a > perVerb && b > perVerb;
        for (long row = 0; (row + 1) * perVerb <= header_.actionEntryCount; ++row) {
            if (entry(row * perVerb + a) != entry(row * perVerb + b)) return false;
        }
        return true;
    }

    // k counts from 1, so noun n of verb v is entry v * nounsPerVerb + n.
    Int16 entry(long k) const {
        return image_.actionEntry(static_cast<std::size_t>(k));
    }

    void vocabulary() {
        if (rawVocabulary_) {
            out_ << "\n# The vocabulary as raw bytes: its layout is not qdb's.\n";
            rawBlock("verb-table", image_.verbTable);
            rawBlock("verb-map", image_.verbMap);
            rawBlock("noun-table", image_.nounTable);
            rawBlock("noun-map", image_.nounMap);
            return;
        }
        out_ << "\n";
        // These follow the numbers a plain line is expected to have, so that number and slot are
        // written only where the table departs from them. After a verb with number 1 in slots 1
        // and 2, number 2 in slot 3 needs neither, while number 5 in slot 3 gets "number 5".
        int nextNumber = 1;
        int nextSlot = 1;
        for (std::size_t i = 0; i < verbWords_.size();) {
            const int number = verbNumberOf(image_.verbMap, verbWords_[i].slot);
            out_ << "verb";
            const int firstSlot = verbWords_[i].slot;
            int slot = firstSlot;
            // Takes words as long as the slots run on and the verb number stays the same. The
            // first word always passes, so the outer loop moves on each time.
            while (i < verbWords_.size() && verbWords_[i].slot == slot &&
                   verbNumberOf(image_.verbMap, verbWords_[i].slot) == number) {
                out_ << " " << lowerCase(verbWords_[i].word);
                ++slot;
                ++i;
            }
            if (number != nextNumber) out_ << " number " << number;
            if (firstSlot != nextSlot) out_ << " slot " << firstSlot;
            out_ << "\n";
            nextNumber = number + 1;
            nextSlot = slot;
        }
        // Starts at 2 because noun 1 stands for an action without a noun. After a group in slots 2
        // and 3, one that begins in slot 6 is written with "number 6".
        int nextNoun = 2;
        for (const NounGroup& group : groups_) {
            out_ << "noun";
            for (const WordSlot& w : group.words) out_ << " " << lowerCase(w.word);
            if (group.mapByte != MAP_OFFSET) out_ << " -> " << objectRef(group.mapByte - MAP_OFFSET);
            if (group.words.front().slot != nextNoun) out_ << " number " << group.words.front().slot;
            out_ << "\n";
            nextNoun = group.words.back().slot + 1;
        }
    }

    void rawBlock(const char* name, const Bytes& bytes) {
        out_ << name;
        for (std::size_t i = 0; i < bytes.size(); i += 40) {
            out_ << (i == 0 ? " " : "  ") << quotedString(bytes.substr(i, 40)) << "\n";
        }
    }

    // --- entries ---------------------------------------------------------------

    void countersAndFlags() {
        // Counters and flags appear in programs only: the programs are made
        // once without being kept, so that the numbers they use are known here,
        // and written at the end.
        std::ostream discard(nullptr);
        // A stream without a buffer drops what it is given, yet the arguments are still made, and
        // that is what fills counters_ and flags_. With the auto bodies left out, only the
        // counters and flags of the action table are found and declared.
        renderPrograms(discard);
        if (counters_.empty() && flags_.empty()) return;
        out_ << "\n";
        for (const int c : counters_) out_ << "counter counter" << c << " " << c << "\n";
        for (const int f : flags_) out_ << "flag flag" << f << " " << f << "\n";
    }

    // With records set, each record becomes its own quoted line and keeps its borders, as objects
    // need; without it the records are joined and split into lines anew, as for rooms.
    void text(const std::string& indent, Int16 p, bool records) {
        // A pointer whose span does not start at 1 or later has no text to show, so the pointer
        // value itself is written after "@".
        if (spanOf(p).first < 1) {
            out_ << indent << "text @" << p << "\n";
            return;
        }
        const Bytes bytes = textOf(image_, p);
        std::vector<std::string> lines;
        if (records) {
            for (std::size_t r = 0; r < bytes.size(); r += RECORD_SIZE) {
                lines.push_back(quotedString(withoutTrailingBlanks(bytes.substr(r, RECORD_SIZE))));
            }
        } else {
            lines = textLines(joinedText(bytes));
        }
        out_ << indent << "text " << lines[0] << "\n";
        for (std::size_t i = 1; i < lines.size(); ++i) out_ << indent << "     " << lines[i] << "\n";
    }

    void rooms() {
        static const char* directions[] = {"north", "south", "east", "west", "up", "down"};
        out_ << "\n";
        for (std::size_t r = 1; r <= image_.rooms.size(); ++r) {
            if (r == FILLER && fillers_[0]) continue;
            const Bytes& record = image_.rooms[r - 1];
            out_ << "room " << roomNames_[r - 1] << " " << quotedString(withoutTrailingBlanks(roomNameField(record))) << "\n";
            // The exits are the first bytes of the room record, in the order of the names above,
            // so EXIT_COUNT must not exceed the six names. A zero byte means no exit and gets no
            // line.
            for (std::size_t d = 0; d < EXIT_COUNT; ++d) {
                if (record[d] != '\0') out_ << "  " << directions[d] << " " << roomRef(byteAt(record, d)) << "\n";
            }
            text("  ", image_.roomText(r).value_or(0), false);
        }
        out_ << "\nstart " << roomRef(image_.startRoom) << "\n";
    }

    void objects() {
        for (std::size_t n = 1; n <= image_.objects.size(); ++n) {
            if (n == FILLER && fillers_[1]) continue;
            const Bytes& record = image_.objects[n - 1];
            // The OBJECT_ constants count the record's bytes from 1, hence the subtraction.
            const int location = byteAt(record, OBJECT_LOCATION - 1);
            const int home = byteAt(record, OBJECT_HOME - 1);
            const int weight = byteAt(record, OBJECT_WEIGHT - 1);
            const int points = byteAt(record, OBJECT_POINTS - 1);
            out_ << "\nobject " << objectNames_[n - 1] << " " << quotedString(withoutTrailingBlanks(objectNameField(record))) << "\n";
            if (location != 0) out_ << "  at " << locationRef(location) << "\n";
            // A home equal to the location is not written. Location 3 with home 3 gives only "at",
            // location 0 with home 3 gives only "home", and location 3 with home 0 gives both, the
            // second as "home nowhere".
            if (home != location) out_ << "  home " << locationRef(home) << "\n";
            if (weight == FIXED_WEIGHT) out_ << "  weight fixed\n";
            if (weight != 0 && weight != FIXED_WEIGHT) out_ << "  weight " << weight << "\n";
            if (points != 0) out_ << "  points " << points << "\n";
            text("  ", image_.objectText(n).value_or(0), true);
        }
    }

    void messageText(const std::string& head, Int16 p) {
        if (spanOf(p).first < 1) {
            out_ << head << " @" << p << "\n";
            return;
        }
        const std::vector<std::string> lines = textLines(joinedText(textOf(image_, p)));
        // A single line stays behind the head; several go below it, each indented.
        if (lines.size() == 1) {
            out_ << head << " " << lines[0] << "\n";
            return;
        }
        out_ << head << "\n";
        for (const std::string& line : lines) out_ << "  " << line << "\n";
    }

    void messages() {
        if (header_.messageCount == 0) return;
        out_ << "\n";
        for (std::size_t m = 1; m <= header_.messageCount; ++m) {
            if (m == FILLER && fillers_[2]) continue;
            messageText("message " + messageNames_[m - 1], image_.messageText(m).value_or(0));
        }
    }

    void endTexts() {
        // The header's end numbers themselves are used as indexes here, and the pointer found at
        // each may carry a text of its own. Zero or no pointer means there is nothing to write.
        const Int16 objectEnd = image_.objectText(header_.objectEnd).value_or(0);
        const Int16 roomEnd = image_.roomText(header_.roomEnd).value_or(0);
        if (objectEnd != 0) messageText("\nobject-end-text", objectEnd);
        if (roomEnd != 0) messageText("\nroom-end-text", roomEnd);
    }

    // --- programs --------------------------------------------------------------

    std::string argument(ArgKind kind, std::uint8_t value) {
        switch (kind) {
            case ArgKind::OBJECT: return objectRef(value);
            case ArgKind::LOCATION: return locationRef(value);
            case ArgKind::ROOM: return roomRef(value);
            case ArgKind::COUNTER: return counterRef(value);
            case ArgKind::FLAG: return flagRef(value);
            case ArgKind::MESSAGE: return messageRef(value);
            case ArgKind::NUMBER: return str(value);
            case ArgKind::SIGNED: return value == 0 ? "=0" : str(signedValueOf(value));
            // A byte with the default value gives an empty string, and program then leaves the
            // argument out; another value has to be written to survive a rebuild.
            case ArgKind::IGNORED: return value == IGNORED_DEFAULT ? "" : std::string("=").append(str(value));
        }
        return std::string("=").append(str(value));
    }

    // The program's tokens, one clause a line, each line handed to emit as it
    // is made: an auto action may be as long as the data file.
    template <typename Emit>
    void program(const Bytes& bytes, bool autoAction, const Emit& emit) {
        // An auto action of exactly two zero bytes has no lines at all; its "auto" line alone
        // stands for it.
        if (autoAction && bytes == Bytes(2, '\0')) return;
        std::string line;
        bool lastWasCondition = false;
        // Puts a colon between a condition and the action after it, and a comma elsewhere, so two
        // conditions, two actions and an end read as "c1, c2: a1, a2, end". "end" is no action
        // here, so even right after a condition it gets a comma.
        const auto add = [&](const std::string& item, bool condition) {
            const bool action = !condition && item != "end";
            const char* separator = line.empty() ? "" : lastWasCondition && action ? ": " : ", ";
            if (line.size() + std::strlen(separator) + item.size() > 96) {
                emit(line);  // a line end separates tokens as well
                line.clear();
                separator = "";
            }
            line.append(separator).append(item);
            lastWasCondition = condition;
        };
        const auto raw = [&](std::size_t from) {
            std::size_t end = bytes.size();
            if (end > from && bytes.back() == '\0') --end;  // the closing zero the build adds again
            for (std::size_t i = from; i < end; ++i) add("byte " + str(byteAt(bytes, i)), false);
        };
        TokenCursor cursor(bytes);
        while (const auto t = cursor.next()) {
            if (!t->token) {  // an undefined token takes no argument bytes
                add("byte " + str(t->byte), false);
                continue;
            }
            // The bytes run out inside this token's arguments, so it cannot be written by name. It
            // goes out as plain bytes from its own offset, and nothing can follow it.
            if (t->cutShort) {
                raw(t->offset);
                if (!line.empty()) emit(line);
                return;
            }
            // The same negation reads "else" before an action and "not" before a condition or the
            // end of a clause.
            const bool actionToken = !t->token->condition && t->token->number != END_OF_CLAUSE;
            std::string item = std::string(t->negated ? (actionToken ? "else " : "not ") : "") +
                               std::string(t->token->name);
            for (std::size_t i = 0; i < t->argCount; ++i) {
                const std::string a = argument(t->token->args[i], t->argBytes[i]);
                if (!a.empty()) item += " " + a;
            }
            add(item, t->token->condition);
            if (t->token->number == END_OF_CLAUSE) {
                emit(line);
                line.clear();
            }
        }
        // If bytes follow the place where the cursor stopped, they are written as plain bytes from
        // there. If it stopped on the last byte, that byte is written only when it is not zero, as
        // a closing zero needs no mention.
        const auto stop = cursor.stop();
        if (stop && *stop + 1 < bytes.size()) {
            raw(*stop);
        } else if (stop && byteAt(bytes, *stop) != 0) {
            add("byte " + str(byteAt(bytes, *stop)), false);
        }
        if (!line.empty()) emit(line);
    }

    std::vector<std::string> programLines(const Bytes& bytes) {
        std::vector<std::string> lines;
        program(bytes, false, [&](const std::string& line) { lines.push_back(line); });
        return lines;
    }

    // Gives the first word with this verb number that does not itself read as a number, since such
    // a word would be taken for a verb number. Failing that, or with a raw vocabulary, the number
    // is written.
    std::string verbRef(int verb) const {
        if (!rawVocabulary_) {
            for (const WordSlot& w : verbWords_) {
                if (verbNumberOf(image_.verbMap, w.slot) == verb && !parseInteger(w.word)) return lowerCase(w.word);
            }
        }
        return str(verb);
    }

    // Has three outcomes: an empty string for noun 1, a word or number to write, or nothing when
    // the entry belongs to a later word of a group and must be skipped.
    std::optional<std::string> nounRef(int noun) const {
        if (noun == 1) return std::string();
        if (!rawVocabulary_) {
            for (const NounGroup& group : groups_) {
                for (std::size_t i = 0; i < group.words.size(); ++i) {
                    if (group.words[i].slot != noun) continue;
                    if (i > 0) return std::nullopt;  // the group's first word carries the program
                    if (parseInteger(group.words[0].word)) return str(noun);
                    return lowerCase(group.words[0].word);
                }
            }
        }
        return str(noun);
    }

    // Action entries that are read as texts: a message number beyond the
    // messages lands in the action table, and row 0 is never run as a
    // program. They are written as texts, which keeps their every byte.
    std::set<long> entriesReadAsTexts() const {
        std::set<long> found;
        const long count = header_.actionEntryCount;
        // Row 0 holds the first nounsPerVerb entries, or fewer if the table is shorter.
        for (long k = 1; k <= header_.nounsPerVerb && k <= count; ++k) found.insert(k);
        const PointerBlocks blocks = image_.blocks();
        const long messages = blocks.messageTextBase;
        const long table = blocks.actionTableBase;
        const auto scan = [&](const Bytes& bytes) {
            TokenCursor cursor(bytes);
            while (const auto t = cursor.next()) {
                if (!t->token) continue;
                for (std::size_t i = 0; i < t->argCount; ++i) {
                    if (t->token->args[i] != ArgKind::MESSAGE) continue;
                    // Message m and action entry k share one pointer list, at messages + m and
                    // table + k. With bases 50 and 80, message 35 is place 85, which is action
                    // entry 5.
                    const long k = messages + t->argBytes[i] - table;
                    if (k >= 1 && k <= count) found.insert(k);
                }
            }
        };
        for (const Bytes& bytes : image_.autoActions) scan(bytes);
        for (long k = 1; k <= count; ++k) {
            if (spanOf(entry(k)).first >= 1) scan(programText(textOf(image_, entry(k))));
        }
        return found;
    }

    // Runs twice in a dump, first into a stream that drops everything and then into the output, so
    // both runs must visit the same programs.
    void renderPrograms(std::ostream& s) {
        for (std::size_t i = 0; i < image_.autoActions.size(); ++i) {
            s << "\nauto\n";
            // The bare "auto" line is still written, so the number of auto actions stays right in
            // a trial dump.
            if (!autoBodies_) continue;
            program(image_.autoActions[i], true, [&s](const std::string& line) { s << "  " << line << "\n"; });
        }
        const int perVerb = header_.nounsPerVerb;
        const std::set<long> texts = entriesReadAsTexts();
        // The test of perVerb guards the division below. With 20 nouns per verb, entry 43 belongs
        // to verb 42 / 20 = 2 and noun 42 % 20 + 1 = 3.
        for (long k = 1; perVerb > 0 && k <= header_.actionEntryCount; ++k) {
            const Int16 p = entry(k);
            if (p == 0) continue;
            const int verb = static_cast<int>((k - 1) / perVerb);
            const auto noun = nounRef(static_cast<int>((k - 1) % perVerb + 1));
            if (!noun) continue;
            s << "\naction " << verbRef(verb) << (noun->empty() ? "" : " " + *noun);
            if (spanOf(p).first < 1) {
                s << " @" << p << "\n";
                continue;
            }
            if (texts.count(k) != 0) {
                const std::vector<std::string> lines = textLines(joinedText(textOf(image_, p)));
                s << " text " << lines[0] << "\n";
                for (std::size_t i = 1; i < lines.size(); ++i) s << "  " << lines[i] << "\n";
                continue;
            }
            const std::vector<std::string> lines = programLines(programText(textOf(image_, p)));
            if (lines.size() == 1 && lines[0].size() < 60) {
                s << ": " << lines[0] << "\n";
                continue;
            }
            s << "\n";
            for (const std::string& line : lines) s << "  " << line << "\n";
        }
    }

    const Image& image_;
    DatabaseHeader header_;
    std::ostream& out_;
    bool rawVocabulary_ = false;
    bool asFound_ = false;
    std::optional<int> perVerbSetting_, entriesSetting_;
    std::vector<std::string> roomNames_, objectNames_, messageNames_;
    // Whether rooms, objects and messages, in that order, have a filler at FILLER.
    std::array<bool, 3> fillers_{};
    std::vector<WordSlot> verbWords_;
    std::vector<NounGroup> groups_;
    std::set<int> counters_, flags_;
    bool autoBodies_ = true;
};

// What a rendering has to spell out. perVerb and entries are set together and stay empty while the
// build's own table size will do.
struct RenderChoices {
    bool asFound = false;
    bool rawVocabulary = false;
    std::optional<int> perVerb, entries;
};

void render(const Image& image, const std::string& title, const RenderChoices& choices, bool autoBodies,
            std::ostream& out) {
    // A new Dumper for each rendering, since names, groups and noted counters pile up inside one.
    Dumper dumper(image, out);
    dumper.setAsFound(choices.asFound);
    dumper.setRawVocabulary(choices.rawVocabulary);
    dumper.setTableSize(choices.perVerb, choices.entries);
    dumper.setAutoBodies(autoBodies);
    dumper.dump(title);
}

bool sameVocabulary(const Image& a, const Image& b) {
    return a.verbTable == b.verbTable && a.verbMap == b.verbMap && a.nounTable == b.nounTable && a.nounMap == b.nounMap;
}

// Builds what would be written and compares: the vocabulary falls back to raw
// bytes, and the size of the action table is written, where qdb's own
// choices would not give the same. The auto actions' bodies have no part in
// either and are left out, so that the trial stays small whatever their size.
std::optional<RenderChoices> chooseRendering(const ReadReport& report, const std::string& title, std::string& error) {
    const Image& image = report.image;
    const DatabaseHeader header = image.header();
    RenderChoices choices;
    choices.asFound = !checkDatabase(report).empty();
    // A table that cannot be split into words leaves raw bytes as the only way to write it, so the
    // first trial already uses them.
    choices.rawVocabulary = !(slotWords(image.verbTable) && slotWords(image.nounTable));
    // Each trial may change one choice and the next one tests it. If the words come back
    // different, the second trial uses raw bytes; if the table size then differs, the third has
    // the size written out.
    for (int attempt = 0; attempt < 3; ++attempt) {
        std::ostringstream source;
        render(image, title, choices, false, source);
        Diagnostics diagnostics("dump");
        const auto rebuilt = buildSource(source.str(), diagnostics);
        if (rebuilt && !sameVocabulary(*rebuilt, image) && !choices.rawVocabulary) {
            choices.rawVocabulary = true;
            continue;
        }
        // A source that does not build gets the same remedies in turn, first the raw vocabulary
        // and then the table size. Once both are in use, the failure is reported.
        if (!rebuilt) {
            if (!choices.rawVocabulary) {
                choices.rawVocabulary = true;
                continue;
            }
            if (!choices.perVerb) {
                choices.perVerb = header.nounsPerVerb;
                choices.entries = header.actionEntryCount;
                continue;
            }
            error = "the dumped source does not build: " + diagnostics.messages().front();
            return std::nullopt;
        }
        const DatabaseHeader h = rebuilt->header();
        if (h.nounsPerVerb == header.nounsPerVerb && h.actionEntryCount == header.actionEntryCount) return choices;
        choices.perVerb = header.nounsPerVerb;
        choices.entries = header.actionEntryCount;
    }
    return choices;
}

// The source names a text for every room, object and message: one that the
// header gives no pointer cannot be written.
std::optional<std::string> textWithoutPointer(const Image& image) {
    const DatabaseHeader header = image.header();
    const auto missing = [](const std::string& what, std::size_t n, const char* field, int value) {
        return what + " " + str(static_cast<long>(n)) + " has no text pointer: the header's " + field + " " +
               str(value) + " leaves none for it in the pointer list";
    };
    for (std::size_t r = 1; r <= image.rooms.size(); ++r) {
        if (!image.roomText(r)) return missing("room", r, "room end", header.roomEnd);
    }
    for (std::size_t n = 1; n <= image.objects.size(); ++n) {
        if (!image.objectText(n)) return missing("object", n, "object end", header.objectEnd);
    }
    for (std::size_t m = 1; m <= header.messageCount; ++m) {
        if (!image.messageText(m)) return missing("message", m, "message count", header.messageCount);
    }
    return std::nullopt;
}

}  // namespace

// The checks and trial dumps finish before anything reaches out, so on failure the stream is
// untouched and error holds the reason.
bool dumpSource(const ReadReport& report, const std::string& title, std::ostream& out, std::string& error) {
    if (!report.loadable) {
        // The list of faults may be empty, and front() on an empty vector is undefined, hence the
        // question mark.
        error = "the database does not load: " + (report.faults.empty() ? std::string("?") : report.faults.front());
        return false;
    }
    if (const auto missing = textWithoutPointer(report.image)) {
        error = "the database cannot be dumped: " + *missing;
        return false;
    }
    const auto choices = chooseRendering(report, title, error);
    if (!choices) return false;
    render(report.image, title, *choices, true, out);
    return true;
}

// Holds the whole source in memory; the overload above writes it piece by piece, which suits
// databases with very long auto actions.
std::optional<std::string> dumpSource(const ReadReport& report, const std::string& title, std::string& error) {
    std::ostringstream out;
    if (!dumpSource(report, title, out, error)) return std::nullopt;
    return std::move(out).str();
}

}  // namespace quorvan::qdb
