// Writes the small adventure the fault tests play, FAULTS.DAT and FAULTS.REF,
// into the directory given. SAVE and LOAD save and restore the game, BOOM runs
// a program that asks about object 0 (a failure the trap reports), SCORE adds to the score
// and QUIT ends the game.

#include <exception>
#include <iostream>
#include <string>

#include "support/DatabaseFixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-fault-fixture DIRECTORY\n";
        return 2;
    }
    quorvan::testing::DatabaseFixture fixture;
    fixture.introduction = "\"Fault lines.\xFF\"\r\n";
    fixture.verbs = {"TAKE", "DROP", "GO", "SAVE", "LOAD", "BOOM", "SCORE", "QUIT"};
    fixture.nouns = {"", "LAMP"};
    fixture.nounObjects = {{2, 1}};
    fixture.objects = {{1, 1, 10, 5, "lamp", "A lamp is here."}};
    fixture.rooms = {
        {{2, 0, 0, 0, 0, 0}, "Hall", "A long hall."},
        {{0, 1, 0, 0, 0, 0}, "Cellar", "A damp cellar."},
    };
    fixture.programs = {
        {{4, 1}, std::string("\x39\x00", 2)},
        {{5, 1}, std::string("\x3a\x00", 2)},
        {{6, 1}, std::string("\x01\x00", 2)},  // token 1 asks about object 0: failure 5
        {{7, 1}, std::string("\x28\x07\x00", 3)},
        {{8, 1}, std::string("\x2f\x00", 2)},
    };
    try {
        fixture.writeTo(argv[1], "FAULTS");
    } catch (const std::exception& error) {
        std::cerr << "make-fault-fixture: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
