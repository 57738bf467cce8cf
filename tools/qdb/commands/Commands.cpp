#include "commands/Commands.h"

#include <unistd.h>

#include <filesystem>

#include "build/Builder.h"
#include "check/Checker.h"
#include "commands/TraceCommand.h"
#include "dump/Dumper.h"
#include "files/DatabaseNames.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "image/DatabaseFiles.h"
#include "image/ImageReader.h"
#include "support/Version.h"

namespace quorvan::qdb {
namespace {

constexpr const char* USAGE =
    "usage: qdb build SOURCE [-o NAME]   write NAME.DAT and NAME.REF from a source\n"
    "       qdb check NAME               report the faults of NAME.DAT and NAME.REF\n"
    "       qdb dump NAME [-o SOURCE]    write the source of NAME.DAT and NAME.REF\n"
    "       qdb trace NAME [--source SOURCE] [-o FILE] < KEYS\n"
    "                                    play NAME with a walkthrough's keys, tracing its programs\n"
    "       qdb --help | --version\n";

constexpr const char* HELP_TAIL =
    "\n"
    "NAME may be given with or without .DAT or .REF, SOURCE with or without .qdb.\n"
    "Exit status: 0 done (check: no faults), 1 faults in the source or the\n"
    "database, 2 a file that cannot be read or written, or a wrong command line.\n";

constexpr const char* VERSION = "qdb " QUORVAN_VERSION "\n";

int usage(std::ostream& err) {
    err << USAGE;
    return EXIT_UNREADABLE;
}

// "NAME" alone or "NAME -o PATH": the optional output path, or nothing when
// the arguments have another shape.
bool outputOption(const std::vector<std::string>& args, std::optional<std::string>& output) {
    if (args.size() == 2) return true;
    if (args.size() != 4 || args[2] != "-o") return false;
    output = args[3];
    return true;
}

// Notes that are no fault (a wait for another build, an interrupted one
// made whole) go to the error stream, a line each.
Say noteTo(std::ostream& err) {
    return [&err](const std::string& note) { err << note << '\n'; };
}

// The database's files, read as a pair; nothing after reporting why not.
std::optional<DatabaseFiles> databaseOf(const std::filesystem::path& base, std::ostream& err) {
    std::string error;
    auto files = loadFiles(base, error);
    if (!files) err << error << '\n';
    else if (!files->note.empty()) err << files->note << '\n';
    return files;
}

std::vector<NamedInput> inputsOf(const std::filesystem::path& base, const DatabaseFiles& files) {
    return {{withExtension(base, ".DAT").string(), files.dataIdentity},
            {withExtension(base, ".REF").string(), files.textIdentity}};
}

int build(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    std::optional<std::string> output;
    if (!outputOption(args, output)) return usage(err);
    const std::filesystem::path source = sourceFileOf(args[1]);
    std::string error;
    const auto text = readInputFile(source, MAX_SOURCE_SIZE, false, error);
    if (!text) {
        err << error << '\n';
        return EXIT_UNREADABLE;
    }
    const std::filesystem::path base = output ? databaseBaseOf(*output) : defaultBase(source);
    for (const char* extension : {".DAT", ".REF"}) {
        if (const auto clash = outputOverInput(withExtension(base, extension), {{source.string(), text->identity}})) {
            err << *clash << '\n';
            return EXIT_UNREADABLE;
        }
    }
    Diagnostics diagnostics(source.string());
    const auto image = buildSource(text->bytes, diagnostics);
    if (!image) {
        for (const std::string& message : diagnostics.messages()) err << message << '\n';
        return EXIT_FAULTS;
    }
    if (const auto failure = saveFiles(base, *image, noteTo(err))) {
        err << *failure << '\n';
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

int check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 2) return usage(err);
    const std::filesystem::path base = databaseBaseOf(args[1]);
    auto files = databaseOf(base, err);
    if (!files) return EXIT_UNREADABLE;
    const ReadReport report = readImage(std::move(files->data), std::move(files->text));
    const std::vector<std::string> faults = checkDatabase(report);
    for (const std::string& fault : faults) out << base.string() << ": " << fault << '\n';
    out << base.string() << ": " << checkSummary(report, faults.size()) << '\n';
    return faults.empty() ? EXIT_OK : EXIT_FAULTS;
}

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> output;
    if (!outputOption(args, output)) return usage(err);
    const std::filesystem::path base = databaseBaseOf(args[1]);
    auto files = databaseOf(base, err);
    if (!files) return EXIT_UNREADABLE;
    if (output) {
        if (const auto clash = outputOverInput(*output, inputsOf(base, *files))) {
            err << *clash << '\n';
            return EXIT_UNREADABLE;
        }
    }
    const ReadReport report = readImage(std::move(files->data), std::move(files->text));
    std::string error;
    const std::string title = base.filename().string();
    if (!output) {
        if (!dumpSource(report, title, out, error)) {
            err << base.string() << ": " << error << '\n';
            return EXIT_FAULTS;
        }
        return EXIT_OK;
    }
    // The source is written to the new file as it is made; a database that
    // cannot be dumped leaves the old file as it was.
    const auto failure = replaceFile({*output, [&](std::ostream& file) { return dumpSource(report, title, file, error); }});
    if (!error.empty()) {
        err << base.string() << ": " << error << '\n';
        return EXIT_FAULTS;
    }
    if (failure) {
        err << *failure << '\n';
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

// The keys come on standard input.
int trace(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto request = parseTraceArguments(args);
    return request ? runTrace(*request, STDIN_FILENO, out, err) : usage(err);
}

int help(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    out << USAGE << HELP_TAIL;
    return EXIT_OK;
}

int version(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    out << VERSION;
    return EXIT_OK;
}

struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

// Each command by the first word of the command line.
constexpr Command COMMANDS[] = {
    {"build", build},
    {"check", check},
    {"dump", dump},
    {"trace", trace},
    {"--help", help},
    {"-h", help},
    {"--version", version},
};

}  // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return usage(err);
    for (const Command& command : COMMANDS) {
        if (args[0] == command.name) return command.run(args, out, err);
    }
    return usage(err);
}

}  // namespace quorvan::qdb
