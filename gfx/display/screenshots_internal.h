#pragma once
// The parts of the screenshot code that tests reach without a window: file
// naming, the PNG writer threads, and the frame hook over any pixel source.

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace gfx::screenshots {

// "Screenshots/corvus_%Y-%m-%d_%H-%M-%S.png", with "_2", "_3", ... before
// ".png" while `taken` says the name is in use.
std::string PngName(const std::tm& localTime, const std::function<bool(const std::string&)>& taken);

// "screenshot.bmp", or "screenshot_%04d.bmp" (frame / interval) in a series.
std::string PeriodicName(bool series, int frame, int interval);

// Starts a thread that writes `rgba` (rows top first, alpha dropped) as an
// RGB PNG to `path` and logs "<name> saved" or "<name>: cannot write the
// screenshot". The name counts as pending until the thread is done.
void WritePngInBackground(std::string path, std::string name, int width, int height, std::vector<uint8_t> rgba);
// A name a writer thread has not finished yet.
bool IsPending(const std::string& name);

// RGBA rows, top first, of the picture just presented.
using PixelReader = std::function<void(int width, int height, uint8_t* out)>;
void TakeScreenshotsFrom(int width, int height, const PixelReader& readPixels);

// Forgets the settings read once and the frame count (tests).
void ResetScreenshotState();

}  // namespace gfx::screenshots
