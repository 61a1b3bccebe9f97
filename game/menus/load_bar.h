#pragma once
// The load bar of "Menus\loading.html" while a mission loads. See
// load_bar.cpp.

#include <functional>

namespace game {

// From now until StopLoadBar: progress 0, each loaded texture adds `step`,
// and `redraw` shows the loading page again whenever the bar has grown by
// 0.05 since it was last shown. Shows it once now.
void StartLoadBar(float step, std::function<void()> redraw);
// The game's own milestones (0 ... 1); outside a load nothing happens.
void SetLoadProgress(float progress);
// One texture more; outside a load nothing happens.
void AdvanceLoadBar();
void StopLoadBar();

}  // namespace game
