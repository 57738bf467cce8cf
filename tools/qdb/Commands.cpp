/*
 * Carries out the qdb commands and turns each outcome into an exit code. runCommand picks the
 * handler by the first argument, and each handler tests its own arguments before touching a file.
 * build goes from source text to an image to a pair of files, while check and dump load such a
 * pair and read it into a report first. Faults in the content give EXIT_FAULTS; wrong usage and
 * files that cannot be read or written give EXIT_UNREADABLE.
 */
#include "Commands.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Builder.h"
#include "Checker.h"
#include "Dumper.h"
#include "ImageIO.h"
#include "SourceParser.h"
#include "TraceCommand.h"

namespace quorvan::qdb {
namespace {

constexpr const char* USAGE =
    "usage: qdb build SOURCE [-o BASE]   write BASE.DAT and BASE.REF from a source\n"
    "       qdb check NAME               report the faults of NAME.DAT and NAME.REF\n"
    "       qdb dump NAME [-o SOURCE]    write the source of NAME.DAT and NAME.REF\n"
    "       qdb trace NAME [--source FILE.qdb] [-o FILE] < KEYS\n"
    "                                    play NAME with a walkthrough's keys and trace its programs\n";

// Returns the exit code as well, so that a handler can end with "return usage(err)".
int usage(std::ostream& err) {
    err << USAGE;
    return EXIT_UNREADABLE;
}

// The default base of a build: the source's name without its extension, in
// capitals, beside it (the interpreter asks for the adventure by that name).
std::filesystem::path defaultBase(const std::filesystem::path& source) {
    // For games/cave.qdb this gives games/CAVE. stem() drops only the last extension, so
    // cave.two.qdb becomes CAVE.TWO.
    return source.parent_path() / upperCase(source.stem().string());
}

int build(const std::vector<std::string>& args, std::ostream& err) {
    // The option is accepted only after the source, with exactly one value behind it.
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "-o")) return usage(err);
    const std::filesystem::path source = args[1];
    std::ifstream file(source, std::ios::binary);
    if (!file) {
        err << source.string() << ": cannot open\n";
        return EXIT_UNREADABLE;
    }
    std::ostringstream text;
    text << file.rdbuf();
    Diagnostics diagnostics(source.string());
    const auto image = buildSource(text.str(), diagnostics);
    // No image means the source was refused: the messages are printed and no file is written.
    if (!image) {
        for (const std::string& message : diagnostics.messages()) err << message << '\n';
        return EXIT_FAULTS;
    }
    const std::filesystem::path base = args.size() == 4 ? std::filesystem::path(args[3]) : defaultBase(source);
    // The value returned is an error text, so having one means that saving failed.
    if (const auto error = saveFiles(base, *image)) {
        err << *error << '\n';
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

int check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) return usage(err);
    std::string error;
    const auto files = loadFiles(args[1], error);
    if (!files) {
        err << error << '\n';
        return EXIT_UNREADABLE;
    }
    // The temporary report lasts until checkDatabase returns, which is long enough because the
    // faults come back as strings of their own.
    const std::vector<std::string> faults = checkDatabase(readImage(files->data, files->text));
    // Faults are the result of this command and go to out; err is for a database that could not be
    // loaded.
    for (const std::string& fault : faults) out << args[1] << ": " << fault << '\n';
    return faults.empty() ? EXIT_OK : EXIT_FAULTS;
}

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2 && !(args.size() == 4 && args[2] == "-o")) return usage(err);
    std::string error;
    const auto files = loadFiles(args[1], error);
    if (!files) {
        err << error << '\n';
        return EXIT_UNREADABLE;
    }
    const ReadReport report = readImage(files->data, files->text);
    // Only the last part of the path is passed on as the name, without its directory.
    const auto source = dumpSource(report, std::filesystem::path(args[1]).filename().string(), error);
    if (!source) {
        err << args[1] << ": " << error << '\n';
        return EXIT_FAULTS;
    }
    if (args.size() == 2) {
        out << *source;
        return EXIT_OK;
    }
    std::ofstream file(args[3], std::ios::binary | std::ios::trunc);
    file << *source;
    // Closing writes out what is still buffered, so the test has to come after it to notice a full
    // disk. The same test catches a file that could not be opened.
    file.close();
    if (!file) {
        err << args[3] << ": cannot write\n";
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

}  // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err);
    if (args[0] == "build") return build(args, err);
    if (args[0] == "check") return check(args, out, err);
    if (args[0] == "dump") return dump(args, out, err);
    if (args[0] == "trace") {
        const auto request = parseTraceArguments(args);
        // The keys are read from standard input through its descriptor. Arguments that cannot be
        // parsed give no request and lead to the usage text.
        return request ? runTrace(*request, STDIN_FILENO, out, err) : usage(err);
    }
    return usage(err);
}

}  // namespace quorvan::qdb
