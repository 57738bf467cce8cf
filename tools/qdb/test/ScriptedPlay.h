#pragma once
// A walkthrough played through the interpreter's own start-up, turn cycle
// and plain stream, in this process: the transcript as quorvan writes it
// (but for the adventure's name, which qdb types itself and leaves out of
// the "Adventure name" line), and where in it the output of each key line
// begins.
//
// The play runs in a folder of its own holding a copy of the adventure, so
// that a save file a walkthrough makes never lands beside the adventure and
// every run starts alike.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "image/DatabaseFiles.h"
#include "support/ProgramEnd.h"
#include "test/KeysScript.h"

namespace quorvan::qdb {

inline constexpr std::size_t NOT_TYPED = static_cast<std::size_t>(-1);

struct ScriptedPlay {
    std::string transcript;  // UTF-8, lines ended by LF
    // For each key line: where the transcript stood when its first key was
    // read, and where the line begins that shows it typed after its prompt
    // (its echo). NOT_TYPED for a line the run never reached, and for the
    // echo of a line that no prompt read (the space bar's, "Hit any key").
    std::vector<std::size_t> typedFrom;
    std::vector<std::size_t> echoLine;
    std::optional<ProgramEnd::Reason> end;  // how the run ended
};

// Nothing, with the reason in error, when no folder can be made to play in.
std::optional<ScriptedPlay> playScript(const DatabaseFiles& files, const std::vector<KeyLine>& keys,
                                       std::string& error);

}  // namespace quorvan::qdb
