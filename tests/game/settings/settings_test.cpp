// The language and its strings, and the settings the menu services read
// at start with their written defaults and the cheat unlock.

#include <gtest/gtest.h>

#include <string>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "framework/ref_counted.h"
#include "game/errors/error_log.h"
#include "game/registration/class_registration.h"
#include "game/settings/language.h"
#include "game/settings/menu_services.h"
#include "game/settings/setting_values.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using fixtures::ReadFile;

// The game object until the game loop is built: nothing but a reference.
class StandInGame final : public RefCounted<TwGameSlots> {};
// Creates the game object for the class table; a non-null outer is refused with kVeNoAggregation,
// otherwise a new object is returned through out.
VeResult CreateStandInGame(IVeUnknown* outer, IVeUnknown** out) {
    if (outer) return kVeNoAggregation;
    *out = new StandInGame;
    return kVeOk;
}
// Registers TwGame with a creator so the menu services can make a game object; kNoGame has the
// same class number and names but no creator, and TearDown installs it so no later test finds this
// one.
constexpr ClassRecord kStandInGame[] = {
    {kClassTwGame, "Tarnwing - Game", "Tarnwing.Game.1.0", "Tarnwing.Game", CreateStandInGame, nullptr, kCategoryNone}};
constexpr ClassRecord kNoGame[] = {
    {kClassTwGame, "Tarnwing - Game", "Tarnwing.Game.1.0", "Tarnwing.Game", nullptr, nullptr, kCategoryNone}};

// Writes the text into a memory stream and rewinds it to the start before Load, which reads from
// the current position; the stream is released after loading and the caller must Release the
// sheet.
IVeProperty* SheetOf(const std::string& text) {
    IVeProperty* sheet = nullptr;
    EXPECT_EQ(Ve_CreateInstance(kClassProperty, kIidProperty, reinterpret_cast<void**>(&sheet)), kVeOk);
    IVeStream* stream = nullptr;
    EXPECT_EQ(Ve_CreateInstance(kClassMemoryStream, kIidStream, reinterpret_cast<void**>(&stream)), kVeOk);
    stream->Write(text.data(), std::uint32_t(text.size()), nullptr);
    stream->Seek(0, kSeekFromStart, nullptr);
    sheet->Load(stream);
    stream->Release();
    return sheet;
}

// Reads a key as text into a 64-character buffer; "(none)" is returned when the section or the key
// fails, so an absent key can be told apart from an empty value.
std::string Value(IVeProperty* sheet, const char* section, const char* key) {
    char text[64] = "";
    if (VeFailed(sheet->SelectSection(section)) || VeFailed(sheet->GetString(key, text, sizeof(text)))) return "(none)";
    return text;
}

class SettingsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameClasses(nullptr); }
    void SetUp() override { TwError_Open((folder_.path() / "TarnwingErrorLog.txt").string().c_str()); }
    // Ends the services and language before the log closes, puts back the creator-less game record
    // and clears CORVUS_VIEWS so none of this reaches the next test.
    void TearDown() override {
        game::EndMenuServices();
        game::ReleaseLanguage();
        TwError_Close();
        RegisterModuleTable(kNoGame, 1);
        fixtures::SetVariable("CORVUS_VIEWS", nullptr);
    }

    fixtures::TempFolder folder_;
    fixtures::WorkingFolder working_{folder_.path()};
};

TEST_F(SettingsTest, ALanguageLongerThanSevenLettersIsRefusedAndLogged) {
    // "portugue" has eight letters, one over the seven allowed, so the language falls back to
    // "english" with a single log line; "deutsch" has exactly seven and is taken.
    IVeProperty* sheet = SheetOf("[language]\nlanguage=portugue\n");
    LogCapture log;
    game::TwGame_ReadSettings(sheet);
    EXPECT_STREQ(game::Language(), "english");
    EXPECT_EQ(log.Count("TwGame_ReadSettings: language \"portugue\" is longer than 7 characters; using \"english\""), 1);
    sheet->Release();

    sheet = SheetOf("[language]\nlanguage=deutsch\n");
    game::TwGame_ReadSettings(sheet);
    EXPECT_STREQ(game::Language(), "deutsch");
    EXPECT_NE(game::MenuStorage(), nullptr);
    sheet->Release();
}

TEST_F(SettingsTest, StringsLoseOneQuoteAtEachEndAndMissingOnesShowTheirKey) {
    // Only the [strings] section counts, so [other] play=wrong is ignored; the 300-character value
    // is cut to 255.
    folder_.Write("language/english/strings.ini",
                  "[other]\nplay=wrong\n[strings]\nplay=\"Play\"\n\"quit\"=Quit\nhalf=\"open\nend=close\"\n"
                  "twice=\"\"both\"\"\n\"\"=empty key\nlong=" +
                      std::string(300, 'x') + "\n");
    IVeProperty* sheet = SheetOf("");
    game::TwGame_ReadSettings(sheet);
    sheet->Release();
    // One quote is taken from each end on its own: "\"open" gives open, "close\"" gives close,
    // "\"\"both\"\"" keeps one pair; a quoted key such as "quit" is found unquoted, the line with
    // key "\"\"" is found under "=", and an absent key yields STRING "key" NOT IN FILE.
    const struct {
        const char* key;
        std::string text;
    } cases[] = {
        {"play", "Play"},     {"quit", "Quit"},          {"half", "open"},
        {"end", "close"},     {"twice", "\"both\""},     {"=", "empty key"},
        {"long", std::string(255, 'x')},
        {"couldnotstartvideo", "STRING \"couldnotstartvideo\" NOT IN FILE"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::GameString(c.key), c.text) << c.key;
}

TEST_F(SettingsTest, WithoutAStringsFileEveryTextIsItsFallback) {
    // With no language/english/strings.ini in the working folder, every lookup falls back to the
    // NOT IN FILE text.
    IVeProperty* sheet = SheetOf("");
    game::TwGame_ReadSettings(sheet);
    sheet->Release();
    EXPECT_EQ(game::GameString("play"), "STRING \"play\" NOT IN FILE");
}

TEST_F(SettingsTest, MenuServicesReadTheSettingsAndWriteTheGraphicsDefaults) {
    RegisterModuleTable(kStandInGame, 1);
    // Character1 is at mission 26, past 25, so the [cheat] values in the sheet are taken.
    folder_.Write("characters.ini", "[Character1]\nforenames=A\nsirname=B\nscore=1\nrank=0\ncampaign=1\nmission=26\n"
                                    "kills=0\ndeaths=0\ngames=1\n");
    fixtures::SetVariable("CORVUS_VIEWS", "3");
    IVeProperty* sheet = SheetOf(
        "[graphics]\nvSync=1\n[cheat]\nboost=1\ninfinite=0\ngamespeed=1.5\nenemyendurance=0.5\n[Player1Roll]\n"
        "sensitivity=-0.3\n[sound]\nchannel1vol=0.700000\nhardwaresound=1\n");
    LogCapture log;
    ASSERT_EQ(game::StartMenuServices(sheet), kVeOk);
    const game::MenuServices& services = game::Services();
    const game::MissionStartRecord& start = services.start;
    // The start record carries its own size, 104.
    EXPECT_EQ(start.size, 104);
    EXPECT_EQ(start.players, 3);
    EXPECT_EQ(log.Count("dev: 3 views (split screen)"), 1);
    EXPECT_EQ(start.drawDistance, 600.0f);
    EXPECT_EQ(start.effectsDetail, 2000);
    // drawdistance and effectsdetail are absent, so the defaults 600 and 2000 are used and written
    // into the sheet as "600.0" and "2000.0".
    EXPECT_EQ(Value(sheet, "graphics", "drawdistance"), "600.0");
    EXPECT_EQ(Value(sheet, "graphics", "effectsdetail"), "2000.0");
    EXPECT_EQ(start.vsync, 1);
    EXPECT_EQ(start.boost, 1);
    EXPECT_EQ(start.infiniteAmmunition, 0);
    EXPECT_EQ(start.invulnerable, 0);
    EXPECT_EQ(start.gameSpeed, 1.5f);
    EXPECT_EQ(start.enemyEndurance, 0.5f);
    // The record points at the very sheet passed in.
    EXPECT_EQ(start.settings, sheet);
    EXPECT_FLOAT_EQ(services.menu.rollSensitivity, -0.3f);
    EXPECT_FLOAT_EQ(services.menu.pitchSensitivity, 0.5f);
    EXPECT_FLOAT_EQ(services.menu.throttleSensitivity, 1.0f);
    EXPECT_FLOAT_EQ(services.menu.channelVolume[0], 1.0f);
    EXPECT_FLOAT_EQ(services.menu.channelVolume[1], 0.7f);
    EXPECT_TRUE(services.menu.hardwareSound);
    // The click sound is not in this folder.
    EXPECT_EQ(log.CountStartingWith("Sound: cannot open Sound\\MenuClick.wav (current directory "), 1) << log.All();
    // A missing volume is not written.
    EXPECT_EQ(Value(sheet, "sound", "channel0vol"), "(none)");
    game::EndMenuServices();
    sheet->Release();
}

TEST_F(SettingsTest, CheatsStayOffUntilAPilotIsPastMission25) {
    RegisterModuleTable(kStandInGame, 1);
    // Character4 is at mission 25, which is not past 25, so boost stays 0 and gamespeed stays 1.0
    // despite the sheet.
    folder_.Write("characters.ini", "[Character4]\nforenames=A\nsirname=B\nscore=1\nrank=0\ncampaign=1\nmission=25\n"
                                    "kills=0\ndeaths=0\ngames=1\n");
    IVeProperty* sheet = SheetOf("[graphics]\ndrawdistance=800\neffectsdetail=junk\n[cheat]\nboost=1\ngamespeed=2\n");
    ASSERT_EQ(game::StartMenuServices(sheet), kVeOk);
    const game::MissionStartRecord& start = game::Services().start;
    EXPECT_EQ(start.boost, 0);
    EXPECT_EQ(start.gameSpeed, 1.0f);
    // CORVUS_VIEWS was cleared by the previous TearDown, so there is one player.
    EXPECT_EQ(start.players, 1);
    EXPECT_EQ(start.drawDistance, 800.0f);
    // Present but unreadable: the default holds and the value stays.
    EXPECT_EQ(start.effectsDetail, 2000);
    EXPECT_EQ(Value(sheet, "graphics", "effectsdetail"), "junk");
    game::EndMenuServices();
    sheet->Release();
}

// With the creator-less TwGame record, StartMenuServices returns kVeFail, but only after the input
// devices are open; the devices keep their ids until EndMenuServices, which resets input to null
// and keyboardDevice to 0.
TEST_F(SettingsTest, WithoutAGameObjectTheServicesFailWithTheirReportAfterTakingInput) {
    RegisterModuleTable(kNoGame, 1);
    IVeProperty* sheet = SheetOf("");
    EXPECT_EQ(game::StartMenuServices(sheet), kVeFail);
    // Input comes before the game object: its devices were opened and
    // acquired, and ending the services lets them go.
    const game::MenuServices& services = game::Services();
    EXPECT_NE(services.keyboardDevice, 0u);
    EXPECT_NE(services.mouseDevice, 0u);
    EXPECT_NE(services.timerDevice, 0u);
    EXPECT_EQ(services.start.keyboardDevice, services.keyboardDevice);
    game::EndMenuServices();
    EXPECT_EQ(services.input, nullptr);
    EXPECT_EQ(services.keyboardDevice, 0u);
    sheet->Release();
    // Closed before reading so the whole log is on disk.
    TwError_Close();
    const std::string errors = fixtures::ReadTextFile(folder_.path() / "TarnwingErrorLog.txt");
    EXPECT_NE(errors.find("twmenu.cpp line 5083: Couldn't create a game component.\n"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Couldn't create input component."), std::string::npos) << errors;
}

// A flag is true for a nonzero number and false for 0, junk or an absent key; "12abc" reads as 12
// from its leading digits; a failed integer read returns false and leaves the output as it was.
TEST(SettingValues, FlagsAndNumbers) {
    RegisterGameClasses(nullptr);
    IVeProperty* sheet = SheetOf("[s]\non=3\noff=0\njunk=x\nreal=0.25\nint=12abc\n");
    ASSERT_EQ(sheet->SelectSection("s"), kVeOk);
    EXPECT_TRUE(game::ReadFlag(sheet, "on"));
    EXPECT_FALSE(game::ReadFlag(sheet, "off"));
    EXPECT_FALSE(game::ReadFlag(sheet, "junk"));
    EXPECT_FALSE(game::ReadFlag(sheet, "absent"));
    float real = -1;
    EXPECT_TRUE(game::ReadFloatSetting(sheet, "real", &real));
    EXPECT_EQ(real, 0.25f);
    int number = -1;
    EXPECT_TRUE(game::ReadIntSetting(sheet, "int", &number));
    EXPECT_EQ(number, 12);
    EXPECT_FALSE(game::ReadIntSetting(sheet, "junk", &number));
    EXPECT_EQ(number, 12);
    sheet->Release();
}

TEST(MenuServiceRules, ViewsAndSoundDrivers) {
    const struct {
        const char* views;
        int players;
    } views[] = {{nullptr, 1}, {"", 1}, {"1", 1}, {"2", 2}, {"4", 4}, {"5", 1}, {"-2", 1}, {"x", 1}};
    for (const auto& c : views) EXPECT_EQ(game::PlayersFromViews(c.views), c.players) << (c.views ? c.views : "null");
    EXPECT_TRUE(game::IsAurealVortexDriver("Aureal - Vortex DirectSound Driver"));
    EXPECT_TRUE(game::IsAurealVortexDriver("Aureal - Vortex DirectSound D2"));
    // A name that only starts with "Aureal - Vortex" is not enough, and null is refused.
    EXPECT_FALSE(game::IsAurealVortexDriver("Aureal - Vortex"));
    EXPECT_FALSE(game::IsAurealVortexDriver(nullptr));
}

}  // namespace
