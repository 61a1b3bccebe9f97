#include "startup/fonts.h"

#include "platform/os/fonts.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

#include <gtest/gtest.h>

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

}  // namespace
