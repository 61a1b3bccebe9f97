// Screenshots, taken by the display right after each present while the
// window's framebuffer is still bound (render::PresentRaster's hook):
//   - Print Screen (the OS component calls RequestScreenshot) saves the next
//     presented frame as an RGB PNG, "Screenshots/corvus_<local time>.png"
//     in the data folder, with "_2", "_3", ... when that name is taken. The
//     pixels are read here and handed to a writer thread of their own
//     (screenshots_png.cpp), so encoding never stalls a frame.
//   - CORVUS_SCREENSHOT=n (read once) saves every n-th presented frame as a
//     32-bit BMP in the working folder: "screenshot.bmp", overwritten each
//     time, or with CORVUS_SCREENSHOT_SERIES "screenshot_%04d.bmp" numbered
//     by frame / n. These are written at once, on the main thread: the
//     automatic test runs that use them read the file as soon as the
//     program has ended.
// Everything here runs on the main thread except the PNG writers.

#include "gfx/display/screenshots.h"
#include "gfx/display/screenshots_internal.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "render/gl/render_target.h"
#include "startup/data_folder.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace gfx::screenshots {

namespace {

constexpr const char* kFolder = "Screenshots";

struct PeriodicSettings {
    bool read = false;
    int interval = 0;  // 0: off
    bool series = false;
};

PeriodicSettings g_periodic;
int g_presentedFrames = 0;
std::atomic<bool> g_requested{false};

const PeriodicSettings& Periodic() {
    if (!g_periodic.read) {
        g_periodic.read = true;
        if (const char* value = SwitchText("CORVUS_SCREENSHOT")) {
            const long interval = std::strtol(value, nullptr, 10);
            g_periodic.interval = interval > 0 && interval <= 1000000000L ? int(interval) : 0;
        }
        g_periodic.series = SwitchOn("CORVUS_SCREENSHOT_SERIES");
    }
    return g_periodic;
}

bool NameTaken(const std::string& name) {
    std::error_code error;
    return std::filesystem::exists(DataFolder() + name, error) || IsPending(name);
}

void SavePng(int width, int height, std::vector<uint8_t> rgba) {
    std::error_code error;
    std::filesystem::create_directories(DataFolder() + kFolder, error);
    const std::time_t now = std::time(nullptr);
    // localtime's shared buffer is safe here: only the main thread asks.
    const std::tm* local = std::localtime(&now);
    const std::tm when = local ? *local : std::tm{};
    std::string name = PngName(when, NameTaken);
    WritePngInBackground(DataFolder() + name, name, width, height, std::move(rgba));
}

void SaveBmp(int width, int height, std::vector<uint8_t>& rgba, int frame, const PeriodicSettings& settings) {
    const std::string name = PeriodicName(settings.series, frame, settings.interval);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32),
        SDL_FreeSurface);
    if (surface && SDL_SaveBMP(surface.get(), name.c_str()) == 0) PortLog("%s saved (frame %d)", name.c_str(), frame);
    else PortLog("%s: cannot write the screenshot (%s)", name.c_str(), SDL_GetError());
}

}  // namespace

std::string PngName(const std::tm& localTime, const std::function<bool(const std::string&)>& taken) {
    char stamp[64];
    if (std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &localTime) == 0) stamp[0] = '\0';
    const std::string stem = std::string(kFolder) + "/corvus_" + stamp;
    std::string name = stem + ".png";
    for (int suffix = 2; taken && taken(name); ++suffix) name = stem + "_" + std::to_string(suffix) + ".png";
    return name;
}

std::string PeriodicName(bool series, int frame, int interval) {
    if (!series || interval < 1) return "screenshot.bmp";
    char name[64];
    std::snprintf(name, sizeof name, "screenshot_%04d.bmp", frame / interval);
    return name;
}

void TakeScreenshotsFrom(int width, int height, const PixelReader& readPixels) {
    ++g_presentedFrames;
    const PeriodicSettings& settings = Periodic();
    const bool periodic = settings.interval > 0 && g_presentedFrames % settings.interval == 0;
    const bool requested = g_requested.exchange(false);
    if (!periodic && !requested) return;
    if (width < 1 || height < 1 || !readPixels) {
        PortLog("RW: no screenshot of a %dx%d window", width, height);
        return;
    }

    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    readPixels(width, height, rgba.data());
    // The window's alpha is whatever blending left there: pictures are opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;

    if (periodic) SaveBmp(width, height, rgba, g_presentedFrames, settings);
    if (requested) SavePng(width, height, std::move(rgba));
}

void ResetScreenshotState() {
    g_periodic = {};
    g_presentedFrames = 0;
    g_requested = false;
}

}  // namespace gfx::screenshots

namespace gfx {

void RequestScreenshot() { screenshots::g_requested = true; }

void TakeScreenshots(int drawableWidth, int drawableHeight) {
    screenshots::TakeScreenshotsFrom(drawableWidth, drawableHeight, [](int width, int height, uint8_t* out) {
        render::ReadPixels(0, 0, width, height, out);
    });
}

}  // namespace gfx
