// corvus_port's start: the data check, its exit code and message, the first
// log line, the game's own start and shutdown, and the symbols the program
// exports.

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/leak_options.h"
#include "tests/fixtures/data_folder.h"
#include "tests/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

using fixtures::TempFolder;

// The log as text: Windows writes it in text mode, with CR LF line ends.
// The game runs its menus until the input script closes the window.
fixtures::ChildResult StartPort(const TempFolder& startFolder, const std::string& dataVariable) {
    const std::filesystem::path script = startFolder.Write("quit.txt", "500 quit\n");
    fixtures::ChildRun run;
    run.program = CORVUS_PORT_PROGRAM;
    run.workingFolder = startFolder.str();
    run.environment["CORVUS_DATA"] = dataVariable;
    run.environment["CORVUS_HANG_DUMP"] = std::nullopt;
    run.environment["CORVUS_INPUT_SCRIPT"] = script.string();
    run.environment["SDL_VIDEODRIVER"] = "offscreen";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    run.environment["LSAN_OPTIONS"] = fixtures::GameLeakOptions(startFolder);
    return fixtures::RunChild(run);
}

TEST(PortStart, IncompleteDataFolderEndsWithCode1AndListsTheMissingEntries) {
    TempFolder start, data;
    data.Write("music.ini");
    data.MakeFolder("MAPS");

    fixtures::ChildResult result = StartPort(start, data.str());
    EXPECT_EQ(result.exitCode, 1);

    // The working folder was never changed: the log is where it started.
    EXPECT_FALSE(std::filesystem::exists(data.path() / "corvus_port.log"));
    std::string log = fixtures::ReadTextFile(start.path() / "corvus_port.log");
    EXPECT_NE(log.find("The game data is incomplete. Run corvus_setup to copy the game files from your CD, "
                       "CD image or installed copy.\n\nFolder: " +
                       data.str() +
                       "\n\nMissing:\n  corvus.ini\n  characters.ini\n  mouse.ini\n  texden.ini\n  Ui\n  language\n"
                       "  missions\n  objects\n  sound\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("corvus port 0.0.2"), std::string::npos);
}

TEST(PortStart, CompleteDataFolderBecomesTheWorkingFolderAndHoldsTheLog) {
    TempFolder start, data;
    fixtures::WriteCompleteDataFolder(data.path());

    fixtures::ChildResult result = StartPort(start, data.str());
    std::string log = fixtures::ReadTextFile(data.path() / "corvus_port.log");
    EXPECT_EQ(log.rfind("corvus port 0.0.2\n", 0), 0u) << log;
    EXPECT_FALSE(std::filesystem::exists(start.path() / "corvus_port.log"));
#ifdef _WIN32
    // The Windows build's tests run under wine without a display, where
    // there is no OpenGL: the game ends with its video error.
    if (log.find("RW: SDL_CreateWindow failed") != std::string::npos) {
        EXPECT_EQ(result.exitCode, -1);
        return;
    }
#endif
    // The game itself started and was closed by the script.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(log.find("window closed: shutting down"), std::string::npos) << log;
}

#ifndef _WIN32
TEST(PortStart, ExportsTheDriverHints) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> symbols(
        popen("nm -D --defined-only " CORVUS_PORT_PROGRAM, "r"), pclose);
    ASSERT_TRUE(symbols);
    std::string text;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, symbols.get())) text.append(buffer, n);
    EXPECT_NE(text.find(" D NvOptimusEnablement"), std::string::npos);
    EXPECT_NE(text.find(" D AmdPowerXpressRequestHighPerformance"), std::string::npos);
}

#endif

}  // namespace
