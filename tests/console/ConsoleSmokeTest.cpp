/*
 * Queues one typed line before the read and checks that readLine returns it without prompt or
 * Enter, while row 1 shows prompt and text.
 */
#include <gtest/gtest.h>

#include "console/Console.h"
#include "displays/MemoryTerminal.h"

namespace quorvan {
namespace {

TEST(ConsoleSmoke, TypedLineComesBackAndIsShown) {
    MemoryTerminal terminal(80);
    terminal.type("take lamp\r");
    Console console(terminal);
    console.setWidth(80);
    EXPECT_EQ(console.readLine(">"), "take lamp");
    EXPECT_EQ(console.screen().rowBytes(1).substr(0, 11), ">take lamp ");
    EXPECT_EQ(console.cursorRow(), 2);
}

}  // namespace
}  // namespace quorvan
