/*
 * Checks ResolveGamePath. On Windows it only joins a relative path to the base folder. Elsewhere
 * it walks each path component against what exists on disk, matching names in any letter case,
 * turning backslashes into slashes and keeping unmatched components as written. Without a base the
 * result stays relative to the working folder.
 */
#include "platform/os/game_path.h"

#include "tests/fixtures/temp_folder.h"

#include <gtest/gtest.h>

namespace {

#ifdef _WIN32
// The file system ignores case; only the base folder is joined.
TEST(GamePath, JoinsTheBaseFolder) {
    EXPECT_EQ(port::ResolveGamePath("Ui\\Menus\\main.html", "C:\\game"), "C:\\game\\Ui\\Menus\\main.html");
    EXPECT_EQ(port::ResolveGamePath("C:\\other\\x", "C:\\game"), "C:\\other\\x");
    // Without a base, a relative path comes back unchanged.
    EXPECT_EQ(port::ResolveGamePath("sound\\a.wav"), "sound\\a.wav");
}
#else
TEST(GamePath, ComponentsAreFoundWithoutRegardToCase) {
    fixtures::TempFolder folder;
    folder.Write("Ui/Menus/Main.HTML", "page");
    folder.Write("maps/Dover/ground.bsp", "world");
    const std::string base = folder.str();

    struct Case {
        const char* path;
        std::string expected;
    };
    // After the first component that matches nothing, the rest is kept as written: "Main.html"
    // stays lowercase under the missing "NoSuch".
    const Case cases[] = {
        {"Ui/Menus/Main.HTML", base + "/Ui/Menus/Main.HTML"},      // as written
        {"UI\\menus\\main.html", base + "/Ui/Menus/Main.HTML"},    // backslashes, other case
        {"MAPS/dover/GROUND.BSP", base + "/maps/Dover/ground.bsp"},
        {"ui/Menus/new.html", base + "/Ui/Menus/new.html"},        // a file to create keeps its name
        {"ui/NoSuch/Main.html", base + "/Ui/NoSuch/Main.html"},    // nothing matched past a miss
        {"ui\\\\menus\\", base + "/Ui/Menus/"},                    // doubled and trailing separators
        {"", base},
    };
    // Results are compared as strings, so the case and separators must match exactly.
    for (const Case& c : cases) EXPECT_EQ(port::ResolveGamePath(c.path, base), c.expected) << c.path;
}

TEST(GamePath, RelativePathsStayRelativeToTheWorkingFolder) {
    fixtures::TempFolder folder;
    folder.Write("Sound/Engine.wav", "riff");
    fixtures::WorkingFolder inside(folder.path());
    // The result stays relative but takes the real names' case.
    EXPECT_EQ(port::ResolveGamePath("sound\\engine.WAV"), "Sound/Engine.wav");
}

TEST(GamePath, AbsolutePathsOnlyChangeSeparators) {
    // An absolute path keeps its case, and the base is not used.
    EXPECT_EQ(port::ResolveGamePath("/NoSuchRoot\\x", "/ignored"), "/NoSuchRoot/x");
}
#endif

}  // namespace
