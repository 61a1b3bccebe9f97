#pragma once
// corvus_port run as a child on a fresh copy of the demo folder, driven by
// an input script, with screenshots every tenth frame; the log and the
// folder are kept for the test to read.

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/leak_options.h"
#include "tests/fixtures/script_timing.h"
#include "tests/fixtures/temp_folder.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace e2e {

struct GameRun {
    std::filesystem::path data;
    int exitCode;
    std::string log;
};

// `prepare` may add to or change the copied folder before the start.
inline GameRun RunDemoGame(const fixtures::TempFolder& work, const std::map<std::string, std::string>& switches,
                           const std::string& script,
                           const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    const std::filesystem::path data = work.path() / "data";
    std::filesystem::copy(std::filesystem::path(CORVUS_DEMO_DIR) / "game", data,
                          std::filesystem::copy_options::recursive);
    if (prepare) prepare(data);
    fixtures::ChildRun run;
    run.program = CORVUS_PORT_PROGRAM;
    run.environment["CORVUS_DATA"] = data.string();
    run.environment["CORVUS_INPUT_SCRIPT"] = work.Write("script.txt", fixtures::WithStartSlack(script)).string();
    run.environment["CORVUS_SCREENSHOT"] = "10";
    run.environment["SDL_VIDEODRIVER"] = "offscreen";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    run.environment["LSAN_OPTIONS"] = fixtures::GameLeakOptions(work);
    for (const auto& [name, value] : switches) run.environment[name] = value;
    const fixtures::ChildResult result = fixtures::RunChild(run);
    return {data, result.exitCode, fixtures::ReadTextFile(data / "corvus_port.log")};
}

inline long CountOf(const std::string& text, const std::string& part) {
    long count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace e2e
