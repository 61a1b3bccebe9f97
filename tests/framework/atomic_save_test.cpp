// Saving through a temporary file: the old file survives every failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/atomic_save.h"
#include "platform/os/atomic_file.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/framework/framework_classes.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace testing_framework;

class AtomicSaveTest : public FrameworkClassTest {
protected:
    // Every entry of the folder: a save must leave no temporary file behind.
    // The log counts not: it opens in whatever folder is current at the
    // process's first log line, which may be this one.
    std::size_t EntryCount() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
            count += entry.path().filename() != "corvus_port.log";
        return count;
    }

    fixtures::TempFolder folder_;
    fixtures::WorkingFolder working_{folder_.path()};
};

VeResult WriteText(IVeStream* stream, const std::string& text) {
    return stream->Write(text.data(), static_cast<std::uint32_t>(text.size()), nullptr);
}

TEST_F(AtomicSaveTest, ReplacesTheFileWhenEverythingWorks) {
    folder_.Write("corvus.ini", "old settings");
#ifndef _WIN32  // a saved file keeps its permissions
    std::filesystem::permissions(folder_.path() / "corvus.ini", std::filesystem::perms(0640));
#endif
    ASSERT_EQ(SaveFileAtomically("corvus.ini", [](IVeStream* stream) { return WriteText(stream, "new settings"); }),
              kVeOk);
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "corvus.ini"), "new settings");
#ifndef _WIN32
    EXPECT_EQ(std::filesystem::status(folder_.path() / "corvus.ini").permissions(), std::filesystem::perms(0640));
#endif
    ASSERT_EQ(SaveFileAtomically("Roster.ini", [](IVeStream* stream) { return WriteText(stream, "pilots"); }), kVeOk);
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "Roster.ini"), "pilots");
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(AtomicSaveTest, AFailedSaveLeavesTheOldFileWhole) {
    folder_.Write("characters.ini", "the old roster");
    const VeResult writerFailure = static_cast<VeResult>(0x80001234u);
    LogCapture log;
    EXPECT_EQ(SaveFileAtomically("characters.ini",
                                 [&](IVeStream* stream) {
                                     WriteText(stream, "half a ros");
                                     return writerFailure;
                                 }),
              writerFailure);
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "characters.ini"), "the old roster");
    EXPECT_EQ(EntryCount(), 1u);
    EXPECT_EQ(log.CountStartingWith("Storage: cannot save '"), 1);

    // A rename that cannot happen: the target is a folder with something in it.
    folder_.Write("Missions/m1.ini", "mission");
    EXPECT_EQ(SaveFileAtomically("Missions", [](IVeStream* stream) { return WriteText(stream, "x"); }), kVeFail);
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "Missions" / "m1.ini"), "mission");
    EXPECT_EQ(EntryCount(), 2u);

    // No folder to put the temporary file in.
    EXPECT_EQ(SaveFileAtomically("Nowhere/x.ini", [](IVeStream* stream) { return WriteText(stream, "x"); }), kVeFail);
    EXPECT_EQ(SaveFileAtomically("", [](IVeStream* stream) { return WriteText(stream, "x"); }), kVeFail);
    EXPECT_EQ(EntryCount(), 2u);
}

TEST_F(AtomicSaveTest, WriteErrorsOfThePlatformHelperAreReported) {
    folder_.Write("settings.ini", "old");
    std::string path = (folder_.path() / "settings.ini").string();
    std::string error;
#ifndef _WIN32  // Windows' C library sets no error flag for this read
    // A write that the C library refuses (the file is open for writing only,
    // reading from it fails and sets the error flag).
    EXPECT_FALSE(port::WriteFileAtomically(
        path,
        [](std::FILE* file) {
            std::fputs("partial", file);
            std::fgetc(file);
            return true;
        },
        &error));
    EXPECT_EQ(error.rfind("write ", 0), 0u) << error;
    EXPECT_EQ(fixtures::ReadFile(path), "old");
    EXPECT_EQ(EntryCount(), 1u);
#endif
    EXPECT_FALSE(port::WriteFileAtomically(path, nullptr, &error));
}

}  // namespace
