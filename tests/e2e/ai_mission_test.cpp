// AI pilots in whole missions: corvus_port plays demo mission 1, rewritten
// for each case, and the log's result line tells how it ended.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/leak_options.h"
#include "tests/fixtures/script_timing.h"
#include "tests/fixtures/temp_folder.h"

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
        const fs::path data = work.path() / "data";
        fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);
        const fs::path missionFile = data / "missions" / "1" / "mission.ini";
        std::string mission = fixtures::ReadTextFile(missionFile);
        ASSERT_TRUE(ReplaceOnce(mission, "[mission]\nGroup7=-50\n", std::string("[mission]\n") + c.groups));
        mission += c.added;
        work.Write("data/missions/1/mission.ini", mission);
        fixtures::ChildRun run;
        run.program = CORVUS_PORT_PROGRAM;
        run.environment["CORVUS_DATA"] = data.string();
        run.environment["CORVUS_MISSION"] = "1";
        run.environment["CORVUS_INPUT_SCRIPT"] =
            work.Write("script.txt", fixtures::WithStartSlack(std::to_string(c.quitMs) + " quit\n")).string();
        run.environment["SDL_VIDEODRIVER"] = "offscreen";
        run.environment["SDL_AUDIODRIVER"] = "dummy";
        run.environment["LSAN_OPTIONS"] = fixtures::GameLeakOptions(work);
        run.timeoutSeconds = 180;
        const fixtures::ChildResult result = fixtures::RunChild(run);
        const std::string log = fixtures::ReadTextFile(data / "corvus_port.log");
        EXPECT_EQ(result.exitCode, 0) << log;
        const std::string line = "TwOpGame: mission 1 ends with result " + std::to_string(c.result) + " ";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

}  // namespace
