// CORVUS_CAMERA's two forms and their malformed neighbours, and the mask
// a texture without one falls back to.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "render/modern/dev_switches.h"

namespace {

using render::modern::DevCamera;
using render::modern::MaskFallback;
using render::modern::ParseDevCamera;

// Two forms are valid: "orbit" with exactly three numbers, separated by spaces or commas and with
// leading spaces allowed, or exactly five numbers. The last value sits at index 2 in the orbit
// form and index 4 in the other. Wrong counts, NaN, words or an empty text are rejected and leave
// the camera untouched, which the -1 in values[0] detects.
TEST(DevSwitches, CameraTexts) {
    struct Case {
        const char* text;
        bool valid;
        bool orbit;
        float first, last;
    };
    const Case cases[] = {
        {"orbit 900 300 45", true, true, 900, 45},
        {"  orbit 1,2,3", true, true, 1, 3},
        {"10 20 30 90 -15", true, false, 10, -15},
        {"orbit 900 300", false, false, 0, 0},
        {"orbit 900 300 45 7", false, false, 0, 0},
        {"10 20 30 90", false, false, 0, 0},
        {"10 20 30 90 nan", false, false, 0, 0},
        {"orbit a b c", false, false, 0, 0},
        {"", false, false, 0, 0},
    };
    for (const Case& c : cases) {
        DevCamera camera;
        camera.values[0] = -1;
        EXPECT_EQ(ParseDevCamera(c.text, camera), c.valid) << c.text;
        if (!c.valid) {
            EXPECT_EQ(camera.values[0], -1) << "left as it was: " << c.text;
            continue;
        }
        EXPECT_EQ(camera.orbit, c.orbit) << c.text;
        EXPECT_EQ(camera.values[0], c.first) << c.text;
        EXPECT_EQ(camera.values[c.orbit ? 2 : 4], c.last) << c.text;
    }
}

// An in-memory file list, so that MaskFallback's existence checks never touch the disk.
std::set<std::string> g_files;
bool Exists(const std::string& path) { return g_files.count(path) > 0; }

// The mask is the name plus "m", found with an extension in one of the folders of a ';'-separated
// path list. An extension on the name is dropped first, so "foo.bmp" finds "foom". "bar" on
// "textures\" alone gives "" because barm.png lies under "more\". An empty path looks at the bare
// name, and an empty name gives "".
TEST(DevSwitches, MaskFallback) {
    g_files = {"textures\\foom.jpg", "more\\barm.png", "bazm.bmp"};
    struct Case {
        const char* name;
        const char* path;
        const char* mask;
    };
    const Case cases[] = {
        {"foo", "textures\\;more\\", "foom"},
        {"foo.bmp", "textures\\", "foom"},
        {"bar", "textures\\;more\\", "barm"},
        {"bar", "textures\\", ""},
        {"baz", "", "bazm"},
        {"qux", "textures\\;more\\", ""},
        {"", "textures\\", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MaskFallback(c.name, c.path, &Exists), c.mask) << c.name << " on " << c.path;
}

}  // namespace
