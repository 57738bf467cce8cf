// Token programs, wherever they stand: each token defined and whole, each
// argument naming what exists, the noun's object looked up only where there
// is one, and the run inside the runner's reach.
#include "check/Checks.h"
#include "image/ProgramDecoder.h"

namespace quorvan::qdb::checks {
namespace {

template <typename Where>
void argument(CheckContext& c, ArgKind kind, int value, const DecodedToken& t, const Where& at) {
    const auto where = [&] { return at(t) + ": '" + std::string(t.token->name) + "'"; };
    switch (kind) {
        case ArgKind::OBJECT:
            if (value < 1 || value > c.objects) {
                c.fault(where() + " names object " + number(value) + ", which does not exist");
            } else {
                c.usedObjects.insert(value);
            }
            return;
        case ArgKind::ROOM:
            if (!c.isRoom(value)) {
                c.fault(where() + " names room " + number(value) + ", which does not exist");
            } else {
                c.usedRooms.insert(value);
            }
            return;
        case ArgKind::LOCATION:
            if (!c.isLocation(value)) {
                c.fault(where() + " names location " + number(value) + ", which is no room");
            } else if (c.isRoom(value)) {
                c.usedRooms.insert(value);
            }
            return;
        case ArgKind::MESSAGE:
            if (value < 1 || value > c.messages) {
                c.fault(where() + " prints message " + number(value) + ", which does not exist");
            } else {
                c.usedMessages.insert(value);
            }
            return;
        default:
            return;
    }
}

}  // namespace

void program(CheckContext& c, const Bytes& program, const std::string& where, const std::string& nounZero) {
    bool nounReported = false;
    const auto at = [&](const DecodedToken& t) { return where + ", byte " + number(static_cast<long>(t.offset + 1)); };
    TokenCursor cursor(program);
    while (const auto t = cursor.next()) {
        if (!t->token) {
            c.fault(at(*t) + ": undefined token " + number(t->byte & 127));
            continue;
        }
        if (t->cutShort) {
            c.fault(at(*t) + ": the program ends inside '" + std::string(t->token->name) +
                    "', before all its argument bytes (failure 5)");
            continue;
        }
        for (std::size_t i = 0; i < t->argCount; ++i) {
            argument(c, t->token->args[i], t->argBytes[i], *t, at);
        }
        if (!nounZero.empty() && !nounReported && usesNounObject(t->token->number)) {
            c.fault(at(*t) + ": '" + std::string(t->token->name) + "' looks up the noun's object, which is 0 " +
                    nounZero + " (failure 5)");
            nounReported = true;
        }
    }
    // The runner's position is a 16-bit number: stepping past its last
    // value is failure 5, on every run that gets so far.
    const std::size_t reach = cursor.stop() ? *cursor.stop() + 1 : program.size();
    if (reach > MAX_PROGRAM_POSITION) {
        c.fault(where + ": its run reaches byte " + number(static_cast<long>(reach)) + ", past byte " +
                number(MAX_PROGRAM_POSITION) + " where the runner's position ends (failure 5)");
    }
}

void autoActions(CheckContext& c) {
    for (std::size_t i = 0; i < c.image.autoActions.size(); ++i) {
        program(c, c.image.autoActions[i], "auto action " + number(static_cast<long>(i + 1)), "before the first command");
    }
}

}  // namespace quorvan::qdb::checks
