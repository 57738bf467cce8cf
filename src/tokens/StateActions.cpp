// State, message and flow actions 40-55: score, health, counters, flags, the
// light, the adventure's messages, the health report, the pause, the echoes of
// the command and game over. Arithmetic wraps in 16 bits and never fails.

#include <algorithm>
#include <array>
#include <string_view>

#include "support/ProgramEnd.h"
#include "tokens/ProgramRunner.h"

namespace quorvan {
namespace {

constexpr Int16 HEALTH_MIN = 0;
constexpr Int16 HEALTH_MAX = 100;

constexpr std::array<std::string_view, 5> HEALTH_TEXTS = {
    "just plain awful.", "lousy.", "a bit poorly.", "pretty well.", "just fine.",
};

}  // namespace

auto ProgramRunner::addScore() -> Step {
    const Int16 a = signedValue(nextArgument());
    if (!actionGate()) return Step::NEXT;
    world_.score = add16(world_.score, a);
    return Step::NEXT;
}

auto ProgramRunner::addHealth() -> Step {
    const Int16 a = signedValue(nextArgument());
    if (!actionGate()) return Step::NEXT;
    const std::int32_t health = std::int32_t{world_.health} + a;
    world_.health = static_cast<Int16>(std::clamp<std::int32_t>(health, HEALTH_MIN, HEALTH_MAX));
    return Step::NEXT;
}

auto ProgramRunner::addCounter() -> Step {
    const std::uint8_t c = nextArgument();
    const Int16 v = signedValue(nextArgument());
    if (!actionGate()) return Step::NEXT;
    world_.counters[c] = add16(world_.counters[c], v);
    return Step::NEXT;
}

auto ProgramRunner::setCounter() -> Step {
    const std::uint8_t c = nextArgument();
    const Int16 v = signedValue(nextArgument());
    if (!actionGate()) return Step::NEXT;
    world_.counters[c] = v;
    return Step::NEXT;
}

auto ProgramRunner::setFlag() -> Step {
    const std::uint8_t n = nextArgument();
    if (!actionGate()) return Step::NEXT;
    world_.setFlag(n, true);
    return Step::NEXT;
}

auto ProgramRunner::clearFlag() -> Step {
    const std::uint8_t n = nextArgument();
    if (!actionGate()) return Step::NEXT;
    world_.setFlag(n, false);
    return Step::NEXT;
}

// The records are fetched now, every time; trailing blanks are the padding of
// the last record and are not shown.
auto ProgramRunner::printMessage() -> Step {
    const std::uint8_t m = nextArgument();
    if (!actionGate()) return Step::NEXT;
    world_.fetchText(world_.message(m), messageText_);
    const auto last = messageText_.find_last_not_of(' ');
    messageText_.erase(last == Bytes::npos ? 0 : last + 1);
    if (!messageText_.empty()) console_.printText(messageText_);
    return Step::NEXT;
}

// Files close by RAII as ProgramEnd unwinds to the program entry, which ends
// with exit status 0 and leaves the screen as it stands.
auto ProgramRunner::gameOver() -> Step {
    if (!actionGate()) return Step::NEXT;
    console_.printText("The game is over.  Your final score is");
    console_.printText(Console::numberText(world_.score));
    console_.printText(".", true);
    throw ProgramEnd(ProgramEnd::Reason::GAME_OVER);
}

auto ProgramRunner::lightOn() -> Step {
    if (!actionGate()) return Step::NEXT;
    world_.lightOn = TRUE_VALUE;
    return Step::NEXT;
}

auto ProgramRunner::lightOff() -> Step {
    if (!actionGate()) return Step::NEXT;
    world_.lightOn = FALSE_VALUE;
    return Step::NEXT;
}

// Health stays within 0..100, which gives the five texts; the clamp of the
// index only guards a health set from elsewhere.
auto ProgramRunner::reportHealth() -> Step {
    if (!actionGate()) return Step::NEXT;
    const int index = std::clamp((world_.health - 1) / 20 + 1, 1, 5);
    console_.printText("You feel ");
    console_.printText(HEALTH_TEXTS[static_cast<std::size_t>(index - 1)], true);
    return Step::NEXT;
}

// The counting steps of the pause take no noticeable time, so none are made.
auto ProgramRunner::pause() -> Step {
    static_cast<void>(nextArgument());
    if (!actionGate()) return Step::NEXT;
    return Step::FOLD;
}

auto ProgramRunner::echo(const std::string& field) -> Step {
    if (!actionGate()) return Step::NEXT;
    console_.printText(" ");
    console_.printText(field);
    console_.printText(" ");
    return Step::FOLD;
}

auto ProgramRunner::echoCommandLine() -> Step { return echo(command_.commandLine); }
auto ProgramRunner::echoVerb() -> Step { return echo(command_.verbTyped); }
auto ProgramRunner::echoNoun() -> Step { return echo(command_.nounTyped); }
auto ProgramRunner::echoThird() -> Step { return echo(command_.thirdTyped); }

}  // namespace quorvan
