#pragma once
// The values of the menu pages' ^name^ markers, generated from the pilot,
// the settings and the video lists. See placeholders.cpp.

#include <string>

#include "framework/ive_hash.h"
#include "framework/ive_property.h"
#include "game/menus/menu_flow.h"
#include "game/roster/roster.h"
#include "game/settings/menu_services.h"
#include "game/video/video.h"

namespace game {

// Where the values come from; each is read, none is changed.
struct PlaceholderSources {
    const Roster& roster;
    const MenuFlow& flow;
    const MenuSettings& menu;
    const MissionStartRecord& start;
    const VideoState& video;
    int displayMode = 0;  // 0 window, 1 borderless window, 2 full screen
    // The language's string of a key (with its fallback).
    std::string (*text)(const char* key) = nullptr;
    // For the control pages' binding texts; skipped when either is null.
    IVeProperty* settings = nullptr;
    IVeObjHash* strings = nullptr;
};

inline constexpr const char* kPortVersion = "Port version 0.0.2";
inline constexpr const char* kHomePage = "https://rookery-works.example/corvus/";

// Sets every placeholder's value as a string in `values`.
void FillPlaceholders(const PlaceholderSources& sources, IVeObjHash& values);

// The level selector of a pilot whose next mission is `mission`.
std::string LevelSelector(int mission, const std::string& missionWord);

}  // namespace game
