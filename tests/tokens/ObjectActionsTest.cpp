// Object and room actions 25-39: new locations, the load rule of each token,
// the player's moves, and numbers the adventure does not have.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "TokenTestbed.h"

namespace quorvan::testing {
namespace {

// The testbed's objects (location, home, weight): 1 (1, 1, 10), 2 (2, 2, 20),
// 3 (carried, 3, 5), 4 (nowhere, 4, 7); load 5, player in room 1.
struct Case {
    const char* name;
    // The member hides the program() function only inside this struct, so the case lists can still
    // call it.
    Bytes program;
    // Where objects 1 to 4 must be after the run, object n at index n - 1.
    std::array<int, 4> locations;
    // The total afterwards, not the change; it starts at 5, the weight of object 3.
    int load;
    std::function<void(TokenTestbed&)> setup = [](TokenTestbed&) {};
};

// Checks all four objects in every case, so a token that also moves a bystander is caught.
// doneFlag must be set even where nothing changes place, as when an object is moved beside itself,
// and the player must still be in room 1.
void expectMoves(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        c.setup(bed);
        ASSERT_EQ(bed.failureOf(c.program), std::nullopt);
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(bed.world.location(n), c.locations[static_cast<std::size_t>(n - 1)]) << "object " << n;
        }
        EXPECT_EQ(bed.world.load, c.load);
        EXPECT_TRUE(bed.runner.doneFlag);
        EXPECT_EQ(bed.world.currentRoom, 1);
    }
}

auto noun(int object) {
    return [object](TokenTestbed& bed) { bed.command.nounObject = static_cast<Int16>(object); };
}

// Puts objects into the hands through moveObject, which also adds their weight to the load:
// carried({1, 2}) makes it 5 + 10 + 20 = 35. restoreLocation would leave the load as it was.
auto carried(std::vector<int> objects) {
    return [objects](TokenTestbed& bed) {
        for (int n : objects) {
            bed.world.moveObject(n, CARRIED);
        }
    };
}

// The load changes when an object enters or leaves the hands. Moving object 1 in gives 5 + 10 =
// 15, and doing so twice adds nothing more. Swapping 3 with 2 gives 5 - 5 + 20 = 20, and swapping
// back returns to 5. The home tokens 28 and 34 are the exception: a home byte of 255 puts the
// object in the hands without adding its weight, so object 1 ends at 255 with the load still 5.
TEST(ObjectActions, MovesWithTheLoadRule) {
    expectMoves({
        {"25 into the hands", program({"move", 1, 255}), {255, 2, 255, 0}, 15},
        {"25 twice", program({"move", 1, 255, "move", 1, 255}), {255, 2, 255, 0}, 15},
        {"25 in and out", program({"move", 1, 255, "move", 1, 3}), {3, 2, 255, 0}, 5},
        {"25 out of the hands to nowhere", program({"move", 3, 0}), {1, 2, 0, 0}, 0},
        {"25 room to room", program({"move", 2, 5}), {1, 5, 255, 0}, 5},
        {"25 no carrying limit", program({"move", 2, 255}), {1, 255, 255, 0}, 275,
         [](TokenTestbed& bed) { bed.setObjectByte(2, 2, 255); bed.world.load = 20; }},
        {"26 to a carried object", program({"move-with", 2, 3}), {1, 255, 255, 0}, 25},
        {"26 out of the hands", program({"move-with", 3, 1}), {1, 2, 1, 0}, 0},
        {"26 itself", program({"move-with", 3, 3}), {1, 2, 255, 0}, 5},
        {"27 carried to the player's room", program({"bring", 3}), {1, 2, 1, 0}, 0},
        {"27 from another room", program({"bring", 2}), {1, 1, 255, 0}, 5},
        {"28 carried home", program({"send-home", 3}), {1, 2, 3, 0}, 0},
        {"28 home 255 stays carried", program({"send-home", 3}), {1, 2, 255, 0}, 5,
         [](TokenTestbed& bed) { bed.setObjectByte(3, 1, CARRIED); }},
        {"28 home 255 never adds", program({"send-home", 1}), {255, 2, 255, 0}, 5,
         [](TokenTestbed& bed) { bed.setObjectByte(1, 1, CARRIED); }},
        {"29 carried to nowhere", program({"remove", 3}), {1, 2, 0, 0}, 0},
        {"29 from a room", program({"remove", 1}), {0, 2, 255, 0}, 5},
        {"30 carried with a room object", program({"swap", 3, 2}), {1, 255, 2, 0}, 20},
        {"30 room object with a carried one", program({"swap", 2, 3}), {1, 255, 2, 0}, 20},
        {"30 and back", program({"swap", 3, 2, "swap", 3, 2}), {1, 2, 255, 0}, 5},
        {"30 neither carried", program({"swap", 1, 4}), {0, 2, 255, 1}, 5},
        {"30 both carried", program({"swap", 1, 3}), {255, 2, 255, 0}, 15, carried({1})},
        {"30 itself", program({"swap", 2, 2}), {1, 2, 255, 0}, 5},
        {"31 noun into the hands", program({"move-noun", 255}), {255, 2, 255, 0}, 15, noun(1)},
        {"31 noun out of the hands", program({"move-noun", 0}), {1, 2, 0, 0}, 0, noun(3)},
        {"32 noun beside a carried object", program({"move-noun-with", 3}), {255, 2, 255, 0}, 15, noun(1)},
        {"32 carried noun beside a carried object", program({"move-noun-with", 3}), {255, 2, 255, 0}, 15,
         [](TokenTestbed& bed) { carried({1})(bed); noun(1)(bed); }},
        {"32 noun beside itself", program({"move-noun-with", 2}), {1, 2, 255, 0}, 5, noun(2)},
        {"33 carried noun to the player's room", program({"bring-noun"}), {1, 2, 1, 0}, 0, noun(3)},
        {"34 carried noun home", program({"send-noun-home"}), {1, 2, 3, 0}, 0, noun(3)},
        {"34 noun with home 255 adds nothing", program({"send-noun-home"}), {1, 2, 255, 255}, 5,
         [](TokenTestbed& bed) { bed.setObjectByte(4, 1, CARRIED); noun(4)(bed); }},
        {"35 carried noun to nowhere", program({"remove-noun"}), {1, 2, 0, 0}, 0, noun(3)},
        {"36 noun with a carried object", program({"swap-noun", 3}), {1, 255, 2, 0}, 20, noun(2)},
        {"36 noun with itself", program({"swap-noun", 2}), {1, 2, 255, 0}, 5, noun(2)},
        {"37 everything carried, end mark not visited", program({"drop-all"}), {1, 1, 1, 0}, 0, carried({1, 2})},
        {"37 nothing carried", program({"drop-all"}), {1, 2, 1, 0}, 0},
    });
}

// The load is a 16-bit number that wraps: 32767 + 10 = 32777, less 65536, is -32759. The second
// run takes off the 5 of object 3: -32768 - 5 = -32773, plus 65536, is 32763.
TEST(ObjectActions, LoadArithmeticWraps) {
    TokenTestbed bed;
    bed.world.load = 32767;
    bed.run({"move", 1, 255});
    EXPECT_EQ(bed.world.load, -32759);
    bed.world.load = -32768;
    bed.run({"move", 3, 1});
    EXPECT_EQ(bed.world.load, 32763);
}

TEST(ObjectActions, Token35EndsWithTheFold) {
    TokenTestbed bed;
    bed.command.nounObject = 3;
    // The failed clause left the last result FALSE: after token 35 the new
    // clause is false, so its plain action is skipped and its marked one runs.
    bed.run({"in-room", 9, "end", "remove-noun", "add-score", 1, "else add-score", 2});
    EXPECT_EQ(bed.world.location(3), 0);
    EXPECT_EQ(bed.world.score, 2);

    // Here no clause has failed before the token, so the fold leaves the clause true and the plain
    // action runs.
    TokenTestbed fresh;
    fresh.command.nounObject = 3;
    fresh.run({"remove-noun", "add-score", 1});
    EXPECT_EQ(fresh.world.score, 1);
}

TEST(RoomActions, MoveThePlayerAndNothingElse) {
    TokenTestbed bed;
    // A known value, so that the check below can show the move leaves it alone. The tokens only
    // set currentRoom: they print nothing and do not mark the room as visited.
    bed.world.lastDescribedRoom = 1;
    bed.run({"go-to", 3});
    EXPECT_EQ(bed.world.currentRoom, 3);
    // Going to the room the player is already in must be accepted and change nothing.
    bed.run({"go-to", 3});
    EXPECT_EQ(bed.world.currentRoom, 3);
    // The room is taken from the location of object 2, which is still 2.
    bed.run({"go-to-object", 2});
    EXPECT_EQ(bed.world.currentRoom, 2);
    EXPECT_EQ(bed.world.lastDescribedRoom, 1);
    EXPECT_EQ(bed.world.load, 5);
    EXPECT_EQ(bed.world.visited, std::string(255, 'N'));
    EXPECT_EQ(bed.text(), "");
}

// The adventure has five rooms, so 6, 9 and 254 are refused. An object's location may be 0 or 255,
// but the player can go to neither, which is why token 39 fails for a carried object or one that
// is nowhere. In "swap" 1, 0 the first number is good, so object 1 staying in room 1 shows that
// both are checked before either moves.
TEST(ObjectActions, NumbersTheAdventureLacksAreFailure5BeforeAnyChange) {
    struct FailureCase {
        const char* name;
        Bytes program;
        int nounObject;
    };
    const std::vector<FailureCase> cases = {
        {"25 object 0", program({"move", 0, 1}), 1},
        {"25 a room past the last", program({"move", 1, 6}), 1},
        {"25 room 254", program({"move", 1, 254}), 1},
        {"26 the end mark", program({"move-with", 1, 5}), 1},
        {"26 object 0 first", program({"move-with", 0, 1}), 1},
        {"27 above the table", program({"bring", 200}), 1},
        {"28 object 0", program({"send-home", 0}), 1},
        {"29 the end mark", program({"remove", 5}), 1},
        {"30 second object 0", program({"swap", 1, 0}), 1},
        {"31 no noun", program({"move-noun", 1}), 0},
        {"31 a room past the last", program({"move-noun", 9}), 1},
        {"32 no noun", program({"move-noun-with", 1}), 0},
        {"32 object 0", program({"move-noun-with", 0}), 1},
        {"33 no noun", program({"bring-noun"}), 0},
        {"34 the end mark as noun", program({"send-noun-home"}), 5},
        {"35 no noun", program({"remove-noun"}), 0},
        {"36 no noun", program({"swap-noun", 1}), 0},
        {"36 object 0", program({"swap-noun", 0}), 1},
        {"38 room 0", program({"go-to", 0}), 1},
        {"38 room past the last", program({"go-to", 6}), 1},
        {"38 room 255", program({"go-to", 255}), 1},
        {"39 object 0", program({"go-to-object", 0}), 1},
        {"39 a carried object", program({"go-to-object", 3}), 1},
        {"39 an object nowhere", program({"go-to-object", 4}), 1},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TokenTestbed bed;
        bed.command.nounObject = static_cast<Int16>(c.nounObject);
        EXPECT_EQ(bed.failureOf(c.program), 5);
        // The flag is set although the token failed, so it has to be raised before the numbers are
        // looked up.
        EXPECT_TRUE(bed.runner.doneFlag);
        EXPECT_EQ(bed.world.currentRoom, 1);
        EXPECT_EQ(bed.world.load, 5);
        EXPECT_EQ(bed.world.location(1), 1);
        EXPECT_EQ(bed.world.location(3), CARRIED);

        // Skipped, the same token looks nothing up.
        TokenTestbed skipped;
        skipped.command.nounObject = static_cast<Int16>(c.nounObject);
        Bytes marked = c.program;
        // Each program above starts with the token under test, so marking byte 0 is enough. The
        // clause is still true there, and a marked action in a true clause is skipped.
        marked[0] = toChar(static_cast<std::uint8_t>(byteAt(c.program, 0) | NEGATION_MARK));
        EXPECT_EQ(skipped.failureOf(marked), std::nullopt);
        EXPECT_FALSE(skipped.runner.doneFlag);
    }
}

// A record cut short before its weight byte (by blank removal in a damaged
// database) fails when the weight is read; the token must not have moved or
// weighed anything by then.
TEST(ObjectActions, ARecordWithoutItsWeightFailsBeforeAnyChange) {
    // Changing things step by step would break these cases: "swap" 1, 4 could add 10 for object 1,
    // and "drop-all" could put down object 3, before the missing weight of object 4 is noticed.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"30 the carried object lacks its weight", program({"swap", 1, 4})},
        {"30 the other way round", program({"swap", 4, 1})},
        {"36 with the noun's object", program({"swap-noun", 4})},
        {"37 the second carried object lacks its weight", program({"drop-all"})},
    };
    // Inside this loop program means the case's bytes and hides the function of that name.
    for (const auto& [name, program] : cases) {
        SCOPED_TRACE(name);
        TokenTestbed bed;
        // Needed by the "swap-noun" case, which thereby swaps objects 1 and 4 like the first two.
        bed.command.nounObject = 1;
        bed.world.restoreLocation(4, CARRIED);  // beside object 3; the load stays 5
        bed.shortenObject(4, 2);  // location and home only
        EXPECT_EQ(bed.failureOf(program), 5);
        EXPECT_EQ(bed.world.load, 5);
        const std::array<int, 4> locations = {1, 2, CARRIED, CARRIED};
        for (int n = 1; n <= 4; ++n) {
            EXPECT_EQ(bed.world.location(n), locations[static_cast<std::size_t>(n - 1)]) << "object " << n;
        }
    }
}

// One run uses each kind of location: 5, the last real room, then 0 and 255. Object 2 is the noun
// so that token 31 is covered along with token 25.
TEST(ObjectActions, LocationArgumentsMayBeNowhereCarriedOrARealRoom) {
    TokenTestbed bed;
    bed.command.nounObject = 2;
    EXPECT_EQ(bed.failureOf({"move", 1, 5, "move-noun", 0, "move", 4, 255}), std::nullopt);
    EXPECT_EQ(bed.world.location(1), 5);
    EXPECT_EQ(bed.world.location(2), 0);
    EXPECT_EQ(bed.world.location(4), CARRIED);
}

}  // namespace
}  // namespace quorvan::testing
