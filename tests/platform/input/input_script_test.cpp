// The input script's lines as SDL events, the lines it skips, and its
// player facing SDL's full queue.

#include <gtest/gtest.h>

#include <string>

#include "platform/input/script.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using port::input::ParseInputScript;
using port::input::ScriptEvent;

// Each line reads as a time in milliseconds, then a command and its arguments. A tab may stand
// between fields, and a CRLF ending reads like LF. The time becomes timeMs and the command picks
// which SDL event is filled in.
TEST(InputScriptTest, EachCommandBecomesItsEvent) {
    const std::vector<ScriptEvent> events = ParseInputScript(
        "100 move 5 -3\n"
        "200\tdown 1\r\n"
        "300 up 3\n"
        "1500 key left_shift down\n"
        "1600 key Left_Shift up\n"
        "1700 key a pressed\n"
        "4294967296 quit\n");
    // None of the seven lines is dropped, so index i is the event of line i in script order.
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
    // Key names match in any letter case: "left_shift" here and "Left_Shift" on the next line give
    // the same scancode.
    EXPECT_EQ(events[3].event.key.keysym.scancode, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(events[4].event.type, SDL_KEYUP);
    EXPECT_EQ(events[4].event.key.keysym.scancode, SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(events[5].event.type, SDL_KEYDOWN);  // any state but "up" presses
    EXPECT_EQ(events[5].event.key.keysym.scancode, SDL_SCANCODE_A);
    // 4294967296 is 2^32, one past what a 32-bit time holds; a wrap to 0 would make the quit fire
    // at once.
    EXPECT_EQ(events[6].event.type, SDL_QUIT);
    EXPECT_EQ(events[6].timeMs, 4294967295u);  // past 2^32 - 1: never sooner
}

// A '#' line, a blank line, a time with no command, a command before its time and a negative time
// give no event and no log line. Unknown commands and keys give one log line each. Only the long
// move, the overflowing move, the button 300 and the final quit become events.
TEST(InputScriptTest, BadLinesAreLoggedOrSkippedOneByOne) {
    LogCapture log;
    // The line is over 255 characters, but its time, command and both numbers lie inside the
    // limit, so it still becomes a move at 50 ms.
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
    // log.All() prints every captured line when the count is wrong.
    EXPECT_EQ(log.Count("input script: unknown command jump"), 1) << log.All();
    EXPECT_EQ(log.Count("input script: unknown key no_such_key"), 1);
    // This is the line for "40 key", whose key name is empty.
    EXPECT_EQ(log.Count("input script: unknown key "), 1);
    // The four events are the 50 ms move, the 60 ms move, the 70 ms button and the 80 ms quit, in
    // that order.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].timeMs, 50u);
    // Arguments beyond 32 bits clamp to INT32_MAX and INT32_MIN instead of wrapping.
    EXPECT_EQ(events[1].event.motion.xrel, INT32_MAX);
    EXPECT_EQ(events[1].event.motion.yrel, INT32_MIN);
    // 300 does not fit SDL's 8-bit button field, so it is held at 255.
    EXPECT_EQ(events[2].event.button.button, 255);
    // The last line has no newline and still counts.
    EXPECT_EQ(events[3].event.type, SDL_QUIT);
}

TEST(InputScriptTest, OnlyTheFirst255CharactersOfALineCount) {
    // The time and command start past the limit: the line has one field.
    const std::string line = std::string(255, ' ') + "10 quit\n20 quit\n";
    const std::vector<ScriptEvent> events = ParseInputScript(line);
    // Only "20 quit" gives an event. The over-long line gives none, and the text past its limit is
    // not read as a line of its own, or "10 quit" would add a second event.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].timeMs, 20u);
}

}  // namespace

namespace {

// More due events than SDL's queue takes: the rest wait for the next call
// instead of being lost.
TEST(InputScriptPlayerTest, EventsSdlsFullQueueRefusesWaitForTheNextCall) {
    // Only the event subsystem is started, since pushing events needs no window.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Empties the queue so that only the player's pushes fill it.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::string text;
    // 70000 is more than SDL's queue holds, so one PushDue cannot place them all.
    constexpr std::size_t kLines = 70000;
    for (std::size_t i = 0; i < kLines; ++i) text += "0 move 1 0\n";
    fixtures::TempFolder folder;
    const std::string path = folder.Write("many.txt", text).string();
    // LoadOnce reads the script path from this variable. Clearing it right after keeps later tests
    // from loading this file.
    fixtures::SetVariable("CORVUS_INPUT_SCRIPT", path.c_str());
    port::input::ScriptPlayer player;
    player.LoadOnce();
    fixtures::SetVariable("CORVUS_INPUT_SCRIPT", nullptr);
    // Each "0 move 1 0" line is one pending event.
    ASSERT_EQ(player.Pending(), kLines);
    // At time 0 every event is due, so only the queue's size limits how many are pushed.
    player.PushDue(0);
    const std::size_t waiting = player.Pending();
    EXPECT_GT(waiting, 0u);
    EXPECT_LT(waiting, kLines);
    // Draining the queue leaves room for the remaining events on the second call.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    player.PushDue(0);
    EXPECT_EQ(player.Pending(), 0u);
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Undoes the SDL_InitSubSystem at the start.
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
