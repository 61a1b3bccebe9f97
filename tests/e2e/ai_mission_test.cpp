// AI pilots in whole missions: corvus_port plays demo mission 1, rewritten
// for each case, and the log's result line tells how it ended.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/fixtures/demo_game_run.h"

namespace {

namespace fs = std::filesystem;

// Replaces the first `from` in `text`; false when it is not there.
bool ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

TEST(AiMission, ResultsOfPilotedMissions) {
    const struct {
        const char* name;
        const char* groups;  // the [mission] goals instead of the camp's
        const char* added;   // sections added at the end
        int quitMs;
        int result;
    } cases[] = {
        // The raider, the only member of group 9, leaves the world for good
        // at once: the group counts as destroyed.
        {"an enemy that leaves for good", "Group9=-100\n", "\n[air1goal0]\ntype=368\n", 5000, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempFolder work;
        bool rewritten = false;
        const fixtures::GameRun run = fixtures::RunDemoGame(
            work, {{"CORVUS_MISSION", "1"}}, std::to_string(c.quitMs) + " quit\n", [&](const fs::path& data) {
                std::string mission = fixtures::ReadTextFile(data / "missions" / "1" / "mission.ini");
                rewritten = ReplaceOnce(mission, "[mission]\nGroup7=-50\n", std::string("[mission]\n") + c.groups);
                work.Write("data/missions/1/mission.ini", mission + c.added);
            });
        ASSERT_TRUE(rewritten);
        const std::string& log = run.log;
        EXPECT_EQ(run.exitCode, 0) << log;
        const std::string line = "TwOpGame: mission 1 ends with result " + std::to_string(c.result) + " ";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

}  // namespace
