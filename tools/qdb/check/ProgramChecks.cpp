// Token programs, wherever they stand: each token defined and whole, each
// argument naming what exists, the noun's object looked up only where there
// is one, and the run inside the runner's reach.
#include "check/Checks.h"
#include "tokens/ArgumentRules.h"
#include "tokens/StepDecoder.h"

namespace quorvan::qdb::checks {
namespace {

template <typename Where>
void argument(CheckContext& c, ArgKind kind, std::uint8_t value, const DecodedStep& t, const Where& at) {
    const auto where = [&] { return at(t) + ": '" + std::string(t.token->name) + "'"; };
    const bool exists = argumentExists(kind, value, c.ends());
    switch (kind) {
        case ArgKind::OBJECT:
            if (!exists) {
                c.fault(where() + " names object " + number(value) + ", which does not exist");
            } else {
                c.usedObjects.insert(value);
            }
            return;
        case ArgKind::ROOM:
            if (!exists) {
                c.fault(where() + " names room " + number(value) + ", which does not exist");
            } else {
                c.usedRooms.insert(value);
            }
            return;
        case ArgKind::LOCATION:
            if (!exists) {
                c.fault(where() + " names location " + number(value) + ", which is no room");
            } else if (isRealRoom(value, c.ends().roomEnd)) {
                c.usedRooms.insert(value);
            }
            return;
        case ArgKind::MESSAGE:
            if (!exists) {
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
    const auto at = [&](const DecodedStep& t) { return where + ", byte " + number(static_cast<long>(t.offset + 1)); };
    StepCursor cursor(program);
    while (const auto t = cursor.next()) {
        if (!t->token) {
            c.fault(at(*t) + ": undefined token " + number(t->byte & 127));
            continue;
        }
        if (t->status == StepStatus::CUT_SHORT) {
            // Cut short by the position limit: the fault after the loop.
            if (t->next < program.size()) break;
            c.fault(at(*t) + ": the program ends inside '" + std::string(t->token->name) +
                    "', before all its argument bytes (failure 5)");
            continue;
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(t->argCount); ++i) {
            argument(c, t->token->args[i], t->args[i], *t, at);
        }
        if (!nounZero.empty() && !nounReported && t->token->readsNounObject) {
            c.fault(at(*t) + ": '" + std::string(t->token->name) + "' looks up the noun's object, which is 0 " +
                    nounZero + " (failure 5)");
            nounReported = true;
        }
    }
    // The runner's position is a 16-bit number: stepping past its last
    // value is failure 5, on every run that gets so far.
    const bool tooLong = cursor.ending() == StepStatus::TOO_LONG ||
                         (cursor.ending() == StepStatus::CUT_SHORT && program.size() > MAX_PROGRAM_POSITION);
    const std::size_t reach = tooLong ? MAX_PROGRAM_POSITION + 1 : cursor.stop() ? *cursor.stop() + 1 : program.size();
    if (reach > MAX_PROGRAM_POSITION) {
        c.fault(where + ": its run reaches byte " + number(static_cast<long>(reach)) + ", past byte " +
                number(static_cast<long>(MAX_PROGRAM_POSITION)) + " where the runner's position ends (failure 5)");
    }
}

void autoActions(CheckContext& c) {
    for (std::size_t i = 0; i < c.image.autoActions.size(); ++i) {
        program(c, c.image.autoActions[i], "auto action " + number(static_cast<long>(i + 1)), "before the first command");
    }
}

}  // namespace quorvan::qdb::checks
