// corvus_view as a whole program on the offscreen video driver (llvmpipe):
// a clump and a world written by the stream fixtures are shown for three
// frames with a screenshot each frame, and the last picture is checked: how
// much of it the model covers, the colour at the centre, and that lights,
// fog and FXAA change it as they should; once also in a real X window under
// xvfb-run, which must show the same picture. With the demo shader pack:
// the modern look's shadow of a floating box falls where the time of day's
// sun puts it. Also its command-line failures.

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/fixtures/child_process.h"
#include "tests/fixtures/leak_options.h"
#include "tests/fixtures/rw_streams.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using fixtures::TempFolder;

constexpr gfx::RGBA kBackground = {64, 96, 140, 255};  // corvus_view's clear colour
// Far from the background in brightness too: FXAA finds edges by luma.
constexpr gfx::RGBA kPrelight = {200, 190, 90, 255};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string log;
    const uint8_t* At(int x, int y) const { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

bool Near(const uint8_t* pixel, gfx::RGBA colour, int tolerance) {
    return std::abs(pixel[0] - colour.r) <= tolerance && std::abs(pixel[1] - colour.g) <= tolerance &&
           std::abs(pixel[2] - colour.b) <= tolerance;
}

double Coverage(const Picture& picture) {
    size_t covered = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) covered += !Near(picture.At(x, y), kBackground, 6);
    return double(covered) / (double(picture.width) * double(picture.height));
}

// Mean absolute difference per channel, 0..255.
double MeanDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c]));
    return sum / (double(a.rgba.size()) / 4 * 3);
}

// Pixels that are neither the background nor the model's flat colour: the
// blend an anti-aliased edge makes.
int IntermediatePixels(const Picture& picture, gfx::RGBA model) {
    int count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            count += !Near(p, kBackground, 4) && !Near(p, model, 4);
        }
    return count;
}

gfx::V3d Scaled(gfx::V3d a, float s) { return {a.x * s, a.y * s, a.z * s}; }
gfx::V3d Sum(gfx::V3d a, gfx::V3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

// A box's six faces (half size `half` round `centre`) with face normals,
// all prelit alike, so that without lights the whole box is one colour.
void AddBox(fixtures::RwGeometry& g, gfx::V3d centre, gfx::V3d half, gfx::RGBA prelight) {
    const gfx::V3d axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float halves[3] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {1.0f, -1.0f}) {
            const int uAxis = (axis + 1) % 3, vAxis = (axis + 2) % 3;
            const gfx::V3d n = Scaled(axes[axis], sign);
            const gfx::V3d u = Scaled(axes[uAxis], sign * halves[uAxis]);
            const gfx::V3d v = Scaled(axes[vAxis], halves[vAxis]);
            const gfx::V3d middle = Sum(centre, Scaled(n, halves[axis]));
            const uint16_t first = uint16_t(g.positions.size());
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& c : corners) {
                g.positions.push_back(Sum(middle, Sum(Scaled(u, c[0]), Scaled(v, c[1]))));
                g.normals.push_back(n);
                g.prelight.push_back(prelight);
            }
            // Counter-clockwise seen from outside (u x v = n).
            g.triangles.push_back({{first, uint16_t(first + 1), uint16_t(first + 2)}, 0});
            g.triangles.push_back({{first, uint16_t(first + 2), uint16_t(first + 3)}, 0});
        }
}

fixtures::RwClump OneGeometryClump(const fixtures::RwGeometry& g) {
    fixtures::RwClump clump;
    clump.frames.push_back({});
    clump.geometries.push_back(g);
    clump.atomics.push_back({0, 0, 5});
    return clump;
}

fixtures::RwGeometry LitGeometry() {
    fixtures::RwGeometry g;
    g.flags = 0x02 | 0x08 | 0x10 | 0x20;  // positions, prelit, normals, lit
    g.meshList = true;
    g.materials.push_back({});
    return g;
}

// A cube of side 2 about the origin.
fixtures::RwClump CubeClump(gfx::RGBA prelight = kPrelight) {
    fixtures::RwGeometry g = LitGeometry();
    AddBox(g, {0, 0, 0}, {1, 1, 1}, prelight);
    return OneGeometryClump(g);
}

// A box of side 2 floating over a flat ground square: its shadow falls on
// the ground where the sun puts it.
constexpr gfx::V3d kFloatingBox = {0, 5, 0};
constexpr float kGroundHalf = 8;
fixtures::RwClump BoxOverGround() {
    fixtures::RwGeometry g = LitGeometry();
    AddBox(g, kFloatingBox, {1, 1, 1}, {170, 170, 170, 255});
    AddBox(g, {0, -0.5f, 0}, {kGroundHalf, 0.5f, kGroundHalf}, {150, 150, 150, 255});
    return OneGeometryClump(g);
}

class ViewPictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TempFolder;
        ASSERT_TRUE(fixtures::WriteBinaryFile((folder_->path() / "cube.dff").string(),
                                              fixtures::WriteClump(CubeClump())));
        ASSERT_TRUE(fixtures::WriteBinaryFile((folder_->path() / "white.dff").string(),
                                              fixtures::WriteClump(CubeClump({255, 255, 255, 255}))));
        ASSERT_TRUE(fixtures::WriteBinaryFile((folder_->path() / "floating.dff").string(),
                                              fixtures::WriteClump(BoxOverGround())));
        ASSERT_TRUE(fixtures::WriteBinaryFile((folder_->path() / "land.bsp").string(),
                                              fixtures::WriteWorld(fixtures::LandscapeWorld(2, 2, 4))));
        leakOptions_ = fixtures::GameLeakOptions(*folder_);
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // Runs corvus_view for three frames in a fresh working folder and reads
    // the last frame's screenshot.
    // With a virtual X server, corvus_view opens a real window under xvfb-run.
    // `extra` sets more variables; `daylight` puts the demo shader pack into
    // the working folder's shaders/, less the file `dropped` names.
    static Picture Show(const std::string& file, std::vector<std::string> options, const char* antiAliasing = "off",
                        const std::string& xvfbRun = {}, const std::map<std::string, std::string>& extra = {},
                        bool daylight = false, const std::string& dropped = {}) {
        TempFolder working;
        if (daylight) std::filesystem::create_directories(working.path() / "shaders" / "daylight");
        if (daylight)
            std::filesystem::copy(CORVUS_DAYLIGHT_DIR, working.path() / "shaders" / "daylight",
                                  std::filesystem::copy_options::recursive);
        if (!dropped.empty()) std::filesystem::remove(working.path() / "shaders" / "daylight" / dropped);
        fixtures::ChildRun run;
        run.program = CORVUS_VIEW_PROGRAM;
        run.arguments = {(folder_->path() / file).string(), "--frames", std::to_string(frames_)};
        run.arguments.insert(run.arguments.end(), options.begin(), options.end());
        run.workingFolder = working.str();
        run.environment["SDL_VIDEODRIVER"] = "offscreen";
        if (!xvfbRun.empty()) {
            run.arguments.insert(run.arguments.begin(), {"-a", run.program});
            run.program = xvfbRun;
            run.environment["SDL_VIDEODRIVER"] = std::nullopt;
        }
        run.environment["CORVUS_SCREENSHOT"] = "1";
        run.environment["CORVUS_SCREENSHOT_SERIES"] = std::nullopt;
        run.environment["CORVUS_AA"] = antiAliasing;
        run.environment["CORVUS_HANG_DUMP"] = std::nullopt;
        for (const char* name : {"CORVUS_PACK", "CORVUS_GFX", "CORVUS_GFX_OFF", "CORVUS_TONEMAP", "CORVUS_PACK_OPTIONS"})
            run.environment[name] = std::nullopt;
        for (const auto& [name, value] : extra) run.environment[name] = value;
        run.environment["LSAN_OPTIONS"] = leakOptions_;
        // SDL's X11 side leaves records in libraries it loads and unloads
        // again, which the leak checker cannot name or suppress; the
        // offscreen runs check corvus_view's own leaks.
        if (!xvfbRun.empty()) run.environment["LSAN_OPTIONS"] = leakOptions_ + ":detect_leaks=0";
        run.timeoutSeconds = 120;
        const fixtures::ChildResult result = fixtures::RunChild(run);
        const std::string log = fixtures::ReadFile(working.path() / "corvus_port.log");
#ifdef _WIN32
        // The Windows build's tests run under wine without a display, where
        // there is no OpenGL to draw with.
        if (log.find("RW: SDL_CreateWindow failed") != std::string::npos) {
            openGlMissing_ = true;
            return {};
        }
#endif
        EXPECT_EQ(result.exitCode, 0) << log;
        EXPECT_NE(log.find("screenshot.bmp saved (frame " + std::to_string(frames_) + ")"), std::string::npos) << log;

        Picture picture;
        picture.log = log;
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(
            SDL_LoadBMP((working.path() / "screenshot.bmp").string().c_str()), SDL_FreeSurface);
        if (!loaded) {
            ADD_FAILURE() << "no screenshot: " << SDL_GetError() << "\n" << log;
            return picture;
        }
        std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> rgba(
            SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        picture.width = rgba->w;
        picture.height = rgba->h;
        for (int y = 0; y < rgba->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
            picture.rgba.insert(picture.rgba.end(), row, row + size_t(rgba->w) * 4);
        }
        return picture;
    }

    static TempFolder* folder_;
    static std::string leakOptions_;
    // How many frames a run shows (the picture is the last one's).
    static int frames_;
    static bool openGlMissing_;
};

TempFolder* ViewPictureTest::folder_ = nullptr;
int ViewPictureTest::frames_ = 3;
std::string ViewPictureTest::leakOptions_;
bool ViewPictureTest::openGlMissing_ = false;

TEST_F(ViewPictureTest, ClumpFillsTheMiddleAndLightsFogAndFxaaChangeThePicture) {
    const Picture plain = Show("cube.dff", {"--light", "none"});
    if (openGlMissing_) GTEST_SKIP() << "no OpenGL to draw with";
    ASSERT_EQ(plain.width, 640);
    ASSERT_EQ(plain.height, 480);
    const double coverage = Coverage(plain);
    EXPECT_GT(coverage, 0.05);
    EXPECT_LT(coverage, 0.6);
    // Unlit, the model is its prelight colour; the corners are background.
    EXPECT_TRUE(Near(plain.At(320, 240), kPrelight, 3));
    EXPECT_TRUE(Near(plain.At(2, 2), kBackground, 3));
    EXPECT_TRUE(Near(plain.At(637, 477), kBackground, 3));
    EXPECT_LT(IntermediatePixels(plain, kPrelight), 20);

    const Picture lit = Show("cube.dff", {"--light", "directional"});
    EXPECT_GT(MeanDifference(plain, lit), 3.0);
    // Light adds to the prelight colour.
    EXPECT_GT(int(lit.At(320, 240)[0]) + lit.At(320, 240)[1], kPrelight.r + kPrelight.g + 20);

    const Picture fogged = Show("cube.dff", {"--light", "none", "--fog", "on"});
    EXPECT_GT(MeanDifference(plain, fogged), 3.0);

    const Picture smoothed = Show("cube.dff", {"--light", "none"}, "fxaa");
    EXPECT_GT(IntermediatePixels(smoothed, kPrelight), IntermediatePixels(plain, kPrelight) + 100);
    EXPECT_TRUE(Near(smoothed.At(320, 240), kPrelight, 3));
}

#ifndef _WIN32
TEST_F(ViewPictureTest, ARealWindowShowsWhatTheOffscreenDriverShows) {
    const char* xvfbRun = "/usr/bin/xvfb-run";
    if (!std::filesystem::exists(xvfbRun)) GTEST_SKIP() << "xvfb-run is not installed";
    const Picture offscreen = Show("cube.dff", {"--light", "directional"});
    const Picture windowed = Show("cube.dff", {"--light", "directional"}, "off", xvfbRun);
    ASSERT_EQ(windowed.width, offscreen.width);
    ASSERT_EQ(windowed.height, offscreen.height);
    EXPECT_LT(MeanDifference(offscreen, windowed), 1.0);
    EXPECT_TRUE(Near(windowed.At(2, 2), kBackground, 3));
}
#endif

TEST_F(ViewPictureTest, WorldLandscapeShowsInTheMiddle) {
    const Picture world = Show("land.bsp", {});
    if (openGlMissing_) GTEST_SKIP() << "no OpenGL to draw with";
    // A flat square seen from above and afar within its bounding sphere.
    EXPECT_GT(Coverage(world), 0.08);
    EXPECT_LT(Coverage(world), 0.6);
    EXPECT_FALSE(Near(world.At(320, 240), kBackground, 6));
}

// The mean of (red - blue) over the picture: how warm it is.
double Warmth(const Picture& picture) {
    double sum = 0;
    for (size_t i = 0; i < picture.rgba.size(); i += 4) sum += int(picture.rgba[i]) - int(picture.rgba[i + 2]);
    return sum / double(picture.rgba.size() / 4);
}

// The mean brightness of the pixels that `reference` shows as the (blue)
// background: a glow round the model lights them.
double BackgroundBrightness(const Picture& picture, const Picture& reference) {
    double sum = 0;
    size_t count = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* r = reference.At(x, y);
            if (r[2] < r[0] + 20) continue;
            const uint8_t* p = picture.At(x, y);
            sum += p[0] + p[1] + p[2];
            ++count;
        }
    return count ? sum / double(count) : 0;
}

TEST_F(ViewPictureTest, TheDaylightPackChangesThePictureOnlyWhenItDraws) {
    using Environment = std::map<std::string, std::string>;
    const std::vector<std::string> options = {"--light", "directional"};
    const Picture faithful = Show("cube.dff", options);
    if (openGlMissing_) GTEST_SKIP() << "no OpenGL to draw with";
    // No pack chosen, the pack refused, the modern look off: the original look, unchanged.
    const Environment unchanged[] = {{}, {{"CORVUS_PACK", "none"}}, {{"CORVUS_PACK", "daylight"}, {"CORVUS_GFX", "0"}}};
    for (const Environment& environment : unchanged)
        EXPECT_EQ(MeanDifference(faithful, Show("cube.dff", options, "off", {}, environment, true)), 0.0);

    const Environment pack = {{"CORVUS_PACK", "daylight"}};
    const Picture daylight = Show("cube.dff", options, "off", {}, pack, true);
    EXPECT_GT(MeanDifference(faithful, daylight), 3.0);
    // Without its tone map nothing writes the picture: the original look.
    EXPECT_LT(MeanDifference(faithful, Show("cube.dff", options, "off", {}, pack, true, "tonemap.glsl")), 0.5);

    // A white cube glows into the background round it (the clear colour:
    // no modern sky behind it).
    Environment skyless = pack;
    skyless["CORVUS_GFX_OFF"] = "sky";
    Environment noBloom = pack;
    noBloom["CORVUS_GFX_OFF"] = "sky, bloom";
    const Picture glowing = Show("white.dff", options, "off", {}, skyless, true);
    const Picture withoutBloom = Show("white.dff", options, "off", {}, noBloom, true);
    EXPECT_GT(BackgroundBrightness(glowing, withoutBloom), BackgroundBrightness(withoutBloom, withoutBloom) + 1.0);

    Environment ungraded = pack;
    ungraded["CORVUS_PACK_OPTIONS"] = "grade = 0";
    EXPECT_LT(Warmth(Show("cube.dff", options, "off", {}, ungraded, true)), Warmth(daylight) - 1.0);

    // The film grain is a screen-stage post effect that its option enables.
    Environment grain = pack;
    grain["CORVUS_PACK_OPTIONS"] = "grain = 1";
    EXPECT_GT(MeanDifference(Show("cube.dff", options, "off", {}, grain, true), daylight), 1.0);

    std::vector<Picture> toneMaps;
    for (const char* tonemap : {"none", "aces", "agx"}) {
        Environment environment = pack;
        environment["CORVUS_TONEMAP"] = tonemap;
        toneMaps.push_back(Show("cube.dff", options, "off", {}, environment, true));
    }
    EXPECT_GT(MeanDifference(toneMaps[0], toneMaps[1]), 1.0);
    EXPECT_GT(MeanDifference(toneMaps[1], toneMaps[2]), 1.0);
    EXPECT_GT(MeanDifference(toneMaps[0], toneMaps[2]), 1.0);
}

// Where corvus_view's third frame shows a world point of a model: its
// camera orbits the centre it logs, 36 degrees round and 20 up, at the
// distance that fits the radius it logs into a 0.5 x 0.375 view window.
struct ScreenPoint {
    float x = -1, y = -1;
};
ScreenPoint ThirdFramePoint(const std::string& log, gfx::V3d point) {
    const size_t at = log.find(", centre ");
    float c[3], radius = 0;
    if (at == std::string::npos ||
        std::sscanf(log.c_str() + at, ", centre %f %f %f, radius %f", &c[0], &c[1], &c[2], &radius) != 4)
        return {};
    const double pi = 3.14159265358979, yaw = 36 * pi / 180, pitch = 20 * pi / 180;
    const double distance = radius * 1.2 / std::sin(std::atan(0.375));
    const double out[3] = {std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const double d[3] = {point.x - (c[0] + out[0] * distance), point.y - (c[1] + out[1] * distance),
                         point.z - (c[2] + out[2] * distance)};
    // Looking along -out with y up: right = up x at, seen mirrored on the screen.
    const double length = std::hypot(out[0], out[2]);
    const double right[3] = {-out[2] / length, 0, out[0] / length};
    const double up[3] = {-out[1] * out[0] / length, length, -out[1] * out[2] / length};
    const double depth = -(d[0] * out[0] + d[1] * out[1] + d[2] * out[2]);
    const double x = d[0] * right[0] + d[2] * right[2], y = d[0] * up[0] + d[1] * up[1] + d[2] * up[2];
    return {float(320 * (1 - x / depth / 0.5)), float(240 * (1 - y / depth / 0.375))};
}

int Brightness(const Picture& picture, ScreenPoint p) {
    const uint8_t* pixel = picture.At(int(p.x), int(p.y));
    return pixel[0] + pixel[1] + pixel[2];
}

TEST_F(ViewPictureTest, ModernLookShadowFallsWhereTheSunPutsIt) {
    using Environment = std::map<std::string, std::string>;
    struct Case {
        const char* hours;
        float shadowX, shadowZ;  // the box centre's shadow on the ground, from the sun's direction
    };
    // Latitude 50, day 172 (the defaults): the noon sun stands towards -z,
    // 63 degrees high; at 9 h it has come round towards +x, 46 degrees high.
    const Case cases[] = {{"12", 0.0f, 2.50f}, {"9", -4.49f, 1.67f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("time ") + c.hours);
        const Environment withShadows = {{"CORVUS_PACK", "daylight"}, {"CORVUS_TIME", c.hours}, {"CORVUS_GFX_OFF", "taa"}};
        Environment without = withShadows;
        without["CORVUS_GFX_OFF"] = "taa, shadows";
        const Picture shadowed = Show("floating.dff", {"--light", "none"}, "off", {}, withShadows, true);
        if (openGlMissing_) GTEST_SKIP() << "no OpenGL to draw with";
        const Picture plain = Show("floating.dff", {"--light", "none"}, "off", {}, without, true);
        ASSERT_EQ(shadowed.width, 640);
        const ScreenPoint shadow = ThirdFramePoint(shadowed.log, {c.shadowX, 0, c.shadowZ});
        const ScreenPoint sunward = ThirdFramePoint(shadowed.log, {-c.shadowX, 0, -c.shadowZ});
        ASSERT_GT(shadow.x, 0) << shadowed.log;
        EXPECT_GT(Brightness(plain, shadow) - Brightness(shadowed, shadow), 60) << "no shadow under the sun's line";
        EXPECT_LT(std::abs(Brightness(plain, sunward) - Brightness(shadowed, sunward)), 6);
        // Every darkened pixel lies round that point. (Temporal anti-aliasing
        // is off: on a loaded machine its history made whole-scene
        // differences between two runs of the same frame.)
        int darkened = 0, astray = 0;
        for (int y = 0; y < shadowed.height; ++y)
            for (int x = 0; x < shadowed.width; ++x) {
                if (Brightness(plain, {float(x), float(y)}) - Brightness(shadowed, {float(x), float(y)}) < 30) continue;
                ++darkened;
                astray += std::hypot(float(x) - shadow.x, float(y) - shadow.y) > 45;
            }
        EXPECT_GT(darkened, 150);
        EXPECT_EQ(astray, 0) << darkened << " darkened";
    }
}

// The mean colour of the picture's middle quarter.
std::array<double, 3> MiddleColour(const Picture& picture) {
    std::array<double, 3> sum = {};
    int count = 0;
    for (int y = picture.height * 3 / 8; y < picture.height * 5 / 8; ++y)
        for (int x = picture.width * 3 / 8; x < picture.width * 5 / 8; ++x, ++count)
            for (int c = 0; c < 3; ++c) sum[size_t(c)] += picture.At(x, y)[c];
    for (double& channel : sum) channel /= std::max(count, 1);
    return sum;
}

TEST_F(ViewPictureTest, ModernSkyFollowsTheTimeOfDay) {
    using Environment = std::map<std::string, std::string>;
    struct Case {
        const char* hours;
        const char* camera;  // CORVUS_CAMERA: x y z yaw pitch
    };
    // Up and away from the sun at noon; at 19.2 h towards the sun, 7 degrees
    // over the horizon at yaw -61.5; up at midnight.
    const Case cases[] = {{"12", "0 2 20 0 60"}, {"19.2", "0 2 20 -61.5 8"}, {"0", "0 2 20 0 60"}};
    std::vector<std::array<double, 3>> middles;
    for (const Case& c : cases) {
        const Environment environment = {{"CORVUS_PACK", "daylight"}, {"CORVUS_TIME", c.hours},
                                         {"CORVUS_CLOUDS", "0"}, {"CORVUS_CAMERA", c.camera}};
        const Picture sky = Show("floating.dff", {"--light", "none"}, "off", {}, environment, true);
        if (openGlMissing_) GTEST_SKIP() << "no OpenGL to draw with";
        EXPECT_NE(sky.log.find(std::string("graphics: dev camera ") + c.camera), std::string::npos) << sky.log;
        middles.push_back(MiddleColour(sky));
    }
    const auto& noon = middles[0];
    const auto& dusk = middles[1];
    const auto& night = middles[2];
    EXPECT_GT(noon[2], noon[0] + 20) << "blue overhead at noon";
    EXPECT_GT(noon[0] + noon[1] + noon[2], 250);
    EXPECT_GT(dusk[0], dusk[2] + 20) << "warm towards the low sun";
    EXPECT_LT(night[0] + night[1] + night[2], 60) << "dark at night";
}

// corvus_view's modern time is frame / 60 s. With lightning 1 the first
// slot (1.6 s) flashes at 0.699 s: frame 42 (0.700 s) shows the flash's
// first stroke, frame 39 (0.650 s) comes before it. Without temporal
// anti-aliasing, which would spread the flash over the frames after it.
TEST_F(ViewPictureTest, LightningBrightensTheCloudsAtItsMoment) {
    using Environment = std::map<std::string, std::string>;
    const Environment storm = {{"CORVUS_PACK", "daylight"}, {"CORVUS_TIME", "0"},     {"CORVUS_CLOUDS", "1"},
                               {"CORVUS_LIGHTNING", "1"},    {"CORVUS_CAMERA", "0 2 20 0 70"},
                               {"CORVUS_GFX_OFF", "taa"}};
    std::vector<Picture> pictures;
    for (int frames : {40, 43}) {
        frames_ = frames;
        pictures.push_back(Show("floating.dff", {"--light", "none"}, "off", {}, storm, true));
        frames_ = 3;
        if (openGlMissing_) GTEST_SKIP() << "no OpenGL to draw with";
    }
    const auto before = MiddleColour(pictures[0]), flash = MiddleColour(pictures[1]);
    EXPECT_GT(flash[0] + flash[1] + flash[2], before[0] + before[1] + before[2] + 60) << "the clouds light up";
}

TEST_F(ViewPictureTest, WrongArgumentsAndUnreadableFilesFail) {
    TempFolder working;
    working.Write("not_a_clump.dff", "this is no RenderWare stream");
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
    } cases[] = {
        {{}, 2},
        {{"a.dff", "--frames", "0"}, 2},
        {{"a.dff", "--light", "bright"}, 2},
        {{"a.dff", "--copies"}, 2},
        {{"a.dff", "--size", "2"}, 2},
        {{(working.path() / "not_a_clump.dff").string(), "--frames", "1"}, 1},
    };
    for (const auto& c : cases) {
        fixtures::ChildRun run;
        run.program = CORVUS_VIEW_PROGRAM;
        run.arguments = c.arguments;
        run.workingFolder = working.str();
        run.environment["SDL_VIDEODRIVER"] = "offscreen";
        run.environment["LSAN_OPTIONS"] = leakOptions_;
        EXPECT_EQ(fixtures::RunChild(run).exitCode, c.exitCode) << (c.arguments.empty() ? "" : c.arguments.back());
    }
}

}  // namespace
