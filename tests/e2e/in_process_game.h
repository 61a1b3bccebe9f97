#pragma once
// The game run in the test's own process on a fresh copy of the demo
// folder, driven by an input script: there the test can add SDL events the
// script cannot make (text input, window focus), through an SDL event watch
// that sees every event pushed, the script's too. Each test program runs the
// game once.

#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "game/startup/game_main.h"
#include "tests/fixtures/gl_context.h"
#include "tests/fixtures/loaded_libraries.h"
#include "tests/fixtures/script_timing.h"
#include "tests/fixtures/temp_folder.h"

namespace in_process_game {

namespace fs = std::filesystem;

inline void IgnoreBox(const char*, const char*, SDL_Window*) {}

// Pushes an event from inside the watch (SDL's watch lock is recursive).
inline void Push(SDL_Event event) { SDL_PushEvent(&event); }

inline void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = std::uint8_t(id);
    Push(event);
}

// Script lines pressing and releasing keys 400 ms apart from `at` on: name
// entry takes letters and national characters from two queues, so two
// presses must not fall into one frame even on a loaded machine.
class ScriptWriter {
public:
    explicit ScriptWriter(std::string start = {}) : script_(std::move(start)) {}
    void At(int ms, const std::string& line) { script_ += std::to_string(ms) + " " + line + "\n"; }
    void Key(const char* name) {
        At(at_, std::string("key ") + name + " down");
        At(at_ + 50, std::string("key ") + name + " up");
        at_ += 400;
    }
    void Capital(const char* name) {
        At(at_, "key Left_Shift down");
        at_ += 50;
        Key(name);
        At(at_, "key Left_Shift up");
        at_ += 50;
    }
    int& Time() { return at_; }
    const std::string& Text() const { return script_; }

private:
    std::string script_;
    int at_ = 2500;
};

// Runs GameMain on a copy of the demo folder with the start page and the
// script; the data folder. `watch` sees every pushed event once the game
// has started SDL's events.
inline fs::path Run(const fixtures::TempFolder& work, const char* startPage, const std::string& script,
                    SDL_EventFilter watch, int* exitCode) {
    SetGameMessageBox(IgnoreBox);
    {
        // The driver's own allocations must not count as the game's leaks.
        fixtures::GLContext context;
        EXPECT_TRUE(context.ok()) << context.Error();
        fixtures::KeepLoadedLibraries();
    }
    const fs::path data = work.path() / "data";
    fs::copy(fs::path(CORVUS_DEMO_DIR) / "game", data, fs::copy_options::recursive);
    setenv("CORVUS_MENU_PAGE", startPage, 1);
    setenv("CORVUS_INPUT_SCRIPT", work.Write("script.txt", fixtures::WithStartSlack(script)).c_str(), 1);

    std::atomic<bool> stop{false};
    std::thread watcher([&stop, watch] {
        while (!stop && !SDL_WasInit(SDL_INIT_EVENTS)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!stop) SDL_AddEventWatch(watch, nullptr);
    });
    {
        fixtures::WorkingFolder working(data);
        *exitCode = GameMain(nullptr, nullptr, "", 1);
    }
    stop = true;
    watcher.join();
    SetGameMessageBox(nullptr);
    return data;
}

}  // namespace in_process_game
