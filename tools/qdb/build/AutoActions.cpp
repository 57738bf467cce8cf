// The auto actions, compiled in the order the source gives them.
#include "build/Parts.h"
#include "build/ProgramCompiler.h"

namespace quorvan::qdb::parts {

void autoActions(BuildState& s) {
    const std::vector<AutoDecl>& actions = s.a.autoActions;
    // The fault is placed at index MAX_REAL_ENTRIES, the first action past the limit, and the
    // return leaves the action list of the image empty.
    if (static_cast<int>(actions.size()) > MAX_REAL_ENTRIES) {
        s.d.error(actions[MAX_REAL_ENTRIES].position(), "more than 254 auto actions: the table holds no more");
        return;
    }
    for (const AutoDecl& action : actions) {
        if (action.program.nounStep) {
            s.nounFault(*action.program.nounStep, "auto actions run before the first command too, when there is none");
        }
        // A new compiler for each action: the bytes and faults gather in its members, and compile
        // never clears them.
        ProgramCompiler compiler(s.symbols, s.d);
        if (auto bytes = compiler.compile(action.program, true, action.line)) {
            s.image.autoActions.push_back(std::move(*bytes));
        }
    }
}

}  // namespace quorvan::qdb::parts
