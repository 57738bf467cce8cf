/*
 * Turns the events of a running game into trace lines. An announcement of an auto action or action
 * program leaves a name and source steps pending, runStarts takes them up, and then clauseFails
 * stores a reason that clauseEnds prints or drops. state_ is the World at the last event compared,
 * so each comparison shows just what happened since. The events must therefore come in that order,
 * with runStarts before any clause.
 */
#include "trace/Tracer.h"

#include "trace/TestedValues.h"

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
    // Before the first description or run there is no earlier state, so nothing is compared and
    // the World is just recorded.
    if (state_) {
        const std::vector<std::string> changes = changesBetween(*state_, now, names_, false);
        if (!changes.empty()) {
            output_.line(PROGRAM_INDENT, "built-in command");
            writeChanges(changes);
        }
    }
    state_ = std::move(now);
}

void Tracer::autoActionRuns(int k) {
    pending_ = names_.autoAction(k);
    pendingSteps_ = programs_ != nullptr ? programs_->autoAction(k) : nullptr;
}

void Tracer::actionProgramRuns(const ParsedCommand& command) {
    pending_ = "action " + names_.actionEntry(command);
    pendingSteps_ = programs_ != nullptr ? programs_->actionEntry(command) : nullptr;
}

void Tracer::runStarts(const Bytes& program, const World& world) {
    output_.line(PROGRAM_INDENT, pending_.empty() ? "program" : pending_);
    // The name is used up here, so a run that nobody announced is called "program" and does not
    // inherit the name of the one before.
    pending_.clear();
    program_ = &program;
    // Without steps both placeOf and sourceText come back empty, which is how quiet mode loses its
    // places and falls back to spelling by names.
    steps_ = quiet_ ? nullptr : pendingSteps_;
    pendingSteps_ = nullptr;
    failure_.clear();
    // The World is recorded afresh, so that the first clause is not charged with changes made
    // before the run.
    state_ = WorldState::of(world);
}

void Tracer::clauseFails(const FailedTest& test, const World& world, const ParsedCommand& command) noexcept {
    // The reason is never shown in quiet mode, so it is not worked out.
    if (quiet_) return;
    const DecodedStep token = decodeStep(*program_, test.offset);
    failure_ = tokenText(token);
    // A raw byte has no token entry to say what it tests, so the reason stays at "byte N".
    if (token.token == nullptr) return;
    const std::string values = testedValues(*token.token, token.args, world, command, names_);
    if (!values.empty()) failure_ += " (" + values + ")";
}

void Tracer::clauseEnds(const ClauseEnd& clause, const World& world) noexcept {
    WorldState now = WorldState::of(world);
    const std::vector<std::string> changes =
        state_ ? changesBetween(*state_, now, names_, true) : std::vector<std::string>{};
    // The reason is taken out and cleared even if it is not printed, so that it cannot turn up
    // under a later clause.
    std::string failure = std::move(failure_);
    failure_.clear();
    // Quiet, a clause that failed and did nothing is not shown.
    const bool didSomething = clause.held || clause.acted || !changes.empty() || clause.cutOff;
    // Returning here leaves state_ as it was, which loses nothing because the list of changes is
    // empty.
    if (quiet_ && !didSomething) return;
    const std::string text = clauseText(clause.first, clause.end);
    std::string line = (clause.held ? "held: " : "failed: ") + text;
    // A clause that was cut off is labelled by how it stopped, whether or not its conditions held.
    // The loop keeps the last token that begins before the clause's end, and if that is game-over
    // the line says so.
    if (clause.cutOff) {
        std::optional<DecodedStep> last;
        for (StepCursor cursor(*program_); const auto token = cursor.next();) {
            if (token->offset < clause.end) last = token;
        }
        line = (last && isGameOver(*last) ? "game over: " : "stopped: ") + text;
    } else if (!clause.held && !quiet_ && !failure.empty()) {
        // The failing test normally stands for the whole clause: "failed: carried key (key is in
        // shed)". If the clause still acted or changed something, its full text follows after ",
        // in: ", so that the changes listed below can be understood.
        line = "failed: " + failure + (didSomething ? ", in: " + text : "");
    }
    output_.line(CLAUSE_INDENT, placeOf(clause.first) + line);
    writeChanges(changes);
    state_ = std::move(now);
}

void Tracer::writeChanges(const std::vector<std::string>& changes) {
    for (const std::string& change : changes) output_.line(CHANGE_INDENT, change);
}

// "gull.qdb:169: ", where the clause's first step stands in the source.
std::string Tracer::placeOf(std::size_t first) const {
    if (steps_ == nullptr || programs_ == nullptr) return "";
    const SourceStep* step = stepAt(*steps_, first);
    // No step begins at this offset, so the line is printed without a place and not with a wrong
    // one.
    if (step == nullptr) return "";
    return programs_->file() + ":" + std::to_string(step->step.line) + ": ";
}

// Conditions and actions are set apart by a colon where actions follow
// conditions, as a source writes a clause.
std::string Tracer::clauseText(std::size_t first, std::size_t end) const {
    // The program must have been set by runStarts. Decoding starts at its first byte and steps
    // over the tokens before the range, which includes first and excludes end.
    std::string text;
    std::optional<DecodedStep> previous;
    for (StepCursor cursor(*program_); const auto token = cursor.next();) {
        if (token->offset < first || token->offset >= end) continue;
        if (previous) {
            // The colon appears where a condition is followed by an action or a raw byte, and a
            // comma elsewhere: "in-room garden, carried key: go-to garden-open, print opened".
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
    // A negated condition reads "not", another negated token "else". The end of a clause gets
    // neither, even when marked as negated.
    if (token.negated && token.token->number != END_OF_CLAUSE) text = token.token->condition ? "not " : "else ";
    if (const std::optional<std::string> spelt = sourceText(token)) {
        text += *spelt;
    } else {
        text += token.token->name;
        for (std::size_t i = 0; i < static_cast<std::size_t>(token.argCount); ++i) {
            text += " " + names_.argument(token.token->args[i], token.args[i]);
        }
    }
    if (token.status == StepStatus::CUT_SHORT) text += " (cut short)";
    return text;
}

// A number where the source has a name for it is followed by the name:
// "print 4 (lamp-low)".
std::optional<std::string> Tracer::sourceText(const DecodedStep& token) const {
    if (steps_ == nullptr) return std::nullopt;
    const SourceStep* source = stepAt(*steps_, token.offset);
    // The source's spelling is used only where its step is this very token with the same negation.
    // The bound on arguments also keeps the loop below within the bytes that were decoded, so a
    // token that was cut short falls back to the names.
    if (source == nullptr || source->step.token != token.token || source->step.negated != token.negated ||
        source->step.args.size() > static_cast<std::size_t>(token.argCount)) {
        return std::nullopt;
    }
    std::string text(token.token->name);
    for (std::size_t i = 0; i < source->step.args.size(); ++i) {
        const Ref& ref = source->step.args[i];
        const std::string written = ref.spelling();
        text += " " + written;
        // An argument the source already wrote as a name needs no explanation.
        if (ref.kind == Ref::Kind::NAME) continue;
        const std::string named = names_.argument(token.token->args[i], token.args[i]);
        // The bracket is left out when it would add nothing: the lookup gave back what was
        // written, or just the byte's own number because there is no name.
        if (named != written && named != std::to_string(token.args[i])) text += " (" + named + ")";
    }
    return text;
}

}  // namespace quorvan::qdb
