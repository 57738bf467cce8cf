#pragma once
// qdb test NAME KEYS... [--update]: plays NAME.DAT and NAME.REF with each
// KEYS file through the interpreter's own turn cycle and plain stream, and
// reports the tests whose output misses what their KEYS file expects or
// differs from the transcript kept in KEYS.expected.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvan::qdb {

struct TestRequest {
    std::filesystem::path base;                 // NAME, possibly with a folder
    std::vector<std::filesystem::path> keys;    // KEYS...
    bool update = false;                        // --update
};

// The request of the arguments after "test", or nothing when they are wrong.
std::optional<TestRequest> parseTestArguments(const std::vector<std::string>& args);

// Exit status 0 when every test passes, 1 when one fails, 2 when a file
// cannot be read or written.
int runTest(const TestRequest& request, std::ostream& out, std::ostream& err);

}  // namespace quorvan::qdb
