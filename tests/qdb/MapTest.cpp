// qdb map: each kind of way between rooms as the graph draws it, the rooms
// apart that only programs reach or nothing does, and the files it writes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "QdbTestSupport.h"
#include "commands/Commands.h"
#include "support/GameHarness.h"

namespace quorvan::qdb::testing {
namespace {

namespace fs = std::filesystem;
using quorvan::testing::GameHarness;

// Rooms 1 to 8 in order. From the start (hall): a way down and back up, a
// way north with none back, a way east into the hall itself, and on from
// the tower a way back that bends (west, then north). Only programs lead to
// the vault (from the cellar), the attic (from anywhere) and the crypt
// (where the wand lies); nothing leads to the lost room. The go north
// program repeats the hall's exit.
const char* const CASTLE = R"(verb take
verb drop
verb go
verb enter
verb wave
noun hatch
noun wand stick -> wand
noun north
room cellar "Cellar"
  up hall
  text "A cellar.\n"
room hall "Great Hall"
  down cellar
  north tower
  east hall
  text "A hall.\n"
room tower "Tower"
  west yard
  text "A tower.\n"
room yard "Yard"
  north tower
  text "A yard.\n"
room vault "Vault"
  up cellar
  text "A vault.\n"
room attic "Attic"
  text "An attic.\n"
room crypt "Crypt"
  text "A crypt.\n"
room lost "Lost Room"
  text "Lost.\n"
object wand "a wand"
  at crypt
  text "A wand."
start hall
action enter hatch: in-room cellar: go-to vault
action wave wand: go-to-object wand
action go north: in-room hall: go-to tower
auto drift: chance 10: go-to attic
)";

struct MapRun {
    int status = 0;
    std::string out;
    std::string err;
};

class MapTest : public ::testing::Test {
protected:
    void addDatabase(const std::string& source, const std::string& name) {
        const Image image = buildOk(source);
        files.writeFile(name + ".DAT", dataFileBytes(image));
        files.writeFile(name + ".REF", image.textFile);
        files.writeFile(lowerName(name) + ".qdb", source);
    }
    static std::string lowerName(std::string name) {
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return name;
    }
    // qdb map with the arguments after "map", each a name in the test's folder
    // but for the options.
    MapRun map(std::vector<std::string> args) {
        for (std::string& arg : args) {
            if (arg[0] != '-') arg = (files.directory() / arg).string();
        }
        args.insert(args.begin(), "map");
        std::ostringstream out, err;
        MapRun run;
        run.status = runCommand(args, out, err);
        run.out = out.str();
        run.err = err.str();
        return run;
    }
    std::string graphOf(std::vector<std::string> args) {
        args.insert(args.end(), {"-o", "-"});
        const MapRun run = map(args);
        EXPECT_EQ(run.status, EXIT_OK) << run.err;
        return run.out;
    }

    GameHarness files;  // only for its folder
};

// The lines of a graph between "subgraph ID {" and its closing brace.
std::string frameOf(const std::string& graph, const std::string& id) {
    const std::size_t start = graph.find("subgraph " + id + " {");
    if (start == std::string::npos) return "";
    return graph.substr(start, graph.find("  }\n", start) - start);
}

TEST_F(MapTest, EachKindOfWayIsDrawnAsItLeads) {
    addDatabase(CASTLE, "CASTLE");
    const std::string graph = graphOf({"CASTLE", "--source", "castle.qdb"});
    const std::vector<std::string> lines = {
        "  start -> r2;",
        "  r2 [label=\"hall\\nGreat Hall\", peripheries=2];",
        // A way with a way back: one arrow, a head at each end, each
        // direction beside the room it leaves.
        "  r1 -> r2 [dir=both, taillabel=\"u\", headlabel=\"d\"];",
        "  r3 -> r4 [dir=both, taillabel=\"w\", headlabel=\"n\"];",
        "  r2 -> r3 [style=dashed, label=\"n\"];",
        "  r2 -> r2 [label=\"e\"];",
        "  r5 -> r1 [style=dashed, label=\"u\"];",
        // Programs: from the room their clause tests, or from a node of their own.
        "  r1 -> r5 [style=dotted, label=\"enter hatch\"];",
        "  program1 [shape=plaintext, label=\"wave wand\\n(to wand)\"];",
        "  program1 -> r7 [style=dotted];",
        "  program2 [shape=plaintext, label=\"auto 1 drift\"];",
        "  program2 -> r6 [style=dotted];",
    };
    for (const std::string& line : lines) EXPECT_NE(graph.find(line + "\n"), std::string::npos) << line << "\n" << graph;
    EXPECT_EQ(graph.find("r2 -> r3 [style=dotted"), std::string::npos) << "a program that repeats an exit";

    const std::string programs = frameOf(graph, "cluster_programs");
    const std::string never = frameOf(graph, "cluster_never");
    for (const char* room : {"r5 [label=\"vault", "r6 [label=\"attic", "r7 [label=\"crypt"}) {
        EXPECT_NE(programs.find(room), std::string::npos) << room << "\n" << graph;
    }
    EXPECT_NE(never.find("r8 [label=\"lost\\nLost Room\"]"), std::string::npos) << graph;
    for (const char* room : {"r1 ", "r2 ", "r3 ", "r4 "}) {
        EXPECT_EQ(programs.find(room), std::string::npos) << room;
        EXPECT_EQ(never.find(room), std::string::npos) << room;
    }
}

TEST_F(MapTest, WithoutASourceRoomsAreNumberedAndExitsToNoRoomShowInRed) {
    addDatabase(std::string("as-found\n") + R"(room hall "Hall"
  north =40
  text "A hall.\n"
)", "BROKEN");
    const std::string graph = graphOf({"BROKEN"});
    EXPECT_NE(graph.find("  r1 [label=\"room 1\\nHall\", peripheries=2];\n"), std::string::npos) << graph;
    EXPECT_NE(graph.find("  missing40 [label=\"room 40\\n(does not exist)\", color=red, fontcolor=red];\n"),
              std::string::npos) << graph;
    EXPECT_NE(graph.find("  r1 -> missing40 [color=red, label=\"n\"];\n"), std::string::npos) << graph;
}

// Changes PATH for one test; the one before comes back afterwards.
class PathFor {
public:
    explicit PathFor(const std::string& path) {
        if (const char* old = std::getenv("PATH")) old_ = old;
        setenv("PATH", path.c_str(), 1);
    }
    ~PathFor() { setenv("PATH", old_.c_str(), 1); }
    PathFor(const PathFor&) = delete;
    PathFor& operator=(const PathFor&) = delete;

private:
    std::string old_;
};

bool dotInstalled() { return std::system("command -v dot >/dev/null 2>&1") == 0; }

TEST_F(MapTest, TheGraphAndItsDrawingGoBesideTheDatabaseOrWhereTheOptionsSay) {
    if (!dotInstalled()) GTEST_SKIP() << "Graphviz's dot is not installed";
    addDatabase(CASTLE, "CASTLE");
    MapRun run = map({"CASTLE"});
    ASSERT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_NE(run.out.find("CASTLE.dot, "), std::string::npos);
    EXPECT_NE(run.out.find("CASTLE.svg: 8 rooms: 4 reached through exits, 3 only through programs, 1 never\n"),
              std::string::npos) << run.out;
    EXPECT_EQ(files.readFile("CASTLE.dot").rfind("// The rooms of CASTLE", 0), 0u);
    const std::string svg = files.readFile("CASTLE.svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("Great Hall"), std::string::npos);

    run = map({"CASTLE", "-o", "plan.dot"});
    EXPECT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_TRUE(files.fileExists("plan.dot") && files.fileExists("plan.svg"));
    run = map({"CASTLE", "-o", "-", "--svg", "only.svg"});
    EXPECT_EQ(run.status, EXIT_OK) << run.err;
    EXPECT_EQ(run.out.rfind("// The rooms of CASTLE", 0), 0u) << "the graph on standard output";
    EXPECT_TRUE(files.fileExists("only.svg"));
}

TEST_F(MapTest, WithoutGraphvizTheGraphIsWrittenAloneUnlessADrawingIsAskedFor) {
    addDatabase(CASTLE, "CASTLE");
    fs::create_directory(files.directory() / "empty");
    const PathFor path((files.directory() / "empty").string());
    MapRun run = map({"CASTLE"});
    EXPECT_EQ(run.status, EXIT_OK);
    EXPECT_NE(run.err.find("Graphviz's dot is not on PATH"), std::string::npos) << run.err;
    EXPECT_TRUE(files.fileExists("CASTLE.dot"));
    EXPECT_FALSE(files.fileExists("CASTLE.svg"));
    EXPECT_EQ(run.out.find("svg"), std::string::npos) << run.out;

    run = map({"CASTLE", "-o", "asked.dot", "--svg", "asked.svg"});
    EXPECT_EQ(run.status, EXIT_UNREADABLE);
    EXPECT_NE(run.err.find("asked.svg: cannot run dot"), std::string::npos) << run.err;
    EXPECT_FALSE(files.fileExists("asked.dot")) << "all or nothing";
}

TEST_F(MapTest, NoOutputIsWrittenOverAnInput) {
    addDatabase(CASTLE, "CASTLE");
    const Bytes data = files.readFile("CASTLE.DAT");
    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    const std::vector<Case> cases = {
        {{"CASTLE", "-o", "CASTLE.DAT"}, "CASTLE.DAT is an input of qdb map"},
        {{"CASTLE", "-o", "-", "--svg", "CASTLE.REF"}, "CASTLE.REF is an input of qdb map"},
        {{"CASTLE", "--source", "castle.qdb", "-o", "castle.qdb"}, "castle.qdb is an input of qdb map"},
        {{"CASTLE", "-o", "same", "--svg", "same"}, "cannot hold both the graph and its drawing"},
    };
    for (const Case& c : cases) {
        const MapRun run = map(c.args);
        EXPECT_EQ(run.status, EXIT_UNREADABLE) << c.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
    EXPECT_EQ(files.readFile("CASTLE.DAT"), data);
    EXPECT_FALSE(files.fileExists("same"));
    EXPECT_EQ(map({"CASTLE", "-o"}).status, EXIT_UNREADABLE) << "an option without its value";
    EXPECT_EQ(map({"CASTLE", "--svg", "a", "--svg", "b"}).status, EXIT_UNREADABLE) << "an option twice";
}

TEST_F(MapTest, TheGuidesExampleIsARealRun) {
    addDatabase(guideBlock("cottage.qdb"), "COTTAGE");
    EXPECT_EQ(graphOf({"COTTAGE", "--source", "cottage.qdb"}), guideBlock("cottage.dot"));
}

}  // namespace
}  // namespace quorvan::qdb::testing
