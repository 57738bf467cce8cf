#pragma once
// Warnings: what builds and loads but is most likely not what the author
// meant. Each is given only where the database proves it (a warning that
// can be wrong is worse than none): rooms no exit and no program leads to,
// messages never printed, flags and counters tested but never changed or
// changed but never tested, tests of carrying an object that is never
// carried, and changes behind a condition that never holds.

#include <functional>
#include <string>
#include <vector>

#include "image/Image.h"
#include "tokens/TokenTable.h"

namespace quorvan::qdb {

// What a warning is about: an entry of a table, or one token of a program.
struct WarningSubject {
    enum class Kind { ROOM, OBJECT, MESSAGE, COUNTER, FLAG, STEP };
    Kind kind = Kind::ROOM;
    // The room, object, message, counter or flag; for a step its program:
    // the action table entry, or the auto action (from 1).
    int number = 0;
    bool autoAction = false;
    int step = 0;  // the token's place in its program, from 0
};

struct Warning {
    WarningSubject subject;
    std::string kind;  // the word that silences it in a source
    std::string text;
};

struct WarningInput {
    const Image& image;
    // How a message names what an argument byte stands for: "oil", "counter 5".
    std::function<std::string(ArgKind, int)> name;
    // The counters and flags a source declares (a database declares none).
    std::vector<int> declaredCounters, declaredFlags;
};

std::vector<Warning> findWarnings(const WarningInput& input);

// The warnings of a database without its source: things named by their
// numbers (and the names their records show), each line "PLACE: TEXT [KIND]".
std::vector<std::string> databaseWarnings(const Image& image);

}  // namespace quorvan::qdb
