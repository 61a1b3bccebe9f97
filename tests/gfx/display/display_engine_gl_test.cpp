// The engine's life cycle on SDL's offscreen driver: the window the OS
// component's wanted size and title ask for (its defaults when none lives),
// attached to the component, started, a camera raster shown as game and
// menu frames, closed with nothing left open; and a failed start that
// leaves nothing open either.

#include <gtest/gtest.h>

#include <SDL.h>

#include <iterator>
#include <string>
#include <vector>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "gfx/display/display.h"
#include "gfx/core/raster.h"
#include "platform/os_component/os_component.h"
#include "platform/os_component/interfaces.h"
#include "render/gl/render_target.h"
#include "startup/log.h"
#include "tests/fixtures/loaded_libraries.h"
#include "tests/fixtures/log_capture.h"

namespace {

bool VideoStillStarted() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

TEST(DisplayEngine, OpensShowsAndClosesTheWindowWithoutAnOsComponent) {
    LogCapture log;
    ASSERT_TRUE(gfx::InitEngine());
    ASSERT_TRUE(gfx::AttachRandomPlugin());
    ASSERT_TRUE(gfx::AttachWorldPlugin());
    ASSERT_TRUE(gfx::OpenEngine()) << log.All();
    fixtures::KeepLoadedLibraries();

    SDL_Window* window = gfx::EngineWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(log.CountStartingWith("PortOS: window 640x480 \"The Corvus\"") > 0) << log.All();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "The Corvus");
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN, 0u);
    // A second open keeps the window it has.
    ASSERT_TRUE(gfx::OpenEngine());
    EXPECT_EQ(gfx::EngineWindow(), window);

    ASSERT_GT(gfx::NumVideoModes(), 0);
    EXPECT_TRUE(log.CountStartingWith("RW: desktop ") > 0) << log.All();
    EXPECT_FALSE(gfx::SetVideoMode(gfx::NumVideoModes()));
    EXPECT_FALSE(gfx::SetVideoMode(-1));
    ASSERT_TRUE(gfx::SetVideoMode(0));
    const gfx::VideoMode mode = gfx::VideoModeInfo(0);
    EXPECT_EQ(mode.width, 640);
    EXPECT_EQ(mode.height, 480);
    EXPECT_EQ(gfx::VideoModeInfo(gfx::NumVideoModes()).width, 0);
    ASSERT_TRUE(gfx::StartEngine());
    EXPECT_TRUE(log.CountStartingWith("RW: started, 640x480, ") > 0) << log.All();

    gfx::Raster* raster = gfx::CreateRaster(640, 480, 0, gfx::kRasterCamera);
    ASSERT_NE(raster, nullptr);
    for (int frame = 0; frame < 3; ++frame) gfx::ShowRaster(raster, true);
    gfx::MarkMenuFrame();
    gfx::ShowRaster(raster, false);
    gfx::ShowMenuRaster(raster, false);
    EXPECT_TRUE(log.CountStartingWith("Frame rate limits: game ") > 0) << log.All();
    gfx::DestroyRaster(raster);

    // Exclusive full screen (the offscreen monitor takes any size), then
    // back: unknown values are a plain window of the mode's size.
    gfx::SetDisplayMode(2);
    EXPECT_EQ(gfx::GetDisplayMode(), 2);
    EXPECT_TRUE(log.CountStartingWith("RW: full screen ") > 0 || log.CountStartingWith("RW: the monitor has no 640x480 mode") > 0) << log.All();
    gfx::SetDisplayMode(7);
    EXPECT_EQ(gfx::GetDisplayMode(), 0);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);

    ASSERT_TRUE(gfx::CloseEngine());
    EXPECT_EQ(gfx::EngineWindow(), nullptr);
    EXPECT_EQ(port::os::GetWindow(), nullptr);
    EXPECT_FALSE(VideoStillStarted());
}

TEST(DisplayEngine, WindowTakesTheOsComponentsWantedSizeAndTitleAndIsAttached) {
    static const ClassRecord kRecords[] = {
        {kClassWinOs, "Vesta - Windows OS", "Vesta.WinOS.1", "Vesta.WinOS", CreatePortOs, nullptr, kCategoryNone},
    };
    RegisterModuleTable(kRecords, std::size(kRecords));
    void* out = nullptr;
    ASSERT_GE(Ve_CreateInstance(kClassWinOs, kIidWin32, &out), 0);
    IVeWin32* win32 = static_cast<IVeWin32*>(out);
    ASSERT_EQ(win32->SetTitle("Corvus under test"), kVeOk);
    ASSERT_EQ(win32->Init(0, 0, 0), kVeOk);

    LogCapture log;
    ASSERT_EQ(win32->SetSize(0, 600), kVeOk);
    EXPECT_FALSE(gfx::OpenEngine());
    EXPECT_TRUE(log.CountStartingWith("RW: the wanted window size 0x600 is empty") > 0) << log.All();
    EXPECT_EQ(gfx::EngineWindow(), nullptr);

    ASSERT_EQ(win32->SetSize(800, 600), kVeOk);
    ASSERT_TRUE(gfx::OpenEngine());
    fixtures::KeepLoadedLibraries();
    SDL_Window* window = gfx::EngineWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(port::os::GetWindow(), window);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Corvus under test");
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);

    ASSERT_TRUE(gfx::CloseEngine());
    EXPECT_EQ(port::os::GetWindow(), nullptr);
    EXPECT_EQ(win32->Release(), 0u);
    EXPECT_FALSE(VideoStillStarted());
}

// Every mode draws over the whole window, also where the driver keeps a
// window's surface at the size it was made with (the offscreen driver
// these tests run on): the picture of an 800 x 600 mode started in a
// 640 x 480 window reaches all four corners.
TEST(DisplayEngine, AModeOfAnotherSizeDrawsOverTheWholeWindow) {
    ASSERT_TRUE(gfx::OpenEngine());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "offscreen") {
        ASSERT_TRUE(gfx::CloseEngine());
        // Window systems resize the surface with the window; reading back
        // a hidden window's pixels there is not reliable (wine).
        GTEST_SKIP() << "the surface replacement is the offscreen driver's";
    }
    fixtures::KeepLoadedLibraries();
    int mode = -1;
    for (int i = 0; i < gfx::NumVideoModes(); ++i)
        if (gfx::VideoModeInfo(i).width == 800 && gfx::VideoModeInfo(i).height == 600) mode = i;
    ASSERT_GE(mode, 0);
    ASSERT_TRUE(gfx::SetVideoMode(mode));
    ASSERT_TRUE(gfx::StartEngine());
    SDL_Window* window = gfx::EngineWindow();
    ASSERT_NE(window, nullptr);
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 600);

    render::SetWindowSize(width, height);
    render::SetRenderTarget(nullptr);
    const float red[4] = {1, 0, 0, 1};
    render::Clear(red, false);
    const int corners[][2] = {{0, 0}, {799, 0}, {0, 599}, {799, 599}};
    for (const auto& corner : corners) {
        std::uint8_t pixel[4] = {};
        render::ReadPixels(corner[0], corner[1], 1, 1, pixel);
        EXPECT_EQ(pixel[0], 255) << corner[0] << ", " << corner[1];
        EXPECT_EQ(pixel[1], 0) << corner[0] << ", " << corner[1];
    }
    ASSERT_TRUE(gfx::CloseEngine());
    EXPECT_EQ(port::os::GetWindow(), nullptr);
}

TEST(DisplayEngine, FailedStartLeavesNothingOpen) {
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const std::string saved = driver ? driver : "";
    SDL_setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    LogCapture log;
    const bool opened = gfx::OpenEngine();
    SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(log.CountStartingWith("RW: SDL video could not start: ") > 0) << log.All();
    EXPECT_EQ(gfx::EngineWindow(), nullptr);
    EXPECT_EQ(port::os::GetWindow(), nullptr);
    EXPECT_FALSE(VideoStillStarted());
    EXPECT_TRUE(gfx::CloseEngine());
}

}  // namespace
