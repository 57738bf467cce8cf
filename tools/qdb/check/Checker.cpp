#include "check/Checker.h"

#include <limits>

#include "check/Checks.h"

namespace quorvan::qdb {

std::vector<std::string> checkDatabase(const ReadReport& report) {
    CheckContext c(report);
    c.faults = report.faults;
    if (c.image.recordCount() < 2) c.fault("the text file holds no header record (record 2)");
    if (report.complete && c.header.nounsPerVerb == 0) {
        c.fault("nounsPerVerb is 0: every verb would share one row of the action table");
    }
    checks::objects(c);
    checks::rooms(c);
    checks::vocabulary(c);
    checks::autoActions(c);
    if (report.loadable) {
        checks::actionTable(c);
        checks::texts(c);
    }
    return std::move(c.faults);
}

std::string checkSummary(const ReadReport& report, std::size_t faults) {
    const Image& image = report.image;
    const DatabaseHeader header = image.header();
    const auto counted = [](std::size_t n, const char* one, const char* many) {
        return number(static_cast<long>(n)) + " " + (n == 1 ? one : many);
    };
    std::size_t actions = 0;
    if (report.complete) {
        for (long k = 1; k <= header.actionEntryCount; ++k) {
            if (holdsProgram(image.actionEntry(static_cast<std::size_t>(k)))) ++actions;
        }
    }
    const std::size_t reachable = static_cast<std::size_t>(spanOf(std::numeric_limits<Int16>::max()).first);
    return counted(image.rooms.size(), "room", "rooms") + ", " + counted(image.objects.size(), "object", "objects") +
           ", " + counted(header.messageCount, "message", "messages") + ", " + counted(actions, "action", "actions") +
           ", " + counted(image.autoActions.size(), "auto action", "auto actions") + ", " +
           number(static_cast<long>(image.recordCount())) + " of the " + number(static_cast<long>(reachable)) +
           " text records a pointer can reach: " + (faults == 0 ? "no faults" : counted(faults, "fault", "faults"));
}

}  // namespace quorvan::qdb
