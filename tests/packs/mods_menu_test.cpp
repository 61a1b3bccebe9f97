// The Mods menu: its generated pages against whole expected texts, the
// option widgets, the commands and what they do to the packs on disk, the
// main page's rewrite, the test commands and the thumbnails.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "packs/mods_menu.h"
#include "packs/mods_state.h"
#include "packs/shader_packs.h"
#include "platform/images/decode.h"
#include "render/graph/render_graph.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using namespace packs;

// The page frame as the menus expect it, written out here on its own.
std::string Frame(const std::string& title, const std::string& heading, const std::string& content,
                  const std::string& footer, const std::string& back) {
    // Builds the page every options-style menu shares: a fixed 640 by 480 table whose middle
    // column holds the bold heading and the content, then a footer row and a Back link to `back`.
    // Every expected text below is made from it, so a change to the menus' frame is made here
    // once.
    return "<html><head><title>" + title +
           "</title></head>\n<body background=\"Menus\\options.jpg\" bgcolor=#000000 link=#ffffff alink=#000000 "
           "vlink=#ffffff>\n<font face=arial size=3>\n<table width=640 height=480>\n"
           "<tr><td width=128 height=160></td><td width=387 height=160></td><td width=125 height=160></td></tr>\n"
           "<tr><td></td><td width=387 height=234 valign=top><center><font size=4><b>" +
           heading + "</b></font></center>" + content +
           "</td><td></td></tr>\n<tr><td></td><td width=387 height=26><center>" + footer +
           "</center></td><td></td></tr>\n<tr><td></td><td width=387 height=18></td><td></td></tr>\n"
           "<tr><td></td><td width=387 height=26><center><font size=5><b><a href=\"" +
           back +
           "\">Back</a></b></font></center></td><td></td></tr>\n<tr><td></td><td width=387 height=16></td><td></td></tr>\n"
           "</table></font></body></html>\n";
}

// The pack list page puts the entries column with its pager line under it beside the details
// column, has no footer, and its Back link leads to the Mods page.
std::string PackPage(const std::string& entries, const std::string& pager, const std::string& details) {
    return Frame("Shader Pack", "Shader Pack",
                 "\n<table><tr><td height=8></td><td></td><td></td></tr><tr>\n<td width=170 valign=top><table><tr>"
                 "<td width=170 height=176 align=left valign=top>Shader pack:<br>\n" +
                     entries + "</td></tr>\n<tr><td width=170 height=18 align=left><font size=2>" + pager +
                     "</font></td></tr></table></td>\n<td width=14></td><td width=196 align=left valign=top>\n" +
                     details + "</td></tr></table>\n",
                 "", "Menus\\mods.html");
}

// Every list entry and every choice label starts with this prefix, whether highlighted or linked.
const std::string kBullet = "\x95&nbsp;";
// The details column shown while no pack is active.
const std::string kOriginalLook = "<font size=8px>The game's original look.</font>\n";

// The active entry is coloured and carries no link, so choosing it again is not offered.
std::string Highlighted(const std::string& label) { return "<font color=#ffd060>" + kBullet + label + "</font><br>\n"; }
// `key` is the entry's index in the listing, or "none" for the None entry, and goes straight into
// the packset command.
std::string Entry(const std::string& key, const std::string& label) {
    return kBullet + "<a href=\"command:packset:" + key + "\">" + label + "</a><br>\n";
}
// Details of an active pack: an Options link to the options page, then its description at the
// small size.
std::string PackDetails(const std::string& description) {
    return "<font size=3><a href=\"Menus\\packoptions.html\">Options</a></font><br>\n<font size=8px>" + description +
           "</font>\n";
}

// Gives the menu's name for a cached thumbnail: each byte is xored into the 64-bit value, which is
// then multiplied, wrapping on overflow. ThumbnailsAreBoxAveraged prints the result as 16 hex
// digits plus ".png".
std::uint64_t PathHash(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

class ModsMenu : public ::testing::Test {
protected:
    // Both state stores are reset before the root moves, so no listing or page number from an
    // earlier test carries into this one.
    void SetUp() override {
        ResetShaderPacksForTests();
        ResetModsMenuForTests();
        SetPacksRoot((folder_.path() / "shaders").string());
    }
    void TearDown() override {
        ResetShaderPacksForTests();
        ResetModsMenuForTests();
        // Restores the default relative root and clears the test variables, which later tests in
        // the same process would otherwise read.
        SetPacksRoot("shaders");
        fixtures::SetVariable("CORVUS_MENU_COMMANDS", nullptr);
        fixtures::SetVariable("CORVUS_MENU_DUMP", nullptr);
    }
    // Packs "p1" ... "pN" with the display names "Pack 1" ... "Pack N".
    void MakePacks(int count) const {
        // Each pack is only a pipeline.ini with a [pack] name, which is enough for it to be
        // listed.
        for (int i = 1; i <= count; ++i)
            folder_.Write("shaders/p" + std::to_string(i) + "/pipeline.ini",
                          "[pack]\nname = Pack " + std::to_string(i) + "\n");
    }
    // Fails the test, naming the page, when the menu does not claim it; the text is returned
    // either way.
    std::string Page(const std::string& name) {
        std::string text;
        EXPECT_TRUE(ModsGeneratePage(name, text)) << name;
        return text;
    }
    // Every handled command must leave the browser on the remembered page, so `next` is checked
    // against it; unhandled commands are not checked.
    bool Command(const std::string& command, const std::string& remembered = "Menus\\shaderpack.html") {
        std::string next;
        const bool handled = ModsHandleCommand(command, remembered, next);
        if (handled) {
            EXPECT_EQ(next, remembered);
        }
        return handled;
    }

    fixtures::TempFolder folder_;
    // Declared after folder_ so that the folder exists before the working folder moves into it,
    // since members are built in declaration order.
    fixtures::WorkingFolder working_{folder_.path()};
};

TEST_F(ModsMenu, PackPages) {
    struct Case {
        const char* name;
        int packs;
        const char* active;  // folder, or null
        std::vector<std::string> commands;
        std::string expected;
    };
    // Pack i has index i - 1. On the first page the None entry and packs 1 to 7 fill the eight
    // rows, so pack 8 (index 7) goes alone to page 2.
    std::string firstSeven;
    for (int i = 1; i <= 7; ++i) firstSeven += Entry(std::to_string(i - 1), "Pack " + std::to_string(i));
    // A pager end with nowhere to go is grey text, not a link.
    const std::string nextOnly =
        "<font color=#808080>Previous</font>&nbsp;&nbsp;<a href=\"command:packlist:1\">Next</a>&nbsp;&nbsp;(1 / 2)";
    const std::string previousOnly =
        "<a href=\"command:packlist:0\">Previous</a>&nbsp;&nbsp;<font color=#808080>Next</font>&nbsp;&nbsp;(2 / 2)";
    // 99999999999 clamps to INT_MAX through CommandNumber, then to the last page, 1. A negative
    // list page follows the active entry, so with p8 active the list opens on page 2. Choosing a
    // pack sets the list back to following the active entry, so after packlist:0 it still moves to
    // Pack 8's page.
    const Case cases[] = {
        {"no packs", 0, nullptr, {}, PackPage(Highlighted("None"), "&nbsp;", kOriginalLook)},
        {"eight packs, first page", 8, nullptr, {}, PackPage(Highlighted("None") + firstSeven, nextOnly, kOriginalLook)},
        {"eight packs, second page", 8, nullptr, {"command:packlist:1"},
         PackPage(Entry("7", "Pack 8"), previousOnly, kOriginalLook)},
        {"past the last page", 8, nullptr, {"command:packlist:99999999999"},
         PackPage(Entry("7", "Pack 8"), previousOnly, kOriginalLook)},
        {"-5 shows the active entry's page", 8, "p8", {"command:packlist:1", "command:packlist:-5"},
         PackPage(Highlighted("Pack 8"), previousOnly, PackDetails(""))},
        {"a pack chosen goes back to the active entry's page", 8, "p8",
         {"command:packlist:0", "command:packset:none", "command:packset:7"},
         PackPage(Highlighted("Pack 8"), previousOnly, PackDetails(""))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty state and a fresh folder, since the listing and page number
        // would otherwise carry over.
        ResetShaderPacksForTests();
        ResetModsMenuForTests();
        std::filesystem::remove_all(folder_.path() / "shaders");
        MakePacks(c.packs);
        if (c.active) {
            ASSERT_TRUE(SetActivePack(c.active, false));
        }
        // Sent through the fixture's helper, so each command must also keep the browser on the
        // pack page.
        for (const std::string& command : c.commands) EXPECT_TRUE(Command(command));
        EXPECT_EQ(Page("Menus\\shaderpack.html"), c.expected);
    }
}

// The listing is kept while the "shaders" folder keeps its time, unless
// that time is too close to the listing to tell a change from none.
TEST_F(ModsMenu, PackListIsKeptWhileTheFolderIsUnchanged) {
    MakePacks(1);
    const std::filesystem::path root = folder_.path() / "shaders";
    // MinGW's library cannot set a folder's time (it opens folders as files).
    std::error_code error;
    // Moves the folder's time an hour back so the listing taken next is clearly newer than it;
    // otherwise the closeness rule would make every display read the folder again.
    std::filesystem::last_write_time(root, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1), error);
    if (error) GTEST_SKIP() << "a folder's time cannot be set here: " << error.message();
    EXPECT_NE(Page("Menus\\shaderpack.html").find("Pack 1"), std::string::npos);
    // The root's time is saved and put back around the write into p1, so the root looks unchanged
    // and the old listing, still "Pack 1", is kept although the file now says "Renamed".
    const auto time = std::filesystem::last_write_time(root);
    folder_.Write("shaders/p1/pipeline.ini", "[pack]\nname = Renamed\n");
    std::filesystem::last_write_time(root, time);
    EXPECT_NE(Page("Menus\\shaderpack.html").find("Pack 1"), std::string::npos);  // kept

    // Adding p2 gives the root a new time, so the next display lists again and picks up both the
    // new folder and p1's new name.
    folder_.Write("shaders/p2/pipeline.ini", "[pack]\nname = Pack 2\n");  // a new folder
    std::string page = Page("Menus\\shaderpack.html");
    EXPECT_NE(page.find("Renamed"), std::string::npos);
    EXPECT_NE(page.find("Pack 2"), std::string::npos);
    // The links index the list the page showed.
    EXPECT_TRUE(Command("command:packset:0"));
    ASSERT_NE(ActivePack(), nullptr);
    EXPECT_EQ(ActivePack()->folderName, "p2");

    // Listed within the clock's resolution of the folder's time: read again.
    folder_.Write("shaders/p2/pipeline.ini", "[pack]\nname = Again\n");
    EXPECT_NE(Page("Menus\\shaderpack.html").find("Again"), std::string::npos);
}

TEST_F(ModsMenu, PackTextsAreEscaped) {
    // The name mixes markup, quotes, the ^ markers, an ampersand and a non-ASCII byte. The
    // characters < > & become entities, both " and ^ become ', and the byte passes through
    // unchanged.
    folder_.Write("shaders/odd/pipeline.ini",
                  "[pack]\nname = A<b>\"^x^&\xe9\nauthor = <i>Me</i>\ndescription = ^homepage^ & \"more\"\n");
    ASSERT_TRUE(SetActivePack("odd", false));
    // The page name is matched without regard to case. With a pack active, None becomes a plain
    // link keyed "none", and the author gets its own small line above the details.
    EXPECT_EQ(Page("menus\\ShaderPack.HTML"),
              PackPage(Entry("none", "None") + Highlighted("A&lt;b&gt;''x'&amp;\xe9"), "&nbsp;",
                       "<font size=2>Author: &lt;i&gt;Me&lt;/i&gt;</font><br>\n" +
                           PackDetails("'homepage' &amp; 'more'")));
}

// The browser keeps 1023 bytes of a line: pack texts of any length leave
// every generated line, and so every tag, whole.
TEST_F(ModsMenu, LongPackTextsKeepEveryLineWhole) {
    // The repeated "&" and "<b>" grow when escaped, taking every field, label and choice label far
    // past the 1023-byte limit.
    std::string longText;
    while (longText.size() < 10000) longText += "Tom & Jerry <b> ";
    std::string ini = "[pack]\nname = " + longText + "\nauthor = " + longText + "\ndescription = " + longText +
                      "\n[option.mode]\ntype = choice\nlabels = " + longText + ", " + longText + "\nlabel = " +
                      longText + "\n";
    folder_.Write("shaders/long/pipeline.ini", ini);
    ASSERT_TRUE(SetActivePack("long", false));
    for (const char* page : {"Menus\\shaderpack.html", "Menus\\packoptions.html"}) {
        const std::string text = Page(page);
        size_t start = 0;
        // Measures each line between newlines, since a line cut by the browser would lose the rest
        // of its tag.
        for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
            EXPECT_LE(end - start, 1023u) << page << ": " << text.substr(start, 80);
        // The Back row, last in the frame, must still appear unaltered after the long texts.
        EXPECT_NE(text.find("\">Back</a></b></font></center></td><td></td></tr>\n"), std::string::npos) << page;
    }
    // PageText counts escaped bytes against the limit and stops at the first character whose whole
    // escaped form would not fit. So "a&b" with 2 keeps "a", since "&amp;" would make 6. "ab&"
    // fits 7 exactly but not 6, and "abc&d" with 7 stops at "abc" rather than skipping the
    // ampersand to take "d".
    EXPECT_EQ(PageText("a&b", 2), "a");  // never half an entity
    EXPECT_EQ(PageText("ab&", 7), "ab&amp;");
    EXPECT_EQ(PageText("ab&", 6), "ab");
    EXPECT_EQ(PageText("abc&d", 7), "abc");
}

TEST_F(ModsMenu, ModsPage) {
    // The Mods page has its own layout, not the options frame: seven rows, the first linking to
    // the pack page, five blank, and the last going back to the main menu.
    std::string expected =
        "<html><head><title>Mods</title></head>\n<body bgcolor=#777777 link=#000000 alink=#ffffff vlink=#000000 "
        "background=\"Menus\\mainmenu.jpg\">\n<font color=#000000 face=morpheus size=7>\n<table width=640 height=434>\n"
        "<tr><td width=240 height=130></td><td></td><td width=240 height=124></td></tr>\n";
    const char* entries[] = {"<a href=\"Menus\\shaderpack.html\">Shader Pack</a>", "&nbsp;", "&nbsp;", "&nbsp;",
                             "&nbsp;", "&nbsp;", "<a href=\"Menus\\main.html\">Back</a>"};
    // The first row is 26 high and the others 27; the spacer under the last row is 20 high and the
    // others 16.
    for (int k = 0; k < 7; ++k)
        expected += std::string("<tr><td width=160 height=") + (k == 0 ? "26" : "27") + "></td><td><center>" +
                    entries[k] + "</center></td><td></td></tr>\n<tr><td width=160 height=" + (k == 6 ? "20" : "16") +
                    "></td><td></td><td></td></tr>\n";
    expected += "</table>\n<table width=640 height=46>\n<tr><td></td><td><font face=\"times new roman\" size=2>"
                "<center>&nbsp;</center></font></td><td></td></tr>\n<tr><td height=8></td><td></td><td></td></tr>\n"
                "</table></font></body></html>\n";
    EXPECT_EQ(Page("Menus\\mods.html"), expected);
    std::string text;
    // Only the menu's own pages are generated. The main page and a name that merely starts with
    // mods.html are refused, and a refusal leaves the text untouched.
    EXPECT_FALSE(ModsGeneratePage("Menus\\main.html", text));
    EXPECT_FALSE(ModsGeneratePage("Menus\\mods.html.bak", text));
    EXPECT_TRUE(text.empty());
}

TEST_F(ModsMenu, OptionsPages) {
    // With no active pack the options page still offers Defaults and leads back to the pack list.
    const std::string noOptions = "<center>This pack has no options.</center>";
    const std::string defaults = "<a href=\"command:packdefaults\">Defaults</a>";
    EXPECT_EQ(Page("Menus\\packoptions.html"),
              Frame("Shader pack options", "No shader pack", noOptions, defaults, "Menus\\shaderpack.html"));

    std::string ini = "[pack]\nname = Seven & <Co>\n";
    // Seven toggles with quoted labels, more than one options page holds.
    for (int i = 1; i <= 7; ++i)
        ini += "[option.o" + std::to_string(i) + "]\ntype = toggle\nlabel = Option \"" + std::to_string(i) + "\"\n";
    folder_.Write("shaders/seven/pipeline.ini", ini);
    ASSERT_TRUE(SetActivePack("seven", false));
    // Five rows to a page. Each label has its quotes turned into apostrophes, and each
    // switched-off checkbox links to turning the option on.
    const auto rows = [](int from, int to) {
        std::string content = "<table>";
        for (int i = from; i <= to; ++i)
            content += "\n<tr><td width=187 height=34 align=left>Option '" + std::to_string(i) +
                       "'</td><td width=8></td><td width=192 align=right>\n<a href=\"command:packopt:o" +
                       std::to_string(i) +
                       ":1\"><img src=\"Menus\\checkoff.jpg\" rolloversrc=\"Menus\\checkoffroll.jpg\"></a>\n"
                       "</td></tr><tr><td height=4></td><td></td><td></td></tr>\n";
        return content + "</table>";
    };
    const std::string heading = "Seven &amp; &lt;Co&gt;";
    EXPECT_EQ(Page("Menus\\packoptions.html"),
              Frame("Shader pack options", heading, rows(1, 5),
                    "<font color=#808080>Previous</font>&nbsp;&nbsp;&nbsp;" + defaults +
                        "&nbsp;&nbsp;&nbsp;<a href=\"command:packpage:1\">Next</a>&nbsp;&nbsp;&nbsp;(1 / 2)",
                    "Menus\\shaderpack.html"));
    // 7 is past the last page, so it is clamped to page 1, which the page shows and
    // Mods().optionsPage keeps.
    EXPECT_TRUE(Command("command:packpage:7", "Menus\\packoptions.html"));
    const std::string lastPage =
        Frame("Shader pack options", heading, rows(6, 7),
              "<a href=\"command:packpage:0\">Previous</a>&nbsp;&nbsp;&nbsp;" + defaults +
                  "&nbsp;&nbsp;&nbsp;<font color=#808080>Next</font>&nbsp;&nbsp;&nbsp;(2 / 2)",
              "Menus\\shaderpack.html");
    EXPECT_EQ(Page("Menus\\packoptions.html"), lastPage);
    EXPECT_EQ(Mods().optionsPage, 1);  // clamped and kept
    // Below INT_MIN: CommandNumber clamps it to INT_MIN and the page clamps to 0, so the first
    // page is shown again.
    EXPECT_TRUE(Command("command:packpage:-2147483649", "Menus\\packoptions.html"));
    EXPECT_EQ(Page("Menus\\packoptions.html").find("(1 / 2)") != std::string::npos, true);
}

// Every option is named "x", so its links read command:packopt:x:<value>; `fallback` is the
// default value the slider marks.
PackOption MakeOption(OptionType type, double min, double max, double step, double value, double fallback = 0) {
    PackOption option;
    option.name = "x";
    option.type = type;
    option.min = min;
    option.max = max;
    option.step = step;
    option.value = value;
    option.defaultValue = fallback;
    return option;
}

// The slider's text from its positions: 'A' the arrow, 'D' the default,
// a number a plain position with that value.
std::string Slider(const std::vector<std::string>& positions) {
    // Caps bound the positions. The arrow marks the current value and has no link, every other
    // position links to its value, and the default's position uses its own image.
    std::string text = "<img src=\"Menus\\barleft.jpg\">\n";
    for (size_t k = 0; k < positions.size(); ++k) {
        const std::string& p = positions[k];
        if (p == "A") text += "<img src=\"Menus\\slidearrow.jpg\">\n";
        else {
            // A leading 'D' marks the default; the value after it goes into the link.
            const bool fallback = p[0] == 'D';
            text += "<a href=\"command:packopt:x:" + (fallback ? p.substr(1) : p) + "\"><img src=\"Menus\\" +
                    (fallback ? "slidedefault" : "slidebar") + ".jpg\"></a>\n";
        }
    }
    return text + "<img src=\"Menus\\barright.jpg\">";
}

TEST(ModsWidgets, SlidersTogglesAndChoices) {
    LogCapture log;
    struct Case {
        const char* name;
        PackOption option;
        std::string expected;
    };
    // 1.00005 lies within 0.0001 of the value 1, so "<High>" counts as chosen.
    PackOption choice = MakeOption(OptionType::Choice, 0, 1, 0, 1.00005);
    choice.labels = {"Low", "<High>"};
    choice.values = {0, 1};
    // A choice with no labels or values draws nothing.
    PackOption empty = MakeOption(OptionType::Choice, 0, 1, 0, 0);
    // Names holding a blank, the ^ markers or an = sign, or longer than 95 characters, cannot go
    // into a link, so such widgets show only their value as text.
    PackOption unlinkable = MakeOption(OptionType::Slider, 0, 1, 0, 0.5);
    unlinkable.name = "a b";
    PackOption marker = unlinkable;
    marker.name = "^x^";
    PackOption spaced = MakeOption(OptionType::Toggle, 0, 1, 0, 1);
    spaced.name = "a=b";
    PackOption longestName = spaced;
    longestName.name = std::string(95, 'n');
    PackOption longName = spaced;
    longName.name = std::string(96, 'n');
    // Range 0 to 1 in steps of 0.25 gives five positions; 0.6 is nearest 0.5, so the arrow sits
    // third and default 0 marks the first. 0.125, exactly halfway, goes to 0. A step of 0 or 1e-30
    // gives nine positions at eighths of the range. Step 3 exceeds the range, leaving two
    // positions, both 0. Reversed bounds run from min to max, 1 then 0.
    const Case cases[] = {
        {"five positions, 0.6 on 0.5", MakeOption(OptionType::Slider, 0, 1, 0.25, 0.6),
         Slider({"D0", "0.25", "A", "0.75", "1"})},
        {"halfway takes the lower", MakeOption(OptionType::Slider, 0, 1, 0.25, 0.125, 1),
         Slider({"A", "0.25", "0.5", "0.75", "D1"})},
        {"step 0: nine", MakeOption(OptionType::Slider, 0, 1, 0, 1),
         Slider({"D0", "0.125", "0.25", "0.375", "0.5", "0.625", "0.75", "0.875", "A"})},
        {"step 3: two, both snapped to 0", MakeOption(OptionType::Slider, 0, 1, 3, 0), Slider({"A", "0"})},
        {"reversed bounds: two", MakeOption(OptionType::Slider, 1, 0, 0.25, 0), Slider({"1", "A"})},
        {"equal bounds: two", MakeOption(OptionType::Slider, 2, 2, 1, 2), Slider({"A", "2"})},
        {"tiny step: nine", MakeOption(OptionType::Slider, 0, 8, 1e-30, 8),
         Slider({"D0", "1", "2", "3", "4", "5", "6", "7", "A"})},
        {"toggle at 0.5 is on", MakeOption(OptionType::Toggle, 0, 1, 0, 0.5),
         "<a href=\"command:packopt:x:0\"><img src=\"Menus\\checkon.jpg\" rolloversrc=\"Menus\\checkonroll.jpg\"></a>"},
        {"toggle off", MakeOption(OptionType::Toggle, 0, 1, 0, 0),
         "<a href=\"command:packopt:x:1\"><img src=\"Menus\\checkoff.jpg\" rolloversrc=\"Menus\\checkoffroll.jpg\"></a>"},
        {"choice within 0.0001", choice,
         "<a href=\"command:packopt:x:0\">" + kBullet + "Low</a>\n&nbsp;&nbsp;<font color=#ffd060>" +
             kBullet + "&lt;High&gt;</font>\n"},
        {"choice without values", empty, ""},
        {"a name with a blank", unlinkable, "0.5"},
        {"a name with markers", marker, "0.5"},
        {"a name the browser spaces out", spaced, "1"},
        {"a name longer than a link keeps", longName, "1"},
        {"the longest linkable name", longestName, "<a href=\"command:packopt:" + longestName.name + ":0\">" +
                                                       "<img src=\"Menus\\checkon.jpg\" rolloversrc=\"Menus\\checkonroll.jpg\"></a>"},
    };
    // A toggle is on from 0.5 up, and its link sets the opposite value.
    for (const Case& c : cases) EXPECT_EQ(OptionWidget(c.option), c.expected) << c.name;
    // A second widget for an already refused name writes no second log line, so the count stays at
    // one per name: four.
    EXPECT_EQ(OptionWidget(unlinkable), "0.5");
    EXPECT_EQ(log.CountContaining("cannot be named in a link"), 4);  // once per name
}

TEST(ModsWidgets, BoundsPastSinglePrecision) {
    const PackOption cases[] = {
        MakeOption(OptionType::Slider, -1e300, 1e300, 1, 0),
        MakeOption(OptionType::Slider, -3e38, 3e38, 1, 0),  // a difference that overflows
        MakeOption(OptionType::Slider, 0, 1, 1e300, 1e300),
        MakeOption(OptionType::Slider, -1e300, 1e300, 0, -1e300),
    };
    // Huge ranges fall back to nine positions, as a zero step does, while a step larger than the
    // range leaves two.
    const int expectedPositions[] = {9, 9, 2, 9};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string widget = OptionWidget(cases[i]);
        // Every slide image counts as one position, whether arrow, plain or default.
        size_t positions = 0;
        for (size_t at = widget.find("<img src=\"Menus\\slide"); at != std::string::npos;
             at = widget.find("<img src=\"Menus\\slide", at + 1))
            ++positions;
        EXPECT_EQ(positions, size_t(expectedPositions[i])) << i << ": " << widget;
    }
}

TEST(ModsCommandNumbers, ReadLikeAtoiAndClamped) {
    // Read like atoi: leading blanks, one sign, then digits up to the first other character. No
    // digits gives 0, so "- 3" is 0, and values beyond int clamp to INT_MAX or INT_MIN, as
    // 2147483648 does.
    const std::pair<const char*, int> cases[] = {
        {"12", 12},  {" \t-5x", -5}, {"+7", 7}, {"abc", 0},  {"", 0}, {"- 3", 0},
        {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN}, {"2147483648", INT_MAX},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(CommandNumber(text), expected) << text;
}

TEST_F(ModsMenu, CommandsRecognised) {
    // The prefix alone decides: packset:, packopt:, packlist: and packpage: take any rest, even
    // empty, while packdefaults must match exactly. Case matters, and "command:pack" alone is
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"command:packset:junk", true},     {"command:packopt:nothing", true},  {"command:packopt:", true},
        {"command:packdefaults", true},     {"command:packlist:", true},        {"command:packpage:+3", true},
        {"command:packdefaults:1", false},  {"command:packs:select:1", false},  {"command:PACKSET:1", false},
        {"command:pack", false},            {"", false},
    };
    for (const auto& [command, handled] : cases) {
        std::string next = "untouched";
        EXPECT_EQ(ModsHandleCommand(command, "Menus\\shaderpack.html", next), handled) << command;
        // Refused commands leave `next` as it was.
        EXPECT_EQ(next, handled ? "Menus\\shaderpack.html" : "untouched") << command;
    }
    std::string next;
    // The remembered page is cut to its first 255 bytes when copied into `next`.
    ASSERT_TRUE(ModsHandleCommand("command:packlist:0", std::string(300, 'p'), next));
    EXPECT_EQ(next, std::string(255, 'p'));
}

TEST_F(ModsMenu, CommandsActOnThePacks) {
    LogCapture log;
    MakePacks(2);
    // p2 is rewritten with one option, grade, whose default is 0.5.
    folder_.Write("shaders/p2/pipeline.ini", "[pack]\nname = Pack 2\n[option.grade]\ndefault = 0.5\n");
    // The active pack is stored at the root; option values are stored in the pack's own folder.
    const std::filesystem::path choice = folder_.path() / "shaders/options.ini";
    const std::filesystem::path options = folder_.path() / "shaders/p2/options.ini";

    // Indexes outside the listing, 5 and -1, change nothing and write no file.
    EXPECT_TRUE(Command("command:packset:5"));
    EXPECT_TRUE(Command("command:packset:-1"));
    EXPECT_FALSE(std::filesystem::exists(choice));
    EXPECT_EQ(ActivePack(), nullptr);

    // Index 1 is p2 in this two-pack list; choosing it writes the choice file and logs the pack
    // once.
    EXPECT_TRUE(Command("command:packset:1"));
    EXPECT_EQ(fixtures::ReadFile(choice),
              "; The active shader pack (the Mods menu writes this file).\n\n[packs]\nactive = p2\n");
    EXPECT_EQ(log.Count("shaders: active pack Pack 2"), 1);

    // The command is claimed, but without a value nothing is stored.
    EXPECT_TRUE(Command("command:packopt:grade"));  // no second ":"
    EXPECT_FALSE(std::filesystem::exists(options));
    // A value is saved to the pack's options file and reaches the render graph at once.
    EXPECT_TRUE(Command("command:packopt:grade:0.25", "Menus\\packoptions.html"));
    EXPECT_EQ(fixtures::ReadFile(options),
              "; This pack's options (Mods, Shader Pack, Options writes this file).\n\n[options]\ngrade = 0.25\n");
    double value = 0;
    ASSERT_TRUE(render::graph::PackOption("grade", value));
    EXPECT_EQ(value, 0.25);
    EXPECT_TRUE(Command("command:packopt:grade:1e999"));  // not finite: refused
    // The refused value leaves the option at 0.25.
    EXPECT_EQ(ActivePack()->Option("grade")->value, 0.25);

    // Defaults removes the options file and returns each option to its pipeline.ini default.
    EXPECT_TRUE(Command("command:packdefaults"));
    EXPECT_FALSE(std::filesystem::exists(options));
    EXPECT_EQ(ActivePack()->Option("grade")->value, 0.5);
    ASSERT_TRUE(render::graph::PackOption("grade", value));
    EXPECT_EQ(value, 0.5);

    // Odd values, so the reset done by choosing a pack shows in both.
    Mods().optionsPage = 3;
    Mods().listPage = 4;
    EXPECT_TRUE(Command("command:packset:none"));
    EXPECT_EQ(ActivePack(), nullptr);
    EXPECT_EQ(fixtures::ReadFile(choice),
              "; The active shader pack (the Mods menu writes this file).\n\n[packs]\nactive = none\n");
    // The options pager returns to its first page and the list to -1, which follows the active
    // entry as in PackPages.
    EXPECT_EQ(Mods().optionsPage, 0);
    EXPECT_EQ(Mods().listPage, -1);
}

TEST(ModsMainPage, HomepageLinkBecomesMods) {
    const std::string link = "<a href=\"^homepage^\"><img src=x></a>";
    const std::string mods = "<a href=\"Menus\\mods.html\">Mods</a>";
    struct Case {
        const char* page;
        std::string text;
        std::string expected;
    };
    // The anchor whose href is exactly "^homepage^" is replaced, through its closing tag, by a
    // Mods link. The page name is matched without regard to case but the marker is not, and a
    // closing </A> is found and kept as written. Without a closing tag, or on any other page, the
    // text is left alone.
    const Case cases[] = {
        {"Menus\\main.html", "<p>" + link + "<a href=x>Y</a>", "<p>" + mods + "<a href=x>Y</a>"},
        {"MENUS\\MAIN.HTML", "<p>" + link, "<p>" + mods},
        {"Menus\\main.html", "<p><a href=\"^homepage^\">Home</A> tail", "<p>" + std::string("<a ") +
                                                                            "href=\"Menus\\mods.html\">Mods</A> tail"},
        {"Menus\\main.html", "<p><a href=\"^HOMEPAGE^\">Home</a>", "<p><a href=\"^HOMEPAGE^\">Home</a>"},
        {"Menus\\main.html", "<p><a href=\"^homepage^\">Home, unclosed", "<p><a href=\"^homepage^\">Home, unclosed"},
        {"Menus\\main.html", "<a href=x>Y</a><p>no homepage link here", "<a href=x>Y</a><p>no homepage link here"},
        {"Menus\\options.html", "<p>" + link, "<p>" + link},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        ModsPostProcessPage(c.page, text);
        EXPECT_EQ(text, c.expected) << c.page << ": " << c.text;
    }
}

TEST_F(ModsMenu, TestCommandsRunOnceAndPagesAreDumped) {
    LogCapture log;
    MakePacks(8);
    // Split at ';', so the empty piece between the two separators runs as a command too, as does
    // "junk", which no handler claims.
    fixtures::SetVariable("CORVUS_MENU_COMMANDS", "command:packlist:1;;junk");
    fixtures::SetVariable("CORVUS_MENU_DUMP", "1");
    std::string main = "short";
    ModsPostProcessPage("Menus\\main.html", main);
    const std::string page = Page("Menus\\shaderpack.html");
    // packlist:1 has already run, so the list opens on its second page.
    EXPECT_NE(page.find("(2 / 2)"), std::string::npos);
    Page("Menus\\mods.html");
    // The commands run once although the main page is post-processed and two pages are generated,
    // so each is logged a single time.
    for (const char* line : {"Menus: test command command:packlist:1", "Menus: test command ",
                             "Menus: test command junk"})
        EXPECT_EQ(log.Count(line), 1) << line;
    // With the dump variable set, each generated page is logged under its name with its whole
    // text.
    EXPECT_EQ(log.Count("Menus: page Menus\\shaderpack.html:\n" + page), 1);
    EXPECT_EQ(log.CountStartingWith("Menus: page Menus\\mods.html:\n<html><head><title>Mods"), 1);
}

TEST_F(ModsMenu, TestCommandsOfOnlySeparators) {
    LogCapture log;
    // One separator alone yields two empty commands, and generating a page with no main-page
    // rewrite before it is enough to run them.
    fixtures::SetVariable("CORVUS_MENU_COMMANDS", ";");
    Page("Menus\\mods.html");
    EXPECT_EQ(log.Count("Menus: test command "), 2);
}

// A pack whose thumbnail.png holds `picture`.
void WriteThumbnailPack(const fixtures::TempFolder& folder, const std::string& bytes) {
    folder.Write("shaders/thumb/pipeline.ini", "[pack]\nname = Thumb\n");
    folder.Write("shaders/thumb/thumbnail.png", bytes);
}

TEST_F(ModsMenu, ThumbnailsAreBoxAveraged) {
    struct Case {
        const char* name;
        fixtures::RgbaPicture picture;
        std::uint8_t left[3], right[3];
    };
    // Red on the left half, blue from x = 176 on.
    fixtures::RgbaPicture halves = fixtures::Plain(352, 198, 255, 0, 0);
    // Black and white pixels alternating.
    fixtures::RgbaPicture checks = fixtures::Plain(352, 198, 0, 0, 0);
    for (int y = 0; y < 198; ++y)
        for (int x = 0; x < 352; ++x) {
            std::uint8_t* halvesPixel = &halves.rgba[(size_t(y) * 352 + size_t(x)) * 4];
            if (x >= 176) halvesPixel[0] = 0, halvesPixel[2] = 255;
            std::uint8_t* checksPixel = &checks.rgba[(size_t(y) * 352 + size_t(x)) * 4];
            if ((x + y) % 2) checksPixel[0] = checksPixel[1] = checksPixel[2] = 255;
        }
    // Every thumbnail is 176 by 99, half of 352 by 198, each pixel averaging a 2 by 2 block. The
    // halves stay pure on either side of x = 88, and a checker block gives 510 / 4 = 127.5,
    // truncated to 127. A single pixel is stretched over the whole thumbnail.
    const Case cases[] = {
        {"red and blue halves", halves, {255, 0, 0}, {0, 0, 255}},
        {"checkerboard: the truncated mean", checks, {127, 127, 127}, {127, 127, 127}},
        {"one pixel spread", fixtures::Plain(1, 1, 10, 20, 30), {10, 20, 30}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetShaderPacksForTests();
        ResetModsMenuForTests();
        WriteThumbnailPack(folder_, fixtures::MakePng(c.picture));
        ASSERT_TRUE(SetActivePack("thumb", false));
        // The cached file's name comes from the source picture's path as the pack records it.
        const std::string thumbnail = ActivePack()->thumbnail;
        char name[32];
        std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(PathHash(thumbnail)));
        const std::string page = Page("Menus\\shaderpack.html");
        // The page reaches the cached file through a relative path up two levels into the root's
        // .thumbs folder.
        EXPECT_NE(page.find(std::string("<img src=\"..\\..\\shaders\\.thumbs\\") + name + "\"><br>\n"),
                  std::string::npos);

        const std::string png = fixtures::ReadFile(folder_.path() / "shaders/.thumbs" / name);
        std::vector<std::uint8_t> rgb;
        int width = 0, height = 0;
        std::string reason;
        // Decoded to three channels, so each pixel is three bytes.
        ASSERT_TRUE(port::images::DecodeWithStb({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}, 3,
                                                width, height, rgb, reason))
            << reason;
        ASSERT_EQ(width, 176);
        ASSERT_EQ(height, 99);
        // Top, middle and bottom rows.
        for (int y : {0, 50, 98})
            for (int x = 0; x < 176; ++x) {
                const std::uint8_t* expected = x < 88 ? c.left : c.right;
                const std::uint8_t* pixel = &rgb[(size_t(y) * 176 + size_t(x)) * 3];
                ASSERT_EQ(std::vector<std::uint8_t>(pixel, pixel + 3), std::vector<std::uint8_t>(expected, expected + 3))
                    << x << "," << y;
            }
    }
}

TEST_F(ModsMenu, UnreadableThumbnailsGiveNoPicture) {
    struct Case {
        const char* name;
        std::string bytes;
        bool folder;
    };
    // 30000 pixels wide, which the menu refuses.
    const std::string png = fixtures::MakePng(fixtures::Plain(30000, 10, 1, 2, 3));
    const Case cases[] = {
        {"empty", "", false},
        {"not a picture", "this is text, not a picture", false},
        {"truncated", fixtures::MakePng(fixtures::TestPattern(64, 64)).substr(0, 100), false},
        {"too wide", png, false},
        {"a folder", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ResetShaderPacksForTests();
        ResetModsMenuForTests();
        std::filesystem::remove_all(folder_.path() / "shaders");
        folder_.Write("shaders/thumb/pipeline.ini", "[pack]\nname = Thumb\n");
        if (c.folder) folder_.MakeFolder("shaders/thumb/thumbnail.png");
        else folder_.Write("shaders/thumb/thumbnail.png", c.bytes);
        ASSERT_TRUE(SetActivePack("thumb", false));
        // Displayed twice: a failed picture is remembered, so the second display neither shows an
        // image nor logs again.
        for (int display = 0; display < 2; ++display)
            EXPECT_EQ(Page("Menus\\shaderpack.html").find("<img"), std::string::npos);
        EXPECT_EQ(log.CountContaining("cannot be read"), 1);  // decoded once per run
    }
    // An empty path gives no thumbnail.
    EXPECT_EQ(ModsThumbnail(""), "");
}

TEST_F(ModsMenu, UnwritableThumbnailFolder) {
    LogCapture log;
    WriteThumbnailPack(folder_, fixtures::MakePng(fixtures::Plain(8, 8, 1, 2, 3)));
    // A plain file where the cache folder belongs stops the thumbnail being written, so the page
    // shows no picture and logs once.
    folder_.Write("shaders/.thumbs", "a file where the folder would go");
    ASSERT_TRUE(SetActivePack("thumb", false));
    EXPECT_EQ(Page("Menus\\shaderpack.html").find("<img"), std::string::npos);
    EXPECT_EQ(log.CountContaining("Menus: cannot write the thumbnail"), 1);
}

}  // namespace
