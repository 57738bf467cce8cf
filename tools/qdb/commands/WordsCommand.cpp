/*
 * Reads an adventure and prints its vocabulary, giving an empty result only for a wrong command
 * line. A failed read returns the status that readAdventure set, so callers can tell bad usage
 * from a bad file.
 */
#include "commands/WordsCommand.h"

#include "commands/AdventureInput.h"
#include "commands/ExitCodes.h"
#include "view/ViewNames.h"
#include "view/Vocabulary.h"
#include "words/WordsReport.h"

namespace quorvan::qdb {

std::optional<int> runWords(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<CommandLine> line = parseCommandLine(args, {"--source"});
    if (!line) return std::nullopt;
    int status = EXIT_OK;
    const std::optional<AdventureInput> input = readAdventure(*line, err, status);
    if (!input) return status;
    const Image& image = input->report.image;
    const Vocabulary vocabulary(image, input->nounLines);
    writeWords(vocabulary, ViewNames(image, input->names ? &*input->names : nullptr), out);
    return EXIT_OK;
}

}  // namespace quorvan::qdb
