#pragma once
// Changing the video mode or the renderer from the options pages. See
// video_change.cpp.

namespace game {

// Makes the menu screen for the running mode: camera, browser and pointer,
// the texture reader, and the start record's screen. False when the screen
// cannot be made.
bool OpenMenuScreen();

// Restarts the engine in the listed mode and shows "Menus\screentest.html"
// for 5 s: unless a link is chosen in time, the old mode comes back.
// "mode" in the settings follows the mode kept.
void ChangeVideoModeWithScreenTest(int mode);
// Selects the listed renderer and starts it in 640 x 480 x 16 (or its first
// mode); "renderer" and "mode" in the settings follow.
void SwitchRenderer(int renderer);

}  // namespace game
