// plane.ini as outside input: required sections, the armament defaults
// (missing, -1, or a fire rate of 0), junk numbers and sound names.

#include <gtest/gtest.h>

#include <string>

#include "game/landscape/map_settings.h"
#include "game/planes/plane_settings.h"
#include "game/registration/class_registration.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using game::PlaneSettings;
using game::ReadPlaneSettings;

constexpr const char* kPhysics =
    "[physics]\nmass=1\ndivespeed=200\nhighspeed=100\ncruisespeed=60\nclimbspeed=40\nstallspeed=30\naccel=20\n"
    "highlift=1\nlowlift=0.5\nhighroll=90\nlowroll=30\nhighpitch=45\nlowpitch=15\n";
constexpr const char* kCollision = "[collision]\nfrontlength=3\nbacklength=4\ndownlength=1\n";

// The text as a property file read the way the game reads plane.ini.
IVeProperty* Sheet(const std::string& text) {
    // Registration runs on every call, so the sheet loads the same way whichever test runs first
    // or alone.
    RegisterGameClasses(nullptr);
    fixtures::TempFolder folder;
    // plane.ini is a relative name, so it resolves inside the temporary folder. cwd is destroyed
    // before folder at return, which restores the working folder before the temporary one is
    // removed. The returned sheet must therefore already hold the text.
    fixtures::WorkingFolder cwd(folder.path());
    folder.Write("plane.ini", text);
    // The caller owns the sheet and releases it, as ReadText does once the settings are read.
    IVeProperty* sheet = game::LoadPropertyFile("plane.ini");
    EXPECT_NE(sheet, nullptr);
    return sheet;
}

// One read's outcome: the result code, the settings filled in, and the name of the missing
// section, or empty when none is missing.
struct Read {
    VeResult result;
    PlaneSettings settings;
    std::string missing;
};

Read ReadText(const std::string& text) {
    IVeProperty* sheet = Sheet(text);
    Read read;
    // missing stays null unless a section is missing. It is turned into an empty string so the
    // tests can compare it as text.
    const char* missing = nullptr;
    read.result = ReadPlaneSettings(sheet, &read.settings, &missing);
    read.missing = missing ? missing : "";
    sheet->Release();
    return read;
}

// Each case leaves out one of the three required sections. The reader must fail and name that
// section without its brackets.
TEST(PlaneSettings, EachRequiredSectionIsNamedWhenMissing) {
    const struct {
        std::string text;
        const char* missing;
    } cases[] = {
        {std::string(kCollision) + "[armaments]\n", "physics"},
        {std::string(kPhysics) + "[armaments]\n", "collision"},
        {std::string(kPhysics) + kCollision, "armaments"},
    };
    for (const auto& c : cases) {
        const Read read = ReadText(c.text);
        EXPECT_EQ(read.result, kVeFail) << c.missing;
        EXPECT_EQ(read.missing, c.missing);
    }
}

TEST(PlaneSettings, ArmamentDefaultsFireTenBulletsPerSecondContinuously) {
    const struct {
        const char* armaments;
        float fireRate, fireOn, burstCycle;
    } cases[] = {
        {"", 10, 1, 1},                                           // nothing given: continuous fire
        {"firerate=-1\nfireon=-1\nfireoff=-1\n", 10, 1, 1},       // -1 stands for not given
        {"firerate=0\n", 10, 1, 1},                               // no interval of 1 / 0
        {"firerate=junk\nfireon=0.5\n", 10, 0.5f, 0.5f},           // junk keeps the default
        {"firerate=20\nfireon=1\nfireoff=2\n", 20, 1, 3},
    };
    for (const auto& c : cases) {
        const Read read = ReadText(std::string(kPhysics) + kCollision + "[armaments]\n" + c.armaments);
        ASSERT_EQ(read.result, kVeOk) << c.armaments;
        EXPECT_FLOAT_EQ(read.settings.flight.fireRate, c.fireRate) << c.armaments;
        // The interval is always the reciprocal of the rate that was kept, for example 1 / 10 =
        // 0.1 for the defaults.
        EXPECT_FLOAT_EQ(read.settings.flight.fireInterval, 1 / c.fireRate) << c.armaments;
        EXPECT_FLOAT_EQ(read.settings.flight.fireOn, c.fireOn) << c.armaments;
        EXPECT_FLOAT_EQ(read.settings.flight.burstCycle, c.burstCycle) << c.armaments;
    }
}

TEST(PlaneSettings, NumbersAppearanceAndSounds) {
    const Read read = ReadText(std::string(kPhysics) + "[collision]\nfrontlength=abc\n" +
                               "[armaments]\nendurance=40\n[appearance]\ndff=scout.dff\ndiffuse=0.5\n"
                               "[sound]\nengine=VeryLongEngineSoundFileName123.wav\n");
    ASSERT_EQ(read.result, kVeOk);
    const game::FlightValues& f = read.settings.flight;
    EXPECT_FLOAT_EQ(f.highSpeed, 100);
    EXPECT_FLOAT_EQ(f.lowPitch, 15);
    // frontlength=abc is junk and leaves the -1 default. uplength is not given, so it stays -1 as
    // well.
    EXPECT_FLOAT_EQ(f.frontLength, -1);  // junk: the default
    EXPECT_FLOAT_EQ(f.upLength, -1);
    EXPECT_TRUE(read.settings.hasEndurance);
    EXPECT_FLOAT_EQ(read.settings.endurance, 40);
    EXPECT_EQ(read.settings.model, "scout.dff");
    EXPECT_EQ(read.settings.shadow, "");
    EXPECT_FLOAT_EQ(read.settings.diffuse, 0.5f);
    EXPECT_FLOAT_EQ(read.settings.ambient, 1);
    EXPECT_EQ(read.settings.sounds[game::kSoundEngine], std::string("Sound\\VeryLongEngineSoundFileName").substr(0, 31));
    EXPECT_EQ(read.settings.sounds[game::kSoundEngine].size(), 31u);
    EXPECT_EQ(read.settings.sounds[game::kSoundSpiral], "Sound\\Spiral_to_ground.wav");
    EXPECT_EQ(read.settings.sounds[game::kSoundHit], "Sound\\BulletWood1.wav");
}

// Without an endurance key, hasEndurance is false, so a reader of the settings can tell the value
// was never given.
TEST(PlaneSettings, WithoutEnduranceTheArchetypeKeepsItsOwn) {
    const Read read = ReadText(std::string(kPhysics) + kCollision + "[armaments]\n");
    ASSERT_EQ(read.result, kVeOk);
    EXPECT_FALSE(read.settings.hasEndurance);
}

}  // namespace
