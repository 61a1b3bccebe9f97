// The game's main routine (module tarnwing), called by the process entry
// once the data folder is known. It brings the game up in a fixed order:
// framework and classes, the OS component, the error log, "corvus.ini",
// the window, the language, the rendering engine in a video mode; then it
// starts the menu services and runs the menu loop (RunMenus, with the
// menus); and it shuts down in reverse, saving "corvus.ini" on the way out.
//
// A failed start shows its warning box and returns -1 without saving; what
// was opened is released so the process ends clean. The run's objects live
// in one GameRun record on this routine's stack.

#include "game/startup/game_main.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "framework/atomic_save.h"
#include "framework/component_list.h"
#include "framework/factory.h"
#include "framework/framework.h"
#include "framework/ive_property.h"
#include "framework/ive_storage.h"
#include "framework/memory.h"
#include "framework/registry.h"
#include "game/errors/error_log.h"
#include "game/registration/class_registration.h"
#include "game/settings/language.h"
#include "game/settings/menu_services.h"
#include "game/settings/setting_values.h"
#include "game/startup/menu_loop.h"
#include "game/startup/window_messages.h"
#include "game/video/video.h"
#include "gfx/display/display.h"
#include "platform/os/dialog.h"
#include "platform/os_component/interfaces.h"
#include "platform/os_component/os_component.h"
#include "startup/data_folder.h"

namespace {

constexpr const char* kErrorCaption = "The Corvus Error";
constexpr const char* kComponentsCaption = "The Corvus  Error";
constexpr const char* kSettingsFile = "corvus.ini";
constexpr size_t kMaxFolderLength = 260;

void ShowSystemBox(const char* caption, const char* text, SDL_Window* parent) {
    port::ShowMessageBox(port::MessageBoxKind::Warning, caption, text, parent);
}

GameMessageBox gShowBox = ShowSystemBox;

struct GameRun {
    IVeWin32* window = nullptr;
    IVeOS* os = nullptr;
    bool memoryHeld = false;
    IVeProperty* settings = nullptr;
    IVeStorage* storage = nullptr;
    bool engineOpen = false;
    int renderer = 0;
    int mode = 0;
};

// Releases what the start made, without saving, and ends the run with -1.
int FailStart(GameRun& run) {
    if (run.engineOpen) {
        game::FreeModeList();
        game::CloseVideo();
    }
    game::ReleaseLanguage();
    ReleaseAndClear(run.settings);
    ReleaseAndClear(run.storage);
    game::ShowMouseCursor();
    if (run.memoryHeld) PortMemory::Instance().Release();
    ReleaseAndClear(run.window);
    ReleaseAndClear(run.os);
    if (TwErrorLogOpen()) TwError_Close();
    CloseFramework();
    return -1;
}

int ShowVideoError(GameRun& run, SDL_Window* parent) {
    gShowBox(game::GameString("huntforironkiteerror").c_str(), game::GameString("couldnotstartvideo").c_str(), parent);
    return FailStart(run);
}

// The data folder, without its final separator, becomes the working folder
// and holds the error log.
void EnterDataFolder() {
    std::string folder = DataFolder().substr(0, kMaxFolderLength);
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    std::error_code error;
    std::filesystem::current_path(folder, error);
    TwError_Open((folder + "\\TarnwingErrorLog.txt").c_str());
}

void LoadSettingsFile(GameRun& run) {
    IVeStream* stream = nullptr;
    if (!VeFailed(run.storage->OpenFile(kSettingsFile, kStorageRead, kStorageText, &stream))) {
        run.settings->Load(stream);
        stream->Release();
    }
    if (VeFailed(run.settings->SelectSection("graphics"))) return;
    game::ReadIntSetting(run.settings, "renderer", &run.renderer);
    game::ReadIntSetting(run.settings, "mode", &run.mode);
    int display = 0;
    if (game::ReadIntSetting(run.settings, "display", &display)) gfx::SetDisplayMode(display);
}

// The engine in the first mode (800 x 600, else 640 x 480), then in the
// chosen one.
bool StartInSettingsMode(const GameRun& run) {
    game::SelectRenderer(run.renderer);
    const int small = game::FindMode(640, 480, 16);
    int first = game::FindMode(800, 600, 16);
    if (first < 0) first = small;
    if (VeFailed(game::StartEngine(first))) return false;
    if (run.mode >= 0) {
        game::StopEngine();
        if (VeFailed(game::StartEngine(run.mode))) return false;
    }
    return true;
}

void SaveSettingsFile(IVeProperty* settings) {
    SaveFileAtomically(kSettingsFile, [settings](IVeStream* stream) { return settings->Save(stream); });
}

}  // namespace

void SetGameMessageBox(GameMessageBox show) { gShowBox = show ? show : ShowSystemBox; }

int GameMain(void* instance, void*, const char*, int) {
    GameRun run;
    if (VeFailed(OpenFramework())) {
        gShowBox(kErrorCaption, "Could not open Vesta 5 COM! Program file may be corrupted.", nullptr);
        return -1;
    }
    RegisterGameClasses(CurrentRegistry());
    LoadComponentList("dlls.ini");

    run.window = CreateInstanceAs<IVeWin32>(kClassWinOs, kIidWin32);
    run.os = run.window ? CreateInstanceAs<IVeOS>(kClassWinOs, kIidOs) : nullptr;
    if (!run.window || !run.os) {
        gShowBox(kComponentsCaption, "Could not open Vesta 5 Windows components! Program file may be corrupted.",
                 nullptr);
        return FailStart(run);
    }
    PortMemory::Instance().AddRef();
    run.memoryHeld = true;
    EnterDataFolder();

    run.settings = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    if (!run.settings) {
        gShowBox(kErrorCaption, "Could not create property sheet - system low on memory?", nullptr);
        return FailStart(run);
    }
    run.storage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
    if (!run.storage) {
        gShowBox(kErrorCaption, "Could not create storage component! Program file may be corrupted.", nullptr);
        return FailStart(run);
    }
    LoadSettingsFile(run);

    run.window->SetUserValue(0);
    run.window->SetSize(640, 480);
    run.window->SetTitle(kGameTitle);
    if (VeFailed(run.window->Init(reinterpret_cast<std::uintptr_t>(instance), 0, 0))) return FailStart(run);
    run.os->PumpMessages(0, 0);
    game::ResetWindowFlags();

    game::TwGame_ReadSettings(run.settings);
    if (VeFailed(game::StartVideo())) {
        game::ShowMouseCursor();
        return ShowVideoError(run, port::os::GetWindow());
    }
    run.engineOpen = true;
    if (!StartInSettingsMode(run)) return ShowVideoError(run, nullptr);
    game::HideMouseCursor();

    if (!VeFailed(game::StartMenuServices(run.settings))) RunMenus();

    game::EndMenuServices();
    game::StopEngine();
    game::FreeModeList();
    game::CloseVideo();
    SaveSettingsFile(run.settings);
    ReleaseAndClear(run.settings);
    ReleaseAndClear(run.storage);
    game::ShowMouseCursor();
    PortMemory::Instance().Release();
    ReleaseAndClear(run.window);
    ReleaseAndClear(run.os);
    TwError_Close();
    CloseFramework();
    return 0;
}
