// One command turn on the maximum adventure, in process: read the line,
// parse, dispatch, run the program, describe the room, run all 254 auto
// actions, draw the status line. The terminal is a null one of the
// benchmark's own, so what is measured is the interpreter, console included;
// the walkthrough once more with the undo history on.
//
// Before the timed runs it prints, for each scenario, the allocations per
// turn in the steady state and the source lines that make them.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "console/Console.h"
#include "console/Terminal.h"
#include "database/DataFile.h"
#include "database/Loader.h"
#include "database/World.h"
#include "play/TurnCycle.h"
#include "play/UndoHistory.h"
#include "support/ProgramEnd.h"
#include "support/RuntimeFailure.h"
#include "tokens/ParsedCommand.h"
#include "tokens/ProgramRunner.h"

namespace {

using namespace quorvan;

// Keys from a script: the opening keys once, then the command lines over
// and over. Shows nothing.
class ScriptTerminal : public Terminal {
public:
    ScriptTerminal(std::string opening, std::string repeated)
        : opening_(std::move(opening)), repeated_(std::move(repeated)) {}

    int columns() override { return 80; }
    void present(const Screen&) override {}
    std::optional<Key> readKey(bool) override {
        const std::string& source = next_ < opening_.size() ? opening_ : repeated_;
        const std::size_t at = next_ < opening_.size() ? next_ : (next_ - opening_.size()) % repeated_.size();
        ++next_;
        const auto byte = static_cast<std::uint8_t>(source[at]);
        return Key::character(byte == '\n' ? keys::ENTER : byte);
    }
    void discardTypedKeys() override {}
    void bell() override {}
    void finish(const Screen&) override {}

private:
    std::string opening_;
    std::string repeated_;
    std::size_t next_ = 0;
};

// The interpreter's objects wired as the program wires them, with MAX loaded;
// with undo, an undo history kept at every prompt as --undo and the page keep it.
struct Game {
    Game(const std::string& commands, bool undo) : terminal(" ", commands), console(terminal) {
        const std::filesystem::path dir = QUORVAN_MAX_DIR;
        console.setWidth(80);
        console.clearScreen();
        DataFile dataFile = DataFile::open(dir / "MAX.DAT");
        world.textFile = TextFile::open(dir / "MAX.REF");
        Loader(world, console, dataFile, console.width()).load();
        runner = std::make_unique<ProgramRunner>(world, console, command, dir);
        cycle = std::make_unique<TurnCycle>(world, console, command, *runner);
        if (undo) {
            history = std::make_unique<UndoHistory>(world, console, *runner);
            cycle->keepHistory(history.get());
        }
        cycle->describeRoom();
        cycle->runAutoActions();
    }

    // One command; a command that passes a turn is followed by the
    // description step.
    void commandStep() {
        if (cycle->commandStep() == CommandOutcome::TURN) {
            cycle->describeRoom();
            cycle->runAutoActions();
        }
    }

    ScriptTerminal terminal;
    Console console;
    World world;
    ParsedCommand command;
    std::unique_ptr<ProgramRunner> runner;
    std::unique_ptr<TurnCycle> cycle;
    std::unique_ptr<UndoHistory> history;
};

struct Scenario {
    std::string name;
    std::string commands;  // command lines, each ending in "\n"; one step per line
    int lines;
    bool undo = false;
};

// The walkthrough's repeated block: its first 14 command lines.
std::string walkthroughBlock() {
    std::ifstream file(std::filesystem::path(QUORVAN_MAX_DIR) / "walkthrough.txt");
    std::string line;
    std::getline(file, line);  // the adventure's name
    file.get();                // the space bar
    std::string block;
    for (int i = 0; i < 14 && std::getline(file, line); ++i) block += line + "\n";
    return block;
}

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> list = {
        {"wander", "wander\n", 1},
        {"long_line", "wander about the halls of the great maze\n", 1},
        {"walkthrough", walkthroughBlock(), 14},
        {"walkthrough_undo", walkthroughBlock(), 14, true},
    };
    return list;
}

template <typename Work>
void guarded(Work&& work) {
    try {
        work();
    } catch (const RuntimeFailure& failure) {
        std::fprintf(stderr, "turn-benchmark: failure %d at %d\n", failure.number(),
                     static_cast<int>(failure.location()));
        std::exit(1);
    } catch (const ProgramEnd&) {
        std::fprintf(stderr, "turn-benchmark: the program ended\n");
        std::exit(1);
    }
}

void reportAllocations() {
    std::printf("Allocations per command in the steady state, console included (limit: 0)\n");
    for (const Scenario& scenario : scenarios()) {
        guarded([&] {
            Game game(scenario.commands, scenario.undo);
            for (int i = 0; i < 50 * scenario.lines; ++i) game.commandStep();
            constexpr int TRACED_ROUNDS = 10;
            const int steps = TRACED_ROUNDS * scenario.lines;
            const std::uint64_t before = bench::allocation::count();
            bench::allocation::startTrace();
            for (int i = 0; i < steps; ++i) game.commandStep();
            bench::allocation::stopTrace();
            const std::uint64_t total = bench::allocation::count() - before;
            std::printf("  %-12s %6.2f per command  [%s]\n", scenario.name.c_str(),
                        static_cast<double>(total) / steps, total == 0 ? "ok" : "OVER");
            for (const auto& site : bench::allocation::takeTracedSites()) {
                std::printf("      %6.2f  %s\n", static_cast<double>(site.count) / steps, site.place.c_str());
            }
        });
    }
    std::printf("\n");
    std::fflush(stdout);
}

void BM_Turn(benchmark::State& state, const Scenario& scenario) {
    guarded([&] {
        Game game(scenario.commands, scenario.undo);
        for (int i = 0; i < 20 * scenario.lines; ++i) game.commandStep();
        const std::uint64_t before = bench::allocation::count();
        for (auto _ : state) game.commandStep();
        const auto steps = static_cast<double>(state.iterations());
        state.counters["allocs_per_cmd"] = static_cast<double>(bench::allocation::count() - before) / steps;
        state.counters["cmds_per_s"] = benchmark::Counter(steps, benchmark::Counter::kIsRate);
    });
}

// Loading MAX alone: the header, the introduction, every section of the
// data file and the start prompt, on a fresh World each time.
void BM_Load(benchmark::State& state) {
    const std::filesystem::path dir = QUORVAN_MAX_DIR;
    guarded([&] {
        for (auto _ : state) {
            ScriptTerminal terminal(" ", " ");
            Console console(terminal);
            console.setWidth(80);
            console.clearScreen();
            World world;
            DataFile dataFile = DataFile::open(dir / "MAX.DAT");
            world.textFile = TextFile::open(dir / "MAX.REF");
            Loader(world, console, dataFile, console.width()).load();
            benchmark::DoNotOptimize(world.textPointers().data());
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    reportAllocations();
    for (const Scenario& scenario : scenarios()) {
        benchmark::RegisterBenchmark((std::string("Turn/") + scenario.name).c_str(), BM_Turn, scenario);
    }
    benchmark::RegisterBenchmark("Load", BM_Load)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
