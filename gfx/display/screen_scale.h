#pragma once
// How the 640 x 480 menus and the HUD fit the real screen. See
// screen_scale.cpp.

namespace gfx {

// `menuSurface` is the menu image (an IPortImage of the image component),
// or null; the screen is width x height.
void SetupMenuScale(void* menuSurface, int width, int height);
// Whether the menus fill the screen in both directions (else they keep
// their proportions).
bool MenusStretched();
// Widens a rectangle in 640 x 480 menu coordinates to the part of menu
// space the screen shows.
void MenuBounds(int* left, int* top, int* right, int* bottom);
float HudScale(int height);

namespace screen_scale {

struct MenuScale {
    float x = 1;
    float y = 1;
};

// The rules behind the calls above, over given settings (null: absent).
MenuScale ComputeMenuScale(int width, int height, bool noScale, bool stretch);
bool StretchChoice(const char* noStretchVariable, const char* stretchVariable, const char* stretchSetting);
float HudScaleFor(const char* variable, const char* setting, int height);
void WidenToScreen(const MenuScale& scale, int width, int height, int* left, int* top, int* right, int* bottom);

// Forgets the settings read once and the menu scale (tests).
void ResetScreenScale();

}  // namespace screen_scale

}  // namespace gfx
