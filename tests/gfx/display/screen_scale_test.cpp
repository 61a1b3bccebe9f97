// Menu and HUD scales: the rules as tables, then the read-once settings,
// the menu image's display transform and the log line through the calls
// the menus make.

#include "gfx/display/screen_scale.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/images/side_tables.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/environment.h"

namespace {

namespace scale = gfx::screen_scale;


// These are all the variables the fixture clears, so a value one test sets cannot reach the next
// test through the environment.
constexpr const char* kVariables[] = {"CORVUS_MENU_NOSCALE", "CORVUS_MENU_NOSTRETCH", "CORVUS_MENU_STRETCH",
                                      "CORVUS_HUD_SCALE"};

class ScreenScaleTest : public ::testing::Test {
protected:
    // The variables are cleared before the cached settings are reset, so the next read sees an
    // empty environment. TearDown repeats the same steps.
    void SetUp() override {
        for (const char* name : kVariables) fixtures::SetVariable(name, nullptr);
        scale::ResetScreenScale();
    }
    void TearDown() override { SetUp(); }
};

// Against the 640x480 menu, 1600x900 gives 1600/640 = 2.5 across and 900/480 = 1.875 down.
// Unstretched, both take the smaller value, 1.875. For 800x1200 the smaller is 800/640 = 1.25.
// 320x240 would give 0.5 but stays at 1, and noScale gives 1 even when stretch is asked for.
TEST(ScreenScaleRules, MenuScaleStretchesOrKeepsProportionsAndNeverShrinks) {
    const struct {
        int width, height;
        bool noScale, stretch;
        float x, y;
    } cases[] = {
        {1600, 900, false, true, 2.5f, 1.875f},
        {1600, 900, false, false, 1.875f, 1.875f},
        {800, 1200, false, false, 1.25f, 1.25f},
        {640, 480, false, true, 1, 1},
        {320, 240, false, true, 1, 1},
        {1600, 900, true, true, 1, 1},
    };
    for (const auto& c : cases) {
        const scale::MenuScale s = scale::ComputeMenuScale(c.width, c.height, c.noScale, c.stretch);
        EXPECT_FLOAT_EQ(s.x, c.x) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(s.y, c.y) << c.width << "x" << c.height;
    }
}

// noStretch wins whenever it is non-null, even when empty. Otherwise the stretch variable decides,
// then the setting, and with none of them stretching is on. A setting of "2" counts as on.
TEST(ScreenScaleRules, StretchChoiceTakesTheFirstSourceThatIsThere) {
    const struct {
        const char *noStretch, *stretch, *setting;
        bool expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, true},
        {"", "1", "1", false},  // set, even empty, means no stretching
        {nullptr, "0", "1", false},
        {nullptr, "1", "0", true},
        {nullptr, nullptr, "0", false},
        {nullptr, nullptr, "2", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scale::StretchChoice(c.noStretch, c.stretch, c.setting), c.expected)
            << (c.stretch ? c.stretch : "-") << " " << (c.setting ? c.setting : "-");
}

// A variable that is present but not a positive number ("0", "-1", "big") does not pass on to the
// setting: in the "0" case the setting 3 is ignored and 1440 rows give 2.
TEST(ScreenScaleRules, HudScaleFromVariableOrSettingElseScreenHeight) {
    const struct {
        const char *variable, *setting;
        int height;
        float expected;
    } cases[] = {
        {"2", "3", 480, 2},
        {nullptr, "1.5", 2160, 1.5f},
        {nullptr, nullptr, 480, 1},
        {nullptr, nullptr, 1080, 1.5f},
        {nullptr, nullptr, 2160, 3},
        {"0", "3", 1440, 2},  // not above 0: the screen decides
        {"-1", nullptr, 720, 1},
        {"big", nullptr, 720, 1},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(scale::HudScaleFor(c.variable, c.setting, c.height), c.expected)
            << (c.variable ? c.variable : "-") << " " << (c.setting ? c.setting : "-") << " " << c.height;
}

// At 1.875 the screen shows 1600/1.875 = 853.3 menu columns, about 106.7 more than 640 on each
// side, so left becomes -106 and right 745. 900/1.875 = 480 rows exactly, so top and bottom hold.
// The tall case shows 960 rows, 240 extra at each end.
TEST(ScreenScaleRules, MenuBoundsReachTheEdgesOfWhatTheScreenShows) {
    struct Rect {
        int left, top, right, bottom;
    };
    const struct {
        scale::MenuScale scale;
        int width, height;
        Rect in, out;
    } cases[] = {
        // 1600 x 900 unstretched: 1600 / 1.875 = 853.3 menu columns.
        {{1.875f, 1.875f}, 1600, 900, {0, 0, 639, 479}, {-106, 0, 745, 479}},
        {{1.875f, 1.875f}, 1600, 900, {10, 20, 100, 200}, {-106, 20, 745, 479}},
        {{1.875f, 1.875f}, 1600, 900, {-5, 0, 800, 479}, {-5, 0, 800, 479}},  // already wider
        // Stretched, the screen shows exactly the menu.
        {{2.5f, 1.875f}, 1600, 900, {0, 0, 639, 479}, {0, 0, 639, 479}},
        // A tall screen widens up and down.
        {{1, 1}, 640, 960, {0, 0, 639, 479}, {0, -240, 639, 719}},
    };
    for (const auto& c : cases) {
        Rect r = c.in;
        scale::WidenToScreen(c.scale, c.width, c.height, &r.left, &r.top, &r.right, &r.bottom);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
}

TEST_F(ScreenScaleTest, SetupRegistersTheMenuImageTransformLogsAndKeepsTheScale) {
    LogCapture log;
    // The side tables key on the pointer alone, so the address of a local int serves as an image
    // that is never read.
    int image = 0;  // only its identity matters to the side tables
    const auto* menuImage = reinterpret_cast<const IPortImage*>(&image);

    fixtures::SetVariable("CORVUS_MENU_NOSTRETCH", "1");
    // With NOSTRETCH set the scale is 1.875 both ways, and the transform's centre is half the
    // 1600x900 screen, 800 by 450.
    gfx::SetupMenuScale(&image, 1600, 900);
    EXPECT_FALSE(gfx::MenusStretched());
    EXPECT_EQ(log.Count("Menus: 1600x900 screen, menu scale 1.875 x 1.875"), 1);
    const auto transform = port::images::DisplayTransformOf(menuImage);
    ASSERT_TRUE(transform);
    EXPECT_FLOAT_EQ(transform->scaleX, 1.875f);
    EXPECT_FLOAT_EQ(transform->scaleY, 1.875f);
    EXPECT_FLOAT_EQ(transform->centreX, 800);
    EXPECT_FLOAT_EQ(transform->centreY, 450);
    int left = 0, top = 0, right = 639, bottom = 479;
    // MenuBounds uses the scale and screen stored by SetupMenuScale, so it matches the -106..745
    // that WidenToScreen gave for the same input.
    gfx::MenuBounds(&left, &top, &right, &bottom);
    EXPECT_EQ(left, -106);
    EXPECT_EQ(right, 745);

    // The stretch choice was read once: unsetting the variable changes
    // nothing until the state is reset.
    fixtures::SetVariable("CORVUS_MENU_NOSTRETCH", nullptr);
    EXPECT_FALSE(gfx::MenusStretched());
    // Only after the reset is the environment read again. With no variable set, stretching is on
    // by default, which gives 2.5 across.
    scale::ResetScreenScale();
    gfx::SetupMenuScale(&image, 1600, 900);
    EXPECT_TRUE(gfx::MenusStretched());
    EXPECT_EQ(log.Count("Menus: 1600x900 screen, menu scale 2.500 x 1.875"), 1);
    EXPECT_FLOAT_EQ(port::images::DisplayTransformOf(menuImage)->scaleX, 2.5f);

    // Unscaled, the transform entry goes away (scales of 1 and 1).
    fixtures::SetVariable("CORVUS_MENU_NOSCALE", "1");
    gfx::SetupMenuScale(&image, 1600, 900);
    EXPECT_FALSE(port::images::DisplayTransformOf(menuImage));
    // This drops the side-table entry keyed by this stack address, so it does not outlast the
    // test.
    port::images::ForgetImage(menuImage);
}

// Before any setup MenuBounds leaves the rectangle alone. A 0-wide screen logs and stores no
// scale, so the second call leaves it alone too, and a null image is accepted.
TEST_F(ScreenScaleTest, BoundsStayAsGivenBeforeSetupAndForAnEmptyScreen) {
    LogCapture log;
    int left = 0, top = 0, right = 639, bottom = 479;
    gfx::MenuBounds(&left, &top, &right, &bottom);
    gfx::SetupMenuScale(nullptr, 0, 900);
    gfx::MenuBounds(&left, &top, &right, &bottom);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 639);
    EXPECT_EQ(log.Count("Menus: no menu scale for a 0x900 screen"), 1);
}

// The first call caches 3 from the variable and keeps it after the variable is gone. After the
// reset, nothing is set, so 1440 rows give 2, as in the rules table.
TEST_F(ScreenScaleTest, HudSettingIsReadOnce) {
    fixtures::SetVariable("CORVUS_HUD_SCALE", "3");
    EXPECT_FLOAT_EQ(gfx::HudScale(720), 3);
    fixtures::SetVariable("CORVUS_HUD_SCALE", nullptr);
    EXPECT_FLOAT_EQ(gfx::HudScale(720), 3);
    scale::ResetScreenScale();
    EXPECT_FLOAT_EQ(gfx::HudScale(1440), 2);
}

}  // namespace
