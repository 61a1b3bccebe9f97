/*
 * Tests the data folder checks: MissingDataEntries lists the entries of kRequiredDataEntries that
 * a folder lacks, ChooseDataFolder picks among a variable's folder, the executable's folder and
 * the working folder, and IncompleteDataMessage words the outcome. Each test builds its folders
 * under a TempFolder, and WriteCompleteDataFolder fills a folder with every required entry.
 */
#include "startup/data_folder.h"

#include "tests/fixtures/data_folder.h"
#include "tests/fixtures/temp_folder.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using fixtures::TempFolder;

namespace {

// The required list as a vector, so EXPECT_EQ can compare it whole with what MissingDataEntries
// returns, order included.
const std::vector<std::string> kAllEntries(std::begin(kRequiredDataEntries), std::end(kRequiredDataEntries));

TEST(DataFolder, EmptyFolderMissesEveryEntryInListOrder) {
    TempFolder folder;
    EXPECT_EQ(MissingDataEntries(folder.str()), kAllEntries);
}

TEST(DataFolder, FilesAndFoldersAreNotToldApartAndCaseDoesNotMatter) {
    TempFolder folder;
    fixtures::WriteCompleteDataFolder(folder.path());
    // A folder where a file is expected and the reverse, and entries in
    // another case, as copies from CDs come.
    fs::remove(folder.path() / "corvus.ini");
    folder.MakeFolder("corvus.ini");
    fs::remove(folder.path() / "Ui");
    folder.Write("Ui");
    fs::rename(folder.path() / "maps", folder.path() / "MAPS");
    fs::rename(folder.path() / "texden.ini", folder.path() / "TexDen.INI");
    // Every entry still counts as present, though two of them have the wrong kind and two are in
    // another case.
    EXPECT_TRUE(MissingDataEntries(folder.str()).empty());

    fs::remove_all(folder.path() / "MAPS");
    fs::remove(folder.path() / "sound");
    // MAPS is a folder, hence remove_all. The missing entries come back in the list's own spelling
    // (maps, not MAPS) and in list order.
    EXPECT_EQ(MissingDataEntries(folder.str()), (std::vector<std::string>{"maps", "sound"}));
}

TEST(DataFolder, ChoiceOfCandidates) {
    TempFolder root;
    std::string complete1 = root.MakeFolder("complete1").string();
    std::string complete2 = root.MakeFolder("complete2").string();
    std::string empty = root.MakeFolder("empty").string();
    fixtures::WriteCompleteDataFolder(complete1);
    fixtures::WriteCompleteDataFolder(complete2);

    struct Case {
        const char* what;
        const char* variable;
        std::string executable, working;
        std::string chosen;
        bool complete;
    };
    // In the sixth case the working folder differs from the executable folder only by a trailing
    // slash. Both are incomplete, so the executable's folder, spelt without the slash, is
    // reported.
    const Case cases[] = {
        {"variable wins over a complete executable folder", complete1.c_str(), complete2, complete2, complete1, true},
        {"an incomplete variable folder is the only candidate", empty.c_str(), complete1, complete2, empty, false},
        {"an empty variable counts as unset", "", complete1, complete2, complete1, true},
        {"executable folder wins over the working folder", nullptr, complete1, complete2, complete1, true},
        {"the working folder when only it is complete", nullptr, empty, complete2, complete2, true},
        {"neither complete: the executable folder is reported", nullptr, empty, empty + "/", empty, false},
        {"executable folder unknown: the working folder", nullptr, "", empty, empty, false},
    };
    for (const Case& c : cases) {
        DataFolderChoice choice = ChooseDataFolder(c.variable, c.executable, c.working);
        EXPECT_EQ(choice.folder, c.chosen) << c.what;
        EXPECT_EQ(choice.missing.empty(), c.complete) << c.what;
        // An incomplete choice in these cases is always the empty folder, so every required entry
        // is missing.
        if (!c.complete) {
            EXPECT_EQ(choice.missing, kAllEntries) << c.what;
        }
    }
}

TEST(DataFolder, RelativeVariableIsTakenAgainstTheWorkingFolder) {
    TempFolder root;
    fixtures::WriteCompleteDataFolder(root.path() / "data");
    fixtures::WorkingFolder inside(root.path());
    // Empty executable and working folders leave only the variable, and the check below shows that
    // the relative name was resolved against the process's current path.
    DataFolderChoice choice = ChooseDataFolder("data", "", "");
    EXPECT_EQ(fs::path(choice.folder), fs::current_path() / "data");
    EXPECT_TRUE(choice.missing.empty());
}

TEST(DataFolder, IncompleteMessageListsEachEntryIndented) {
    DataFolderChoice choice{"/games/corvus", {"corvus.ini", "maps"}};
    EXPECT_EQ(IncompleteDataMessage(choice),
              "The game data is incomplete. Run corvus_setup to copy the game files from your CD, CD image or "
              "installed copy.\n\nFolder: /games/corvus\n\nMissing:\n  corvus.ini\n  maps");
}

}  // namespace
