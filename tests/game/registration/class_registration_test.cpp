// The game's registration of every class group into the class table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "game/registration/class_registration.h"
#include "tests/fixtures/log_capture.h"

namespace {

// Four classes that have names but are never put in the table.
const std::set<std::uint32_t> kNeverRegistered = {kClassDebugCom, kClassDirectMusic, kClassHtmlBrowser,
                                                  kClassHtmlNullBrowser};

// The cursor starts at kClassNone, and each call moves it to the next class in the category. The
// walk stops at the first result that is not kVeOk, which is left in *last; the end of a category
// gives kVeNotFound.
std::vector<std::uint32_t> WalkCategory(std::uint32_t category, VeResult* last) {
    std::vector<std::uint32_t> found;
    std::uint32_t cursor = kClassNone;
    while ((*last = FindClassInCategory(category, &cursor)) == kVeOk) found.push_back(cursor);
    return found;
}

class ClassRegistrationTest : public ::testing::Test {
protected:
    // Registration runs once for the whole suite, and the tests share the resulting class table.
    // The log is kept so a test can check that registration printed nothing.
    static void SetUpTestSuite() {
        LogCapture log;
        RegisterGameClasses(nullptr);
        registrationLog_ = log.Lines();
    }
    static std::vector<std::string> registrationLog_;
};

std::vector<std::string> ClassRegistrationTest::registrationLog_;

TEST_F(ClassRegistrationTest, EveryNamedClassButFourIsRegisteredWithoutComplaint) {
    EXPECT_TRUE(registrationLog_.empty());
    // A name of "?" marks an unused number. Every other number must be registered unless it is one
    // of the four.
    for (std::uint32_t number = 1; number < kClassCount; ++number) {
        bool named = std::string(ClassName(number)) != "?";
        bool expected = named && !kNeverRegistered.count(number);
        EXPECT_EQ(FindRegisteredClass(number) != nullptr, expected) << ClassName(number) << " " << number;
    }
}

// A class lists its own category, when it has one, followed by kCategoryAll last.
TEST_F(ClassRegistrationTest, RecordsCarryTheirTexts) {
    struct Case {
        std::uint32_t number;
        const char* description;
        const char* progId;
        std::uint8_t category;
    };
    const Case cases[] = {
        {kClassMemory, "Memory - Port", "Vesta.Memory.1", kCategoryNone},
        {kClassTwGame, "Tarnwing - Game", "Tarnwing.Game.1.0", kCategoryNone},
        {kClassTwAiGround, "Tarnwing - GroundObjects", "Tarnwing.GroundObjects.1.0", kCategoryNone},
        {kClassDx5Input, "DX5 Input Driver - Vesta", "Vesta.DX5 Input.5.1", kCategoryInputDriver},
        {kClassProperty, "Vesta - Property-file handler", "Vesta.Prop.5.1", kCategoryNone},
        {kClassPointer, "Pointer Wrapper", "Vesta.Pointer", kCategoryNone},
        {kClassWinOs3, "Vesta - Windows OS", "Vesta.WinOS.1", kCategoryNone},
        {kClassStorage2, "Vesta - File Storage", "Vesta.Storage.1", kCategoryNone},
        {kClassImageProc, "Image Process", "Vesta.Image Process.5.1", kCategoryNone},
        {kClassRedbookAudio, "Vesta - Windows Red-book CD Audio", "Vesta.WindowsCDAudioRedbook.5.1", kCategoryNone},
        {kClassSoundRwWav, "Vesta - Standard SoundRW Wav", "Vesta.SoundRWWav.1", kCategorySoundFileReaderWriter},
        {kClassSoundControl, "Vesta - DX Sound Control", "Vesta.DXSoundControl.5.0", kCategorySoundControl},
        {kClassSwRenderer, "SwRenderer", "Vesta.SwRenderer.1", kCategoryRenderer},
        {kClassHttp, "HTTP", "Vesta.HTTP.5.1", kCategoryNetworkTransport},
        {kClassLibTextRenderer, "Vesta - Text Renderer", "Vesta.TextRenderer.5.1", kCategoryNone},
        {kClassStreamedMusic, "Win32StreamedMusic", "Vesta.Win32StreamedMusic.5.1", kCategoryNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ClassName(c.number));
        const RegisteredClass* registered = FindRegisteredClass(c.number);
        ASSERT_NE(registered, nullptr);
        EXPECT_STREQ(registered->description, c.description);
        EXPECT_STREQ(registered->progId, c.progId);
        std::vector<std::uint8_t> categories(registered->categories, registered->categories + registered->categoryCount);
        std::vector<std::uint8_t> expected;
        if (c.category != kCategoryNone) expected.push_back(c.category);
        expected.push_back(kCategoryAll);
        EXPECT_EQ(categories, expected);
    }
}

TEST_F(ClassRegistrationTest, RegistrationOrderDecidesTheCategoryWalk) {
    VeResult last = kVeOk;
    // The raster readers come out newest first, the reverse of the order they were registered in.
    EXPECT_EQ(WalkCategory(kCategoryRasterReaderWriter, &last),
              (std::vector<std::uint32_t>{kClassRasterRwSunRas, kClassRasterRwGeneric, kClassRasterRwPng,
                                          kClassRasterRwJpeg, kClassRasterRwBmp}));
    EXPECT_EQ(last, kVeNotFound);
    EXPECT_EQ(WalkCategory(kCategoryInputDriver, &last), (std::vector<std::uint32_t>{kClassDx5Input}));

    // Every class is in category 0: the walk shows the whole order, newest first.
    std::vector<std::uint32_t> all = WalkCategory(kCategoryAll, &last);
    // kCategoryAll holds every registered class, so its walk counts them all: 74.
    ASSERT_EQ(all.size(), 74u);
    EXPECT_EQ(all.front(), kClassDictTypeTexture);
    // Reading the last 24 from the end gives the oldest registrations in the order they were made.
    std::vector<std::uint32_t> oldest(all.rbegin(), all.rbegin() + 24);
    EXPECT_EQ(oldest, (std::vector<std::uint32_t>{
                          kClassMemory, kClassTwLandscape, kClassTwObject, kClassTwCamera, kClassTwGame,
                          kClassTwPlane, kClassTwAiPlane, kClassTwGroundObject, kClassTwAiGround, kClassTwWeapons,
                          kClassTwMission, kClassRwParticles, kClassInput, kClassDx5Input, kClassProperty,
                          kClassRwRenderer, kClassTextRenderer, kClassFontReader, kClassFontCache,
                          kClassHtmlBlitBrowser, kClassMetaMusic, kClassStreamedMusic, kClassMousePointer,
                          kClassSwRenderer}));
}

TEST_F(ClassRegistrationTest, ClassesThatAreNeverPortedSaySo) {
    LogCapture log;
    // out is first set to a non-null value, so the check below proves that the failing call clears
    // it.
    void* out = &out;
    EXPECT_EQ(Ve_CreateInstance(kClassArchive, kIidUnknown, &out), kVeClassNotRegistered);
    EXPECT_EQ(out, nullptr);
    // The log names the class and its programmatic identifier exactly once.
    EXPECT_EQ(log.Count("class not ported: Archive (Vesta.Archive.1)"), 1);
}

}  // namespace
