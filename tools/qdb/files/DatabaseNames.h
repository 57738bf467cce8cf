#pragma once
// The names qdb is given on its command line and the files they stand for:
// an adventure by its name with or without .DAT or .REF, a source with or
// without .qdb.

#include <cstdint>
#include <filesystem>

namespace quorvan::qdb {

// No source of an adventure the files can hold comes near this; a larger
// input (a link to an endless device, a huge sparse file) is refused.
inline constexpr std::uint64_t MAX_SOURCE_SIZE = 256ull << 20;

// The name with the extension added to it, whatever it ends in.
std::filesystem::path withExtension(const std::filesystem::path& base, const char* extension);
// The name without an extension .DAT or .REF (in any case), unless a data
// file NAME.DAT of the full name exists.
std::filesystem::path databaseBaseOf(const std::filesystem::path& name);
// The name as given when something has it, or else with .qdb added when
// that exists.
std::filesystem::path sourceFileOf(const std::filesystem::path& name);
// The default name of a build: the source's name without its extension, in
// capitals, beside it (the interpreter asks for the adventure by that name).
std::filesystem::path defaultBase(const std::filesystem::path& source);

}  // namespace quorvan::qdb
