// corvus_view --map on a copy of the demo folder (offscreen, llvmpipe):
// after 46 frames the picture shows the sky box around the horizon above
// the land, fog thickening towards the far clip, and the sprites of the
// particle systems and weapons fired at frame 30 ahead of the plane.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/leak_options.h"
#include "tests/fixtures/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface{nullptr, SDL_FreeSurface};
    const uint8_t* At(int x, int y) const {
        return static_cast<const uint8_t*>(surface->pixels) + size_t(y) * size_t(surface->pitch) + size_t(x) * 4;
    }
};

struct Mean {
    double r = 0, g = 0, b = 0;
};
Mean MeanOf(const Picture& p, int x0, int y0, int x1, int y1) {
    Mean m;
    const double n = double(x1 - x0) * double(y1 - y0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            m.r += p.At(x, y)[0] / n;
            m.g += p.At(x, y)[1] / n;
            m.b += p.At(x, y)[2] / n;
        }
    return m;
}

TEST(ViewMap, TheDemoMapShowsSkyFogLandAndParticles) {
    fixtures::TempFolder work;
    const fs::path data = work.path() / "game";
    fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);
    fixtures::ChildRun run;
    run.program = CORVUS_VIEW_PROGRAM;
    run.arguments = {"--map", "vale", "--frames", "46"};
    run.workingFolder = data.string();
    run.environment["SDL_VIDEODRIVER"] = "offscreen";
    run.environment["SDL_AUDIODRIVER"] = "dummy";
    run.environment["CORVUS_SCREENSHOT"] = "46";
    run.environment["CORVUS_SCREENSHOT_SERIES"] = std::nullopt;
    run.environment["CORVUS_AA"] = "off";
    run.environment["LSAN_OPTIONS"] = fixtures::GameLeakOptions(work);
    run.timeoutSeconds = 180;
    const fixtures::ChildResult result = fixtures::RunChild(run);
    const std::string log = fixtures::ReadFile(data / "corvus_port.log");
    ASSERT_EQ(result.exitCode, 0) << log;
    EXPECT_EQ(log.find("texture valesky"), std::string::npos) << "every sky face is read\n" << log;

    Picture picture;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(
        SDL_LoadBMP((data / "screenshot.bmp").string().c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded) << SDL_GetError() << "\n" << log;
    picture.surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    picture.width = picture.surface->w;
    picture.height = picture.surface->h;
    const int w = picture.width, h = picture.height;

    // The sky box's top rows: blue sky, bluer than it is red.
    const Mean sky = MeanOf(picture, 0, 0, w, h / 8);
    EXPECT_GT(sky.b, sky.r + 30) << "sky " << sky.r << " " << sky.g << " " << sky.b;
    // Towards the horizon the land is fogged to the map's grey-blue fog
    // colour (150 160 170); close below the camera it keeps its own colours.
    const Mean horizon = MeanOf(picture, 0, h * 9 / 20, w / 8, h / 2);
    EXPECT_NEAR(horizon.r, 150, 40) << "fogged land at the horizon";
    EXPECT_NEAR(horizon.b, 170, 40);
    // The fog thickens with distance: the plane close in front of the
    // camera keeps the white of its wings.
    int white = 0;
    for (int y = h / 2; y < h * 7 / 10; ++y)
        for (int x = w * 35 / 100; x < w * 65 / 100; ++x) {
            const uint8_t* p = picture.At(x, y);
            white += p[0] > 220 && p[1] > 220 && p[2] > 200;
        }
    EXPECT_GT(white, 50) << "an unfogged plane near the camera";
    // The sprites ahead of the plane: warm colours (sparks, hits, clods)
    // that neither the sky, the fog nor the fields show.
    int warm = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = picture.At(x, y);
            warm += p[0] > 180 && p[1] < 140 && p[2] < 90;
        }
    EXPECT_GT(warm, 100) << "sparks and hit sprites";
}

}  // namespace
