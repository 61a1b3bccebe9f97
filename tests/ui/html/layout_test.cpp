// Boxes: the line cursor, text flow, table sizing, alignment and the link
// under a point, with the block font (letters 8 wide, a space 4, size 3
// text 18 high) and the game's settings unless a case says otherwise.

#include <gtest/gtest.h>

#include <string>

#include "tests/ui/html/browser_rig.h"
#include "ui/html/layout.h"

namespace {

using namespace html_testing;

// An inner table of the case inside a cell 300 wide.
std::string In300(const std::string& inner) {
    return "<body><table><tr><td width=300>" + inner + "</td></tr></table>";
}
constexpr const char* kInner = "cell/objs/0/rows/0/cells/0/objs/0/rows/0/cells/";

TEST_F(BrowserTest, LaysPagesOutIntoBoxes) {
    const QueryCase cases[] = {
        // A "br" at the start of an empty line adds nothing with the game's settings...
        {"<body><br>a", "cell/_objs/1/_y", "0"},
        {"<body><br>a", "cell/_objs/0/type", "text"},
        // ... and two after text make one break.
        {"<body>a<br><br>b", "cell/objs/3/_frags/0/_y", "18"},
        {"<body>a<br><br>b", "cell/_height", "36"},
        // With the browser's own settings each "br" adds 2.
        {"<body>a<br><br>b", "cell/objs/3/_frags/0/_y", "22", true},
        {"<body>a<p>b", "cell/objs/2/_frags/0/_y", "21"},
        {"<body>ab cd", "cell/_objs/1/_string", "ab cd"},
        {"<body>ab cd", "cell/_objs/1/_width", "36"},
        {"<body>ab cd", "cell/_width", "40"},  // the trailing pad
        {"<body><nopad>ab</nopad>", "cell/_width", "16"},
        {"<body><font size=5>a</font>b", "cell/_height", "22"},
        // An over-wide word is cut to the characters that fit.
        {"<body><table width=40><tr><td>abcdefghij</table>", "cell/objs/0/rows/0/cells/0/_objs/1/_string", "abcde"},
        {"<body><table width=40><tr><td>abcdefghij</table>", "cell/objs/0/rows/0/cells/0/_objs/1/_width", "40"},
        // Words wrap into a new fragment on the next line.
        {"<body><table width=50><tr><td>abc def</table>", "cell/objs/0/rows/0/cells/0/_objs/3/_string", "def"},
        {"<body><table width=50><tr><td>abc def</table>", "cell/objs/0/rows/0/cells/0/_objs/3/_y", "18"},
        // Contents 100 and 300 in 300: 75 and 225; with a width of 600, 150 and 450.
        {In300("<table><tr><td><img width=100 height=5></td><td><img width=300 height=5></td></tr></table>"),
         std::string(kInner) + "0/_width", "75"},
        {In300("<table><tr><td><img width=100 height=5></td><td><img width=300 height=5></td></tr></table>"),
         std::string(kInner) + "1/_width", "225"},
        {In300("<table width=600><tr><td><img width=100 height=5></td><td><img width=300 height=5></td></tr></table>"),
         std::string(kInner) + "0/_width", "150"},
        {In300("<table width=600><tr><td><img width=100 height=5></td><td><img width=300 height=5></td></tr></table>"),
         std::string(kInner) + "1/_width", "450"},
        // ... a table wider than its cell is not placed.
        {In300("<table width=600><tr><td><img width=100 height=5></td></tr></table>"),
         "cell/objs/0/rows/0/cells/0/objs/0/_x", "<none>"},
        // A fixed 100 beside content of 300 in 300 keeps 100; the other gets 200.
        {In300("<table><tr><td width=100></td><td><img width=300 height=5></td></tr></table>"),
         std::string(kInner) + "0/_width", "100"},
        {In300("<table><tr><td width=100></td><td><img width=300 height=5></td></tr></table>"),
         std::string(kInner) + "1/_width", "200"},
        {"<body><table height=100><tr><td>a</td></tr><tr><td height=10>b</td></tr></table>",
         "cell/objs/0/rows/0/cells/0/_height", "64"},
        // An alignment marker on an empty line still breaks it with its spacing (2).
        {"<body><table><tr><td width=300 align=center>aaa</td></tr></table>", "cell/objs/0/rows/0/cells/0/_objs/3/_y", "2"},
        // A centred line moves right by half the width left free, rounded down.
        {"<body><table><tr><td width=300 align=center>aaa</td></tr></table>", "cell/objs/0/rows/0/cells/0/_objs/3/_x", "136"},
        {"<body><table><tr><td width=300 align=center><img width=21 height=5></td></tr></table>",
         "cell/objs/0/rows/0/cells/0/objs/1/_x", "139"},
        {"<body><table><tr><td width=300 align=right><img width=21 height=5></td></tr></table>",
         "cell/objs/0/rows/0/cells/0/objs/1/_x", "279"},
        {"<body><table><tr><td width=100 height=50 valign=bottom><img width=21 height=10></td></tr></table>",
         "cell/objs/0/rows/0/cells/0/objs/1/_y", "40"},
        {"<body><table><tr><td width=100 height=50 valign=middle><img width=21 height=10></td></tr></table>",
         "cell/objs/0/rows/0/cells/0/objs/1/_y", "21"},
        {"<body><center>ab</center>", "cell/_objs/3/_x", "310"},
        // Pictures take their attribute size, else their raster's; a missing one is 0 x 0.
        {"<body><img src=missing.png width=30 height=20>", "cell/_objs/0/_width", "30"},
        {"<body><img src=missing.png>x", "cell/objs/1/_frags/0/_x", "0"},
        // What does not fit below the page is not laid out.
        {"<body><img width=10 height=500><br>x", "cell/objs/2/_frags", "[0]"},
        {"<body><img width=10 height=480><br>x", "cell/objs/2/_frags", "[1]"},
        {"<body><img width=10 height=481><br>x", "cell/objs/2/_frags", "[0]"},
        {"<body><img width=700 height=5>", "cell/objs/0/_x", "<none>"},
        // Attributes near 2^31 do not overflow.
        {"<body><table width=99999999999><tr><td width=2147483647><img width=2000000000 height=1></td>"
         "<td width=2147483647></td></tr></table>",
         "cell/objs/0/_x", "<none>"},
        {"<body><table width=-5><tr><td>a</td></tr></table>", "cell/objs/0/_x", "0"},
    };
    CheckQueryCases(cases, std::size(cases));
}

TEST(HtmlFitSizesTest, FitsColumnsToTheTarget) {
    struct Case {
        std::vector<std::int64_t> sizes;
        std::vector<bool> fixed;
        html::FitInput input;
        std::vector<std::int64_t> fitted;
        std::int64_t target;
    };
    const Case cases[] = {
        {{100, 300}, {false, false}, {300, false}, {75, 225}, 300},
        {{100, 300}, {false, false}, {600, true}, {150, 450}, 600},
        {{100, 300}, {false, false}, {600, false}, {100, 300}, 400},
        {{100, 300}, {true, false}, {300, false}, {100, 200}, 300},
        {{100, 300}, {true, true}, {50, false}, {12, 37}, 50},
        {{0, 0}, {false, false}, {600, true}, {0, 0}, 600},
        {{0, 0}, {false, false}, {-10, true}, {0, 0}, -10},
        {{1000000000, 1000000000}, {false, false}, {1000000000, true}, {500000000, 500000000}, 1000000000},
    };
    for (const Case& c : cases) {
        std::vector<std::int64_t> sizes = c.sizes;
        bool fixed[8] = {};
        for (std::size_t i = 0; i < c.fixed.size(); ++i) fixed[i] = c.fixed[i];
        EXPECT_EQ(html::FitSizes(sizes.data(), fixed, sizes.size(), c.input), c.target);
        EXPECT_EQ(sizes, c.fitted);
    }
}

TEST_F(BrowserTest, FindsTheLinkUnderAPoint) {
    BrowserRig rig;
    Ref<IVeBrowserPage> page = rig.Open(
        "<body>plain <a href=a>ab</a><br><table><tr><td width=50>x</td><td><a href=b><img width=10 height=10></a>"
        "</td></tr></table>");
    // "plain" takes 0..40 (with its space), the link's fragment 44..60 on the first line.
    const struct {
        int x, y, link;
    } points[] = {
        {44, 0, 0}, {60, 18, 0}, {61, 5, -1}, {43, 5, -1}, {10, 5, -1},
        {50, 18, 0}, {55, 25, 1}, {60, 28, 1}, {61, 20, -1}, {700, 700, -1},
    };
    for (auto p : points) EXPECT_EQ(page->LinkAt(p.x, p.y), p.link) << p.x << "," << p.y;
}

TEST_F(BrowserTest, RelayingOutReplacesTheBoxes) {
    BrowserRig rig;
    Ref<IVeBrowserPage> page = rig.Open("<body>aaaa bbbb cccc");
    std::int32_t width = 0, height = 0;
    page->GetSize(&width, &height);
    EXPECT_EQ(height, 18);
    ASSERT_EQ(page->Layout(40, 480), kVeOk);
    page->GetSize(&width, &height);
    EXPECT_EQ(height, 54);
    EXPECT_EQ(Query(RootOf(page.get()), "cell/objs/0/_frags"), "[3]");
    EXPECT_EQ(Query(RootOf(page.get()), "cell/_totalwidth"), "40");
    ASSERT_EQ(page->Layout(0, 0), kVeOk);
    EXPECT_EQ(Query(RootOf(page.get()), "cell/_totalwidth"), "800");
    EXPECT_EQ(Query(RootOf(page.get()), "cell/objs/0/_frags"), "[1]");
}

}  // namespace
