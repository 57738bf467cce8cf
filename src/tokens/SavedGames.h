#pragma once
// Tokens 57 and 58, save game and restore game: the handlers of their rows in
// the token table, written in SavedGames.cpp beside the file handling.

#include "tokens/TokenRun.h"

namespace quorvan::tokens {

Step saveGame(TokenRun& run, TokenStep step);
Step restoreGame(TokenRun& run, TokenStep step);

}  // namespace quorvan::tokens
