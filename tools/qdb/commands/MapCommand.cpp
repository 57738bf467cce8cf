/*
 * Draws a database's rooms and exits as a graph and, where possible, as a picture. The output
 * paths are settled and checked against the inputs before any work is done. The decoded image, the
 * vocabulary and the names then make the room map, the map makes the graph text, and that text is
 * what Graphviz draws. Files are gathered in a list and written together at the end, so a failed
 * drawing leaves the old ones untouched.
 */
#include "commands/MapCommand.h"

#include <filesystem>
#include <system_error>

#include "commands/AdventureInput.h"
#include "commands/ExitCodes.h"
#include "files/DatabaseNames.h"
#include "files/OutputFile.h"
#include "map/DotGraph.h"
#include "map/Graphviz.h"
#include "map/RoomMap.h"

namespace quorvan::qdb {
namespace {

namespace fs = std::filesystem;

constexpr const char* TO_STANDARD_OUTPUT = "-";

struct MapOutputs {
    std::optional<fs::path> dot;  // nothing: standard output
    std::optional<fs::path> svg;
    bool svgAsked = false;  // --svg: a drawing is required, not only welcome
};

// Without --svg the drawing follows the graph's name: "-o cave.dot" also asks for cave.svg. With
// "-o -" there is no name to follow, so nothing is drawn unless --svg is given.
MapOutputs outputsOf(const CommandLine& line, const fs::path& base) {
    MapOutputs outputs;
    const auto dot = line.options.find("-o");
    const auto svg = line.options.find("--svg");
    if (dot == line.options.end()) outputs.dot = withExtension(base, ".dot");
    else if (dot->second != TO_STANDARD_OUTPUT) outputs.dot = fs::path(dot->second);
    if (svg != line.options.end()) {
        outputs.svg = fs::path(svg->second);
        outputs.svgAsked = true;
    } else if (outputs.dot) {
        outputs.svg = fs::path(*outputs.dot).replace_extension(".svg");
    }
    return outputs;
}

bool sameFile(const fs::path& a, const fs::path& b) {
    std::error_code failed;
    // Two existing files are compared as files, so a link to an input is recognised under another
    // name. A file not yet made can only be compared by its path.
    if (fs::exists(a, failed) && fs::exists(b, failed)) return fs::equivalent(a, b, failed);
    return fs::weakly_canonical(a, failed) == fs::weakly_canonical(b, failed);
}

// The reason an output may not be written where it is asked for, if any.
std::optional<std::string> refusal(const MapOutputs& outputs, const AdventureInput& input) {
    std::vector<fs::path> inputs = {withExtension(input.base, ".DAT"), withExtension(input.base, ".REF")};
    if (input.source) inputs.push_back(*input.source);
    for (const std::optional<fs::path>& output : {outputs.dot, outputs.svg}) {
        if (!output) continue;
        for (const fs::path& in : inputs) {
            if (sameFile(*output, in)) return output->string() + " is an input of qdb map: the map is not written over it";
        }
    }
    // This can happen without --svg: "-o cave.svg" derives cave.svg for the drawing too.
    if (outputs.dot && outputs.svg && sameFile(*outputs.dot, *outputs.svg)) {
        return outputs.dot->string() + " cannot hold both the graph and its drawing: give --svg another name";
    }
    return std::nullopt;
}

std::string summaryOf(const RoomMap& map) {
    // Relies on no room being in both lists. With 20 rooms, 15 reached by exits and 3 by programs,
    // 2 are left; a room counted twice would lower that, and the unsigned result could wrap.
    const std::size_t never = map.rooms.size() - map.byExits.size() - map.byPrograms.size();
    return std::to_string(map.rooms.size()) + " rooms: " + std::to_string(map.byExits.size()) +
           " reached through exits, " + std::to_string(map.byPrograms.size()) + " only through programs, " +
           std::to_string(never) + " never";
}

}  // namespace

std::optional<int> runMap(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::optional<CommandLine> line = parseCommandLine(args, {"--source", "-o", "--svg"});
    if (!line) return std::nullopt;
    int status = EXIT_OK;
    const std::optional<AdventureInput> input = readAdventure(*line, err, status);
    if (!input) return status;
    MapOutputs outputs = outputsOf(*line, input->base);
    if (const auto refused = refusal(outputs, *input)) {
        err << *refused << '\n';
        return EXIT_UNREADABLE;
    }

    const Image& image = input->report.image;
    const Vocabulary vocabulary(image, input->nounLines);
    // The names are passed as a pointer into input, null without a source, so input has to stay in
    // place while they are used.
    const ViewNames names(image, input->names ? &*input->names : nullptr);
    const RoomMap map = mapRooms(image, vocabulary, names);
    const std::string dot = dotGraph(map, names, input->base.filename().string());

    // The outputs write from these strings, which must outlive them.
    std::vector<Output> files;
    if (outputs.dot) files.push_back(bytesOutput(*outputs.dot, dot));
    else out << dot;
    Drawing drawing;
    if (outputs.svg) {
        drawing = drawSvg(dot);
        if (drawing.svg) {
            // A missing dot program is excused only when the drawing was not asked for by name.
            // Any other failure ends the command before a file is written.
            files.push_back(bytesOutput(*outputs.svg, *drawing.svg));
        } else if (drawing.notInstalled && !outputs.svgAsked) {
            err << "qdb map: Graphviz's dot is not on PATH, so " << outputs.svg->string()
                << " is not drawn (install graphviz, or draw it with dot -Tsvg)\n";
            // Cleared so that the last line does not list a drawing that was never made.
            outputs.svg.reset();
        } else {
            err << outputs.svg->string() << ": " << drawing.error << '\n';
            return EXIT_UNREADABLE;
        }
    }
    if (const auto failure = replaceFiles(files)) {
        err << *failure << '\n';
        return EXIT_UNREADABLE;
    }
    // With the graph on standard output the summary is left out, as it would end up inside the
    // graph text.
    if (outputs.dot) {
        out << outputs.dot->string() << (outputs.svg ? ", " + outputs.svg->string() : std::string()) << ": "
            << summaryOf(map) << '\n';
    }
    return EXIT_OK;
}

}  // namespace quorvan::qdb
