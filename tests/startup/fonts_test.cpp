#include "startup/fonts.h"

#include "platform/os/fonts.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(Fonts, TrueTypeFilesOfTheFolderBecomeFacesAndBrokenOnesAreSkipped) {
    std::string font = fixtures::ReadFile(kSystemFont);
    if (font.empty()) GTEST_SKIP() << kSystemFont << " is not installed (fonts-dejavu-core)";

    fixtures::TempFolder folder;
    folder.Write("annifont.TTF", font);
    folder.Write("broken.ttf", "not a font at all");
    folder.Write("readme.txt", font);

    LogCapture log;
    int added = RegisterFolderFonts(folder.str());

    EXPECT_EQ(added, 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Fonts: annifont.TTF"});
#ifndef _WIN32  // Windows finds private faces by name itself
    EXPECT_EQ(port::PrivateFontFile("dejavu sans"), (folder.path() / "annifont.TTF").string());
    EXPECT_EQ(port::PrivateFontFile("No Such Face"), "");
#endif
}

#ifndef _WIN32
// The game registers its data folder's fonts and then works in other
// folders (the menus in the language folder): a face registered through a
// relative path must still open from there.
TEST(Fonts, AFaceRegisteredThroughARelativePathIsKeptAbsolute) {
    std::string font = fixtures::ReadFile(kSystemFont);
    if (font.empty()) GTEST_SKIP() << kSystemFont << " is not installed (fonts-dejavu-core)";
    fixtures::TempFolder folder;
    folder.Write("morpheus.ttf", font);
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    EXPECT_EQ(RegisterFolderFonts("."), 1);
    std::filesystem::current_path(before);

    const std::string file = port::PrivateFontFile("DejaVu Sans");
    EXPECT_TRUE(std::filesystem::path(file).is_absolute()) << file;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
}
#endif

}  // namespace
