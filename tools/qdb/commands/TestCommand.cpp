/*
 * Reads the command line of qdb test and runs the walkthroughs it names. The database is loaded
 * once and the same files serve every KEYS file; the tally that comes back is turned into the exit
 * status.
 */
#include "commands/TestCommand.h"

#include <filesystem>
#include <optional>

#include "commands/ExitCodes.h"
#include "files/DatabaseNames.h"
#include "image/DatabaseFiles.h"
#include "test/WalkthroughTests.h"

namespace quorvan::qdb {

std::optional<TestRequest> parseTestArguments(const std::vector<std::string>& args) {
    TestRequest request;
    std::vector<std::string> names;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--update") request.update = true;
        else if (arg.size() > 1 && arg[0] == '-') return std::nullopt;
        else names.push_back(arg);
    }
    // The first name is the database and the rest are KEYS files, so at least two are needed.
    // --update may stand anywhere among them.
    if (names.size() < 2) return std::nullopt;
    request.base = databaseBaseOf(names.front());
    request.keys.assign(names.begin() + 1, names.end());
    return request;
}

int runTest(const TestRequest& request, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<DatabaseFiles> files = loadFiles(request.base, error);
    if (!files) {
        err << error << '\n';
        return EXIT_UNREADABLE;
    }
    if (!files->note.empty()) err << files->note << '\n';
    const TestTally tally = runWalkthroughTests(*files, request.keys, request.update, out, err);
    // Unreadable files outrank failed tests: with one of each the status is 2, not 1.
    if (tally.unreadable > 0) return EXIT_UNREADABLE;
    return tally.failed > 0 ? EXIT_FAULTS : EXIT_OK;
}

}  // namespace quorvan::qdb
