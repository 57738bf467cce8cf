/*
 * Binds a run to a world, screen and command that must outlive it, and raises its failures.
 */
#include "tokens/TokenRun.h"

#include <utility>

#include "support/RuntimeFailure.h"
#include "tokens/StepWatch.h"

namespace quorvan {

TokenRun::TokenRun(World& gameWorld, Console& screen, const ParsedCommand& parsed, std::filesystem::path saveDirectory)
    : world(gameWorld), console(screen), command(parsed), directory(std::move(saveDirectory)) {
    messageText.reserve(MAX_TEXT_LENGTH);
}

void TokenRun::fail(std::int32_t where) { raiseFailure(failure::ILLEGAL_FUNCTION_CALL, where); }

void TokenRun::argumentPastEnd(std::size_t limit) const {
    // The watch is told first because raising never returns; with limit 5, end 6 counts the
    // missing byte at offset 5.
    if (watch != nullptr) watch->reached(limit + 1, clauseTruth);
    raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::ARGUMENT_PAST_END);
}

}  // namespace quorvan
