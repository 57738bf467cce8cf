#include "tokens/ProgramRunner.h"

#include <cstddef>
#include <utility>

#include "support/RuntimeFailure.h"
#include "tokens/TokenLocations.h"

namespace quorvan {
namespace {

constexpr std::uint8_t NEGATION_MARK = 0x80;
constexpr std::uint8_t TOKEN_BITS = 0x7F;

}  // namespace

ProgramRunner::ProgramRunner(World& world, Console& console, const ParsedCommand& command,
                             std::filesystem::path directory)
    : world_(world), console_(console), command_(command), directory_(std::move(directory)) {
    messageText_.reserve(MAX_TEXT_LENGTH);
}

void ProgramRunner::run(const TokenProgram& program) {
    program_ = &program;
    position = 0;
    clauseTruth = true;
    lastResult = true;
    skip = false;
    const auto& table = dispatchTable();
    for (;;) {
        const bool wholeProgramRead = static_cast<std::size_t>(position) >= program.size();
        position = add16(position, 1);
        if (wholeProgramRead) return;
        // Past byte 32767 the 16-bit position wraps: the rest of a program that
        // long cannot be reached, the same fault as an argument past the end.
        if (position < 1) raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::POSITION_WRAPPED);
        const std::uint8_t byte = byteAt(program, static_cast<std::size_t>(position - 1));
        const std::uint8_t token = byte & TOKEN_BITS;
        if (token == 0) return;
        const bool marked = (byte & NEGATION_MARK) != 0;
        skip = marked == clauseTruth;
        switch ((this->*table[token])()) {
            case Step::NEXT: break;
            case Step::FOLD: resultFold(); break;
            case Step::END: return;
        }
    }
}

void ProgramRunner::argumentPastEnd() {
    raiseFailure(failure::ILLEGAL_FUNCTION_CALL, tokenLocation::ARGUMENT_PAST_END);
}

ProgramRunner::Step ProgramRunner::endOfClause() {
    if (clauseTruth) return Step::END;
    clauseTruth = true;
    return Step::NEXT;
}

ProgramRunner::Step ProgramRunner::undefinedToken() {
    const std::uint8_t byte = byteAt(*program_, static_cast<std::size_t>(position - 1));
    console_.printText("Undefined token encountered:");
    console_.printNumber(byte & TOKEN_BITS, true);
    return Step::NEXT;
}

const std::array<ProgramRunner::Handler, 128>& ProgramRunner::dispatchTable() {
    static const std::array<Handler, 128> table = [] {
        std::array<Handler, 128> t{};
        t.fill(&ProgramRunner::undefinedToken);
        t[0] = nullptr;  // token 0 ends the run before dispatch
        t[1] = &ProgramRunner::objectCarried;
        t[2] = &ProgramRunner::objectHere;
        t[3] = &ProgramRunner::objectCarriedOrHere;
        t[4] = &ProgramRunner::objectAt;
        t[5] = &ProgramRunner::objectAtHome;
        t[6] = &ProgramRunner::objectNowhere;
        t[7] = &ProgramRunner::objectsTogether;
        t[8] = &ProgramRunner::nounCarried;
        t[9] = &ProgramRunner::nounHere;
        t[10] = &ProgramRunner::nounCarriedOrHere;
        t[11] = &ProgramRunner::nounAt;
        t[12] = &ProgramRunner::nounAtHome;
        t[13] = &ProgramRunner::nounNowhere;
        t[14] = &ProgramRunner::objectWithNoun;
        t[15] = &ProgramRunner::randomChance;
        t[16] = &ProgramRunner::counterEquals;
        t[17] = &ProgramRunner::counterAtLeast;
        t[18] = &ProgramRunner::counterEqualsCounter;
        t[19] = &ProgramRunner::counterAtLeastCounter;
        t[20] = &ProgramRunner::flagSet;
        t[21] = &ProgramRunner::playerInRoom;
        t[22] = &ProgramRunner::lightIsOn;
        t[23] = &ProgramRunner::loadAbove;
        t[24] = &ProgramRunner::secondObjectIs;
        t[25] = &ProgramRunner::moveObject;
        t[26] = &ProgramRunner::moveObjectToObject;
        t[27] = &ProgramRunner::bringObject;
        t[28] = &ProgramRunner::sendObjectHome;
        t[29] = &ProgramRunner::removeObject;
        t[30] = &ProgramRunner::swapObjects;
        t[31] = &ProgramRunner::moveNoun;
        t[32] = &ProgramRunner::moveNounToObject;
        t[33] = &ProgramRunner::bringNoun;
        t[34] = &ProgramRunner::sendNounHome;
        t[35] = &ProgramRunner::removeNoun;
        t[36] = &ProgramRunner::swapNounWithObject;
        t[37] = &ProgramRunner::dropEverything;
        t[38] = &ProgramRunner::movePlayer;
        t[39] = &ProgramRunner::movePlayerToObject;
        t[40] = &ProgramRunner::addScore;
        t[41] = &ProgramRunner::addHealth;
        t[42] = &ProgramRunner::addCounter;
        t[43] = &ProgramRunner::setCounter;
        t[44] = &ProgramRunner::setFlag;
        t[45] = &ProgramRunner::clearFlag;
        t[46] = &ProgramRunner::printMessage;
        t[47] = &ProgramRunner::gameOver;
        t[48] = &ProgramRunner::lightOn;
        t[49] = &ProgramRunner::lightOff;
        t[50] = &ProgramRunner::reportHealth;
        t[51] = &ProgramRunner::pause;
        t[52] = &ProgramRunner::echoCommandLine;
        t[53] = &ProgramRunner::echoVerb;
        t[54] = &ProgramRunner::echoNoun;
        t[55] = &ProgramRunner::echoThird;
        t[56] = &ProgramRunner::endOfClause;
        t[57] = &ProgramRunner::saveGame;
        t[58] = &ProgramRunner::restoreGame;
        return t;
    }();
    return table;
}

}  // namespace quorvan
