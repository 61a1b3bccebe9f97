// Pixels and caches: backgrounds, cell fills, link colours and roll-overs,
// pictures that are never or cannot be read, the clip, and what the
// browser's caches keep.

#include <gtest/gtest.h>

#include <string>

#include "gfx/display/screen_scale.h"
#include "platform/images/side_tables.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/image_files.h"
#include "tests/ui/html/browser_rig.h"

namespace {

using namespace html_testing;

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// Splits a 0xRRGGBB colour into its three bytes by shifting, so the picture's pixels read back as
// the same value in Pixel probes; for example kGreen 0x00FF00 gives red 0, green 255 and blue 0.
std::string Png(int width, int height, std::uint32_t colour) {
    return fixtures::MakePng(fixtures::Plain(width, height, std::uint8_t(colour >> 16), std::uint8_t(colour >> 8),
                                             std::uint8_t(colour)));
}

// A picture whose left half is red and right half blue.
std::string HalvesPng(int width, int height) {
    // Starts all red, then overwrites each pixel from column width / 2 onward. Each pixel's four
    // RGBA bytes begin at (y * width + x) * 4; setting red to 0 and blue to 255 turns it blue,
    // since green is already 0. A 600 wide picture is blue from column 300, and a 2 x 1 picture is
    // one red pixel followed by one blue one.
    fixtures::RgbaPicture picture = fixtures::Plain(width, height, 255, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x) {
            std::uint8_t* p = &picture.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = 0, p[2] = 255;
        }
    return fixtures::MakePng(picture);
}

// Sets CORVUS_MENU_NOSTRETCH to "1" when stretching is off and clears it when on, calling
// ResetScreenScale after each change. The destructor clears the variable and resets again, so a
// case that turned stretching off does not carry that into the next case or test.
class StretchSwitch {
public:
    explicit StretchSwitch(bool on) {
        fixtures::SetVariable("CORVUS_MENU_NOSTRETCH", on ? nullptr : "1");
        gfx::screen_scale::ResetScreenScale();
    }
    ~StretchSwitch() {
        fixtures::SetVariable("CORVUS_MENU_NOSTRETCH", nullptr);
        gfx::screen_scale::ResetScreenScale();
    }
};

// Each case opens a page in a fresh rig, optionally sets one link's state, draws at an offset and
// compares chosen pixels with expected 0xRRGGBB values. 0 is a pixel nothing was drawn on.
TEST_F(BrowserTest, DrawsPagesIntoPixels) {
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    struct Case {
        const char* name;
        std::string page;
        bool stretch;
        // A link of -1 leaves every link state untouched. Otherwise state is passed to
        // SetLinkState for that link.
        int link = -1, state = 0;
        int drawX = 0, drawY = 0;
        std::vector<Probe> probes;
    };
    // For halves.png (600 x 400) on the 640 x 480 page: stretched, x 620 lies in the blue right
    // half. Tiled, x 620 is column 20 of the second tile (red) and x 350 is blue in the first
    // tile. pair.png (2 x 1) tiles as red on even columns and blue on odd ones. Drawn from x 3, it
    // starts red at 3, so 103 is red again and 2 stays unpainted. The link cases pin the colour
    // used for each link state with and without the body's link attributes.
    const Case cases[] = {
        {"body colour fills", "<body bgcolor=#102030>", true, -1, 0, 0, 0, {{5, 5, 0x102030}, {639, 479, 0x102030}}},
        {"body colour of an offset page fills what it covers", "<body bgcolor=#102030>", true, -1, 0, 100, 50,
         {{99, 49, 0}, {100, 50, 0x102030}, {639, 479, 0x102030}}},
        {"large background stretched", "<body background=halves.png>", true, -1, 0, 0, 0,
         {{10, 10, kRed}, {620, 10, kBlue}, {620, 470, kBlue}}},
        {"large background tiled", "<body background=halves.png>", false, -1, 0, 0, 0,
         {{10, 10, kRed}, {620, 10, kRed}, {620, 470, kRed}, {350, 10, kBlue}}},
        {"small background tiled", "<body background=blue.png>", true, -1, 0, 0, 0, {{1, 1, kBlue}, {639, 479, kBlue}}},
        {"tiny background tiled", "<body background=pair.png>", true, -1, 0, 0, 0,
         {{0, 0, kRed}, {1, 0, kBlue}, {100, 7, kRed}, {101, 7, kBlue}, {639, 479, kBlue}}},
        {"tiny background tiled from an offset page", "<body background=pair.png>", true, -1, 0, 3, 0,
         {{2, 0, 0}, {3, 0, kRed}, {4, 0, kBlue}, {103, 9, kRed}}},
        {"cell background tiled", "<body><table><tr><td width=50 height=30 background=pair.png></td></tr></table>", true, -1, 0,
         0, 0, {{2, 3, kRed}, {3, 3, kBlue}, {49, 29, kBlue}, {51, 3, 0}, {3, 31, 0}}},
        {"cell fill", "<body><table><tr><td width=50 height=30 bgcolor=#00FF00></td></tr></table>", true, -1, 0, 0, 0,
         {{25, 15, kGreen}, {55, 15, 0}}},
        {"plain text in its font colour", "<body><font color=#00FF00>ab", true, -1, 0, 0, 0, {{2, 2, kGreen}, {12, 17, kGreen}}},
        {"plain text is white", "<body>ab", true, -1, 0, 0, 0, {{2, 2, 0xFFFFFF}}},
        {"link in state 3 takes alink", "<body alink=#123456><a href=x>ab</a>", true, 0, 3, 0, 0, {{2, 2, 0x123456}}},
        {"link in state 3 without alink", "<body><a href=x>ab</a>", true, 0, 3, 0, 0, {{2, 2, 0x00FFFF}}},
        {"link in state 0 without alink", "<body><a href=x>ab</a>", true, 0, 0, 0, 0, {{2, 2, 0xFF00FF}}},
        {"link in state 1 takes vlink", "<body vlink=#654321><a href=x>ab</a>", true, 0, 1, 0, 0, {{2, 2, 0x654321}}},
        {"link in state 2 without link", "<body><a href=x>ab</a>", true, 0, 2, 0, 0, {{2, 2, 0x0000FF}}},
        {"roll-over shows the to picture in every image of the from source",
         "<body><img src=red.png><a href=x rolloverreplacefrom=red.png rolloverreplaceto=blue.png><img src=red.png></a><img src=blue.png>",
         true, 0, 0, 0, 0, {{5, 5, kBlue}, {15, 5, kBlue}}},
        {"roll-over pressed", "<body><a href=x rolloverreplacefrom=red.png rolloverreplaceto=blue.png><img src=red.png></a><img src=blue.png>",
         true, 0, 3, 0, 0, {{5, 5, kBlue}}},
        {"roll-over back in state 2",
         "<body><img src=red.png><a href=x rolloverreplacefrom=red.png rolloverreplaceto=blue.png><img src=red.png></a><img src=blue.png>",
         true, 0, 2, 0, 0, {{5, 5, kRed}, {15, 5, kRed}}},
        {"image roll-over source", "<body><a href=x><img src=red.png rolloversrc=blue.png></a>", true, 0, 0, 0, 0, {{5, 5, kBlue}}},
        {"image roll-over source in state 1", "<body><a href=x><img src=red.png rolloversrc=blue.png></a>", true, 0, 1, 0, 0,
         {{5, 5, kRed}}},
        {"picture at another size is scaled into its box", "<body><img src=red.png width=40 height=20>", true, -1, 0, 0, 0,
         {{39, 19, kRed}, {40, 5, 0}}},
        {"a source with a scheme draws nothing", "<body bgcolor=#000080><img src=\"file:red.png\" width=20 height=20>x",
         true, -1, 0, 0, 0, {{5, 5, 0x000080}, {22, 2, 0xFFFFFF}}},
        {"a broken picture draws nothing at its size", "<body bgcolor=#000080><img src=broken.png width=20 height=20>x", true,
         -1, 0, 0, 0, {{5, 5, 0x000080}, {22, 2, 0xFFFFFF}}},
    };
    // Pictures are encoded once and added to every case's fresh storage. pair is 2 x 1, so each
    // tile is one red and one blue pixel.
    const std::string halves = HalvesPng(600, 400), red = Png(10, 10, kRed), blue = Png(10, 10, kBlue), pair = HalvesPng(2, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the rig, so the rig is built under this case's setting and destroyed
        // before the switch restores the variable.
        StretchSwitch stretch(c.stretch);
        BrowserRig rig;
        fixtures::AddFile(rig.storage.get(), "halves.png", halves);
        fixtures::AddFile(rig.storage.get(), "red.png", red);
        fixtures::AddFile(rig.storage.get(), "blue.png", blue);
        fixtures::AddFile(rig.storage.get(), "pair.png", pair);
        // Starts like a PNG file but holds no valid picture data, so the broken-picture case is
        // drawn from a file that exists but cannot be read.
        fixtures::AddFile(rig.storage.get(), "broken.png", "\x89PNG not really");
        Ref<IVeBrowserPage> page = rig.Open(c.page);
        if (c.link >= 0) {
            ASSERT_EQ(page->SetLinkState(c.link, c.state), kVeOk);
        }
        ASSERT_EQ(page->Draw(c.drawX, c.drawY), kVeOk);
        for (const Probe& probe : c.probes)
            EXPECT_EQ(rig.Pixel(probe.x, probe.y), probe.colour) << "at " << probe.x << "," << probe.y;
        // Holds for every case: a source written with a scheme is never opened from storage.
        EXPECT_EQ(fixtures::OpenCount(rig.storage.get(), "file:red.png"), 0);
    }
}

TEST_F(BrowserTest, DrawsOnlyInsideTheClip) {
    BrowserRig rig;
    // Covers pixels 10 to 29 on both axes, so columns 9 and 30 must stay unpainted while (29, 29)
    // gets the cell's green.
    const VeRect clip{10, 10, 20, 20};
    rig.browser->SetClip(&clip);
    Ref<IVeBrowserPage> page = rig.Open("<body><table><tr><td width=100 height=100 bgcolor=#00FF00>abcdef</td></tr></table>");
    ASSERT_EQ(page->Draw(0, 0), kVeOk);
    EXPECT_EQ(rig.Pixel(9, 15), 0u);
    EXPECT_EQ(rig.Pixel(30, 15), 0u);
    EXPECT_EQ(rig.Pixel(12, 12), 0xFFFFFFu);  // text
    EXPECT_EQ(rig.Pixel(29, 29), kGreen);
    // Lies wholly past the 640 x 480 area the page is drawn on; drawing still reports success.
    const VeRect outside{700, 700, 10, 10};
    rig.browser->SetClip(&outside);
    EXPECT_EQ(page->Draw(0, 0), kVeOk);
}

// Two pages share red.png, so it is read once. Plain and bold text need one font reader each,
// giving 2. Reopening one.html by name returns the same page object without reading the file
// again. After FlushCaches the page, picture and the plain font reader are all made again, giving
// 2 opens and 3 readers.
TEST_F(BrowserTest, CachesPagesPicturesFontsAndGlyphs) {
    BrowserRig rig;
    fixtures::AddFile(rig.storage.get(), "red.png", Png(10, 10, kRed));
    Ref<IVeBrowserPage> first = rig.Open("<body><img src=red.png>ab", "one.html");
    Ref<IVeBrowserPage> second = rig.Open("<body><img src=red.png><b>ab</b>", "two.html");
    EXPECT_EQ(fixtures::OpenCount(rig.storage.get(), "red.png"), 1);
    EXPECT_EQ(g_fontCounts.readersMade, 2);  // arial|0|0|0|3 and arial|1|0|0|3

    IVeBrowserPage* again = nullptr;
    ASSERT_EQ(rig.browser->OpenPage("one.html", &again), kVeOk);
    EXPECT_EQ(again, first.get());
    // OpenPage handed out a reference, released here; first keeps its own.
    again->Release();
    EXPECT_EQ(fixtures::OpenCount(rig.storage.get(), "one.html"), 1);

    // Glyph rasters: once per font record, colour and character.
    first->Draw(0, 0);
    const int drawn = g_fontCounts.glyphsDrawn;
    // Each of "a" and "b" is rastered once for its font and colour. Redrawing, or setting the
    // state of a link the page does not have, must not raster again.
    EXPECT_EQ(drawn, 2);
    first->Draw(0, 0);
    EXPECT_EQ(g_fontCounts.glyphsDrawn, drawn);
    first->SetLinkState(0, 0);  // no link: nothing changes
    first->Draw(0, 0);
    EXPECT_EQ(g_fontCounts.glyphsDrawn, drawn);

    ASSERT_EQ(rig.browser->FlushCaches(), kVeOk);
    Ref<IVeBrowserPage> reopened = rig.Open("<body><img src=red.png>ab", "one.html");
    EXPECT_NE(reopened.get(), first.get());
    EXPECT_EQ(fixtures::OpenCount(rig.storage.get(), "red.png"), 2);
    EXPECT_EQ(g_fontCounts.readersMade, 3);
}

TEST_F(BrowserTest, ScaledTextIsRenderedOncePerFragment) {
    // A 1600 x 1200 surface with a 2.5 display scale, so text is rendered through a second, scaled
    // font reader.
    BrowserRig rig(true, 1600, 1200);
    port::images::SetDisplayTransform(rig.surface.get(), {2.5f, 2.5f, 0, 0});
    Ref<IVeBrowserPage> page = rig.Open("<body><a href=x>ab cd</a>");
    ASSERT_EQ(page->Draw(0, 0), kVeOk);
    const int drawn = g_fontCounts.glyphsDrawn;
    // Kept as the count for one rendering; the highlighted colour must render the fragment once
    // more, making it exactly 2 * drawn.
    EXPECT_EQ(drawn, 5);  // one fragment: a, b, space, c, d
    EXPECT_EQ(g_fontCounts.readersMade, 2);  // the page's and the scaled one
    EXPECT_EQ(rig.Pixel(5, 5), kBlue);       // link colour, enlarged
    ASSERT_EQ(page->Draw(0, 0), kVeOk);
    EXPECT_EQ(g_fontCounts.glyphsDrawn, drawn);
    page->SetLinkState(0, kLinkHighlighted);  // another colour is rendered once more
    ASSERT_EQ(page->Draw(0, 0), kVeOk);
    EXPECT_EQ(g_fontCounts.glyphsDrawn, 2 * drawn);
    EXPECT_EQ(rig.Pixel(5, 5), 0xFF00FFu);
    // Removes the scale set above from the rig's surface.
    port::images::ClearDisplayTransform(rig.surface.get());
}

}  // namespace
