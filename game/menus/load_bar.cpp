// The load bar: the mission's loading moves Flow().loadProgress (the
// "loadbar" marker reads it), the game through its milestones and the menu
// texture reader by a step per texture. Redrawing the page for every
// texture would cost more than the textures, so it is shown again only
// after a visible change (a twentieth of the bar is one picture).

#include "game/menus/load_bar.h"

#include <algorithm>
#include <utility>

#include "game/menus/menu_flow.h"

namespace game {
namespace {

constexpr float kRedrawGrowth = 0.05f;

struct LoadBarState {
    bool active = false;
    float step = 0;
    float drawnAt = 0;
    std::function<void()> redraw;
};

LoadBarState& Bar() {
    static LoadBarState bar;
    return bar;
}

void MoveBarTo(float progress) {
    LoadBarState& bar = Bar();
    if (!bar.active) return;
    Flow().loadProgress = std::clamp(progress, 0.0f, 1.0f);
    if (Flow().loadProgress - bar.drawnAt < kRedrawGrowth) return;
    bar.drawnAt = Flow().loadProgress;
    if (bar.redraw) bar.redraw();
}

}  // namespace

void StartLoadBar(float step, std::function<void()> redraw) {
    LoadBarState& bar = Bar();
    bar.active = true;
    bar.step = step;
    bar.drawnAt = 0;
    bar.redraw = std::move(redraw);
    Flow().loadProgress = 0;
    if (bar.redraw) bar.redraw();
}

void SetLoadProgress(float progress) { MoveBarTo(progress); }

void AdvanceLoadBar() { MoveBarTo(Flow().loadProgress + Bar().step); }

void StopLoadBar() {
    LoadBarState& bar = Bar();
    bar.active = false;
    bar.redraw = nullptr;
}

}  // namespace game
