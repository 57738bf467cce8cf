/*
 * Puts into words the World values behind a test, for the trace to show beside a failure.
 * testedValues goes through the token's implied noun object, then its arguments by kind, then a
 * few tokens picked out by name. Everything it finds goes through Values, which keeps the order,
 * drops repeats and joins the phrases at the end.
 */
#include "trace/TestedValues.h"

#include <vector>

#include "database/FileFormat.h"
#include "tokens/ArgumentRules.h"

namespace quorvan::qdb {
namespace {

// Holds the World and the names by reference, so it must not outlive them.
class Values {
public:
    Values(const World& world, const TraceNames& names) : world_(world), names_(names) {}

    // Where object n is; a number the World lacks is said as such (the run
    // failed on it before any test could).
    void object(int n, const std::string& what) {
        // The range check comes before the location is looked up, so a bad number yields a phrase
        // and not a lookup.
        if (!isRealObject(n, world_.objectEnd())) return add(what + " is no object");
        add(what + " is " + where(world_.location(n)));
    }
    void home(int n, const std::string& what) {
        if (isRealObject(n, world_.objectEnd())) add(what + "'s home is " + where(world_.home(n)));
    }
    void counter(int c) { add(names_.counter(c) + " is " + std::to_string(world_.counters[static_cast<std::size_t>(c)])); }
    void flag(int f) { add(names_.flag(f) + " is " + (world_.flag(f) ? "set" : "clear")); }
    void player() { add("player is " + where(static_cast<int>(world_.currentRoom))); }
    // A phrase already present is not added again: two room arguments would both say where the
    // player is, and the trace says it once.
    void add(const std::string& value) {
        for (const std::string& known : values_) {
            if (known == value) return;
        }
        values_.push_back(value);
    }

    std::string joined() const {
        std::string text;
        for (const std::string& value : values_) text.append(text.empty() ? "" : ", ").append(value);
        return text;
    }

private:
    std::string where(int location) const {
        // These two places read as states, without "in": "key is carried" or "key is nowhere", but
        // "key is in hall".
        if (location == CARRIED || location == 0) return names_.place(location);
        return "in " + names_.place(location);
    }

    const World& world_;
    const TraceNames& names_;
    std::vector<std::string> values_;
};

}  // namespace

std::string testedValues(const TokenInfo& token, const std::array<std::uint8_t, MAX_ARGUMENTS>& args,
                         const World& world, const ParsedCommand& command, const TraceNames& names) {
    Values values(world, names);
    const std::string_view name = token.name;
    // For these tokens the object's present place does not explain the failure by itself, so its
    // home is given too: "key is in hall, key's home is in shed".
    const bool atHome = name == "at-home" || name == "noun-at-home";
    // These tokens take no room argument that would bring in the player's place, so it is added
    // after the loop.
    const bool byRoom = name == "here" || name == "present" || name == "noun-here" || name == "noun-present";
    if (token.readsNounObject) {
        const std::string what = "noun " + names.object(command.nounObject);
        values.object(command.nounObject, what);
        if (atHome) values.home(command.nounObject, what);
    }
    // Just the first argCount bytes are looked at. A kind without a case of its own adds nothing.
    for (int i = 0; i < token.argCount; ++i) {
        const std::uint8_t byte = args[static_cast<std::size_t>(i)];
        switch (token.args[static_cast<std::size_t>(i)]) {
            case ArgKind::OBJECT:
                values.object(byte, names.object(byte));
                if (atHome) values.home(byte, names.object(byte));
                break;
            case ArgKind::COUNTER: values.counter(byte); break;
            case ArgKind::FLAG: values.flag(byte); break;
            case ArgKind::ROOM: values.player(); break;
            default: break;
        }
    }
    if (byRoom) values.player();
    // Any value other than FALSE_VALUE counts as on.
    if (name == "lit") values.add(std::string("light is ") + (world.lightOn != FALSE_VALUE ? "on" : "off"));
    if (name == "load-over") values.add("load is " + std::to_string(world.load));
    // The object comes from the command and not from the token's argument, which shows what was
    // there in place of the one asked for.
    if (name == "third-is") values.add("third is " + names.object(command.secondObject));
    return values.joined();
}

}  // namespace quorvan::qdb
