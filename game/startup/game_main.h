#pragma once
// The game's main routine. See game_main.cpp.

struct SDL_Window;

// Opens the framework, the window and the engine, runs the menus and shuts
// everything down again: 0 after a normal shutdown, -1 after a failed
// start (its message box shown).
int GameMain(void* instance, void* previousInstance, const char* commandLine, int showFlag);

// The window caption and title.
inline constexpr const char* kGameTitle = "The Corvus - Rookery Works";

// Shows GameMain's warning boxes. Tests that must not block replace it;
// null restores the system's message box.
using GameMessageBox = void (*)(const char* caption, const char* text, SDL_Window* parent);
void SetGameMessageBox(GameMessageBox show);
