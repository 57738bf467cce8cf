#include "app/StartUp.h"

#include <utility>

#include "database/PairReplacement.h"
#include "database/TextFile.h"
#include "support/Termination.h"

namespace quorvan {

// At most 29 characters at column 12 and 40 at column 1, so that the title
// keeps its layout on the 40-column screen too.
const std::array<CreditLine, 10> StartUp::CREDITS = {{
    {1, "Written by the quorvan developers"},
    {12, "console and start-up"},
    {12, "adventure database"},
    {12, "turn cycle, parser, tokens"},
    {1, "Reach the authors through the quorvan"},
    {1, "project repository and its issue list:"},
    {12, "report the adventure name,"},
    {12, "the error number and line"},
    {12, "and the keys you typed."},
    {12, "Thank you for playing!"},
}};

StartUp::StartUp(Console& console, ErrorTrap& trap, std::filesystem::path directory)
    : console_(console), trap_(trap), directory_(std::move(directory)) {}

DataFile StartUp::run(World& world) {
    prepareScreen();
    showTitle();
    trap_.arm();
    adventure_ = baseName(console_.readLine("Adventure name "));
    // A build that qdb is replacing now is waited for; one that was killed
    // while it replaced the pair is finished (or undone) first.
    const PairResult settled = settlePair(directory_ / adventure_);
    termination::endRunIfRequested();
    DataFile dataFile = DataFile::open(directory_ / (adventure_ + ".DAT"));
    world.textFile = TextFile::open(directory_ / (adventure_ + ".REF"));
    showOneMoment();
    reportSettled(settled.outcome, adventure_);
    return dataFile;
}

void StartUp::reportSettled(PairOutcome outcome, const std::string& base) {
    switch (outcome) {
        case PairOutcome::NONE: return;
        case PairOutcome::COMPLETED: console_.printText("An interrupted build of " + base + " was completed.", true); return;
        case PairOutcome::ROLLED_BACK: console_.printText("An interrupted build of " + base + " was undone.", true); return;
        case PairOutcome::FAILED:
            console_.printText(base + ".DAT and " + base + ".REF may not belong together: an interrupted build could not be finished.", true);
            return;
    }
}

std::string StartUp::baseName(std::string_view typed) {
    return std::string(typed.substr(0, typed.find('.')));
}

void StartUp::prepareScreen() {
    console_.keyLineOff();
    const int width = screenWidthFor(console_.terminal().columns());
    // Both screens a terminal can give are colour screens; a monochrome
    // adapter has no counterpart here.
    console_.setTextMode(true);
    console_.setColours(7, 0, 0);
    console_.setWidth(width);
    console_.clearScreen();
}

void StartUp::showTitle() {
    console_.printText(TITLE, true);
    console_.printText("", true);
    for (std::size_t i = 0; i < CREDITS.size(); ++i) {
        console_.tabTo(CREDITS[i].column);
        console_.printText(CREDITS[i].text, true);
        const bool endsGroup = i == 3 || i == 9;  // credit lines 4 and 10
        if (endsGroup) console_.printText("", true);
    }
}

void StartUp::showOneMoment() {
    console_.clearScreen();
    console_.tabTo(15);
    console_.printText("One moment please...", true);
}

}  // namespace quorvan
