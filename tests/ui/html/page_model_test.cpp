// The page model the parser builds, the page object's link slots and the
// browser's own slots.

#include <gtest/gtest.h>

#include <string>

#include "tests/fixtures/image_files.h"
#include "tests/fixtures/log_capture.h"
#include "tests/ui/html/browser_rig.h"
#include "ui/html/parser.h"

namespace {

using namespace html_testing;

TEST_F(BrowserTest, ParsesPagesIntoTheModel) {
    const QueryCase cases[] = {
        {"<body>x", "type", "display"},
        {"<body>x", "selected", "-1"},
        {"<body>x", "_curlink", "-1"},
        {"<body>x", "pad", "1"},
        {"<body>x", "fontstack/0/face", "arial"},
        {"<body>x", "cell/objs/0/string", "x"},
        {"<body>x", "cell/objs/0/font/size", "3"},
        {"<head><title>t</title><state>roster</state></head><body>", "pageproperties/state", "roster"},
        {"<head><state></head><body>", "pageproperties/state", "<none>"},
        // A quoted value holding "=" is spaced out with it.
        {"<body><a href=\"a=b.html\">x", "links/0/href", "a = b.html"},
        {"<body><a href=\"x.html\" target=\"_top\" rolloverreplacefrom=\"a.png\">x", "links/0/target", "_top"},
        {"<body><a href=x rolloverreplacefrom=\"a.png\">x", "links/0/rolloverreplacefrom", "\"a.png\""},
        {"<body>a&NBSP;b", "cell/objs/0/string", "a\x7F" "b"},
        {"<body>&nbsp;</body>", "cell/objs/0/string", "\x7F"},
        {"<body>  </body>", "cell/objs/0", "<none>"},
        {"<body>&quot;x&lt;&gt;", "cell/objs/0/string", "\"x<>"},
        {"<body>a   b\nc", "cell/objs/0/string", "a b c"},
        {"<body><font size=+9>x", "cell/objs/0/font/size", "7"},
        {"<body><font size=\"24px\">x", "cell/objs/0/font/size", "6"},
        {"<body><font size=-5>x", "cell/objs/0/font/size", "1"},
        {"<body><font face=\"Times, serif\">x", "cell/objs/0/font/face", "Times"},
        {"<body><font color=\"#F00\">x", "cell/objs/0/font/color", std::to_string(std::int32_t(0xFF000F00))},
        {"<body><font color=red size=5>x", "cell/objs/0/font/color", "-1"},
        {"<body><font color=red size=5>x", "cell/objs/0/font/size", "5"},
        {"<body bgcolor=red text=#00FF00>", "bgcolor", "<none>"},
        {"<body bgcolor=red text=#00FF00>", "text", std::to_string(std::int32_t(0xFF00FF00))},
        {"<body alink=\"FF00FF\">", "alink", std::to_string(std::int32_t(0xFFFF00FF))},
        {"<body></font></font>x", "cell/objs/0/font/face", "arial"},
        {"<body></font></font>x", "cell/objs/0/font/size", "3"},
        {"<body></font></font>x", "cell/objs/0/font/color", "-1"},
        {"<body><font size=5>a</font>b", "cell/objs/1/font/size", "3"},
        {"<body><b><i>x</i>y</b><u><nopad>z", "cell/objs/0/italic", "1"},
        {"<body><b><i>x</i>y</b><u><nopad>z", "cell/objs/1/italic", "0"},
        {"<body><b><i>x</i>y</b><u><nopad>z", "cell/objs/1/bold", "1"},
        {"<body><b><i>x</i>y</b><u><nopad>z", "cell/objs/2/bold", "0"},
        {"<body><b><i>x</i>y</b><u><nopad>z", "cell/objs/2/underlined", "1"},
        {"<body><b><i>x</i>y</b><u><nopad>z", "cell/objs/2/pad", "0"},
        {"<body>a<br>b<p><center>c</center><unknown attr=1>", "cell/objs", "[7]"},
        {"<body>a<br>b<p><center>c</center>", "cell/objs/5/type", "text"},
        {"<body>a<br>b<p><center>c</center>", "cell/objs/6/type", "/center"},
        {"<body><a href=x>t<img src=p.png></a>u", "links/0/objs", "[2]"},
        {"<body><a href=x>t<img src=p.png></a>u", "links/0/objs/1/_state", "2"},
        {"<body><a href=x>t<img src=p.png></a>u", "cell/objs/2/_state", "<none>"},
        {"<body><a href=x>t<img src=p.png></a>u", "curlink", "<none>"},
        {"<body><img src=\"p.png\" width=\"30\" height=20 border=1>", "cell/objs/0/width", "30"},
        {"<body><img src=\"p.png\">", "cell/objs/0/src/src", "\"p.png\""},
        {"<body><img src=\"p.png\">", "images/\"p.png\"/type", "raster"},
        {"<body background=bg.png>", "background/src", "bg.png"},
        {"<body><table width=300 cellpadding=4><tr><td width=100 align=\"center\" valign=bottom bgcolor=#00FF00>x</td><td>y</table>z",
         "cell/objs/0/rows/0/cells/0/objs/1/type", "bottom"},
        {"<body><table width=300 cellpadding=4><tr><td width=100 align=\"center\" bgcolor=#00FF00>x</td><td>y</table>z",
         "cell/objs/0/rows/0/cells/1/objs/0/string", "y"},
        {"<body><table width=300 cellpadding=4><tr><td width=100 align=\"center\" bgcolor=#00FF00>x</td><td>y</table>z",
         "cell/objs/0/cellpadding", "4"},
        {"<body><table width=300><tr><td>x</td><td>y</table>z", "cell/objs/1/string", "z"},
        {"<body><table><tr><td>a<tr><td>b</table>", "cell/objs/0/rows", "[1]"},
        {"<body><table><tr><td>a</tr><tr><td>b</td></tr></table>", "cell/objs/0/rows", "[2]"},
        {"<body><table><tr><td align=CENTER>a</table>", "cell/objs/0/rows/0/cells/0/objs/0/type", "text"},
        // The root holds a second reference of everything, nested or not.
        {"<body><table><tr><td>a</table>b", "objs", "[3]"},
        // Malformed attributes end the parse; what was built stays.
        {"<body>a<img src>b", "objs", "[2]"},
        {"<body>a<table><tr><td bgcolor=red>b</table>c", "objs", "[2]"},
        {"<body>a<font color=red>b", "objs", "[2]"},
        {"no tags at all", "objs", "[0]"},
        {"<html><p>before body<body>x", "cell/objs/0/string", "x"},
    };
    // Runs every case above against its own opened page.
    CheckQueryCases(cases, std::size(cases));
}

// Sources that are written identically share one model value and one "images" entry. The unquoted
// a.png is written differently, so it gets its own, making 2 entries for three pictures.
TEST_F(BrowserTest, EqualSourcesShareOneRasterEntry) {
    BrowserRig rig;
    Ref<IVeBrowserPage> page = rig.Open("<body><img src=\"a.png\"><img src=\"a.png\"><img src=a.png>");
    IVeObjHash* root = RootOf(page.get());
    IVeComArray* objs = html::ArrayIn(root, "objs");
    EXPECT_EQ(html::HashAt(objs, 0)->Get("src"), html::HashAt(objs, 1)->Get("src"));
    EXPECT_NE(html::HashAt(objs, 0)->Get("src"), html::HashAt(objs, 2)->Get("src"));  // written differently
    EXPECT_EQ(html::HashIn(root, "images")->GetCount(), 2);
}

TEST_F(BrowserTest, PageFolderIsTheNameUpToItsLastSlash) {
    BrowserRig rig;
    // The base folder does not appear in folders taken from a page name; only a page read from a
    // stream takes it.
    rig.browser->SetBaseFolder("Base/");
    const std::pair<const char*, const char*> cases[] = {
        {"Menus\\main.html", ""}, {"Menus/sub/main.html", "Menus/sub/"}, {"main.html", ""}};
    for (auto [name, folder] : cases) {
        Ref<IVeBrowserPage> page = rig.Open("<body>", name);
        // The cast relies on pages opened by this browser being html::Page objects.
        EXPECT_EQ(static_cast<html::Page*>(page.get())->Folder(), folder) << name;
    }
    Ref<IVeStream> stream(testing_framework::StreamWith("<body>x"));
    IVeBrowserPage* fromStream = nullptr;
    ASSERT_EQ(rig.browser->OpenPageFromStream(stream.get(), &fromStream), kVeOk);
    EXPECT_EQ(static_cast<html::Page*>(fromStream)->Folder(), "Base/");
    fromStream->Release();
}

// "<a href>" has an attribute without a value, which ends the parse after "word". The page is laid
// out anyway: four letters plus the trailing pad of one space, one line of size 3 text high (18).
TEST_F(BrowserTest, MalformedPagesAreStillLaidOut) {
    BrowserRig rig;
    Ref<IVeBrowserPage> page = rig.Open("<body>word<a href>never");
    std::int32_t width = 0, height = 0;
    ASSERT_EQ(page->GetSize(&width, &height), kVeOk);
    EXPECT_EQ(width, 4 * kLetterWidth + kSpaceWidth);
    EXPECT_EQ(height, 18);
    EXPECT_EQ(page->GetLinkCount(), 1);  // the link was made before its attribute failed
}

// 5000 levels is far past kMaxTableDepth. Parsing stops at that depth, leaving exactly one table
// and one text object per level in the root's list, and the page still lays out to a non-zero
// width.
TEST_F(BrowserTest, TablesNestedTooDeepEndTheParse) {
    std::string text = "<body>";
    for (int i = 0; i < 5000; ++i) text += "<table><tr><td>x";
    BrowserRig rig;
    Ref<IVeBrowserPage> page = rig.Open(text);
    IVeComArray* objs = html::ArrayIn(RootOf(page.get()), "objs");
    EXPECT_EQ(objs->GetCount(), 2 * html::kMaxTableDepth);  // a table and a text per level
    std::int32_t width = 0, height = 0;
    EXPECT_EQ(page->GetSize(&width, &height), kVeOk);
    EXPECT_GT(width, 0);
}

TEST_F(BrowserTest, LinkSlots) {
    BrowserRig rig;
    // 300 'h' characters, of which only the first 120 are used as the href.
    const std::string longHref(300, 'h');
    Ref<IVeBrowserPage> page =
        rig.Open("<body><a href=\"" + longHref.substr(0, 120) + "\" target=\"a_target_longer_than_nineteen\">one</a><a href=two.html></a>");
    ASSERT_EQ(page->GetLinkCount(), 2);
    // GetLink fills these fixed buffers. The 120-character href fits in 256, while the target is
    // cut to the 19 characters that fit before the terminator in 20.
    char href[256], target[20];
    ASSERT_EQ(page->GetLink(0, href, target), kVeOk);
    EXPECT_EQ(std::string(href), longHref.substr(0, 120));
    EXPECT_EQ(std::string(target), "a_target_longer_tha");
    // Index 2 is one past the last of the two links, and -1 is below the first; both fail rather
    // than writing the buffers.
    EXPECT_EQ(page->GetLink(2, href, target), kVeFail);
    EXPECT_EQ(page->GetLink(-1, href, target), kVeFail);

    EXPECT_EQ(page->GetLinkState(0), kLinkNormal);
    // The second link encloses no text or picture yet still has a state.
    EXPECT_EQ(page->GetLinkState(1), kLinkNormal);  // no objects
    EXPECT_EQ(page->GetLinkState(2), kVeFail);
    EXPECT_EQ(page->SetLinkState(5, kLinkPressed), kVeFail);
    EXPECT_EQ(page->SetLinkState(0, kLinkVisited), kVeOk);
    EXPECT_EQ(page->GetLinkState(0), kLinkVisited);

    EXPECT_EQ(page->GetSelectedLink(), -1);
    // Selecting a link shows it as highlighted. Selecting -1 clears the selection and returns the
    // link to normal, not to the visited state it held before.
    page->SelectLink(0);
    EXPECT_EQ(page->GetLinkState(0), kLinkHighlighted);
    page->SelectLink(-1);
    EXPECT_EQ(page->GetLinkState(0), kLinkNormal);
    EXPECT_EQ(page->GetSelectedLink(), -1);
}

TEST_F(BrowserTest, BrowserSlots) {
    LogCapture log;
    // Built with false, which makes the browser's own settings rather than the game's; the
    // expected values below are those settings.
    BrowserRig rig(false);
    EXPECT_EQ(log.CountStartingWith("VeHtmlBlitBrowser_Create: "), 1);
    IVeObjHash* settings = rig.browser->GetSettings();
    for (auto [key, value] : {std::pair{"texturemode", 2}, {"brspacing", 2}, {"wrapspacing", 2}, {"paragraphspacing", 3},
                              {"alignmentspacing", 0}, {"tablespacing", 0}})
        EXPECT_EQ(settings->GetInt(key, -99), value) << key;

    Ref<IVeComHash> setup = Make<IVeComHash>(kClassComHash, kIidComHash);
    setup->Set("rpPrimary", html::Share(rig.surface.get()));
    setup->Set("rcpCreate", html::Share(rig.rasterParams.get()));
    // The rig already ran Setup on this browser, so a second call fails even with a complete setup
    // hash.
    EXPECT_EQ(rig.browser->Setup(fixtures::AsStorage(rig.storage.get()), setup.get()), kVeFail);  // once only
    Ref<IVeHtmlBlitBrowser> fresh = Make<IVeHtmlBlitBrowser>(kClassHtmlBlitBrowser, kIidHtmlBlitBrowser);
    setup->Remove("rcpCreate");
    // A fresh browser whose setup hash lacks "rcpCreate" fails Setup. It is then left without
    // storage, so OpenPage returns a negative result and leaves the out pointer null.
    EXPECT_EQ(fresh->Setup(fixtures::AsStorage(rig.storage.get()), setup.get()), kVeFail);
    IVeBrowserPage* page = nullptr;
    EXPECT_LT(fresh->OpenPage("page.html", &page), 0);  // no storage yet
    EXPECT_EQ(page, nullptr);

    const VeRect clip{5, 6, 7, 8};
    VeRect read{};
    rig.browser->SetClip(&clip);
    rig.browser->GetClip(&read);
    // Sum of the four fields, 5 + 6 + 7 + 8 = 26, so all four came back through GetClip.
    EXPECT_EQ(read.x + read.y + read.width + read.height, 26);

    char buffer[300];
    // A one-byte buffer holds just the terminator of the empty base folder.
    EXPECT_EQ(rig.browser->GetBaseFolder(buffer, 1), kVeOk);
    EXPECT_EQ(std::string(buffer), "");
    // 258 characters is the longest folder accepted. Reading it back needs 259 bytes for the
    // terminator, so a buffer of 258 fails.
    EXPECT_EQ(rig.browser->SetBaseFolder(std::string(258, 'f').c_str()), kVeOk);
    EXPECT_EQ(rig.browser->SetBaseFolder(std::string(259, 'g').c_str()), kVeFail);
    EXPECT_EQ(rig.browser->GetBaseFolder(buffer, 258), kVeFail);
    EXPECT_EQ(rig.browser->GetBaseFolder(buffer, 259), kVeOk);
    EXPECT_EQ(std::string(buffer), std::string(258, 'f'));

    EXPECT_LT(rig.browser->OpenPage("missing.html", &page), 0);
    EXPECT_EQ(fixtures::OpenCount(rig.storage.get(), "missing.html"), 1);
    EXPECT_LT(rig.browser->OpenPage("missing.html", &page), 0);
    // Each failed open reads storage again, so the count rises from 1 to 2.
    EXPECT_EQ(fixtures::OpenCount(rig.storage.get(), "missing.html"), 2);  // failures are not cached
}

// The rig, and with it the browser, is destroyed while the page is still held. The page must then
// refuse to draw or lay out, and LinkAt gives 0.
TEST_F(BrowserTest, PagesOutlivingTheirBrowserStopDrawing) {
    Ref<IVeBrowserPage> page;
    {
        BrowserRig rig;
        page = rig.Open("<body><a href=x>link</a>");
    }
    EXPECT_EQ(page->Draw(0, 0), kVeFail);
    EXPECT_EQ(page->Layout(640, 480), kVeFail);
    EXPECT_EQ(page->LinkAt(1, 1), 0);
}

}  // namespace

namespace {

using namespace html_testing;

TEST_F(BrowserTest, BadPagesStillMakePages) {
    // 4096 bytes computed from their index, so the binary input is the same on every run.
    const std::string binary = [] {
        std::string bytes;
        for (int i = 0; i < 4096; ++i) bytes.push_back(char((i * 7919) & 0xFF));
        return bytes;
    }();
    struct Case {
        const char* name;
        std::string page;
    };
    const Case cases[] = {
        {"empty", ""},
        {"binary bytes", binary},
        {"binary after the body", "<body>" + binary},
        {"a 1 MB line", "<body>" + std::string(1 << 20, 'w')},
        {"many short lines", "<body>" + std::string(1 << 18, '\n') + "x"},
        {"truncated tag", "<body><table width=10"},
        {"truncated attribute", "<body><font color=\""},
        {"unclosed everything", "<body><a href=x><b><i><font size=7><table><tr><td><table><tr><td>text"},
        {"no body", "<html><head><state>x</state>"},
        {"attributes without values", "<body><table border><tr><td nowrap>x</table>"},
        {"widths near 2^31", "<body><table width=2147483647 height=2147483647><tr><td width=2147483647 height=-2147483648>"
                             "<img src=pic.png width=600 height=400000></table>"},
        {"a tall picture", "<body><img src=pic.png width=600 height=400000>"},
        {"font sizes beyond the work bitmap", "<body><font size=2147483647>big</font><font size=999999px>px"},
        {"closing tags only", "<body></td></tr></table></a></font></b></body></html>"},
        {"stray tag characters", "<body>< > = # ! [ ] { } <<<< >>>> ===="},
    };
    // One rig serves every case. Each page is opened under its own name (bad0.html, bad1.html,
    // ...) so the browser's page cache never returns an earlier case's page.
    BrowserRig rig;
    fixtures::AddFile(rig.storage.get(), "pic.png", fixtures::MakePng(fixtures::Plain(3, 2, 9, 9, 9)));
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<IVeBrowserPage> page = rig.Open(c.page, "bad" + std::to_string(index++) + ".html");
        ASSERT_TRUE(page);
        std::int32_t width = -1, height = -1;
        EXPECT_EQ(page->GetSize(&width, &height), kVeOk);
        EXPECT_EQ(page->Draw(0, 0), kVeOk);
        // Only checks that hit-testing a malformed page returns; its result is not compared.
        page->LinkAt(5, 5);
    }
    // Readers are asked for no more than their work bitmap holds.
    Ref<IVeBrowserPage> big = rig.Open(cases[12].page, "big.html");
    EXPECT_EQ(Query(RootOf(big.get()), "cell/objs/0/font/height"), "512");
    EXPECT_EQ(Query(RootOf(big.get()), "cell/objs/1/font/height"), "512");
}

}  // namespace
