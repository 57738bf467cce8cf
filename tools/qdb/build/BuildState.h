#pragma once
// What the parts of a build share: the source's declarations, where the
// faults go, the numbers given to the names, and the image as far as it is
// made. Each part reads what the parts before it made (Parts.h gives their
// order).

#include <string>
#include <vector>

#include "build/Symbols.h"
#include "common/Diagnostics.h"
#include "common/Words.h"
#include "image/Image.h"
#include "source/Adventure.h"

namespace quorvan::qdb {

struct BuildState {
    BuildState(const Adventure& adventure, Diagnostics& diagnostics)
        : a(adventure), d(diagnostics), symbols(diagnostics) {}

    // A lookup of the noun's object where the command has none: object 0.
    void nounFault(const ProgramStep& step, const std::string& when);

    const Adventure& a;
    Diagnostics& d;
    Symbols symbols;
    Image image;
    // The declared entries in position order; nullptr marks the filler number.
    std::vector<const RoomDecl*> rooms;
    std::vector<const ObjectDecl*> objects;
    std::vector<const MessageDecl*> messages;
    std::vector<int> nounSlots;  // the slot of every noun word
    int highestVerb = 0;
};

// Numbers stored in one byte of a record, a map or the header.
constexpr bool isByte(int value) noexcept { return value >= 0 && value <= 255; }
inline bool has26(const Bytes& bytes) { return bytes.find(toChar(END_OF_TEXT)) != Bytes::npos; }
inline std::string quoted(const std::string& name) { return "'" + shortened(name) + "'"; }

}  // namespace quorvan::qdb
