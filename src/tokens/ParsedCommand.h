#pragma once
// The words of one command line, their vocabulary numbers and the objects they
// name. Lives from one command step to the next; the auto actions of the
// following description step see it too.

#include <string>

#include "support/Int16.h"

namespace quorvan {

// A missing word: the one-character string holding byte 0. It differs from
// every word a player can type and never matches a vocabulary entry.
inline const std::string NO_WORD(1, '\0');

struct ParsedCommand {
    std::string commandLine;  // the line exactly as typed
    std::string verbWord = NO_WORD;  // upper case, at most 9 characters
    std::string nounWord = NO_WORD;
    std::string thirdWord = NO_WORD;
    std::string verbTyped;  // as typed, full length
    std::string nounTyped;
    std::string thirdTyped;
    Int16 verbNumber = 0;
    Int16 nounNumber = 1;
    Int16 thirdNounNumber = 0;
    Int16 nounObject = 0;
    Int16 secondObject = 0;

    // The clearing done at the start of every command step (typed words stay).
    void clear() {
        verbWord = nounWord = thirdWord = NO_WORD;
        verbNumber = 0;
        nounNumber = 1;
        thirdNounNumber = 0;
        nounObject = 0;
        secondObject = 0;
    }
};

}  // namespace quorvan
