/*
 * Reports a step that looks up the noun's object where there is none, unless the source is marked
 * as-found.
 */
#include "build/BuildState.h"

namespace quorvan::qdb {

void BuildState::nounFault(const ProgramStep& step, const std::string& when) {
    if (a.asFound) return;
    d.error(step.position(), "'" + std::string(step.token->name) + "' looks up the object of the command's noun, but " +
                           when + ": object 0, failure 5 in play");
}

}  // namespace quorvan::qdb
