#include "displays/WriteThroughTerminal.h"

namespace quorvan {

void WriteThroughTerminal::present(const Screen& screen) {
    file_.writeThrough();
    display_.present(screen);
}

// The transcript has had its last line (the final status line) by now.
void WriteThroughTerminal::finish(const Screen& screen) {
    file_.writeThrough();
    display_.finish(screen);
}

}  // namespace quorvan
