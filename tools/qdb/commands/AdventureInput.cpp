/*
 * Splits a command's words into a database name and its options, then loads what they name. The
 * parser checks only the shape of the line. The loader reads the pair of database files, builds
 * the source in memory for its names when one is given, and decodes the pair last. On failure it
 * returns nothing, with the reason on err and the exit status in status.
 */
#include "commands/AdventureInput.h"

#include "commands/ExitCodes.h"
#include "files/DatabaseNames.h"
#include "files/InputFile.h"
#include "image/DatabaseFiles.h"
#include "image/ImageWriter.h"
#include "source/SourceParser.h"

namespace quorvan::qdb {
namespace {

// The source's names, or false after reporting why.
bool readSource(AdventureInput& input, const DatabaseFiles& files, std::ostream& err, int& status) {
    std::string error;
    const std::optional<Bytes> text = readFileBounded(*input.source, MAX_SOURCE_SIZE, false, error);
    status = EXIT_UNREADABLE;
    if (!text) {
        err << error << '\n';
        return false;
    }
    // Set ahead of the parse, so it stays EXIT_FAULTS even when the source is good: status counts
    // only when the result is false.
    status = EXIT_FAULTS;
    Diagnostics diagnostics(input.source->string());
    Image built;
    input.names = TraceNames::fromSource(*text, diagnostics, &built);
    if (!input.names) {
        for (const std::string& message : diagnostics.messages()) err << message << '\n';
        return false;
    }
    input.nounLines = input.names->nounLines();
    if (dataFileBytes(built) != files.data || built.textFile != files.text) {
        err << input.source->string() << ": does not build into " << input.base.string()
            << ".DAT and .REF as they stand (build it again); the names shown may be wrong\n";
    }
    return true;
}

}  // namespace

std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args, const std::set<std::string>& known) {
    if (args.size() < 2 || (args[1].size() > 1 && args[1][0] == '-')) return std::nullopt;
    CommandLine line{args[1], {}};
    for (std::size_t i = 2; i < args.size(); i += 2) {
        // A missing value, an unknown option and a repeated one each refuse the line: in "map CAVE
        // -o", i is 2 and i + 1 reaches the size, 3.
        if (i + 1 >= args.size() || known.count(args[i]) == 0 || line.options.count(args[i]) != 0) return std::nullopt;
        line.options[args[i]] = args[i + 1];
    }
    return line;
}

std::optional<AdventureInput> readAdventure(const CommandLine& line, std::ostream& err, int& status) {
    AdventureInput input;
    input.base = databaseBaseOf(line.name);
    if (const auto source = line.options.find("--source"); source != line.options.end()) {
        input.source = sourceFileOf(source->second);
    }
    std::string error;
    std::optional<DatabaseFiles> files = loadFiles(input.base, error);
    status = EXIT_UNREADABLE;
    if (!files) {
        err << error << '\n';
        return std::nullopt;
    }
    if (!files->note.empty()) err << files->note << '\n';
    // Must run before readImage, which is handed these bytes by move: the source's build is
    // compared with them.
    if (input.source && !readSource(input, *files, err, status)) return std::nullopt;
    input.report = readImage(std::move(files->data), std::move(files->text));
    if (!input.report.loadable) {
        status = EXIT_FAULTS;
        err << input.base.string() << ": the interpreter cannot load it (qdb check " << input.base.string()
            << " says why)\n";
        return std::nullopt;
    }
    return input;
}

}  // namespace quorvan::qdb
