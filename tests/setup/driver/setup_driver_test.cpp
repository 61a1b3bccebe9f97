// The setup driver: the command line and its exit codes, source
// recognition, copying an installed copy, the completeness report, the
// console progress and the worker job.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <thread>

#include "setup/driver/command_line.h"
#include "setup/driver/completeness.h"
#include "setup/driver/console_progress.h"
#include "setup/driver/install.h"
#include "setup/driver/job.h"
#include "setup/discs/source_kind.h"
#include "tests/fixtures/installer_archive.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/setup/game_copy_support.h"
#include "tests/setup/setup_test_support.h"

namespace fs = std::filesystem;

namespace {

// exitCode stays -1 unless RunCommandLine returned.
struct RunOutput {
    int exitCode = -1;
    std::string text;
};

// Runs the command line in this process, its output in a file.
RunOutput RunSetup(const std::vector<std::string>& arguments) {
    fixtures::TempFolder outFolder;
    const fs::path file = outFolder.path() / "out.txt";
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    // argv holds no program name, because the command line functions take the arguments alone; the
    // pointers stay valid because arguments outlives the call.
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) argv.push_back(argument.c_str());
    RunOutput result;
    result.exitCode = setup::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out);
    // Closing flushes the output before the file is read back.
    std::fclose(out);
    result.text = fixtures::ReadFile(file);
    return result;
}

// The cases give the rules: the first free argument is the source and the second is the game
// folder, and a third makes the line unusable; --music takes the next argument wherever it stands;
// no source, --music without a value, --help and -h are all unusable.
TEST(SetupCommandLine, ArgumentsTakeMusicOutFirst) {
    struct Case {
        std::vector<const char*> arguments;
        bool usable;
        const char* source;
        const char* gameFolder;  // "" = default
        const char* music;       // "" = none
    };
    const Case cases[] = {
        {{"cd"}, true, "cd", "", ""},
        {{"cd", "game"}, true, "cd", "game", ""},
        {{"--music", "D:\\", "image.cue"}, true, "image.cue", "", "D:\\"},
        {{"image.cue", "--music", "x.cue", "game"}, true, "image.cue", "game", "x.cue"},
        {{"a", "b", "--music", "m"}, true, "a", "b", "m"},
        {{"a", "b", "c"}, false, "", "", ""},
        {{}, false, "", "", ""},
        {{"--music", "m"}, false, "", "", ""},
        {{"cd", "--music"}, false, "", "", ""},
        {{"--help"}, false, "", "", ""},
        {{"cd", "-h"}, false, "", "", ""},
    };
    for (const Case& c : cases) {
        setup::CommandLine parsed;
        const bool usable = setup::ParseCommandLine(static_cast<int>(c.arguments.size()), c.arguments.data(), parsed);
        std::string what;
        for (const char* argument : c.arguments) what += std::string(argument) + " ";
        ASSERT_EQ(usable, c.usable) << what;
        if (!usable) continue;
        EXPECT_EQ(parsed.source, fs::path(c.source)) << what;
        EXPECT_EQ(parsed.gameFolder.value_or(""), fs::path(c.gameFolder)) << what;
        EXPECT_EQ(parsed.music.value_or(""), fs::path(c.music)) << what;
    }
    // An unusable line prints exactly the usage text and exits with 2, unlike the 1 of a failed
    // install.
    const RunOutput usage = RunSetup({"a", "b", "c"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.text, setup::kUsage);
}

TEST(SetupSources, RecognisedByExtensionAndContents) {
    fixtures::TempFolder work;
    // A .bin counts only when a .cue of the same stem lies beside it, found whatever its case, and
    // the install then works from the .cue.
    work.Write("images/image.bin", "x");
    work.Write("images/IMAGE.CUE", "x");
    work.Write("images/lone.bin", "x");
    work.Write("images/disc.ISO", "x");
    work.Write("images/notes.txt", "x");
    // A CD folder needs an APPS folder holding DATA1.HDR, in any case; an APPS with only a volume
    // file is not recognised.
    work.Write("cd/apps/Data1.hdr", "x");
    work.Write("nohdr/APPS/DATA1.CAB", "x");
    // An installed copy is recognised by corvus.ini together with a Maps folder, each in any case;
    // the ini alone is not enough, and naming the ini itself points at its folder.
    work.Write("copy/CORVUS.INI", "x");
    work.MakeFolder("copy/Maps");
    work.Write("iniOnly/corvus.ini", "x");
    struct Case {
        const char* path;
        setup::SourceKind kind;
        const char* working;  // the path the install works from
    };
    const Case cases[] = {
        {"images/image.bin", setup::SourceKind::kCueImage, "images/IMAGE.CUE"},
        {"images/IMAGE.CUE", setup::SourceKind::kCueImage, "images/IMAGE.CUE"},
        {"images/lone.bin", setup::SourceKind::kNone, nullptr},
        {"images/disc.ISO", setup::SourceKind::kIsoImage, "images/disc.ISO"},
        {"images/notes.txt", setup::SourceKind::kNone, nullptr},
        {"cd", setup::SourceKind::kCdFolder, "cd"},
        {"nohdr", setup::SourceKind::kNone, nullptr},
        {"copy", setup::SourceKind::kInstalledCopy, "copy"},
        {"copy/CORVUS.INI", setup::SourceKind::kInstalledCopy, "copy"},
        {"iniOnly", setup::SourceKind::kNone, nullptr},
        {"missing", setup::SourceKind::kNone, nullptr},
    };
    for (const Case& c : cases) {
        const fs::path path = work.path() / c.path;
        const setup::SourceKind kind = setup::RecognizeSource(path);
        EXPECT_EQ(kind, c.kind) << c.path;
        if (c.working) {
            // By identity: a case-blind file system answers with the name asked for.
            EXPECT_TRUE(fs::equivalent(setup::WorkingSource(path, kind), work.path() / c.working)) << c.path;
        }
    }
}

// The copy takes the game entries, .ini files in any case, Music and nested folders such as
// objects/deep, but not a stray readme.txt.
TEST(SetupInstall, InstalledCopyCopiesItsEntriesAndIniFilesOnly) {
    fixtures::TempFolder source, game;
    setup_test::WriteEntriesAsFiles(setup_test::CompleteGameEntries(), source.path());
    source.Write("extra.INI", "[extra]");
    source.Write("readme.txt", "not copied");
    source.Write("Music/track03.wav", "tune");
    source.Write("objects/deep/wing.dff", "wing");

    // Named through its corvus.ini, as the user may point at it.
    const RunOutput run = RunSetup({(source.path() / "corvus.ini").string(), game.str()});
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_NE(run.text.find("Copying the game files ...\n"), std::string::npos) << run.text;
    EXPECT_NE(run.text.find("  15 files copied\n"), std::string::npos) << run.text;
    // The report ends the output: the game files are complete, and music is missing because only
    // track 3 of tracks 2 to 5 is present.
    EXPECT_TRUE(run.text.ends_with("\nGame files: complete.\nMusic: missing (the game runs without it).\n"))
        << run.text;
    EXPECT_EQ(fixtures::ReadFile(game.path() / "extra.INI"), "[extra]");
    EXPECT_EQ(fixtures::ReadFile(game.path() / "Music/track03.wav"), "tune");
    EXPECT_EQ(fixtures::ReadFile(game.path() / "objects/deep/wing.dff"), "wing");
    EXPECT_FALSE(fs::exists(game.path() / "readme.txt"));

    const setup::Completeness report = setup::CheckGameFolder(game.path());
    EXPECT_TRUE(report.complete());
    // Missing music is reported by lower-case relative path.
    EXPECT_EQ(report.missingMusic, (std::vector<std::string>{"music/track02.wav", "music/track04.wav",
                                                             "music/track05.wav"}));
}

TEST(SetupInstall, SameFolderCopiesNothingAndIsComplete) {
    fixtures::TempFolder copy;
    setup_test::WriteEntriesAsFiles(setup_test::CompleteGameEntries(), copy.path());
    for (int track = 2; track <= 5; ++track) copy.Write("music/" + setup::MusicFileName(track), "tune");
    // The game folder is given as copy/., another spelling of the source, so it counts as the same
    // folder: nothing is copied and only the report is printed.
    const RunOutput run = RunSetup({copy.str(), (copy.path() / "." ).string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.text, "\nGame files: complete.\nMusic: complete.\n");
}

TEST(SetupInstall, IncompleteFolderNamesWhatIsMissing) {
    fixtures::TempFolder source, game;
    source.Write("corvus.ini", "x");
    source.Write("MAPS/a.bsp", "x");
    source.Write("sound/a.wav", "x");
    const RunOutput run = RunSetup({source.str(), game.str()});
    // An incomplete result exits with 1 and ends by listing the missing ini files, then the
    // missing folders; MAPS and sound, copied from the source, are not listed.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.text.ends_with("\nMissing in " + game.str() +
                                   ": characters.ini music.ini mouse.ini texden.ini Ui language missions objects\n"))
        << run.text;
}

TEST(SetupInstall, ErrorsPrintTheirTextAndEndWithCode1) {
    fixtures::TempFolder work, game;
    work.Write("notes.txt", "x");
    work.Write("cd/APPS/DATA1.HDR", "too short");
    struct Case {
        std::string source;
        std::string text;
    };
    // An unrecognised source names its path in the error, and a CD folder whose DATA1.HDR is too
    // short fails as a damaged archive; either way the error is the last line and the exit code is
    // 1.
    const Case cases[] = {
        {(work.path() / "notes.txt").string(),
         (work.path() / "notes.txt").string() + " is not a Corvus CD, CD image (.cue or .iso) or installed copy."},
        {(work.path() / "cd").string(), "The installer archive is damaged."},
    };
    for (const Case& c : cases) {
        const RunOutput run = RunSetup({c.source, game.str()});
        EXPECT_EQ(run.exitCode, 1) << c.source;
        EXPECT_TRUE(run.text.ends_with("\n" + c.text + "\n")) << run.text;
    }
}

TEST(SetupInstall, CdFolderUnpacksACompleteGame) {
    fixtures::TempFolder cd, game;
    fixtures::WriteInstallerArchive(setup_test::CompleteGameEntries()).WriteTo(cd.path() / "APPS");
    const RunOutput run = RunSetup({cd.str(), game.str()});
    EXPECT_EQ(run.exitCode, 0) << run.text;
    EXPECT_NE(run.text.find("Unpacking the game files ...\n"), std::string::npos);
    // The console progress rewrites one line with carriage returns and reaches 100% by the end.
    EXPECT_NE(run.text.find(" 100%\r"), std::string::npos);
    // A file from a nested folder of the archive arrives with its content.
    EXPECT_EQ(fixtures::ReadFile(game.path() / "language/english/strings.ini"), "[strings]\nhello=Hello\n");
}

TEST(SetupInstall, StopFlagEndsTheCopy) {
    fixtures::TempFolder source, game;
    setup_test::WriteEntriesAsFiles(setup_test::CompleteGameEntries(), source.path());
    setup_test::RecordingProgress progress;
    // Stop is set before the copy starts, so nothing is written and the error is the stop text.
    progress.stop = true;
    const setup::Status status = setup::CopyInstalledCopy(source.path(), game.path(), progress);
    EXPECT_EQ(status.error(), "Stopped.");
    EXPECT_TRUE(fs::is_empty(game.path()));
}

TEST(SetupConsole, PercentEveryTenthAndAtTheEnd) {
    fixtures::TempFolder folder;
    const fs::path file = folder.path() / "out.txt";
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    {
        setup::ConsoleProgress progress(out);
        progress.Step("Copying");
        // A percent is printed when the value enters a higher tenth than the last one printed,
        // shown floored to a whole percent: 0.05 prints nothing, 0.1 prints 10%, 0.15 and 0.199
        // stay in that tenth, 0.2 prints 20%, 0.999 enters the ninth tenth and prints 99%, 1.0
        // prints 100%, and the repeated 1.0 prints nothing.
        for (double value : {0.05, 0.1, 0.15, 0.199, 0.2, 0.999, 1.0, 1.0}) progress.Fraction(value);
        // A message goes on its own line, indented by two blanks.
        progress.Message("3 files copied");
        // A new step starts a fresh count: 0.05 prints nothing and 0.12 prints 12%.
        progress.Step("Again");
        progress.Fraction(0.05);
        progress.Fraction(0.12);
    }
    std::fclose(out);
    EXPECT_EQ(fixtures::ReadFile(file),
              "Copying ...\n   10%\r   20%\r   99%\r  100%\r  3 files copied\nAgain ...\n   12%\r");
}

TEST(SetupJob, WorkerReportsUnderTheMutexAndStops) {
    setup::Job job;
    std::mutex mutex;
    std::condition_variable started;
    // running and started let the test wait until the worker has reported its step, message and
    // fraction, so the later Read sees them.
    bool running = false;
    job.Start([&](setup::Progress& progress) {
        progress.Step("Working");
        progress.Message("first line");
        progress.Fraction(0.5);
        {
            std::lock_guard<std::mutex> lock(mutex);
            running = true;
        }
        started.notify_one();
        while (!progress.StopRequested()) std::this_thread::yield();
        return setup::Status::Error(setup::kStopped);
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        started.wait(lock, [&] { return running; });
    }
    EXPECT_TRUE(job.Running());
    // JoinIfFinished returns false while the worker still runs, without waiting for it.
    EXPECT_FALSE(job.JoinIfFinished());
    // Read returns the state the worker has reported so far.
    setup::Job::State state = job.Read();
    EXPECT_EQ(state.title, "Working");
    EXPECT_EQ(state.fraction, 0.5);
    EXPECT_EQ(state.lines, std::vector<std::string>{"first line"});
    job.RequestStop();
    job.Join();
    EXPECT_FALSE(job.Running());
    // The error status the worker returned becomes the job's error text.
    EXPECT_EQ(job.Read().error, "Stopped.");

    // A new job starts with a clean state and a cleared stop flag.
    job.Start([](setup::Progress& progress) {
        progress.Message(progress.StopRequested() ? "stopped" : "fresh");
        return setup::Status{};
    });
    job.Join();
    // Neither the first job's lines nor its stop request carry over.
    EXPECT_EQ(job.Read().lines, std::vector<std::string>{"fresh"});
    EXPECT_EQ(job.Read().error, "");
}

}  // namespace
