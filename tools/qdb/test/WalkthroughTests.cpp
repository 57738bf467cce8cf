/*
 * Plays KEYS scripts against an adventure and reports how each one fared. runWalkthroughTests
 * makes one TestRun for the whole list, so its tally carries over from file to file. For each
 * file, run reads the keys and the kept transcript, plays the script, has the play judged, and
 * adds to exactly one of the tally's three counts.
 */
#include "test/WalkthroughTests.h"

#include <algorithm>
#include <optional>
#include <string>
#include <system_error>

#include "files/DatabaseNames.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "test/Findings.h"

namespace quorvan::qdb {
namespace {

namespace fs = std::filesystem;

// The kept transcript, or none when there is no file of its name; unread
// (with the reason in error) when one is there and cannot be read.
bool readKept(const fs::path& path, std::optional<KeptTranscript>& kept, std::string& error) {
    std::error_code failed;
    const fs::file_status status = fs::status(path, failed);
    // Only a file known to be absent counts as none kept. Any other status, a failed query
    // included, goes on to the read, whose error then gives the reason.
    if (status.type() == fs::file_type::not_found) return true;
    const std::optional<Bytes> text = readFileBounded(path, MAX_SOURCE_SIZE, false, error);
    if (!text) return false;
    kept = KeptTranscript{*text, path.string()};
    return true;
}

class TestRun {
public:
    TestRun(const DatabaseFiles& adventure, bool update, std::ostream& out, std::ostream& err)
        : adventure_(adventure), update_(update), out_(out), err_(err) {}

    void run(const fs::path& keysFile) {
        std::string error;
        const std::optional<Bytes> keys = readFileBounded(keysFile, MAX_SOURCE_SIZE, false, error);
        const fs::path expectedFile = expectedFileOf(keysFile);
        std::optional<KeptTranscript> kept;
        if (!keys || !readKept(expectedFile, kept, error)) return unreadable(error);
        const KeysScript script = readKeysScript(*keys);
        const std::optional<ScriptedPlay> play = playScript(adventure_, script.keys, error);
        if (!play) return unreadable(error);
        // With update the kept transcript is withheld from the judging, so a difference from it
        // cannot become a finding that blocks the rewrite below.
        std::vector<Finding> findings = findingsOf(script, *play, update_ ? std::nullopt : kept);
        // A kept transcript equal to the new one is left alone, and no line is printed for it.
        if (update_ && findings.empty() && !(kept && kept->text == play->transcript)) {
            // A failed write returns before the passed count, so the test is tallied as unreadable
            // even though it had no findings.
            if (const auto failure = replaceFiles({bytesOutput(expectedFile, play->transcript)})) {
                return unreadable(*failure);
            }
            out_ << expectedFile.string() << (kept ? ": updated\n" : ": written\n");
        }
        if (findings.empty()) {
            ++tally_.passed;
            return;
        }
        ++tally_.failed;
        const Finding& first = findings.front();
        out_ << keysFile.string() << ":" << first.line << ": " << first.text << "\n";
        if (findings.size() > 1) {
            // With three findings the first is shown in full, followed by "(2 more findings after
            // this one)".
            const std::size_t more = findings.size() - 1;
            out_ << "  (" << more << (more == 1 ? " more finding" : " more findings") << " after this one)\n";
        }
        if (update_) out_ << expectedFile.string() << ": not written, since the test fails\n";
    }

    const TestTally& tally() const noexcept { return tally_; }

private:
    void unreadable(const std::string& why) {
        err_ << why << "\n";
        ++tally_.unreadable;
    }

    const DatabaseFiles& adventure_;
    bool update_;
    std::ostream& out_;
    std::ostream& err_;
    TestTally tally_;
};

}  // namespace

// The suffix is added to the whole name and replaces no extension: "a.keys" gives
// "a.keys.expected".
fs::path expectedFileOf(const fs::path& keys) { return fs::path(keys.string() + ".expected"); }

TestTally runWalkthroughTests(const DatabaseFiles& adventure, const std::vector<fs::path>& keysFiles, bool update,
                              std::ostream& out, std::ostream& err) {
    TestRun run(adventure, update, out, err);
    for (const fs::path& keys : keysFiles) run.run(keys);
    const TestTally& tally = run.tally();
    out << tally.passed << " passed, " << tally.failed << " failed";
    if (tally.unreadable > 0) out << ", " << tally.unreadable << " not read";
    out << "\n";
    return tally;
}

}  // namespace quorvan::qdb
