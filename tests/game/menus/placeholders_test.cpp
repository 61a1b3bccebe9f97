// The menu pages' markers: expansion rules and the generated values for
// pilots, sliders, check boxes, the video lists and the level selector.

#include <gtest/gtest.h>

#include <string>

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "game/menus/page_markers.h"
#include "game/menus/placeholders.h"
#include "game/registration/class_registration.h"

namespace {

using game::PlaceholderSources;

// The word source given to FillPlaceholders: it wraps a key in angle brackets, so expected texts
// show words such as <play> and <back> by their key.
std::string WordOf(const char* key) { return std::string("<") + key + ">"; }

class PlaceholdersTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameClasses(nullptr); }
    void SetUp() override {
        // A fresh hash per test, released in TearDown.
        values_ = CreateInstanceAs<IVeObjHash>(kClassObjHash, kIidObjHash);
        ASSERT_NE(values_, nullptr);
    }
    void TearDown() override { ReleaseObject(values_); }

    // Resets the slot, then copies the names with snprintf, which cuts them to the size of the
    // pilot's fields.
    game::Pilot& AddPilot(int slot, const char* forenames, const char* surname, int mission) {
        game::Pilot& pilot = roster_.slots[std::size_t(slot)];
        pilot = game::Pilot{};
        pilot.used = true;
        std::snprintf(pilot.forenames, sizeof(pilot.forenames), "%s", forenames);
        std::snprintf(pilot.surname, sizeof(pilot.surname), "%s", surname);
        pilot.mission = mission;
        return pilot;
    }
    // Clears the hash, fills every placeholder from the fixture's current state, and reads one key
    // back; "(unset)" means FillPlaceholders left that key out.
    std::string Value(const char* key) {
        values_->RemoveAll();
        const PlaceholderSources sources{roster_, flow_, menu_, start_, video_, displayMode_, WordOf, nullptr, nullptr};
        game::FillPlaceholders(sources, *values_);
        const char* value = values_->GetString(key, nullptr);
        return value ? value : "(unset)";
    }

    IVeObjHash* values_ = nullptr;
    game::Roster roster_;
    game::MenuFlow flow_;
    game::MenuSettings menu_;
    game::MissionStartRecord start_;
    game::VideoState video_;
    int displayMode_ = 0;
};

// Markers are ^key^: a known key is replaced by its value, an unknown one is dropped, ^^ gives one
// caret, and an unclosed caret is kept as text. Names of up to 32 characters count as markers; 33
// do not.
TEST_F(PlaceholdersTest, MarkersAreReplacedDroppedOrKept) {
    values_->SetString("name", "Wilf");
    values_->SetString("long", "x");
    const std::string longName(33, 'a');
    const struct {
        const char* page;
        std::string expanded;
    } cases[] = {
        {"Hello ^name^!", "Hello Wilf!"},
        {"^unknown^gone", "gone"},
        {"a^^b", "a^b"},
        {"open ^name", "open ^name"},                                       // no closing caret
        {"^name^^name^", "WilfWilf"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(game::ExpandMarkers(c.page, *values_), c.expanded) << c.page;
    // A name over the limit is no marker; its carets stay in the text.
    const std::string tooLong = "^" + longName + "^";
    EXPECT_EQ(game::ExpandMarkers(tooLong, *values_), tooLong);
    const std::string atLimit = "^" + std::string(32, 'b') + "^.";
    // 32 characters is still a marker; being unknown it is dropped, leaving only ".".
    EXPECT_EQ(game::ExpandMarkers(atLimit, *values_), ".");
    // Values are inserted as they are: no second expansion of % or ^.
    values_->SetString("pilot", "100% ^name^");
    EXPECT_EQ(game::ExpandMarkers("^pilot^", *values_), "100% ^name^");
}

// Before a pilot is chosen, every pilot text has a fixed value and the play link opens the first
// character slot. With a current pilot on mission 30, the mission reads as a replay of (30 - 1) %
// 25 + 1 = 5, while mission 25 reads plainly.
TEST_F(PlaceholdersTest, PilotTextsWithAndWithoutAPilot) {
    EXPECT_EQ(Value("fullname"), "wilf arden");
    EXPECT_EQ(Value("sirname"), "arden");
    EXPECT_EQ(Value("mission"), "demo");
    EXPECT_EQ(Value("score"), "0");
    EXPECT_EQ(Value("rank"), "");
    EXPECT_EQ(Value("playpage"), "<a href=\"characteroption:1\"><play></a>");
    EXPECT_EQ(Value("rosterback"), "<a href=\"Menus\\main.html\"><back></a>");
    EXPECT_EQ(Value("continue"), "<a href=\"Menus\\Intro.html\"><startcampaign></a>");

    game::Pilot& pilot = AddPilot(2, "Albert", "Ball", 30);
    roster_.current = 2;
    pilot.score = 1234;
    EXPECT_EQ(Value("fullname"), "Albert Ball");
    EXPECT_EQ(Value("mission"), "<replaying> 5");
    EXPECT_EQ(Value("score"), "1234");
    EXPECT_EQ(Value("rank"), game::Rank(0).name);
    EXPECT_EQ(Value("playpage"), "<a href=\"Menus\\play.html\"><play></a>");
    EXPECT_EQ(Value("continue"), "<a href=\"Menus\\Intro.html\"><startcampaign></a>");
    pilot.games = 1;
    // The continue link appears only once the pilot has played a game.
    EXPECT_EQ(Value("continue"), "<a href=\"command:continue\"><continuecampaign></a>");
    pilot.forenames[0] = 0;
    // Empty forenames leave only the surname, without a leading space.
    EXPECT_EQ(Value("fullname"), "Ball");
    pilot.mission = 25;
    EXPECT_EQ(Value("mission"), "25");
}

// LevelSelector(n, word) links missions 1 to n - 1, with a break after every second link; 1 gives
// an empty text and 40 stops at mission 25. The levelselector placeholder is left out for a pilot
// on mission 1.
TEST_F(PlaceholdersTest, LevelSelectorListsTheMissionsBehindThePilot) {
    EXPECT_EQ(game::LevelSelector(1, "Mission"), "");
    // Traced for 4: missions 1, 2 and 3, with "<br>\n" after the second.
    EXPECT_EQ(game::LevelSelector(4, "Mission"),
              "<a href=\"missions\\1\\mission.html\">Mission 1</a> <a href=\"missions\\2\\mission.html\">Mission 2</a> "
              "<br>\n<a href=\"missions\\3\\mission.html\">Mission 3</a> ");
    const std::string all = game::LevelSelector(40, "M");
    EXPECT_NE(all.find("missions\\25\\"), std::string::npos);
    EXPECT_EQ(all.find("missions\\26\\"), std::string::npos);

    roster_.current = 0;
    AddPilot(0, "A", "B", 1);
    EXPECT_EQ(Value("levelselector"), "(unset)");
    AddPilot(0, "A", "B", 3);
    // The word passed in is WordOf's "<mission>".
    EXPECT_EQ(Value("levelselector"), game::LevelSelector(3, "<mission>"));
}

// The pilot's mission 25 gives no cheat link; 26 does.
TEST_F(PlaceholdersTest, CheatLinkOnlyPastMissionTwentyFive) {
    AddPilot(4, "A", "B", 25);
    EXPECT_EQ(Value("cheat"), "(unset)");
    AddPilot(4, "A", "B", 26);
    EXPECT_EQ(Value("cheat"), "<a href=\"Menus\\cheatoptions.html\"><cheatoptions></a>");
}

// A slider has one link per step, and the arrow image takes the place of the current step's link.
// Each slider also marks its default step with the default image, and the extreme settings put the
// arrow at the first or last place.
TEST_F(PlaceholdersTest, SlidersPutTheArrowAtTheSetting) {
    menu_.channelVolume[1] = 0.7f;
    const std::string volume = Value("channelvol1");
    EXPECT_EQ(volume.find("<img src=\"Menus\\slidearrow.jpg\">"),
              7 * std::string("<a href=\"command:volume:0:1\"><img src=\"Menus\\slidebar.jpg\"></a>").size());
    EXPECT_NE(volume.find("command:volume:10:1"), std::string::npos);
    EXPECT_EQ(volume.find("command:volume:7:1"), std::string::npos);

    const struct {
        const char* key;
        const char* defaultLink;
        const char* otherLink;
    } defaults[] = {
        {"clipplane", "command:clipplane:600\"><img src=\"Menus\\slidedefault.jpg\">", "command:clipplane:1000\""},
        {"effectsdetail", "command:effectsdetail:700\"><img src=\"Menus\\slidedefault.jpg\">", "command:effectsdetail:5200\""},
        {"gamespeed", "command:gamespeed:1.000000\"><img src=\"Menus\\slidedefault.jpg\">", "command:gamespeed:0.200000\""},
        {"enemyendurance", "command:enemyendurance:1.000000\"><img src=\"Menus\\slidedefault.jpg\">",
         "command:enemyendurance:0.062500\""},
    };
    start_.drawDistance = 2200;  // arrow at the last position
    start_.effectsDetail = 200;  // arrow at the first
    start_.gameSpeed = 2.2f;
    start_.enemyEndurance = 7.5625f;
    for (const auto& d : defaults) {
        const std::string slider = Value(d.key);
        EXPECT_NE(slider.find(d.defaultLink), std::string::npos) << d.key << ": " << slider;
        EXPECT_NE(slider.find(d.otherLink), std::string::npos) << d.key << ": " << slider;
        EXPECT_NE(slider.find("slidearrow.jpg"), std::string::npos) << d.key;
    }
    // The arrow is the last thing in the clip-plane slider, since the setting of 2200 is its last
    // step.
    EXPECT_EQ(Value("clipplane").rfind("<img src=\"Menus\\slidearrow.jpg\">"),
              Value("clipplane").size() - std::string("<img src=\"Menus\\slidearrow.jpg\">").size());
    EXPECT_EQ(Value("effectsdetail").find("<img src=\"Menus\\slidearrow.jpg\">"), 0u);

    // At -0.3 the pitch bar shows magnitude 3 with no link there, while the sign box shows on and
    // links to the same magnitude with a positive sign.
    menu_.pitchSensitivity = -0.3f;
    const std::string pitch = Value("pitchbar");
    EXPECT_NE(pitch.find("command:mousesensitivity:5:0\"><img src=\"Menus\\smslidedefault.jpg\">"), std::string::npos);
    EXPECT_EQ(pitch.find("command:mousesensitivity:3:0"), std::string::npos);
    EXPECT_NE(pitch.find("smslidearrow.jpg"), std::string::npos);
    EXPECT_EQ(Value("pitchsign"), "<a href=\"command:mousesensitivity:3:0\"><img src=\"Menus\\smcheckon.jpg\" "
                                  "rolloversrc=\"Menus\\smcheckonroll.jpg\"></a>");
    EXPECT_NE(Value("throttlesign").find("command:mousesensitivity:-10:2\"><img src=\"Menus\\smcheckoff.jpg\""),
              std::string::npos);
}

// Each check box shows its current state and links to the opposite value: vsync 1 shows on and
// links to 0, boost 0 shows off and links to 1.
TEST_F(PlaceholdersTest, CheckBoxesOfferTheOtherValue) {
    start_.vsync = 1;
    EXPECT_EQ(Value("vsync"), "<a href=\"command:vsync:0\"><img src=\"Menus\\checkon.jpg\" "
                              "rolloversrc=\"Menus\\checkonroll.jpg\"></a>");
    EXPECT_EQ(Value("boost"), "<a href=\"command:cheat:boost:1\"><img src=\"Menus\\checkoff.jpg\" "
                              "rolloversrc=\"Menus\\checkoffroll.jpg\"></a>");
    menu_.hardwareSound = true;
    EXPECT_NE(Value("hardwaresound").find("command:hardwaresound:0"), std::string::npos);
}

// The running video mode is shown in bold without a link, others link by index. The renderer list
// works the same way and is followed by the display choices; with display mode 1 the Borderless
// window entry carries the checked image and display 2 still has a link.
TEST_F(PlaceholdersTest, VideoListsMarkTheRunningChoice) {
    video_.modes = {{640, 480, 16, 1, 0}, {800, 600, 16, 1, 3}};
    video_.runningMode = 1;
    EXPECT_EQ(Value("videomodes"), "<a href=\"command:videomode:0\">640 x 480</a><br><b>800 x 600</b><br>");
    video_.renderers = {{"OpenGL", 0}};
    displayMode_ = 1;
    const std::string renderers = Value("renderers");
    EXPECT_EQ(renderers.find("<b>OpenGL</b><br><br>Display:<br><a href=\"command:display:0\">"), 0u);
    EXPECT_NE(renderers.find("<img src=\"Menus\\smcheckon.jpg\">&nbsp;Borderless window<br>"), std::string::npos);
    EXPECT_NE(renderers.find("command:display:2"), std::string::npos);
}

// Roster keys count slots from 1, so slot index 1 fills name2, rank2 and charopt2. A used slot
// offers deletion and an empty one creation, except during name entry, when charopt1 is left out
// and the instructions change.
TEST_F(PlaceholdersTest, RosterSlotsAndMissionPages) {
    AddPilot(1, "Albert", "Ball", 3);
    EXPECT_EQ(Value("name2"), "Albert Ball");
    EXPECT_EQ(Value("rank2"), game::Rank(0).shortName);
    EXPECT_EQ(Value("charopt2"), "<deletepilot>");
    EXPECT_EQ(Value("charopt1"), "<create>");
    EXPECT_EQ(Value("name1"), "");
    EXPECT_EQ(Value("rosterinstructions"), "<pilotinstructions>");
    flow_.nameEntry = true;
    EXPECT_EQ(Value("charopt1"), "(unset)");
    EXPECT_EQ(Value("rosterinstructions"), "<typeinyourname>");

    const struct {
        float progress;
        std::size_t bars;
    } loads[] = {{0, 0}, {0.01f, 1}, {0.5f, 10}, {1, 20}};
    for (const auto& load : loads) {
        flow_.loadProgress = load.progress;
        EXPECT_EQ(Value("loadbar").size(), load.bars * std::string("<img src=\"Menus\\loadbar.jpg\">").size())
            << load.progress;
    }

    const struct {
        bool campaign;
        int result;
        const char* victory;
        const char* defeat;
    } results[] = {
        {true, 16, "Menus\\victorybrief.html", "Menus\\faileddeath.html"},
        {true, 33, "Menus\\victorybrief.html", "Menus\\faileddeath.html"},
        {true, 34, "Menus\\victorybrief.html", "Menus\\faileddefence.html"},
        {true, 36, "Menus\\victorybrief.html", "Menus\\failedtime.html"},
        {true, 48, "Menus\\victorybrief.html", "Menus\\faileddeath.html"},
        {false, 34, "Menus\\levelselect.html", "Menus\\levelselect.html"},
    };
    // In a campaign, victory always leads to the briefing page, and the defeat page depends on the
    // result: 34 and 36 give their own pages and the other values the death page. Outside a
    // campaign both lead to level select.
    for (const auto& r : results) {
        flow_.campaign = r.campaign;
        flow_.missionResult = r.result;
        EXPECT_EQ(Value("victoryurl"), r.victory) << r.result;
        EXPECT_EQ(Value("defeaturl"), r.defeat) << r.result;
    }
    EXPECT_EQ(Value("quiturl"), "<a href=\"command:quit\"><quit></a>");
    // The quit link and the version text are fixed.
    EXPECT_EQ(Value("version1"), "Port version 0.0.2");
}

}  // namespace
