#pragma once
// The exit status of every qdb command.

namespace quorvan::qdb {

inline constexpr int EXIT_OK = 0;          // done (check: no faults)
inline constexpr int EXIT_FAULTS = 1;      // faults in the source or the database
inline constexpr int EXIT_UNREADABLE = 2;  // a file that cannot be read or written, or a wrong command line

}  // namespace quorvan::qdb
