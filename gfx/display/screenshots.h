#pragma once
// Screenshots: Print Screen pictures as PNG files in the data folder's
// "Screenshots" folder, and the periodic BMP pictures of CORVUS_SCREENSHOT.
// See screenshots.cpp.

namespace gfx {

// Print Screen: the next presented frame is saved as a PNG file.
void RequestScreenshot();

// Runs after each present with the window's framebuffer bound and its
// drawable size; counts the presented frames.
void TakeScreenshots(int drawableWidth, int drawableHeight);

// Waits for the PNG files still being written. The display calls it when
// the engine closes; it is also run when the process exits normally.
void FinishScreenshots();

}  // namespace gfx
