// The menu command table against a settings sheet, the roster and a
// stand-in for the actions that need the screen.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "framework/ive_stream.h"
#include "game/menus/menu_commands.h"
#include "game/registration/class_registration.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Records every call in public fields instead of touching the screen. PlayMission records the
// mission and always returns the victory page; ConfirmDelete and EnterName answer with `confirm`
// and `name`, which a test sets before the link that asks.
class RecordingActions : public game::MenuActions {
public:
    std::string PlayMission(int mission) override {
        played.push_back(mission);
        return "Menus\\victory.html";
    }
    // Fixed at 120, so redo's score change can be traced: 500 - 120 = 380.
    int LastMissionScore() override { return 120; }
    void Credits() override { ++credits; }
    void ChangeVideoMode(int mode) override { videoMode = mode; }
    void ChangeRenderer(int renderer) override { rendererChoice = renderer; }
    void ApplyDisplayMode(int mode) override { displayMode = mode; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void SetChannelVolume(int, float) override {}
    void PlayClick(float volume) override { clicks.push_back(volume); }
    void OpenWeb(const std::string& address) override { opened.push_back(address); }
    void CaptureControl(const std::string& link) override { captured = link; }
    bool ConfirmDelete() override { return confirm; }
    // Returns `name` whatever slot is asked for; an empty optional acts as a cancelled entry.
    std::optional<std::string> EnterName(int) override { return name; }
    void SaveRoster() override { ++rosterSaves; }
    void SaveSettings() override { ++settingsSaves; }
    std::string DataFolder() override { return "/data/corvus"; }

    std::vector<int> played;
    // -1 marks a choice that was never made.
    int credits = 0, videoMode = -1, rendererChoice = -1, displayMode = -1;
    float musicVolume = -1;
    std::vector<float> clicks;
    std::vector<std::string> opened;
    std::string captured;
    bool confirm = true;
    std::optional<std::string> name;
    int rosterSaves = 0, settingsSaves = 0;
};

// Writes the text into a memory stream and rewinds it to the start before Load, since the write
// leaves the position at the end. The stream is released here; the caller owns the returned sheet.
IVeProperty* SheetFrom(const std::string& text) {
    IVeProperty* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    IVeStream* stream = CreateInstanceAs<IVeStream>(kClassMemoryStream, kIidStream);
    stream->Write(text.data(), std::uint32_t(text.size()), nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    sheet->Load(stream);
    stream->Release();
    return sheet;
}

class MenuCommandsTest : public ::testing::Test {
protected:
    // Registers the game classes once for the suite, before any CreateInstanceAs in SetUp or
    // SheetFrom.
    static void SetUpTestSuite() { RegisterGameClasses(nullptr); }
    void SetUp() override {
        // Each test starts from a sheet with vSync on and an empty sound section.
        settings_ = SheetFrom("[graphics]\nvSync=1\n[sound]\n");
        ASSERT_NE(settings_, nullptr);
    }
    void TearDown() override { ReleaseObject(settings_); }

    // Builds the command target from the fixture's own sheet, services, roster, flow and actions,
    // so each effect can be read back afterwards. `remembered` is the page a command stays on when
    // it does not move; here it defaults to options.
    game::MenuStep Handle(const std::string& link, const std::string& remembered = "Menus\\options.html") {
        game::MenuCommandTarget target{settings_, services_, roster_, flow_, actions_};
        return game::HandleMenuLink(link, remembered, target);
    }
    // Returns "(none)" when either the section or the key is missing, so a removed key reads as
    // "(none)"; values come back as the stored text, up to 63 characters.
    std::string Setting(const char* section, const char* key) {
        char text[64] = "";
        if (VeFailed(settings_->SelectSection(section)) || VeFailed(settings_->GetString(key, text, sizeof(text))))
            return "(none)";
        return text;
    }
    // Resets the slot to a default pilot before marking it used. Slots are indexed from 0 while
    // character links count from 1, so `characteroption:3` is `slots[2]`.
    game::Pilot& AddPilot(int slot, int mission) {
        game::Pilot& pilot = roster_.slots[std::size_t(slot)];
        pilot = game::Pilot{};
        pilot.used = true;
        pilot.mission = mission;
        return pilot;
    }

    IVeProperty* settings_ = nullptr;
    game::MenuServices services_;
    game::Roster roster_;
    game::MenuFlow flow_;
    RecordingActions actions_;
};

// All cases run in order on one sheet and one set of services, so later links override earlier
// ones. Volume and sensitivity numbers are tenths: `volume:7:1` stores 0.7 for channel 1 and
// `mousesensitivity:-3:0` stores -0.3, with axes 0, 1 and 2 meaning pitch, roll and throttle.
TEST_F(MenuCommandsTest, SettingsCommandsWriteTheSheet) {
    const struct {
        const char* link;
        const char* section;
        const char* key;
        const char* stored;
    } cases[] = {
        {"command:vsync:0", "graphics", "vSync", "(none)"},  // a flag off removes the key
        {"command:vsync:1", "graphics", "vSync", "1"},
        {"command:volume:7:1", "sound", "channel1vol", "0.700000"},
        {"command:volume:0:0", "sound", "channel0vol", "0.000000"},
        {"command:clipplane:1000", "graphics", "drawdistance", "1000.000000"},
        {"command:effectsdetail:700", "graphics", "effectsdetail", "700"},
        {"command:mousesensitivity:-3:0", "Player1Pitch", "sensitivity", "-0.300000"},
        {"command:mousesensitivity:7:1", "Player1Roll", "sensitivity", "0.700000"},
        {"command:mousesensitivity:10:2", "Player1Throttle", "sensitivity", "1.000000"},
        {"command:cheat:boost:1", "cheat", "boost", "1"},
        {"command:cheat:boost:0", "cheat", "boost", "(none)"},
        {"command:cheat:invulnerable:1", "cheat", "invulnerable", "1"},
        {"command:gamespeed:1.400000", "cheat", "gamespeed", "1.400000"},
        {"command:enemyendurance:0.562500", "cheat", "enemyendurance", "0.562500"},
        {"command:hardwaresound:1", "sound", "hardwaresound", "1"},
        {"command:display:2", "graphics", "display", "2"},
    };
    for (const auto& c : cases) {
        const game::MenuStep step = Handle(c.link);
        EXPECT_FALSE(step.quit) << c.link;
        EXPECT_EQ(step.page, "Menus\\options.html") << c.link;
        EXPECT_EQ(Setting(c.section, c.key), c.stored) << c.link;
    }
    EXPECT_FLOAT_EQ(services_.menu.channelVolume[1], 0.7f);
    EXPECT_FLOAT_EQ(services_.menu.pitchSensitivity, -0.3f);
    EXPECT_EQ(services_.start.invulnerable, 1);
    // Zero because `cheat:boost:0` came after `cheat:boost:1`.
    EXPECT_EQ(services_.start.boost, 0);
    EXPECT_FLOAT_EQ(services_.start.gameSpeed, 1.4f);
    EXPECT_EQ(services_.start.effectsDetail, 700);
    EXPECT_EQ(actions_.displayMode, 2);
    ASSERT_EQ(actions_.clicks.size(), 1u);  // channel 1 only, at 0.75 x the new volume
    EXPECT_FLOAT_EQ(actions_.clicks[0], 0.75f * 0.7f);
    // Set by `volume:0:0`: the test expects channel 0's volume to reach SetMusicVolume.
    EXPECT_FLOAT_EQ(actions_.musicVolume, 0.0f);
}

// Each link has a number out of range or unreadable: a volume over 10, a channel or axis outside 0
// to 2, display 3, a negative speed, nan, character slots 0, 7 and 9, and missions 0 and x. Every
// one must stay on the remembered page and write nothing.
TEST_F(MenuCommandsTest, OutOfRangeNumbersChangeNothing) {
    for (const char* link : {"command:volume:7:3", "command:volume:7:-1", "command:volume:11:0", "command:volume:x",
                             "command:mousesensitivity:5:3", "command:display:3", "command:gamespeed:-1",
                             "command:enemyendurance:nan", "characteroption:0", "characteroption:7", "characterplay:9",
                             "play:0", "play:x"}) {
        const game::MenuStep step = Handle(link);
        EXPECT_EQ(step.page, "Menus\\options.html") << link;
    }
    // No channel0vol key proves no `volume` link here stored anything.
    EXPECT_EQ(Setting("sound", "channel0vol"), "(none)");
    EXPECT_EQ(Setting("graphics", "display"), "(none)");
    EXPECT_EQ(Setting("cheat", "gamespeed"), "(none)");
    EXPECT_TRUE(actions_.played.empty());
    EXPECT_EQ(actions_.displayMode, -1);
}

TEST_F(MenuCommandsTest, PagesMissionsAndQuitting) {
    // Only the exact command quits; a longer word that starts with it does not.
    EXPECT_TRUE(Handle("command:quit").quit);
    EXPECT_FALSE(Handle("command:quitter").quit);

    game::Pilot& pilot = AddPilot(0, 30);
    roster_.current = 0;
    // Missions past 25 brief as an earlier one: the checks fit (m - 1) % 25 + 1, so 30 gives 5, 26
    // and 51 give 1, and 25 stays 25.
    EXPECT_EQ(Handle("command:continue").page, "Missions\\5\\mission.html");
    EXPECT_TRUE(flow_.campaign);
    pilot.mission = 25;
    EXPECT_EQ(Handle("command:continue").page, "Missions\\25\\mission.html");
    EXPECT_EQ(game::BriefingPage(26), "Missions\\1\\mission.html");
    EXPECT_EQ(game::BriefingPage(51), "Missions\\1\\mission.html");

    // A play link plays that mission and returns the page PlayMission gives.
    EXPECT_EQ(Handle("play:12").page, "Menus\\victory.html");
    pilot.mission = 8;
    pilot.score = 500;
    // Redo steps the pilot back from 8 to 7, takes LastMissionScore's 120 off 500, and plays
    // mission 7; replay then plays 7 again without changing the pilot.
    Handle("command:redo");
    EXPECT_EQ(pilot.mission, 7);
    EXPECT_EQ(pilot.score, 380);
    Handle("command:replay");
    EXPECT_EQ(actions_.played, (std::vector<int>{12, 7, 7}));

    EXPECT_EQ(Handle("command:credits").page, "Menus\\main.html");
    EXPECT_EQ(actions_.credits, 1);
    // These commands all stay on the remembered page.
    EXPECT_EQ(Handle("command:timeout", "Menus\\play.html").page, "Menus\\play.html");
    EXPECT_EQ(Handle("command:devmission", "Menus\\play.html").page, "Menus\\play.html");
    EXPECT_EQ(Handle("command:packs:select:1", "Menus\\play.html").page, "Menus\\play.html");

    // Main turns campaign play off; leaving options for main saves the settings.
    EXPECT_EQ(Handle("menus\\MAIN.html", "Menus\\play.html").page, "menus\\MAIN.html");
    EXPECT_FALSE(flow_.campaign);
    EXPECT_EQ(actions_.settingsSaves, 0);
    Handle("Menus\\main.html", "menus\\Options.html");
    EXPECT_EQ(actions_.settingsSaves, 1);
    // Going to options from main does not save; only leaving options for main does.
    EXPECT_EQ(Handle("Menus\\options.html", "Menus\\main.html").page, "Menus\\options.html");

    EXPECT_EQ(Handle("command:videomode:2").page, "Menus\\options.html");
    EXPECT_EQ(actions_.videoMode, 2);
    // Control links are handed whole to CaptureControl.
    Handle("control:Player1Roll:1:0");
    EXPECT_EQ(actions_.captured, "control:Player1Roll:1:0");
}

TEST_F(MenuCommandsTest, WebAndFileLinks) {
    EXPECT_EQ(Handle("http://example.org/", "Menus\\play.html").page, "Menus\\play.html");
    // A file link is opened too, but moves to the main page instead of staying.
    EXPECT_EQ(Handle("file://localhost/readme.txt", "Menus\\play.html").page, "Menus\\main.html");
    // A file link that climbs out with .. must open nothing, leaving two entries in `opened`.
    Handle("file://localhost/../../etc/passwd");
    ASSERT_EQ(actions_.opened.size(), 2u);
    EXPECT_EQ(actions_.opened[0], "http://example.org/");
    // Only that the opened text contains the file name is checked.
    EXPECT_NE(actions_.opened[1].find("readme.txt"), std::string::npos);
}

TEST_F(MenuCommandsTest, RosterCreatesChoosesAndDeletesPilots) {
    actions_.name = "Albert Edward Ball";
    // An option link on an empty slot creates a pilot there from the entered name, split at the
    // last space, starting at mission 1 of campaign 1; it becomes current, name entry ends, and
    // the play page follows.
    EXPECT_EQ(Handle("characteroption:3", "Menus\\Roster.html").page, "Menus\\play.html");
    const game::Pilot& made = roster_.slots[2];
    EXPECT_TRUE(made.used);
    EXPECT_STREQ(made.forenames, "Albert Edward");
    EXPECT_STREQ(made.surname, "Ball");
    EXPECT_EQ(made.mission, 1);
    EXPECT_EQ(made.campaign, 1);
    EXPECT_EQ(roster_.current, 2);
    EXPECT_FALSE(flow_.nameEntry);

    actions_.name = "Mannock";
    // A one-word name becomes the surname with empty forenames.
    Handle("characteroption:5", "Menus\\Roster.html");
    EXPECT_STREQ(roster_.slots[4].forenames, "");
    EXPECT_STREQ(roster_.slots[4].surname, "Mannock");

    // A cancelled entry empties the slot again.
    actions_.name.reset();
    EXPECT_EQ(Handle("characteroption:1", "Menus\\Roster.html").page, "Menus\\play.html");
    EXPECT_FALSE(roster_.slots[0].used);

    // A play link on a used slot makes it current and moves to the play page.
    EXPECT_EQ(Handle("characterplay:3", "Menus\\Roster.html").page, "Menus\\play.html");
    EXPECT_EQ(roster_.current, 2);
    EXPECT_EQ(Handle("characterplay:2", "Menus\\Roster.html").page, "Menus\\Roster.html");  // empty slot
    EXPECT_EQ(roster_.current, 2);

    // Deleting asks first.
    actions_.confirm = false;
    EXPECT_EQ(Handle("characteroption:3", "Menus\\Roster.html").page, "Menus\\Roster.html");
    EXPECT_TRUE(roster_.slots[2].used);
    actions_.confirm = true;
    // An option link on a used slot deletes the pilot once confirmed; since slot 2 was current,
    // current moves to slot 4, the other pilot left, and to -1 when that one goes too.
    Handle("characteroption:3", "Menus\\Roster.html");
    EXPECT_FALSE(roster_.slots[2].used);
    EXPECT_EQ(roster_.current, 4);  // the pilot left
    Handle("characteroption:5", "Menus\\Roster.html");
    EXPECT_EQ(roster_.current, -1);

    actions_.name.reset();
    EXPECT_EQ(Handle("characteroption:2", "Menus\\Roster.html").page, "Menus\\main.html");  // cancelled, no pilot
    // Nine roster links ran since the test began; only `characterplay:2` saved nothing, leaving 8.
    EXPECT_EQ(actions_.rosterSaves, 8);  // every roster command but a play of an empty slot
}

// A control-default file replaces every binding section: Player1Roll takes the file's sensitivity
// and loses its key, Player1Fire loses its key, and graphics is left alone. The working folder is
// switched so the relative file name resolves in the temporary folder.
TEST_F(MenuCommandsTest, ControlDefaultsReplaceTheBindingSections) {
    fixtures::TempFolder folder;
    fixtures::WorkingFolder working(folder.path());
    folder.Write("defaults.ini", "[Player1Roll]\nsensitivity=0.5\n");
    // Replaces the sheet SetUp made; TearDown then releases this one.
    ReleaseObject(settings_);
    settings_ = SheetFrom("[Player1Roll]\nsensitivity=0.9\nkey=1\n[Player1Fire]\nkey=2\n[graphics]\nvSync=1\n");
    EXPECT_EQ(Handle("controldefault:defaults.ini").page, "Menus\\options.html");
    EXPECT_EQ(Setting("Player1Roll", "sensitivity"), "0.5");
    EXPECT_EQ(Setting("Player1Roll", "key"), "(none)");
    EXPECT_EQ(Setting("Player1Fire", "key"), "(none)");
    EXPECT_EQ(Setting("graphics", "vSync"), "1");
    // A missing file leaves the bindings.
    Handle("controldefault:missing.ini");
    EXPECT_EQ(Setting("Player1Roll", "sensitivity"), "0.5");
}

}  // namespace
