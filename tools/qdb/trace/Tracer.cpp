#include "trace/Tracer.h"

namespace quorvan::qdb {
namespace {

constexpr int PROGRAM_INDENT = 0;
constexpr int CLAUSE_INDENT = 2;
constexpr int CHANGE_INDENT = 4;

bool isGameOver(const DecodedStep& token) { return token.token != nullptr && token.token->name == "game-over"; }

}  // namespace

// Between the last program and this description only a built-in command
// can have changed the World; the move it counted is left out.
void Tracer::descriptionStarts(const World& world) {
    WorldState now = WorldState::of(world);
    if (state_) {
        const std::vector<std::string> changes = changesBetween(*state_, now, names_, false);
        if (!changes.empty()) {
            output_.line(PROGRAM_INDENT, "built-in command");
            writeChanges(changes);
        }
    }
    state_ = std::move(now);
}

void Tracer::autoActionRuns(int k) { pending_ = names_.autoAction(k); }

void Tracer::actionProgramRuns(const ParsedCommand& command) { pending_ = "action " + names_.actionEntry(command); }

void Tracer::runStarts(const Bytes& program, const World& world) {
    output_.line(PROGRAM_INDENT, pending_.empty() ? "program" : pending_);
    pending_.clear();
    program_ = &program;
    state_ = WorldState::of(world);
}

void Tracer::clauseEnds(const ClauseEnd& clause, const World& world) noexcept {
    WorldState now = WorldState::of(world);
    const std::vector<std::string> changes =
        state_ ? changesBetween(*state_, now, names_, true) : std::vector<std::string>{};
    if (!clause.held && !clause.acted && changes.empty() && !clause.cutOff) return;
    const std::string text = clauseText(clause.first, clause.end);
    std::string how = clause.held ? "held" : "failed";
    if (clause.cutOff) {
        std::optional<DecodedStep> last;
        for (StepCursor cursor(*program_); const auto token = cursor.next();) {
            if (token->offset < clause.end) last = token;
        }
        how = last && isGameOver(*last) ? "game over" : "stopped";
    }
    output_.line(CLAUSE_INDENT, how + ": " + text);
    writeChanges(changes);
    state_ = std::move(now);
}

void Tracer::writeChanges(const std::vector<std::string>& changes) {
    for (const std::string& change : changes) output_.line(CHANGE_INDENT, change);
}

// Conditions and actions are set apart by a colon where actions follow
// conditions, as a source writes a clause.
std::string Tracer::clauseText(std::size_t first, std::size_t end) const {
    std::string text;
    std::optional<DecodedStep> previous;
    for (StepCursor cursor(*program_); const auto token = cursor.next();) {
        if (token->offset < first || token->offset >= end) continue;
        if (previous) {
            const bool afterConditions = previous->token != nullptr && previous->token->condition &&
                                         (token->token == nullptr || token->token->action());
            text += afterConditions ? ": " : ", ";
        }
        text += tokenText(*token);
        previous = token;
    }
    return text;
}

std::string Tracer::tokenText(const DecodedStep& token) const {
    if (token.token == nullptr) return "byte " + std::to_string(token.byte);
    std::string text;
    if (token.negated && token.token->number != END_OF_CLAUSE) text = token.token->condition ? "not " : "else ";
    text += token.token->name;
    for (std::size_t i = 0; i < static_cast<std::size_t>(token.argCount); ++i) {
        text += " " + names_.argument(token.token->args[i], token.args[i]);
    }
    if (token.status == StepStatus::CUT_SHORT) text += " (cut short)";
    return text;
}

}  // namespace quorvan::qdb
