/*
 * Runs one qdb command line: the first word is looked up in a table of handlers, and the handler
 * gets the whole line, its own name included. Build, check and dump are done here; trace, test,
 * map and words are handed to their own modules, whose empty result stands for a wrong command
 * line and ends in the usage text. Handlers write results to out and complaints to err, and return
 * an exit status instead of ending the process, so a caller can pass any streams.
 */
#include "commands/Commands.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "build/Builder.h"
#include "check/Checker.h"
#include "check/Warnings.h"
#include "commands/MapCommand.h"
#include "commands/TestCommand.h"
#include "commands/TraceCommand.h"
#include "commands/WordsCommand.h"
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
    "usage: qdb build SOURCE [-o NAME] [--werror]\n"
    "                                    write NAME.DAT and NAME.REF from a source\n"
    "       qdb check NAME [--werror]    report the faults and warnings of NAME.DAT and NAME.REF\n"
    "       qdb check SOURCE [--werror]  report the faults and warnings of a source\n"
    "       qdb dump NAME [-o SOURCE]    write the source of NAME.DAT and NAME.REF\n"
    "       qdb trace NAME [--source SOURCE] [-o FILE] [--quiet] < KEYS\n"
    "                                    play NAME with a walkthrough's keys, tracing its programs\n"
    "       qdb test NAME KEYS... [--update] play NAME with each KEYS file and judge its output\n"
    "       qdb map NAME [--source SOURCE] [-o FILE.dot] [--svg FILE.svg]\n"
    "                                    draw the rooms and exits (NAME.dot, and NAME.svg by Graphviz)\n"
    "       qdb words NAME [--source SOURCE] list the verbs, the nouns and their programs\n"
    "       qdb --help | --version\n";

constexpr const char* HELP_TAIL =
    "\n"
    "NAME may be given with or without .DAT or .REF, SOURCE with or without .qdb.\n"
    "Exit status: 0 done (check: no faults; test: every test passed), 1 faults in\n"
    "the source or the database (or warnings, with --werror; test: a test\n"
    "failed), 2 a file that cannot be read or written, or a wrong command line.\n";

constexpr const char* VERSION = "qdb " QUORVAN_VERSION "\n";

// Takes --werror out of the arguments: whether it was there.
bool werror(std::vector<std::string>& args) {
    // Only the first one is taken out. A second stays in the arguments, where it spoils the count
    // that the caller checks next, and the line ends in the usage text.
    const auto found = std::find(args.begin(), args.end(), "--werror");
    if (found == args.end()) return false;
    args.erase(found);
    return true;
}

bool isSource(const std::string& name) {
    // The name must be longer than the extension, so ".qdb" alone is taken for a database name.
    // The case of the letters counts.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".qdb") == 0;
}

int usage(std::ostream& err) {
    // Returns the status as well as printing, so that a handler can refuse its arguments with a
    // single return.
    err << USAGE;
    return EXIT_UNREADABLE;
}

// "NAME" alone or "NAME -o PATH": the optional output path, or nothing when
// the arguments have another shape.
bool outputOption(const std::vector<std::string>& args, std::optional<std::string>& output) {
    // The count includes the command word: "dump CAVE" is 2 and "dump CAVE -o FILE" is 4. A true
    // result therefore also promises the caller that args[1] exists.
    if (args.size() == 2) return true;
    if (args.size() != 4 || args[2] != "-o") return false;
    output = args[3];
    return true;
}

// Notes that are no fault (a wait for another build, an interrupted one
// made whole) go to the error stream, a line each.
Say noteTo(std::ostream& err) {
    // The function returned holds a reference to err, so it must not be kept longer than that
    // stream.
    return [&err](const std::string& note) { err << note << '\n'; };
}

// The database's files, read as a pair; nothing after reporting why not.
std::optional<DatabaseFiles> databaseOf(const std::filesystem::path& base, std::ostream& err) {
    std::string error;
    auto files = loadFiles(base, error);
    // A note is no failure: the files were loaded and are returned, and the note is only passed
    // on.
    if (!files) err << error << '\n';
    else if (!files->note.empty()) err << files->note << '\n';
    return files;
}

std::vector<NamedInput> inputsOf(const std::filesystem::path& base, const DatabaseFiles& files) {
    // Pairs each path with the identity recorded when that file was loaded, for outputOverInput to
    // compare an output with.
    return {{withExtension(base, ".DAT").string(), files.dataIdentity},
            {withExtension(base, ".REF").string(), files.textIdentity}};
}

int build(const std::vector<std::string>& given, std::ostream&, std::ostream& err) {
    // A copy, because werror removes its flag from the list before the shape of the rest is
    // judged.
    std::vector<std::string> args = given;
    const bool strict = werror(args);
    std::optional<std::string> output;
    if (!outputOption(args, output)) return usage(err);
    const std::filesystem::path source = sourceFileOf(args[1]);
    std::string error;
    const auto text = readInputFile(source, MAX_SOURCE_SIZE, false, error);
    if (!text) {
        err << error << '\n';
        return EXIT_UNREADABLE;
    }
    // With -o the database takes that name; otherwise the name is derived from the source's.
    const std::filesystem::path base = output ? databaseBaseOf(*output) : defaultBase(source);
    for (const char* extension : {".DAT", ".REF"}) {
        // Either of the two files could fall on the source, so both are tried before anything is
        // built or saved.
        if (const auto clash = outputOverInput(withExtension(base, extension), {{source.string(), text->identity}})) {
            err << *clash << '\n';
            return EXIT_UNREADABLE;
        }
    }
    Diagnostics diagnostics(source.string());
    const auto image = buildSource(text->bytes, diagnostics);
    // Printed before the result is looked at, since warnings can come with a build that succeeded.
    for (const std::string& message : diagnostics.messages()) err << message << '\n';
    // With --werror a warning stops the build here, ahead of saveFiles, so the database already on
    // disk is left as it was.
    if (!image || (strict && diagnostics.warnings() > 0)) return EXIT_FAULTS;
    if (const auto failure = saveFiles(base, *image, noteTo(err))) {
        err << *failure << '\n';
        return EXIT_UNREADABLE;
    }
    return EXIT_OK;
}

// A source is built in memory, its files written nowhere.
int checkSource(const std::filesystem::path& source, bool strict, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto text = readFileBounded(source, MAX_SOURCE_SIZE, false, error);
    if (!text) {
        err << error << '\n';
        return EXIT_UNREADABLE;
    }
    Diagnostics diagnostics(source.string());
    const auto image = buildSource(*text, diagnostics);
    // The messages are what check was asked for, so they go to out; build sends the same ones to
    // err.
    for (const std::string& message : diagnostics.messages()) out << message << '\n';
    // The conditional binds last: either no image, or a warning under --werror, gives EXIT_FAULTS.
    return !image || (strict && diagnostics.warnings() > 0) ? EXIT_FAULTS : EXIT_OK;
}

int check(const std::vector<std::string>& given, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = given;
    const bool strict = werror(args);
    // Counted after --werror is gone, so "check CAVE --werror" and "check --werror CAVE" both come
    // down to two words.
    if (args.size() != 2) return usage(err);
    // The extension alone decides between the two kinds of check; a source named without .qdb is
    // looked for as a database.
    if (isSource(args[1])) return checkSource(args[1], strict, out, err);
    const std::filesystem::path base = databaseBaseOf(args[1]);
    auto files = databaseOf(base, err);
    if (!files) return EXIT_UNREADABLE;
    // The bytes are moved into the report, so files must not be used for its contents after this.
    const ReadReport report = readImage(std::move(files->data), std::move(files->text));
    const std::vector<std::string> faults = checkDatabase(report);
    for (const std::string& fault : faults) out << base.string() << ": " << fault << '\n';
    // Warnings only of a database that has no faults: a fault can make any of them wrong.
    const std::vector<std::string> warnings = faults.empty() ? databaseWarnings(report.image) : std::vector<std::string>{};
    for (const std::string& warning : warnings) out << base.string() << ": warning: " << warning << '\n';
    // Printed whether or not there are faults, after them and the warnings. It is given the number
    // of faults only.
    out << base.string() << ": " << checkSummary(report, faults.size()) << '\n';
    // Faults fail the check in any case, warnings only with --werror.
    return faults.empty() && !(strict && !warnings.empty()) ? EXIT_OK : EXIT_FAULTS;
}

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> output;
    if (!outputOption(args, output)) return usage(err);
    const std::filesystem::path base = databaseBaseOf(args[1]);
    auto files = databaseOf(base, err);
    if (!files) return EXIT_UNREADABLE;
    if (output) {
        // Checked before the dump starts, because the new file would otherwise replace the
        // database it was made from.
        if (const auto clash = outputOverInput(*output, inputsOf(base, *files))) {
            err << *clash << '\n';
            return EXIT_UNREADABLE;
        }
    }
    const ReadReport report = readImage(std::move(files->data), std::move(files->text));
    std::string error;
    const std::string title = base.filename().string();
    // On standard output the source is written as it is made, so a dump that fails partway may
    // leave its first part there.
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
    // Looked at before failure, because error is filled by the dump itself: a database that cannot
    // be dumped gives EXIT_FAULTS, while a file that cannot be written gives EXIT_UNREADABLE.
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
    // The keys are read from the process's own standard input, which is not among the streams a
    // caller passes in.
    return request ? runTrace(*request, STDIN_FILENO, out, err) : usage(err);
}

int test(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto request = parseTestArguments(args);
    return request ? runTest(*request, out, err) : usage(err);
}

int map(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // An empty status means the arguments were wrong; a status that is present has had its reason
    // reported already and is returned as it is.
    const auto status = runMap(args, out, err);
    return status ? *status : usage(err);
}

int words(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto status = runWords(args, out, err);
    return status ? *status : usage(err);
}

int help(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    out << USAGE << HELP_TAIL;
    return EXIT_OK;
}

int version(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    out << VERSION;
    return EXIT_OK;
}

// One signature for all handlers, so that the table can hold plain function pointers; a handler
// leaves unnamed what it does not use.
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
    {"test", test},
    {"map", map},
    {"words", words},
    {"--help", help},
    {"-h", help},
    {"--version", version},
};

}  // namespace

int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Must come before the loop, which reads args[0].
    if (args.empty()) return usage(err);
    for (const Command& command : COMMANDS) {
        // The whole word has to match: "dum" finds no entry and falls through to the usage text.
        if (args[0] == command.name) return command.run(args, out, err);
    }
    return usage(err);
}

}  // namespace quorvan::qdb
