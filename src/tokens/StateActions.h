#pragma once
// State, message and flow actions 40-55, the handlers of their rows in the
// token table: score, health, counters, flags, the light, the adventure's
// messages, the health report, the pause, the echoes of the command and game
// over. Arithmetic wraps in 16 bits and never fails.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "support/ProgramEnd.h"
#include "tokens/TokenRun.h"

namespace quorvan::tokens {

inline constexpr Int16 HEALTH_MIN = 0;
inline constexpr Int16 HEALTH_MAX = 100;

inline constexpr std::array<std::string_view, 5> HEALTH_TEXTS = {
    "just plain awful.", "lousy.", "a bit poorly.", "pretty well.", "just fine.",
};

inline Step addScore(TokenRun& run, TokenStep step) {
    run.world.score = add16(run.world.score, signedValueOf(step.arg(0)));
    return Step::NEXT;
}

inline Step addHealth(TokenRun& run, TokenStep step) {
    const std::int32_t health = std::int32_t{run.world.health} + signedValueOf(step.arg(0));
    run.world.health = static_cast<Int16>(std::clamp<std::int32_t>(health, HEALTH_MIN, HEALTH_MAX));
    return Step::NEXT;
}

inline Step addCounter(TokenRun& run, TokenStep step) {
    Int16& counter = run.world.counters[step.arg(0)];
    counter = add16(counter, signedValueOf(step.arg(1)));
    return Step::NEXT;
}

inline Step setCounter(TokenRun& run, TokenStep step) {
    run.world.counters[step.arg(0)] = static_cast<Int16>(signedValueOf(step.arg(1)));
    return Step::NEXT;
}

inline Step setFlag(TokenRun& run, TokenStep step) {
    run.world.setFlag(step.arg(0), true);
    return Step::NEXT;
}

inline Step clearFlag(TokenRun& run, TokenStep step) {
    run.world.setFlag(step.arg(0), false);
    return Step::NEXT;
}

// The records are fetched now, every time; trailing blanks are the padding of
// the last record and are not shown.
inline Step printMessage(TokenRun& run, TokenStep step) {
    Bytes& text = run.messageText;
    run.world.fetchText(run.world.message(step.arg(0)), text);
    const auto last = text.find_last_not_of(' ');
    text.erase(last == Bytes::npos ? 0 : last + 1);
    if (!text.empty()) run.console.printText(text);
    return Step::NEXT;
}

// Files close by RAII as ProgramEnd unwinds to the program entry, which ends
// with exit status 0 and leaves the screen as it stands.
inline Step gameOver(TokenRun& run, TokenStep) {
    run.console.printText("The game is over.  Your final score is");
    run.console.printText(Console::numberText(run.world.score));
    run.console.printText(".", true);
    throw ProgramEnd(ProgramEnd::Reason::GAME_OVER);
}

inline Step lightOn(TokenRun& run, TokenStep) {
    run.world.lightOn = TRUE_VALUE;
    return Step::NEXT;
}

inline Step lightOff(TokenRun& run, TokenStep) {
    run.world.lightOn = FALSE_VALUE;
    return Step::NEXT;
}

// Health stays within 0..100, which gives the five texts; the clamp of the
// index only guards a health set from elsewhere.
inline Step reportHealth(TokenRun& run, TokenStep) {
    const int index = std::clamp((run.world.health - 1) / 20 + 1, 1, 5);
    run.console.printText("You feel ");
    run.console.printText(HEALTH_TEXTS[static_cast<std::size_t>(index - 1)], true);
    return Step::NEXT;
}

// The counting steps of the pause take no noticeable time, so none are made.
inline Step pause(TokenRun&, TokenStep) {
    return Step::FOLD;
}

inline Step echo(TokenRun& run, const std::string& field) {
    run.console.printText(" ");
    run.console.printText(field);
    run.console.printText(" ");
    return Step::FOLD;
}

inline Step echoCommandLine(TokenRun& run, TokenStep) { return echo(run, run.command.commandLine); }
inline Step echoVerb(TokenRun& run, TokenStep) { return echo(run, run.command.verbTyped); }
inline Step echoNoun(TokenRun& run, TokenStep) { return echo(run, run.command.nounTyped); }
inline Step echoThird(TokenRun& run, TokenStep) { return echo(run, run.command.thirdTyped); }

}  // namespace quorvan::tokens
