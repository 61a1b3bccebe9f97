/*
 * Checks FolderDisc, which serves only the files lying directly in a CD folder's APPS subfolder.
 * It matches both the APPS name and the file names without regard to case, and it holds nothing
 * when there is no APPS.
 */
#include "setup/discs/folder_disc.h"

#include <gtest/gtest.h>

#include "tests/fixtures/temp_folder.h"

namespace {

TEST(FolderDisc, FindsAppsAndItsFilesWithoutRegardToCase) {
    fixtures::TempFolder cd;
    cd.Write("apps/Data1.Hdr", "header");
    // Files in subfolders of APPS, and the subfolders themselves, are not listed.
    cd.Write("apps/sub/DATA1.CAB", "not directly inside");
    setup::FolderDisc disc(cd.path());
    EXPECT_TRUE(disc.Has("DATA1.HDR"));
    EXPECT_FALSE(disc.Has("DATA1.CAB"));
    EXPECT_FALSE(disc.Has("sub"));
    setup::Bytes bytes;
    ASSERT_TRUE(disc.Read("data1.hdr", bytes).ok());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "header");
    EXPECT_EQ(disc.Read("DATA1.CAB", bytes).error(), "DATA1.CAB is missing on the CD.");
}

TEST(FolderDisc, WithoutAppsItHoldsNothing) {
    fixtures::TempFolder cd;
    cd.Write("DATA1.HDR", "at the root, not in APPS");
    setup::FolderDisc disc(cd.path());
    EXPECT_FALSE(disc.folder().has_value());
    EXPECT_FALSE(disc.Has("DATA1.HDR"));
}

}  // namespace
