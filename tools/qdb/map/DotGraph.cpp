#include "map/DotGraph.h"

#include <sstream>

namespace quorvan::qdb {
namespace {

// A DOT string: in double quotes, with quotes and backslashes escaped and
// a line end as DOT's centred line break.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Callers pass real line ends for this reason: a ready-made backslash and n would have its
        // backslash doubled and show as two characters.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') out += "\\n";
        else out += c;
    }
    return out + "\"";
}

std::string node(int r) { return "r" + std::to_string(r); }
std::string missingNode(int r) { return "missing" + std::to_string(r); }

// Holds references to the map and the names, so both must outlive it; dotGraph uses it up within
// one expression.
class Writer {
public:
    Writer(const RoomMap& map, const ViewNames& names) : map_(map), names_(names) {}

    std::string graph(const std::string& title) {
        out_ << "// The rooms of " << title << " and the ways between them, drawn by qdb map.\n"
             << "digraph " << quoted(title) << " {\n"
             << "  fontname=\"Helvetica\";\n"
             << "  label=" << quoted(title + ": dashed arrows lead one way only; dotted arrows are programs "
                                             "that move the player")
             << ";\n"
             << "  node [shape=box, style=rounded, fontname=\"Helvetica\"];\n"
             << "  edge [fontname=\"Helvetica\", fontsize=10, labeldistance=1.6, labelangle=35];\n"
             << "  start [shape=plaintext, label=\"start\"];\n";
        rooms();
        exits();
        moves();
        out_ << "}\n";
        return out_.str();
    }

private:
    bool real(int r) const {
        for (const int room : map_.rooms) {
            if (room == r) return true;
        }
        return false;
    }

    // Lets an arrow to a room that does not exist end at the red node that rooms() declares for
    // that number.
    std::string target(int r) const { return real(r) ? node(r) : missingNode(r); }

    void room(int r, const char* indent) {
        const std::string name = names_.room(r);
        const std::string title = names_.roomTitle(r);
        // The title goes on a second line, unless it is empty or would only repeat the name.
        out_ << indent << node(r) << " [label=" << quoted(title.empty() || title == name ? name : name + "\n" + title);
        // Draws a double border around the starting room.
        if (r == map_.start) out_ << ", peripheries=2";
        out_ << "];\n";
    }

    void rooms() {
        std::vector<int> programs, never;
        for (const int r : map_.rooms) {
            // Exits take precedence: a room reached both by exits and by programs is drawn without
            // a frame.
            if (map_.byExits.count(r) != 0) room(r, "  ");
            else if (map_.byPrograms.count(r) != 0) programs.push_back(r);
            else never.push_back(r);
        }
        // The id must begin with "cluster", or Graphviz draws no frame around the subgraph.
        frame("cluster_programs", "reached only through programs", "dashed", programs);
        frame("cluster_never", "never reached", "dotted", never);
        // When the starting room does not exist, the start node stays without an arrow.
        if (real(map_.start)) out_ << "  start -> " << node(map_.start) << ";\n";
        // A set, so that several exits or moves to the same missing room share one node.
        std::set<int> missing;
        for (const Exit& exit : map_.missing) missing.insert(exit.to);
        for (const ProgramMove& move : map_.moves) {
            if (!real(move.to)) missing.insert(move.to);
        }
        for (const int r : missing) {
            out_ << "  " << missingNode(r) << " [label=" << quoted("room " + std::to_string(r) + "\n(does not exist)")
                 << ", color=red, fontcolor=red];\n";
        }
    }

    void frame(const char* id, const char* label, const char* style, const std::vector<int>& members) {
        if (members.empty()) return;
        out_ << "  subgraph " << id << " {\n    label=" << quoted(label) << ";\n    style=" << style << ";\n";
        for (const int r : members) room(r, "    ");
        out_ << "  }\n";
    }

    void exits() {
        for (const Passage& p : map_.passages) {
            out_ << "  " << node(p.way.from) << " -> " << node(p.way.to);
            // A passage from a room to itself gets a single label. Otherwise one arrow with two
            // heads stands for both ways, each label at the end where the player leaves: the tail
            // carries the way out, the head the way back.
            if (p.way.from == p.way.to) out_ << " [label=" << quoted(DIRECTIONS[p.way.direction]) << "];\n";
            else out_ << " [dir=both, taillabel=" << quoted(DIRECTIONS[p.way.direction])
                      << ", headlabel=" << quoted(DIRECTIONS[p.back.direction]) << "];\n";
        }
        for (const Exit& exit : map_.oneWay) {
            out_ << "  " << node(exit.from) << " -> " << node(exit.to) << " [style=dashed, label="
                 << quoted(DIRECTIONS[exit.direction]) << "];\n";
        }
        for (const Exit& exit : map_.missing) {
            out_ << "  " << node(exit.from) << " -> " << missingNode(exit.to) << " [color=red, label="
                 << quoted(DIRECTIONS[exit.direction]) << "];\n";
        }
    }

    void moves() {
        int anywhere = 0;
        for (const ProgramMove& move : map_.moves) {
            const std::string label = move.object.empty() ? move.program : move.program + "\n(to " + move.object + ")";
            std::string from = node(move.from);
            // A move without an existing room to start from gets a text node of its own. The
            // counter keeps these apart as program1, program2 and so on, and the label sits on the
            // node instead of the arrow.
            if (move.from == 0 || !real(move.from)) {
                from = "program" + std::to_string(++anywhere);
                out_ << "  " << from << " [shape=plaintext, label=" << quoted(label) << "];\n";
                out_ << "  " << from << " -> " << target(move.to) << " [style=dotted];\n";
                continue;
            }
            out_ << "  " << from << " -> " << target(move.to) << " [style=dotted, label=" << quoted(label) << "];\n";
        }
    }

    const RoomMap& map_;
    const ViewNames& names_;
    std::ostringstream out_;
};

}  // namespace

std::string dotGraph(const RoomMap& map, const ViewNames& names, const std::string& title) {
    return Writer(map, names).graph(title);
}

}  // namespace quorvan::qdb
