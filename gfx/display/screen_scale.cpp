// Screen scales. The menus are pages of 640 x 480 drawn into a menu image
// of the screen's size; SetupMenuScale (called when that image is made)
// works out how much to enlarge them: W / 640 by H / 480 when stretched,
// the smaller of the two both ways when not, never below 1, or not at all
// with CORVUS_MENU_NOSCALE. The scale is registered as the menu image's
// display transform about the screen centre (the image component applies
// it when the pages draw) and as the immediate 2D scale, and kept for
// MenuBounds, which tells the menu code how far menu space reaches past
// 640 x 480 on a screen of another shape. HudScale enlarges the cockpit
// display for high screens.
//
// The stretch choice and the HUD setting are read once per run, from the
// environment first (CORVUS_MENU_NOSTRETCH, CORVUS_MENU_STRETCH,
// CORVUS_HUD_SCALE) and then from corvus_re.ini's [port] section. All on
// the main thread.

#include "gfx/display/screen_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "gfx/core/immediate.h"
#include "platform/images/side_tables.h"
#include "startup/log.h"
#include "startup/port_settings.h"
#include "startup/switches.h"

namespace gfx {

namespace screen_scale {

namespace {

constexpr int kMenuWidth = 640;
constexpr int kMenuHeight = 480;

struct State {
    std::optional<bool> stretch;
    bool hudRead = false;
    std::optional<std::string> hudVariable;
    std::optional<std::string> hudSetting;
    MenuScale scale;
    int width = 0;  // 0 until the menus are set up
    int height = 0;
};

State g_state;

bool Stretch() {
    if (!g_state.stretch)
        g_state.stretch = StretchChoice(SwitchText("CORVUS_MENU_NOSTRETCH"), SwitchText("CORVUS_MENU_STRETCH"),
                                        PortSetting("port", "stretchmenu", nullptr));
    return *g_state.stretch;
}

// The menu-space extent the screen shows along one axis: from
// ceil(centre - size / 2s) to floor(centre + size / 2s) - 1.
void Widen(int centre, int size, float scale, int* low, int* high) {
    const double half = double(size) / (2.0 * double(scale));
    const int lowEdge = int(std::ceil(centre - half));
    const int highEdge = int(std::floor(centre + half)) - 1;
    if (low && *low >= 0 && lowEdge < 0) *low = lowEdge;
    if (high && *high < highEdge) *high = highEdge;
}

}  // namespace

MenuScale ComputeMenuScale(int width, int height, bool noScale, bool stretch) {
    if (noScale) return {};
    MenuScale scale{float(width) / kMenuWidth, float(height) / kMenuHeight};
    if (!stretch) scale.x = scale.y = std::min(scale.x, scale.y);
    scale.x = std::max(scale.x, 1.0f);
    scale.y = std::max(scale.y, 1.0f);
    return scale;
}

bool StretchChoice(const char* noStretchVariable, const char* stretchVariable, const char* stretchSetting) {
    if (noStretchVariable) return false;
    if (stretchVariable) return std::atof(stretchVariable) != 0;
    if (stretchSetting) return std::atof(stretchSetting) != 0;
    return true;
}

float HudScaleFor(const char* variable, const char* setting, int height) {
    const char* text = variable ? variable : setting;
    const double value = text ? std::atof(text) : 0;
    if (value > 0 && std::isfinite(value)) return float(value);
    return std::max(1.0f, float(height) / 720.0f);
}

void WidenToScreen(const MenuScale& scale, int width, int height, int* left, int* top, int* right, int* bottom) {
    if (width < 1 || height < 1 || !(scale.x > 0) || !(scale.y > 0)) return;
    Widen(kMenuWidth / 2, width, scale.x, left, right);
    Widen(kMenuHeight / 2, height, scale.y, top, bottom);
}

void ResetScreenScale() { g_state = {}; }

}  // namespace screen_scale

void SetupMenuScale(void* menuSurface, int width, int height) {
    using namespace screen_scale;
    if (width < 1 || height < 1) {
        PortLog("Menus: no menu scale for a %dx%d screen", width, height);
        return;
    }
    const MenuScale scale = ComputeMenuScale(width, height, SwitchOn("CORVUS_MENU_NOSCALE"), Stretch());
    g_state.scale = scale;
    g_state.width = width;
    g_state.height = height;

    const float centreX = float(width) / 2;
    const float centreY = float(height) / 2;
    if (menuSurface)
        port::images::SetDisplayTransform(static_cast<const IPortImage*>(menuSurface),
                                          {scale.x, scale.y, centreX, centreY});
    // Immediate 2D drawing has one factor for both directions: the larger,
    // as the menu pages' own scale factor is, so that what is drawn in menu
    // space covers the stretched menus.
    SetIm2DScale(std::max(scale.x, scale.y), centreX, centreY);
    PortLog("Menus: %dx%d screen, menu scale %.3f x %.3f", width, height, double(scale.x), double(scale.y));
}

bool MenusStretched() { return screen_scale::Stretch(); }

void MenuBounds(int* left, int* top, int* right, int* bottom) {
    using namespace screen_scale;
    WidenToScreen(g_state.scale, g_state.width, g_state.height, left, top, right, bottom);
}

float HudScale(int height) {
    using namespace screen_scale;
    if (!g_state.hudRead) {
        g_state.hudRead = true;
        if (const char* variable = SwitchText("CORVUS_HUD_SCALE")) g_state.hudVariable = variable;
        if (const char* setting = PortSetting("port", "hudscale", nullptr)) g_state.hudSetting = setting;
    }
    return HudScaleFor(g_state.hudVariable ? g_state.hudVariable->c_str() : nullptr,
                       g_state.hudSetting ? g_state.hudSetting->c_str() : nullptr, height);
}

}  // namespace gfx
