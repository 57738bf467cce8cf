/*
 * Plays a database through the interpreter with the keys of a walkthrough and writes a trace as it
 * goes. The parsed request is checked in stages: keyboard input is refused, the database is
 * loaded, and the optional source is compiled for its names. Each file read on the way is added to
 * one list of inputs, which must be complete before the output path is compared with it. Only then
 * is the output opened and the chain of trace output, tracer, terminal and App built and run. The
 * trace file is committed last, after the run has ended.
 */
#include "commands/TraceCommand.h"

#include <unistd.h>

#include "app/App.h"
#include "commands/ExitCodes.h"
#include "displays/StreamTerminal.h"
#include "files/DatabaseNames.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "image/DatabaseFiles.h"
#include "image/ImageWriter.h"
#include "trace/NameFirst.h"
#include "trace/SourcePrograms.h"
#include "trace/TraceNames.h"
#include "trace/TraceOutput.h"
#include "trace/Tracer.h"

namespace quorvan::qdb {
namespace {

// The names of the source and the places of its programs, or nothing after
// reporting why there are none (status: the exit status to give then). The
// source joins the inputs.
std::optional<TraceNames> namesOf(const TraceRequest& request, const DatabaseFiles& files, std::ostream& err,
                                  int& status, std::optional<SourcePrograms>& programs,
                                  std::vector<NamedInput>& inputs) {
    // Without a source the result is an empty set of names rather than nothing, so the run goes on
    // and programs stays empty.
    if (!request.source) return TraceNames();
    const std::filesystem::path source = sourceFileOf(*request.source);
    std::string error;
    const std::optional<InputFile> input = readInputFile(source, MAX_SOURCE_SIZE, false, error);
    // Status is set ahead of each stage that can fail and counts only when nothing is returned.
    // After a success it still holds EXIT_FAULTS, so the caller must not read it then.
    status = EXIT_UNREADABLE;
    if (!input) {
        err << error << '\n';
        return std::nullopt;
    }
    inputs.push_back({source.string(), input->identity});
    const Bytes& text = input->bytes;
    status = EXIT_FAULTS;
    Diagnostics diagnostics(source.string());
    Image built;
    std::optional<TraceNames> names = TraceNames::fromSource(text, diagnostics, &built);
    if (names) programs = SourcePrograms::of(text, diagnostics);
    if (!names || !programs) {
        for (const std::string& message : diagnostics.messages()) err << message << '\n';
        return std::nullopt;
    }
    // The source is rebuilt and compared with the loaded files, because names from another build
    // could label the wrong numbers. A difference is only reported: the names are still returned
    // and the trace is made.
    if (dataFileBytes(built) != files.data || built.textFile != files.text) {
        err << source.string() << ": does not build into " << request.base.string()
            << ".DAT and .REF as they stand (build it again); the names in the trace may be wrong\n";
    }
    return names;
}

}  // namespace

std::optional<TraceRequest> parseTraceArguments(const std::vector<std::string>& args) {
    if (args.size() < 2) return std::nullopt;
    TraceRequest request;
    request.base = databaseBaseOf(args[1]);
    for (std::size_t i = 2; i < args.size(); i += 2) {
        // The loop steps by two, for an option and its value. As --quiet has no value, i is moved
        // back by one: with --quiet at 2 and -o at 3, i goes 2, 1, 3. A repeated option matches no
        // branch and makes the whole request wrong.
        if (args[i] == "--quiet" && !request.quiet) {
            request.quiet = true;
            --i;
            continue;
        }
        if (i + 1 >= args.size()) return std::nullopt;
        if (args[i] == "--source" && !request.source) request.source = args[i + 1];
        else if (args[i] == "-o" && !request.output) request.output = args[i + 1];
        else return std::nullopt;
    }
    return request;
}

int runTrace(const TraceRequest& request, int keys, std::ostream& out, std::ostream& err) {
    // Typed keys would be echoed by the plain stream, out of step with the
    // transcript written here.
    if (isatty(keys) != 0) {
        err << "qdb trace plays the keys of a walkthrough: give them on standard input (qdb trace "
            << request.base.string() << " < KEYS)\n";
        return EXIT_UNREADABLE;
    }
    std::string error;
    const std::optional<DatabaseFiles> files = loadFiles(request.base, error);
    if (!files) {
        err << error << '\n';
        return EXIT_UNREADABLE;
    }
    if (!files->note.empty()) err << files->note << '\n';
    std::vector<NamedInput> inputs = {{withExtension(request.base, ".DAT").string(), files->dataIdentity},
                                      {withExtension(request.base, ".REF").string(), files->textIdentity}};
    if (const auto keysFile = identityOf(keys)) inputs.push_back({"the keys (standard input)", *keysFile});
    int status = EXIT_OK;
    std::optional<SourcePrograms> programs;
    const std::optional<TraceNames> names = namesOf(request, *files, err, status, programs, inputs);
    if (!names) return status;
    // The trace file is written all or nothing, as it is made.
    std::optional<ReplacingOutput> traceFile;
    if (request.output) {
        // This must come before start(), so that an output path naming the database, the source or
        // the redirected keys is refused before anything is opened for writing.
        if (const auto clash = outputOverInput(*request.output, inputs)) {
            err << *clash << '\n';
            return EXIT_UNREADABLE;
        }
        traceFile.emplace(*request.output);
        if (const auto failure = traceFile->start()) {
            err << *failure << '\n';
            return EXIT_UNREADABLE;
        }
    }
    // The objects from here to app are handed references or pointers to earlier ones, so their
    // order of declaration matters: they are destroyed in reverse, users first.
    TraceOutput output(out, traceFile ? &traceFile->stream() : nullptr);
    Tracer tracer(*names, output, programs ? &*programs : nullptr, request.quiet);
    StreamTerminal stream(keys, STDOUT_FILENO);
    NameFirst terminal(stream, request.base.filename().string());
    const std::filesystem::path folder = request.base.parent_path();
    // A NAME without a folder has an empty parent path, which becomes the current folder.
    App app(terminal, folder.empty() ? std::filesystem::path(".") : folder, &output);
    app.observe(&tracer);
    app.run();
    out.flush();
    if (traceFile) {
        if (const auto failure = traceFile->commit()) {
            err << *failure << '\n';
            return EXIT_UNREADABLE;
        }
    }
    return EXIT_OK;
}

}  // namespace quorvan::qdb
