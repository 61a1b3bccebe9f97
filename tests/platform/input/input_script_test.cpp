// The input script's lines as SDL events, and the lines it skips.

#include <gtest/gtest.h>

#include <string>

#include "platform/input/script.h"
#include "tests/fixtures/log_capture.h"

namespace {

using port::input::ParseInputScript;
using port::input::ScriptEvent;

TEST(InputScriptTest, EachCommandBecomesItsEvent) {
    const std::vector<ScriptEvent> events = ParseInputScript(
        "100 move 5 -3\n"
        "200\tdown 1\r\n"
        "300 up 3\n"
        "1500 key left_shift down\n"
        "1600 key Left_Shift up\n"
        "1700 key a pressed\n"
        "4294967296 quit\n");
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].timeMs, 100u);
    EXPECT_EQ(events[0].event.type, SDL_MOUSEMOTION);
    EXPECT_EQ(events[0].event.motion.xrel, 5);
    EXPECT_EQ(events[0].event.motion.yrel, -3);
    EXPECT_EQ(events[1].event.type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(events[1].event.button.button, 1);
    EXPECT_EQ(events[2].event.type, SDL_MOUSEBUTTONUP);
    EXPECT_EQ(events[2].event.button.button, 3);
    EXPECT_EQ(events[3].timeMs, 1500u);
    EXPECT_EQ(events[3].event.type, SDL_KEYDOWN);
    EXPECT_EQ(events[3].event.key.keysym.scancode, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(events[4].event.type, SDL_KEYUP);
    EXPECT_EQ(events[4].event.key.keysym.scancode, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(events[5].event.type, SDL_KEYDOWN);  // any state but "up" presses
    EXPECT_EQ(events[5].event.key.keysym.scancode, SDL_SCANCODE_A);
    EXPECT_EQ(events[6].event.type, SDL_QUIT);
    EXPECT_EQ(events[6].timeMs, 4294967295u);  // past 2^32 - 1: never sooner
}

TEST(InputScriptTest, BadLinesAreLoggedOrSkippedOneByOne) {
    LogCapture log;
    const std::string longLine = "50 move 1 1 " + std::string(400, 'x') + "\n";
    const std::vector<ScriptEvent> events = ParseInputScript(
        "# a comment 10 quit\n"
        "\n"
        "10\n"
        "quit 10\n"
        "-5 quit\n"
        "20 jump 1 2\n"
        "30 key no_such_key down\n"
        "40 key\n" +
        longLine +
        "60 move 99999999999999999999 -99999999999999999999\n"
        "70 down 300\n"
        "80 quit");
    EXPECT_EQ(log.Count("input script: unknown command jump"), 1) << log.All();
    EXPECT_EQ(log.Count("input script: unknown key no_such_key"), 1);
    EXPECT_EQ(log.Count("input script: unknown key "), 1);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].timeMs, 50u);
    EXPECT_EQ(events[1].event.motion.xrel, INT32_MAX);
    EXPECT_EQ(events[1].event.motion.yrel, INT32_MIN);
    EXPECT_EQ(events[2].event.button.button, 255);
    EXPECT_EQ(events[3].event.type, SDL_QUIT);
}

TEST(InputScriptTest, OnlyTheFirst255CharactersOfALineCount) {
    // The time and command start past the limit: the line has one field.
    const std::string line = std::string(255, ' ') + "10 quit\n20 quit\n";
    const std::vector<ScriptEvent> events = ParseInputScript(line);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].timeMs, 20u);
}

}  // namespace
