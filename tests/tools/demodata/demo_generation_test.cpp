// The generator, the game and the demo CD as whole programs: a second
// generation writes the same folder, manifest and CD image; a failing
// write stops it with the file's name and leaves the previous folder;
// corvus_port starts on a copy of the folder (data check, fonts);
// corvus_setup installs the demo CD into a folder that matches the
// manifest; unshield unpacks the CD's installer archive to the same files.

#include <gtest/gtest.h>

#include <chrono>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/leak_options.h"
#include "tests/fixtures/file_tree.h"
#include "tests/fixtures/iso_maker.h"
#include "tests/fixtures/sound_tools.h"
#include "tests/tools/demodata/demo_view.h"
#include "tools/demodata/demo_cd.h"

namespace fs = std::filesystem;
using demo_test::kDemoFolder;
using demo_test::kDemoRoot;

namespace {

// Fonts and packs always come from the checked-in demo root, so only the text folder, the output
// folder and the manifest path change between the tests that run the generator.
std::vector<std::string> GeneratorArguments(const fs::path& text, const fs::path& out, const fs::path& manifest) {
    return {"--text", text.string(), "--fonts", (kDemoRoot / "fonts").string(), "--out", out.string(),
            "--manifest", manifest.string(), "--packs", (kDemoRoot / "packs").string()};
}

// What a program printed on both streams, and its exit code, through sh.
std::string Transcript(const std::string& program, const std::vector<std::string>& arguments) {
    std::string command = "\"$0\"";
    // Each argument reaches sh as a positional parameter, so spaces and shell characters in paths
    // are never split or expanded. For example, two arguments give "$0" "${1}" "${2}" 2>&1; echo
    // "exit $?". The braces keep ${10} and above from being read as $1 followed by a 0.
    for (size_t i = 0; i < arguments.size(); ++i) command += " \"${" + std::to_string(i + 1) + "}\"";
    command += " 2>&1; echo \"exit $?\"";
    // With -c, the word after the command becomes $0, which is the program, and the test's
    // arguments become $1 onward.
    std::vector<std::string> shellArguments = {"-c", command, program};
    shellArguments.insert(shellArguments.end(), arguments.begin(), arguments.end());
    // If sh itself cannot run, the result is a fixed text that matches none of the expected
    // messages, so the checks that follow fail and print it.
    return fixtures::RunTool("sh", shellArguments).value_or("(sh failed)");
}

TEST(DemoGeneration, ASecondGenerationWritesTheSameBytes) {
    // The run is given --cd and writes the CD image, so the test is skipped where xorriso cannot
    // be found.
    if (!fixtures::FindProgram("xorriso")) GTEST_SKIP() << "xorriso is not installed";
    fixtures::TempFolder work;
    fixtures::ChildRun run;
    run.program = CORVUS_DEMODATA_PROGRAM;
    run.arguments = GeneratorArguments(CORVUS_DEMO_TEXT, work.path() / "game", work.path() / "game.manifest");
    run.arguments.insert(run.arguments.end(), {"--cd", work.str()});
    // The time covers the whole child run, including writing the CD image.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(fixtures::RunChild(run).exitCode, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 30.0) << "generation is meant to take well under a minute";
    // Every output is compared byte for byte with the copies kept under kDemoRoot, so any
    // nondeterminism in generation shows up here.
    EXPECT_EQ(fixtures::ReadFile(work.path() / "game.manifest"), fixtures::ReadFile(kDemoRoot / "game.manifest"));
    EXPECT_TRUE(fixtures::ReadFileTree(work.path() / "game") == fixtures::ReadFileTree(kDemoFolder));
    for (const char* file : {"corvus-demo.cue", "corvus-demo.bin"})
        EXPECT_TRUE(fixtures::ReadFile(work.path() / file) == fixtures::ReadFile(kDemoRoot / file)) << file;
}

TEST(DemoGeneration, AFailedWriteNamesTheFileAndKeepsThePreviousFolder) {
    if (!fixtures::HaveTool("sh")) GTEST_SKIP() << "the messages are read through a shell";
    fixtures::TempFolder work;
    // A previous folder and manifest are planted first, so that the test can see the failed run
    // leaves both as they were.
    work.Write("game/old.txt", "the player's copy");
    work.Write("game.manifest", "old manifest\n");
    // The text names a file where the fonts need a folder of that name.
    work.Write("text/fonts-dejavu-copyright.txt/clash", "");
    const std::string printed = Transcript(
        CORVUS_DEMODATA_PROGRAM, GeneratorArguments(work.path() / "text", work.path() / "game", work.path() / "game.manifest"));
    // The error names a path inside game.staging: the generator writes beside the output folder
    // and never into game directly.
    const fs::path blocked = work.path() / "game.staging" / "fonts-dejavu-copyright.txt";
    EXPECT_NE(printed.find("demodata: cannot write " + blocked.string()), std::string::npos) << printed;
    EXPECT_TRUE(printed.ends_with("exit 1\n")) << printed;
    EXPECT_EQ(fixtures::ReadFile(work.path() / "game/old.txt"), "the player's copy");
    EXPECT_EQ(fixtures::ReadFile(work.path() / "game.manifest"), "old manifest\n");
    // Only the three planted entries may remain afterwards. A leftover staging folder or any other
    // file fails here.
    for (const auto& entry : fs::directory_iterator(work.path()))
        EXPECT_TRUE(entry.path().filename() == "game" || entry.path().filename() == "text" ||
                    entry.path().filename() == "game.manifest")
            << entry.path() << " was left behind";

    // Without the clash the next run replaces the old folder whole.
    fs::remove_all(work.path() / "text");
    // An empty text folder is enough for a successful run, as the exit 0 check below shows.
    work.MakeFolder("text");
    const std::string second = Transcript(
        CORVUS_DEMODATA_PROGRAM, GeneratorArguments(work.path() / "text", work.path() / "game", work.path() / "game.manifest"));
    EXPECT_TRUE(second.ends_with("exit 0\n")) << second;
    // old.txt disappearing shows the folder was swapped whole rather than merged, and vale.bsp
    // shows that new content arrived.
    EXPECT_FALSE(fs::exists(work.path() / "game/old.txt"));
    EXPECT_TRUE(fs::exists(work.path() / "game/maps/vale/vale.bsp"));
}

TEST(DemoPort, StartsOnACopyOfTheDemoFolderWithItsFonts) {
    fixtures::TempFolder work;
    const fs::path data = work.path() / "data";
    fs::copy(kDemoFolder, data, fs::copy_options::recursive);
    // The game runs its menus until the input script closes the window.
    const fs::path script = work.Write("quit.txt", "500 quit\n");
    fixtures::ChildRun run;
    run.program = CORVUS_PORT_PROGRAM;
    run.environment["CORVUS_DATA"] = data.string();
    run.environment["CORVUS_INPUT_SCRIPT"] = script.string();
    // The offscreen video driver and dummy audio driver let the game start with no display or
    // sound device.
    run.environment["SDL_VIDEODRIVER"] = "offscreen";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    run.environment["LSAN_OPTIONS"] = fixtures::GameLeakOptions(work);
    const fixtures::ChildResult result = fixtures::RunChild(run);
    EXPECT_EQ(result.exitCode, 0);
    // The log is read from the copied data folder, which is where the game writes it.
    const std::string log = fixtures::ReadFile(data / "corvus_port.log");
    EXPECT_TRUE(log.starts_with("corvus port 0.0.2\n")) << log;
    for (const char* font : {"Fonts: annifont.ttf\n", "Fonts: morpheus.ttf\n"})
        EXPECT_NE(log.find(font), std::string::npos) << log;
}

TEST(DemoCd, SetupInstallsTheFolderTheManifestLists) {
    if (!fixtures::HaveTool("sh")) GTEST_SKIP() << "the console text is read through a shell";
    fixtures::TempFolder work;
    const fs::path game = work.path() / "new game";
    const std::string printed = Transcript(CORVUS_SETUP_PROGRAM, {(kDemoRoot / "corvus-demo.cue").string(), game.string()});
    // Matching the end of the transcript requires both install stages to report complete as the
    // last lines, followed by exit 0.
    EXPECT_TRUE(printed.ends_with("\nGame files: complete.\nMusic: complete.\nexit 0\n")) << printed;
    std::map<std::string, std::string> expected;
    // The expected bytes come from the reference folder for each manifest path. The size check
    // below then catches installed files that the manifest does not list.
    for (const auto& line : demo_test::ReadManifest(kDemoRoot / "game.manifest"))
        expected[line.path] = fixtures::ReadFile(kDemoFolder / line.path);
    const std::map<std::string, std::string> installed = fixtures::ReadFileTree(game);
    EXPECT_EQ(installed.size(), expected.size());
    for (const auto& [path, bytes] : expected) {
        const auto found = installed.find(path);
        ASSERT_NE(found, installed.end()) << path << " was not installed";
        EXPECT_TRUE(found->second == bytes) << path << " differs from the manifest's";
    }
}

TEST(DemoCd, UnshieldUnpacksTheArchiveToTheFolderLessItsMusic) {
    const std::optional<fs::path> unshield = fixtures::FindProgram("unshield");
    if (!unshield) GTEST_SKIP() << "unshield is not installed";
    std::map<std::string, std::string> folder = fixtures::ReadFileTree(kDemoFolder);
    fixtures::TempFolder work;
    // The archive is built in-process from the same folder map, not read back from the CD image.
    const fixtures::InstallerArchive archive = demodata::DemoArchive(folder);
    EXPECT_GE(archive.files.size(), 4u) << "the archive is meant to span several volumes";
    EXPECT_TRUE(std::any_of(archive.placements.begin(), archive.placements.end(),
                            [](const fixtures::ArchivePlacement& placement) { return placement.split; }))
        << "some file is meant to be split over two volumes";
    // DATA1.CAB, written under APPS, is the volume that unshield is pointed at below.
    archive.WriteTo(work.path() / "APPS");
    fixtures::ChildRun run;
    run.program = unshield->string();
    run.arguments = {"-R", "-d", (work.path() / "out").string(), "x", (work.path() / "APPS" / "DATA1.CAB").string()};
    ASSERT_EQ(fixtures::RunChild(run).exitCode, 0);
    // rfind with position 0 is a starts-with test. Music entries are dropped because the next line
    // compares whole trees for equality.
    std::erase_if(folder, [](const auto& entry) { return entry.first.rfind("music/", 0) == 0; });
    EXPECT_TRUE(fixtures::ReadFileTree(work.path() / "out" / "Files") == folder);
}

}  // namespace
