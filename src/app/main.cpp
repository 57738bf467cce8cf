// The quorvan interpreter: the adventure is chosen at the "Adventure name "
// prompt from the current directory; the arguments only choose how the
// screen is shown and where else its running text goes (Arguments.h).

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <span>

#include "app/App.h"
#include "app/Arguments.h"
#include "app/JsonPlay.h"
#include "app/OpenTerminal.h"
#include "displays/TranscriptFile.h"
#include "displays/WriteThroughTerminal.h"

namespace {

int print(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

// stdio rather than iostreams: including the streams makes every run set up
// their locale facets at start, a cost paid for a message seldom printed.
int main(int argc, char** argv) {
    const auto arguments =
        quorvan::Arguments::parse(std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    if (arguments.help) return print(quorvan::HELP_TEXT);
    if (arguments.version) return print(quorvan::VERSION_TEXT);
    // A transcript that cannot be kept is refused before the display is touched.
    std::unique_ptr<quorvan::TranscriptFile> transcript;
    if (arguments.transcript) {
        auto opened = quorvan::TranscriptFile::open(*arguments.transcript);
        if (!opened.file) {
            std::fprintf(stderr, "quorvan: %s\n", opened.refusal.c_str());
            return 2;
        }
        transcript = std::move(opened.file);
    }
    try {
        if (arguments.json) {
            quorvan::playThroughJson(*quorvan::openJsonDisplay(), ".", transcript.get());
        } else {
            const quorvan::Display display = quorvan::openDisplay(arguments.plain);
            std::optional<quorvan::WriteThroughTerminal> writingThrough;
            if (transcript) writingThrough.emplace(*display.terminal, *transcript);
            quorvan::App app(writingThrough ? *writingThrough : *display.terminal, ".", display.transcriptReader);
            if (transcript) app.addTranscriptReader(*transcript);
            app.run();
        }
    } catch (const std::exception& unexpected) {
        // App::run has restored the terminal on its way out.
        std::fprintf(stderr, "quorvan: %s\n", unexpected.what());
    } catch (...) {
        std::fputs("quorvan: unexpected error\n", stderr);
    }
    if (transcript && !transcript->failure().empty()) {
        std::fprintf(stderr, "quorvan: %s\n", transcript->failure().c_str());
        return 1;
    }
    return 0;
}
