// Storage: the framework path convention, files, folders and enumeration.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "framework/storage_path.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/framework/framework_classes.h"

namespace {

using namespace testing_framework;

// "/dev/drive-" plus a letter names a drive. The Windows style keeps the letter as written and
// switches to backslashes, while the Posix style drops the drive and keeps the rest as an absolute
// path. The character after the letter need not be a separator, as "/dev/drive-cx" giving "/x"
// shows. Paths without the prefix only have their separators swapped.
TEST(StoragePathTest, ConvertsFrameworkPathsToNativeOnes) {
    struct Case {
        const char* path;
        PathStyle style;
        VeResult result;
        const char* native;
    };
    const Case cases[] = {
        {"/dev/drive-c/a/b", PathStyle::Windows, kVeOk, "c:\\a\\b"},
        {"/dev/drive-D/", PathStyle::Windows, kVeOk, "D:\\"},
        {"Menus/main.html", PathStyle::Windows, kVeOk, "Menus\\main.html"},
        {"Menus\\main.html", PathStyle::Windows, kVeOk, "Menus\\main.html"},
        {"/dev/drive-c/a/b", PathStyle::Posix, kVeOk, "/a/b"},
        {"/dev/drive-cx", PathStyle::Posix, kVeOk, "/x"},
        {"Menus\\main.html", PathStyle::Posix, kVeOk, "Menus/main.html"},
        {"/usr/share", PathStyle::Posix, kVeOk, "/usr/share"},
        {"", PathStyle::Posix, kVeOk, ""},
        {"/dev/drive-c", PathStyle::Windows, kVeFail, ""},  // fewer than two characters after the prefix
        {"/dev/drive-", PathStyle::Posix, kVeFail, ""},
        {"/dev/drive-1/a", PathStyle::Windows, kVeFail, ""},  // no drive letter
        {"/dev/driv", PathStyle::Windows, kVeOk, "\\dev\\driv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The output starts as "junk" to show that it is overwritten, and cleared to "" on
        // failure.
        std::string native = "junk";
        EXPECT_EQ(FrameworkToNativePath(c.path, c.style, &native), c.result);
        EXPECT_EQ(native, c.native);
    }
}

TEST(StoragePathTest, ConvertsNativeNamesBack) {
    struct Case {
        const char* native;
        PathStyle style;
        VeResult result;
        const char* path;
    };
    // On Windows the drive letter is lowercased, and "c:" without a following backslash fails.
    // Posix names pass through unchanged, keeping backslashes as name characters.
    const Case cases[] = {
        {"C:\\Games\\Corvus", PathStyle::Windows, kVeOk, "/dev/drive-c/Games/Corvus"},
        {"d:\\", PathStyle::Windows, kVeOk, "/dev/drive-d/"},
        {"Menus\\main.html", PathStyle::Windows, kVeOk, "Menus/main.html"},
        {"c:relative", PathStyle::Windows, kVeFail, ""},
        {"c:", PathStyle::Windows, kVeFail, ""},
        {"/home/a\\b", PathStyle::Posix, kVeOk, "/home/a\\b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.native);
        std::string path = "junk";
        EXPECT_EQ(NativeToFrameworkPath(c.native, c.style, &path), c.result);
        EXPECT_EQ(path, c.path);
    }
}

// Each test runs inside a temporary folder that is made the working folder, so relative storage
// paths resolve inside it. folder_ is declared before working_ because working_ is initialised
// from its path.
class StorageTest : public FrameworkClassTest {
protected:
    void SetUp() override {
        FrameworkClassTest::SetUp();
        storage_ = Create<IVeStorage>(kClassStorage, kIidStorage);
        ASSERT_NE(storage_, nullptr);
    }
    void TearDown() override {
        if (storage_) storage_->Release();
        FrameworkClassTest::TearDown();
    }

    // Returns the whole file read through storage, or "" when opening fails; the failure is
    // recorded with the path.
    std::string Read(const char* path, std::uint32_t kind = kStorageBinary) {
        IVeStream* stream = nullptr;
        EXPECT_EQ(storage_->OpenFile(path, kStorageRead, kind, &stream), kVeOk) << path;
        if (!stream) return {};
        std::string text = RestOf(stream);
        stream->Release();
        return text;
    }

    fixtures::TempFolder folder_;
    fixtures::WorkingFolder working_{folder_.path()};
    IVeStorage* storage_ = nullptr;
};

TEST_F(StorageTest, OpensFilesForReadingAndWriting) {
    IVeStream* stream = nullptr;
    ASSERT_EQ(storage_->OpenFile("Saved/out.txt", kStorageWrite, kStorageText, &stream), kVeFail);  // no folder
    folder_.MakeFolder("Saved");
    // Writing creates the file once its parent folder exists.
    ASSERT_EQ(storage_->OpenFile("Saved/out.txt", kStorageWrite, kStorageText, &stream), kVeOk);
    ASSERT_EQ(stream->Write("line\n", 5, nullptr), kVeOk);
    stream->Release();
    // A backslash path opens the same file, and reading in text mode gives back "\n".
    EXPECT_EQ(Read("Saved\\out.txt", kStorageText), "line\n");
#ifdef _WIN32
    const char* const written = "line\r\n";  // text mode
#else
    const char* const written = "line\n";
#endif
    // A binary read of the absolute native path shows the raw bytes on disk.
    EXPECT_EQ(Read((folder_.str() + "/Saved/out.txt").c_str()), written);  // absolute paths too
    ASSERT_EQ(storage_->OpenFile("Saved/out.txt", kStorageWrite, kStorageBinary, &stream), kVeOk);  // truncates
    stream->Release();
    EXPECT_EQ(Read("Saved/out.txt"), "");
}

TEST_F(StorageTest, OpenFileFailuresGiveNoStream) {
    folder_.Write("present.txt", "x");
    struct Case {
        const char* path;
        std::uint32_t access;
        std::uint32_t kind;
    };
    // Covers missing files of both kinds, access values 3 and 0, kind 0, a folder, an empty path
    // and a malformed drive path.
    const Case cases[] = {
        {"missing.txt", kStorageRead, kStorageText}, {"missing.txt", kStorageRead, kStorageBinary},
        {"present.txt", 3, kStorageBinary},          {"present.txt", kStorageRead, 0},
        {"present.txt", 0, kStorageText},            {".", kStorageRead, kStorageBinary},
        {"", kStorageRead, kStorageBinary},          {"/dev/drive-", kStorageRead, kStorageBinary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.access << " " << c.kind);
        // The out pointer is preset to a junk non-null value, never dereferenced, so the test can
        // see a failure reset it to null.
        IVeStream* stream = reinterpret_cast<IVeStream*>(&folder_);
        EXPECT_EQ(storage_->OpenFile(c.path, c.access, c.kind, &stream), kVeFail);
        EXPECT_EQ(stream, nullptr);
    }
    // Null path and null out pointer together still just fail.
    EXPECT_EQ(storage_->OpenFile(nullptr, kStorageRead, kStorageBinary, nullptr), kVeFail);
}

TEST_F(StorageTest, FindsGameDataInAnyLetterCase) {
    // The disk names are in upper case. Both OpenFile and GetInfo must find them whatever the
    // letter case of the request.
    folder_.Write("MENUS/Main.HTML", "<html>");
    EXPECT_EQ(Read("Menus\\main.html"), "<html>");
    VeStorageInfo info = {};
    EXPECT_EQ(storage_->GetInfo("menus/MAIN.html", &info), kVeOk);
    EXPECT_EQ(info.kind, kStorageEntryFile);
}

TEST_F(StorageTest, RenamesDeletesAndCreatesFolders) {
    folder_.Write("a.txt", "12345");
    folder_.Write("taken.txt", "keep");
    VeStorageInfo info = {};
    ASSERT_EQ(storage_->GetInfo("a.txt", &info), kVeOk);
    EXPECT_EQ(info.kind, kStorageEntryFile);
    EXPECT_EQ(info.size, 5u);

    EXPECT_EQ(storage_->Rename("a.txt", "b.txt"), kVeOk);
    EXPECT_EQ(storage_->GetInfo("a.txt", &info), kVeFail);
    EXPECT_EQ(storage_->Rename("b.txt", "taken.txt"), kVeFail);  // never over another file
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "taken.txt"), "keep");
    // A missing source fails.
    EXPECT_EQ(storage_->Rename("missing.txt", "c.txt"), kVeFail);

    EXPECT_EQ(storage_->CreateFolder("Roster"), kVeOk);
    EXPECT_EQ(storage_->CreateFolder("Roster"), kVeFail);  // exists already
    // Missing parent folders are not created.
    EXPECT_EQ(storage_->CreateFolder("No/Parent"), kVeFail);
    ASSERT_EQ(storage_->GetInfo("Roster", &info), kVeOk);
    EXPECT_EQ(info.kind, kStorageEntryFolder);

    folder_.Write("Roster/pilot.ini", "x");
    EXPECT_EQ(storage_->Delete("Roster"), kVeFail);  // not empty
    EXPECT_EQ(storage_->Delete("Roster/pilot.ini"), kVeOk);
    EXPECT_EQ(storage_->Delete("Roster"), kVeOk);
    // Deleting twice fails the second time.
    EXPECT_EQ(storage_->Delete("Roster"), kVeFail);
    EXPECT_EQ(storage_->GetInfo("Roster", &info), kVeFail);
    // A null info pointer is refused.
    EXPECT_EQ(storage_->GetInfo("b.txt", nullptr), kVeFail);
    EXPECT_EQ(storage_->NotProvided1C(), kVeFail);
    EXPECT_EQ(storage_->NotProvided20(), kVeFail);
}

// seen records each visit's name and flags. When stopAfter equals the number of visits so far,
// Record returns a failure code; -1 never matches.
struct Visit {
    std::vector<std::pair<std::string, std::uint32_t>> seen;
    int stopAfter = -1;
};

VeResult Record(const char* name, std::uint32_t flags, void* user) {
    auto* visit = static_cast<Visit*>(user);
    visit->seen.emplace_back(name, flags);
    // Returns a distinctive failure code that Enumerate must hand back unchanged.
    return static_cast<int>(visit->seen.size()) == visit->stopAfter ? static_cast<VeResult>(0x80001234u) : kVeOk;
}

TEST_F(StorageTest, EnumeratesMatchingEntries) {
    folder_.Write("Missions/First.INI");
    folder_.Write("Missions/second.ini");
    folder_.Write("Missions/second.ini.bak");
    folder_.Write("Missions/m1.txt");
    folder_.Write("Missions/m22.txt");
    folder_.MakeFolder("Missions/Campaign.ini");
    struct Case {
        const char* pattern;
        VeResult result;
        std::vector<std::pair<std::string, std::uint32_t>> seen;  // sorted
    };
    // The folder part and the wildcards match regardless of letter case. '?' matches exactly one
    // character, so m22.txt is left out. "*.ini" must end the name, so "second.ini.bak" is left
    // out. Folders are reported with the folder flag. A pattern that matches nothing, or a missing
    // folder, gives kVeNoMatch.
    const Case cases[] = {
        {"missions/*.ini", kVeOk, {{"Campaign.ini", kStorageFolderFlag}, {"First.INI", 0}, {"second.ini", 0}}},
        {"MISSIONS\\m?.TXT", kVeOk, {{"m1.txt", 0}}},
        {"Missions/*", kVeOk, {{"Campaign.ini", 2}, {"First.INI", 0}, {"m1.txt", 0}, {"m22.txt", 0},
                               {"second.ini", 0}, {"second.ini.bak", 0}}},
        {"Missions/*c*d*.ini", kVeOk, {{"second.ini", 0}}},
        {"Missions/*.dff", kVeNoMatch, {}},
        {"Nowhere/*", kVeNoMatch, {}},
        {"Missions", kVeOk, {{"Missions", 2}}},  // no separator: the working folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        Visit visit;
        EXPECT_EQ(storage_->Enumerate(c.pattern, Record, &visit), c.result);
        // Sorted before comparing, since the order of visits is not checked.
        std::sort(visit.seen.begin(), visit.seen.end());
        EXPECT_EQ(visit.seen, c.seen);
    }

    Visit stopped;
    stopped.stopAfter = 2;
    // The callback's failure stops the walk after two entries and becomes Enumerate's result.
    EXPECT_EQ(storage_->Enumerate("Missions/*", Record, &stopped), static_cast<VeResult>(0x80001234u));
    EXPECT_EQ(stopped.seen.size(), 2u);
    // A null callback is refused.
    EXPECT_EQ(storage_->Enumerate("Missions/*", nullptr, nullptr), kVeFail);
}

}  // namespace
