// corvus_page's pictures of small pages, with the real font reader: body
// colours, stretched and tiled backgrounds, link colours by state, picture
// roll-overs, pictures that are never or cannot be read, the enlarged
// surface, the box dump and the command line.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/images/decode.h"
#include "tests/fixtures/child_process.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/leak_options.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Primary colours packed as 0xRRGGBB, the same packing the probe loop builds from each decoded
// pixel before comparing.
constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

// Builds a plain width x height PNG of one colour by splitting the packed value into its red,
// green and blue bytes, so kBlue gives 0, 0, 255.
std::string Png(int width, int height, std::uint32_t colour) {
    return fixtures::MakePng(fixtures::Plain(width, height, std::uint8_t(colour >> 16), std::uint8_t(colour >> 8),
                                             std::uint8_t(colour)));
}

// Gives a 600 x 400 picture, red on its left half and blue on its right, so a probe can tell a
// stretched background from a tiled one by which half lands under it.
std::string HalvesPng() {
    fixtures::RgbaPicture picture = fixtures::Plain(600, 400, 255, 0, 0);
    for (int y = 0; y < 400; ++y)
        for (int x = 300; x < 600; ++x) {
            // Pixel (x, y) sits at (y * 600 + x) * 4 in the row-major RGBA buffer; clearing red
            // and setting blue turns 255, 0, 0 into 0, 0, 255, with green left at 0.
            std::uint8_t* p = &picture.rgba[(std::size_t(y) * 600 + std::size_t(x)) * 4];
            p[0] = 0, p[2] = 255;
        }
    return fixtures::MakePng(picture);
}

// A region of the output checked for one exact colour, with alpha ignored.
struct Probe {
    int x, y, width, height;  // a single pixel when 1 x 1
    std::uint32_t colour;
    bool present;             // some pixel of the region has the colour, or none has
};

// One page drawn and checked: its HTML, extra command-line options, the CORVUS_MENU_NOSTRETCH
// value, the colour probes, a text the box dump must contain and the expected picture size.
struct Case {
    const char* name;
    std::string page;
    std::vector<std::string> options;
    std::optional<std::string> noStretch;
    std::vector<Probe> probes;
    // An empty dumpHas always passes, since finding an empty string returns 0.
    std::string dumpHas;
    // Defaults to 640 x 480; only the enlarged case, with --scale 2.5, expects 2.5 x 640 = 1600 by
    // 2.5 x 480 = 1200.
    int width = 640, height = 480;
};

// Faces that are not registered privately are looked up through
// fontconfig, which keeps allocations of its own to the end of the process;
// only those are let go.
std::string PageLeakOptions(const fixtures::TempFolder& folder) {
    return fixtures::LeakOptions(folder, "leak:libfontconfig\n");
}

TEST(PagePictureTest, DrawsPagesAsTheBrowserDoes) {
    const std::string link = "<body bgcolor=#000000><font size=5><a href=x>MMMM</a></font>";
    const std::string rollover =
        "<body><img src=red.png><a href=x rolloverreplacefrom=red.png rolloverreplaceto=blue.png>"
        "<img src=red.png></a><img src=blue.png>";
    // In the tiled case x = 620 lies 20 pixels into the second 600-pixel tile, which is red, and
    // (350, 470) lies in the first tile's blue half. Stretched to 640 wide, the same picture is
    // blue at x = 620.
    const Case cases[] = {
        {"body colour", "<body bgcolor=#336699>", {}, {}, {{320, 240, 1, 1, 0x336699, true}, {639, 479, 1, 1, 0x336699, true}}, ""},
        {"stretched background", "<body background=halves.png>", {}, {}, {{620, 10, 1, 1, kBlue, true}}, ""},
        {"tiled background", "<body background=halves.png>", {}, "1", {{620, 10, 1, 1, kRed, true}, {350, 470, 1, 1, kBlue, true}}, ""},
        {"link pressed without alink", link, {"--link", "0", "--state", "3"}, {},
         {{0, 0, 80, 24, 0x00FFFF, true}, {0, 0, 80, 24, 0xFF00FF, false}}, ""},
        {"link highlighted without alink", link, {"--link", "0", "--state", "0"}, {},
         {{0, 0, 80, 24, 0xFF00FF, true}, {0, 0, 80, 24, 0x00FFFF, false}}, ""},
        {"link pressed with alink", "<body alink=#FFFF00><font size=5><a href=x>MMMM</a>", {"--link", "0", "--state", "3"}, {},
         {{0, 0, 80, 24, 0xFFFF00, true}}, ""},
        {"link under the pointer", link, {"--point", "3,5"}, {}, {{0, 0, 80, 24, 0xFF00FF, true}}, ""},
        {"link in its normal state", link, {}, {}, {{0, 0, 80, 24, 0x0000FF, true}}, ""},
        {"roll-over highlighted", rollover, {"--link", "0", "--state", "0"}, {},
         {{5, 5, 1, 1, kBlue, true}, {15, 5, 1, 1, kBlue, true}}, ""},
        {"roll-over back to normal", rollover, {"--link", "0", "--state", "2"}, {},
         {{5, 5, 1, 1, kRed, true}, {15, 5, 1, 1, kRed, true}}, ""},
        {"a source with a scheme", "<body bgcolor=#000080><img src=\"http://example.org/red.png\" width=20 height=20>x", {}, {},
         {{0, 0, 20, 20, 0x000080, true}, {0, 0, 20, 20, kRed, false}}, "  frag 20 0 "},
        {"a picture that fails", "<body bgcolor=#000080><img src=broken.png width=20 height=20>x", {}, {},
         {{0, 0, 20, 20, 0x000080, true}, {0, 0, 20, 20, kRed, false}}, "  image 0 0 20 20\n"},
        {"enlarged surface", "<body bgcolor=#336699><font size=7>W</font>", {"--scale", "2.5"}, {},
         {{1599, 1199, 1, 1, 0x336699, true}, {0, 0, 100, 100, 0xFFFFFF, true}}, "", 1600, 1200},
    };
    // Each case gets a fresh folder holding every picture, so no case can read an earlier case's
    // output or dump.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempFolder folder;
        folder.Write("pics/halves.png", HalvesPng());
        folder.Write("pics/red.png", Png(10, 10, kRed));
        folder.Write("pics/blue.png", Png(10, 10, kBlue));
        // Begins like a PNG but holds no valid image data, for the case of a picture that fails to
        // read.
        folder.Write("pics/broken.png", "\x89PNG broken");
        const std::filesystem::path page = folder.Write("page.html", c.page);
        fixtures::ChildRun run;
        run.program = CORVUS_PAGE_PROGRAM;
        // Page, output file, picture folder and dump file always come first; the case's own
        // options are appended after them.
        run.arguments = {page.string(), (folder.path() / "out.png").string(), "--folder", (folder.path() / "pics").string(),
                         "--dump", (folder.path() / "boxes.txt").string()};
        run.arguments.insert(run.arguments.end(), c.options.begin(), c.options.end());
        run.workingFolder = folder.str();
        run.environment["CORVUS_MENU_NOSTRETCH"] = c.noStretch;
        run.environment["LSAN_OPTIONS"] = PageLeakOptions(folder);
        const fixtures::ChildResult result = fixtures::RunChild(run);
        // An ASSERT failure returns from the whole test, so the cases after a failing run are not
        // drawn.
        ASSERT_EQ(result.exitCode, 0);

        const std::string bytes = fixtures::ReadFile(folder.path() / "out.png");
        port::images::Picture picture;
        std::string reason;
        // Decodes the output with the port's own decoder; reason carries the failure text into the
        // message.
        ASSERT_TRUE(port::images::DecodePicture(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), picture, reason))
            << reason;
        // The size is checked before probing, so every probe index stays inside the RGBA buffer.
        ASSERT_EQ(picture.width, c.width);
        ASSERT_EQ(picture.height, c.height);
        for (const Probe& probe : c.probes) {
            bool found = false;
            for (int y = probe.y; y < probe.y + probe.height; ++y)
                for (int x = probe.x; x < probe.x + probe.width; ++x) {
                    const std::uint8_t* p = &picture.rgba[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 4];
                    // Repacks the pixel as 0xRRGGBB; found stays true once any pixel of the region
                    // matches.
                    found = found || (std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]) == probe.colour;
                }
            // Prints the colour in hex, then switches the stream back to decimal for the
            // coordinates.
            EXPECT_EQ(found, probe.present) << std::hex << probe.colour << std::dec << " at " << probe.x << "," << probe.y;
        }
        const std::string dump = fixtures::ReadTextFile(folder.path() / "boxes.txt");
        EXPECT_NE(dump.find(c.dumpHas), std::string::npos) << dump;
    }
}

// The cases expecting 2 are argument problems: no arguments, one argument, a scale of 0.5, a
// one-value --link, a one-value --point and an unknown option. A page file that does not exist
// gives 1.
TEST(PagePictureTest, CommandLineErrors) {
    fixtures::TempFolder folder;
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{}, 2},
        {{"page.html"}, 2},
        {{"page.html", "out.png", "--scale", "0.5"}, 2},
        {{"page.html", "out.png", "--link", "1"}, 2},
        {{"page.html", "out.png", "--point", "3"}, 2},
        {{"page.html", "out.png", "--frobnicate"}, 2},
        {{"missing.html", "out.png"}, 1},
    };
    for (const auto& c : cases) {
        fixtures::ChildRun run;
        run.program = CORVUS_PAGE_PROGRAM;
        run.arguments = c.arguments;
        run.workingFolder = folder.str();
        // The failure message names the last argument, or nothing for the empty argument list.
        EXPECT_EQ(fixtures::RunChild(run).exitCode, c.exitCode) << (c.arguments.empty() ? "" : c.arguments.back());
    }
}

}  // namespace
