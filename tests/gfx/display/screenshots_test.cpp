// Screenshots without a window: names, the Print Screen PNG through its
// writer thread (read back by stb_image), the periodic BMP pictures (read
// back by SDL), and a writer that cannot write.

#include "gfx/display/screenshots.h"
#include "gfx/display/screenshots_internal.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

// The decoder, private to this file, as the referee of the PNG writer.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

namespace shots = gfx::screenshots;


// A picture whose every pixel tells its place: r = x, g = y, b = 7, and an
// alpha that is not opaque (the saved pictures must be).
void Gradient(int width, int height, uint8_t* out) {
    // x and y are stored in a byte, so they read back as coordinates only up to 256 pixels. The
    // tests use at most 20x10.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = out + (size_t(y) * size_t(width) + size_t(x)) * 4;
            pixel[0] = uint8_t(x);
            pixel[1] = uint8_t(y);
            pixel[2] = 7;
            // An alpha of 40 lets the tests see that saved pixels come out opaque (255 in the BMP)
            // or carry no alpha at all (the PNG).
            pixel[3] = 40;
        }
}

// TearDown waits for writer threads with FinishScreenshots before resetting, so no background
// write runs into the next test.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::SetVariable("CORVUS_SCREENSHOT", nullptr);
        fixtures::SetVariable("CORVUS_SCREENSHOT_SERIES", nullptr);
        shots::ResetScreenshotState();
    }
    void TearDown() override {
        gfx::FinishScreenshots();
        SetUp();
    }

    // folder_ is declared before working_, so it exists when working_ is built from its path, and
    // it is destroyed after working_. The tests then find relative names such as Screenshots/...
    // under folder_.
    fixtures::TempFolder folder_;
    fixtures::WorkingFolder working_{folder_.path()};
};

TEST(ScreenshotNames, PngNamesTakeTheTimeAndTheFirstFreeSuffix) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    // tm_mon counts from 0 and tm_year from 1900, so these fields give 2026-03-04 in the names.
    time.tm_mon = 2;
    time.tm_mday = 4;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = 7;
    const std::string first = "Screenshots/corvus_2026-03-04_09-05-07.png";
    const std::string second = "Screenshots/corvus_2026-03-04_09-05-07_2.png";
    const std::string third = "Screenshots/corvus_2026-03-04_09-05-07_3.png";
    const struct {
        std::set<std::string> taken;
        std::string expected;
    } cases[] = {
        {{}, first},
        {{first}, second},
        {{first, second}, third},
        {{second}, first},  // a gap before a taken suffix is used
    };
    for (const auto& c : cases) {
        // The lambda reports which names already exist. The name without a suffix comes first,
        // then _2 and _3, and the first free one wins.
        EXPECT_EQ(shots::PngName(time, [&](const std::string& name) { return c.taken.count(name) > 0; }), c.expected);
    }
}

// The series number is frame / interval, padded to four digits: 6/3 gives 0002. 24690/2 = 12345
// shows a fifth digit is kept, not cut. Without a series the name is fixed.
TEST(ScreenshotNames, PeriodicNamesNumberTheSeriesByFrameOverInterval) {
    const struct {
        bool series;
        int frame, interval;
        const char* expected;
    } cases[] = {
        {false, 6, 3, "screenshot.bmp"},
        {true, 6, 3, "screenshot_0002.bmp"},
        {true, 12345 * 2, 2, "screenshot_12345.bmp"},
    };
    for (const auto& c : cases) EXPECT_EQ(shots::PeriodicName(c.series, c.frame, c.interval), c.expected);
}

TEST_F(ScreenshotTest, PrintScreenTwiceInOneSecondWritesTwoPngFiles) {
    LogCapture log;  // lines come from the writer threads too
    constexpr int kWidth = 20, kHeight = 10;
    for (int i = 0; i < 2; ++i) {
        // Both requests take the same time-stamped name unless the first is already taken, so two
        // files mean the second got a suffix.
        gfx::RequestScreenshot();
        shots::TakeScreenshotsFrom(kWidth, kHeight, Gradient);
    }
    // A frame without a request saves nothing.
    shots::TakeScreenshotsFrom(kWidth, kHeight, Gradient);
    // The files are written on threads, so the folder is read only after FinishScreenshots has
    // waited for them.
    gfx::FinishScreenshots();

    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path() / "Screenshots"))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 2u);
    for (const auto& path : files) {
        const std::string name = "Screenshots/" + path.filename().string();
        EXPECT_EQ(log.Count(name + " saved"), 1) << name;
        int width = 0, height = 0, channels = 0;
        std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
            stbi_load(path.string().c_str(), &width, &height, &channels, 0), stbi_image_free);
        ASSERT_TRUE(pixels) << name;
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        EXPECT_EQ(channels, 3);  // RGB, no alpha
        // The last pixel is at ((10-1)*20 + (20-1))*3 bytes. Its r = 19 and g = 9 prove the rows
        // were not flipped.
        const stbi_uc* last = pixels.get() + ((kHeight - 1) * kWidth + (kWidth - 1)) * 3;
        EXPECT_EQ(last[0], kWidth - 1);
        EXPECT_EQ(last[1], kHeight - 1);  // rows top first
        EXPECT_EQ(last[2], 7);
    }
}

TEST_F(ScreenshotTest, PngThatCannotBeWrittenIsLoggedAsSuch) {
    LogCapture log;  // lines come from the writer threads too
    const std::string path = (folder_.path() / "no such folder" / "picture.png").string();
    std::vector<uint8_t> rgba(4 * 4 * 4, 0);
    // The parent folder does not exist, so the write fails on its thread. After the wait, the
    // failure is logged once and the name is no longer pending.
    shots::WritePngInBackground(path, "picture.png", 4, 4, std::move(rgba));
    gfx::FinishScreenshots();
    EXPECT_EQ(log.Count("picture.png: cannot write the screenshot"), 1);
    EXPECT_FALSE(shots::IsPending("picture.png"));
}

TEST_F(ScreenshotTest, PeriodicBmpEveryNthFrameNumberedInASeries) {
    fixtures::SetVariable("CORVUS_SCREENSHOT", "2");
    fixtures::SetVariable("CORVUS_SCREENSHOT_SERIES", "1");
    LogCapture log;
    // With an interval of 2, frames 2 and 4 are saved as series numbers 2/2 = 1 and 4/2 = 2.
    // Frames 1, 3 and 5 save nothing, and no unnumbered file appears.
    for (int frame = 1; frame <= 5; ++frame) shots::TakeScreenshotsFrom(8, 6, Gradient);

    EXPECT_EQ(log.Count("screenshot_0001.bmp saved (frame 2)"), 1);
    EXPECT_EQ(log.Count("screenshot_0002.bmp saved (frame 4)"), 1);
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "screenshot_0003.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "screenshot.bmp"));

    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(
        SDL_LoadBMP((folder_.path() / "screenshot_0002.bmp").string().c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded) << SDL_GetError();
    EXPECT_EQ(loaded->format->BitsPerPixel, 32);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->w, 8);
    ASSERT_EQ(rgba->h, 6);
    // Pitch is used because surface rows may be padded. Row 5, column 7 should hold r = 7, g = 5,
    // b = 7 from Gradient, with alpha raised from 40 to 255.
    const auto* pixel = static_cast<const uint8_t*>(rgba->pixels) + 5 * rgba->pitch + 7 * 4;
    EXPECT_EQ(pixel[0], 7);
    EXPECT_EQ(pixel[1], 5);
    EXPECT_EQ(pixel[2], 7);
    EXPECT_EQ(pixel[3], 255);
}

TEST_F(ScreenshotTest, PeriodicIntervalIsReadOnceAndNonPositiveMeansOff) {
    // An interval of 0 turns periodic pictures off. That value is cached on the first frame, so
    // setting it to 1 has no effect until ResetScreenshotState.
    fixtures::SetVariable("CORVUS_SCREENSHOT", "0");
    shots::TakeScreenshotsFrom(4, 4, Gradient);
    // Read once: a later change does not count until the state is reset.
    fixtures::SetVariable("CORVUS_SCREENSHOT", "1");
    shots::TakeScreenshotsFrom(4, 4, Gradient);
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "screenshot.bmp"));
    shots::ResetScreenshotState();
    // After the reset the interval is 1, so this frame is saved at once, under the unnumbered name
    // because no series is set.
    shots::TakeScreenshotsFrom(4, 4, Gradient);
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "screenshot.bmp"));
}

}  // namespace
