// Links to files of the game folder: joined to the folder, or refused when
// they would lead out of it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/web_links/file_links.h"
#include "tests/fixtures/log_capture.h"

namespace {

// Backslashes and slashes both split the rest into parts that are joined under the folder. A part
// such as a..b is kept, since only a whole parent step climbs.
TEST(FileLinks, PathsInsideTheFolderAreJoinedWithTheSystemsSeparator) {
    const struct {
        const char* rest;
        std::filesystem::path expected;
    } cases[] = {
        {"manual.pdf", "manual.pdf"},
        {"Docs\\Readme.txt", std::filesystem::path("Docs") / "Readme.txt"},
        {"docs/a..b/x.html", std::filesystem::path("docs") / "a..b" / "x.html"},
    };
    for (const auto& c : cases) {
        std::string native;
        ASSERT_TRUE(game::FileLinkTarget("/games/corvus/", c.rest, &native)) << c.rest;
        EXPECT_EQ(std::filesystem::path(native), std::filesystem::path("/games/corvus/") / c.expected) << c.rest;
    }
}

TEST(FileLinks, AbsoluteAndClimbingPathsAreRefusedWithALogLine) {
    const char* refused[] = {"",           "/etc/passwd", "\\Windows\\win.ini", "c:\\autoexec.bat",
                             "..\\x.txt",  "docs/../../x", "docs\\..",           "a/..\\..\\b"};
    for (const char* rest : refused) {
        LogCapture log;
        std::string native = "untouched";
        EXPECT_FALSE(game::FileLinkTarget("/games/corvus/", rest, &native)) << rest;
        EXPECT_EQ(native, "untouched");
        EXPECT_EQ(log.Count(std::string("Menus: refused the link file://localhost/") + rest +
                            ": not a file of the game folder"),
                  1)
            << rest;
    }
}

}  // namespace
