#pragma once
// Runs one token program: decodes each token, lets its handler consume its
// argument bytes, keeps the clause truth and the last result, applies the
// action gate and the result fold, and stops at token 0, at the end of the
// program or at the first clause still true at its token 56.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "console/Console.h"
#include "database/World.h"
#include "support/Bytes.h"
#include "support/Int16.h"
#include "tokens/ParsedCommand.h"
#include "tokens/RandomGenerator.h"
#include "tokens/RunObserver.h"
#include "tokens/TokenTable.h"

namespace quorvan {

using TokenProgram = Bytes;

class ProgramRunner {
public:
    // directory: where save files are written and read (the current directory).
    ProgramRunner(World& world, Console& console, const ParsedCommand& command,
                  std::filesystem::path directory);

    // Runs program from its first byte with position 0, clauseTruth and
    // lastResult TRUE. Token 47 throws ProgramEnd(GAME_OVER); a failure throws
    // RuntimeFailure; otherwise it returns when the program ends.
    void run(const TokenProgram& program);
    // The same run, reported to observer as it goes.
    void run(const TokenProgram& program, RunObserver& observer);

    // Set by every action that takes effect; the turn cycle clears and tests it.
    bool doneFlag = false;

private:
    // How a handler ends: plain continuation, the result fold, or the end of
    // the run (token 56 with a true clause).
    enum class Step { NEXT, FOLD, END };
    // The step loop, once with a watch that does nothing (compiled away) and
    // once with the one that reports to the observer.
    template <typename Watch>
    void steps(const TokenProgram& program, Watch& watch);
    class ClauseWatch;
    void start(const TokenProgram& program) noexcept;
    using Handler = Step (ProgramRunner::*)();
    static const std::array<Handler, TOKEN_NUMBERS>& dispatchTable();
    // Taken once: every run of every program dispatches through it.
    const std::array<Handler, TOKEN_NUMBERS>& dispatch_ = dispatchTable();

    World& world_;
    Console& console_;
    const ParsedCommand& command_;
    std::filesystem::path directory_;
    RandomGenerator random_;  // lives for the whole run of the interpreter
    Bytes messageText_;       // the message being printed, fetched anew into one buffer

    // State of the program being run; meaningless between runs.
    const TokenProgram* program_ = nullptr;
    Int16 position = 0;
    bool clauseTruth = true;
    bool lastResult = true;
    bool skip = false;

    // --- Services for the handlers ------------------------------------------
    // Defined here, below the class: every token calls them, and the handlers
    // live in files of their own, where only inline code can be inlined.
    std::uint8_t nextArgument();
    static Int16 signedValue(std::uint8_t byte) noexcept;
    void resultFold() noexcept;
    Step condition(bool result) noexcept;  // stores the result; ends with the fold
    bool actionGate() noexcept;            // true when the action takes effect; sets doneFlag
    [[noreturn]] static void argumentPastEnd();

    // Checked lookups: a number the adventure does not have is failure 5.
    int realObject(std::uint8_t object) const;
    int nounObject() const;
    std::uint8_t checkedLocation(std::uint8_t location) const;  // 0, CARRIED or a real room
    Int16 realRoom(int room, std::int32_t where) const;
    std::uint8_t playerRoom() const;  // currentRoom, checked to be a real room

    // --- Flow (token 56, undefined tokens) -------------------------------------
    Step endOfClause();
    Step undefinedToken();

    // --- Conditions 1-24 --------------------------------------------------------
    Step objectCarried();
    Step objectHere();
    Step objectCarriedOrHere();
    Step objectAt();
    Step objectAtHome();
    Step objectNowhere();
    Step objectsTogether();
    Step nounCarried();
    Step nounHere();
    Step nounCarriedOrHere();
    Step nounAt();
    Step nounAtHome();
    Step nounNowhere();
    Step objectWithNoun();
    Step randomChance();
    Step counterEquals();
    Step counterAtLeast();
    Step counterEqualsCounter();
    Step counterAtLeastCounter();
    Step flagSet();
    Step playerInRoom();
    Step lightIsOn();
    Step loadAbove();
    Step secondObjectIs();

    // --- Object and room actions 25-39 ------------------------------------------
    Step moveObject();
    Step moveObjectToObject();
    Step bringObject();
    Step sendObjectHome();
    Step removeObject();
    Step swapObjects();
    Step moveNoun();
    Step moveNounToObject();
    Step bringNoun();
    Step sendNounHome();
    Step removeNoun();
    Step swapNounWithObject();
    Step dropEverything();
    Step movePlayer();
    Step movePlayerToObject();

    // --- State, message and flow actions 40-55 ----------------------------------
    Step addScore();
    Step addHealth();
    Step addCounter();
    Step setCounter();
    Step setFlag();
    Step clearFlag();
    Step printMessage();
    Step gameOver();
    Step lightOn();
    Step lightOff();
    Step reportHealth();
    Step pause();
    Step echoCommandLine();
    Step echoVerb();
    Step echoNoun();
    Step echoThird();
    Step echo(const std::string& field);

    // --- Saved games 57, 58 -----------------------------------------------------
    Step saveGame();
    Step restoreGame();
};

// A program cut short: the token wants a byte the program does not have.
inline std::uint8_t ProgramRunner::nextArgument() {
    position = add16(position, 1);
    if (position < 1 || static_cast<std::size_t>(position) > program_->size()) argumentPastEnd();
    return byteAt(*program_, static_cast<std::size_t>(position - 1));
}

inline Int16 ProgramRunner::signedValue(std::uint8_t byte) noexcept {
    return static_cast<Int16>(signedValueOf(byte));
}

inline void ProgramRunner::resultFold() noexcept {
    lastResult = lastResult != skip;
    clauseTruth = clauseTruth && lastResult;
}

inline ProgramRunner::Step ProgramRunner::condition(bool result) noexcept {
    lastResult = result;
    return Step::FOLD;
}

inline bool ProgramRunner::actionGate() noexcept {
    if (skip) return false;
    doneFlag = true;
    return true;
}

}  // namespace quorvan
