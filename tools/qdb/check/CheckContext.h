#pragma once
// What the checks of one database share: the image as read, its header and
// the sizes of its tables, the faults found so far, and the rooms, objects
// and messages something uses (their texts are checked last).

#include <set>
#include <string>
#include <vector>

#include "image/ImageReader.h"
#include "image/WordTables.h"
#include "tokens/ArgumentRules.h"

namespace quorvan::qdb {

struct CheckContext {
    explicit CheckContext(const ReadReport& read);

    void fault(const std::string& message) { faults.push_back(message); }
    bool isRoom(int n) const noexcept { return n >= 1 && n <= rooms; }
    bool isLocation(int n) const noexcept { return n == 0 || n == CARRIED || isRoom(n); }
    // The end marks stand one past the last object and room.
    AdventureEnds ends() const noexcept { return {objects + 1, rooms + 1, messages}; }
    // "object 3 (lamp)", "room 2 (Cellar)": the number and the name shown.
    std::string objectName(int n) const;
    std::string roomName(int n) const;

    const ReadReport& report;
    const Image& image;
    DatabaseHeader header;
    int objects = 0;
    int rooms = 0;
    int messages = 0;
    std::vector<WordSlot> verbs, nouns;  // the words the parser can find, once the vocabulary is checked
    std::set<int> usedObjects, usedRooms, usedMessages;
    std::vector<std::string> faults;
};

std::string number(long value);
// Bytes of the database as they may stand in a one-line report: control
// and non-ASCII bytes as \xHH.
std::string shown(const Bytes& bytes);

}  // namespace quorvan::qdb
