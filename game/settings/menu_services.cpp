// The menu services: started by the game's main routine once the engine
// runs, ended at its shutdown. They hold the settings sheet, input, music,
// sound and the game object for the menus and missions, and read the
// settings that go into every mission's start record (with the defaults
// written back where the game always writes them). Missing input, music or
// sound leave the game without them; a missing window component or game
// object ends the start (the menus cannot run).

#include "game/settings/menu_services.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/factory.h"
#include "game/effects/effect_sounds.h"
#include "game/menus/menu_flow.h"
#include "game/errors/error_reports.h"
#include "game/roster/roster.h"
#include "game/settings/language.h"
#include "game/settings/setting_values.h"
#include "game/startup/window_messages.h"
#include "game/video/video.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace game {
namespace {

constexpr std::int32_t kInputBufferEvents = 2048;
// StartSound passes this parameter id to SetParam with kSoundControlVoices (64) before it creates
// the output.
constexpr std::uint32_t kSoundControlParamVoices = 4;
constexpr std::int32_t kSoundControlVoices = 64;
constexpr const char* kMenuClickSound = "Sound\\MenuClick.wav";
// ReloadMenuClick loads the menu click with this many instances, with the flags that let it
// restart and keep its own volume.
constexpr int kMenuClickInstances = 1;

// The input component with its queues and the keyboard, mouse, timer and
// joystick acquired; a device the driver does not have stays 0.
void StartInput(MenuServices& services) {
    // A failed creation or Init releases the component and reports it, so no device is opened and
    // EndInput finds nothing to unacquire.
    services.input = CreateInstanceAs<IVeInput>(kClassInput, kIidInput);
    if (!services.input || VeFailed(services.input->Init(kInputBufferEvents))) {
        ReleaseAndClear(services.input);
        Report(kErrorInputComponent);
        return;
    }
    // Pairs each device type with the field that receives its number; a type whose OpenDevice
    // fails is skipped, so its field keeps its earlier value.
    const struct {
        std::uint32_t type;
        std::uint32_t* device;
    } wanted[] = {{kInputTypeKeyboard, &services.keyboardDevice},
                  {kInputTypeMouse, &services.mouseDevice},
                  {kInputTypeTimer, &services.timerDevice},
                  {kInputTypeJoystick, &services.joystickDevice}};
    for (const auto& device : wanted) {
        std::uint32_t number = 0;
        // The Acquire result is not checked: an opened device's number is stored even if acquiring
        // it failed.
        if (VeFailed(services.input->OpenDevice(device.type, &number))) continue;
        services.input->Acquire(number);
        *device.device = number;
    }
    // The start record holds 16-bit device numbers, and the joystick has no field in it.
    services.start.keyboardDevice = std::uint16_t(services.keyboardDevice);
    services.start.mouseDevice = std::uint16_t(services.mouseDevice);
    services.start.timerDevice = std::uint16_t(services.timerDevice);
}

void EndInput(MenuServices& services) {
    // Every device field is zeroed whether or not it was unacquired; Unacquire runs only for
    // nonzero numbers while the input component exists.
    for (std::uint32_t* device : {&services.keyboardDevice, &services.mouseDevice, &services.timerDevice,
                                  &services.joystickDevice}) {
        if (services.input && *device) services.input->Unacquire(*device);
        *device = 0;
    }
    ReleaseAndClear(services.input);
}

void StartMusic(MenuServices& services) {
    // The player is loaded with a freshly created parameter hash; when either object is missing
    // Load is skipped, and the hash is released in every case.
    services.music = CreateInstanceAs<IVeMusicPlayer>(kClassMetaMusic, kIidMusicPlayer);
    IVeObjHash* parameters = CreateInstanceAs<IVeObjHash>(kClassObjHash, kIidObjHash);
    if (services.music && parameters) services.music->Load(parameters);
    ReleaseObject(parameters);
}

void StartSound(MenuServices& services) {
    // Effects from an earlier sound system are stopped and released before new sound objects are
    // created.
    StopEffects();
    ReleaseEffects();
    services.soundRegistry = CreateInstanceAs<IVeObjHash>(kClassObjHash, kIidObjHash);
    services.soundControl = CreateInstanceAs<IVeSoundControl>(kClassSoundControl, kIidSoundControl);
    if (services.soundControl) {
        // The voice count is set before CreateOutput, so the output is created with 64 voices.
        services.soundControl->SetParam(kSoundControlParamVoices, &kSoundControlVoices);
        services.soundControl->CreateOutput(&services.soundOutput);
        services.soundStorage = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
        services.soundReader = CreateInstanceAs<IVeSoundRW>(kClassSoundRwWav, kIidSoundRwWav);
    }
    // Effects get a sound system only when the control, storage and reader all exist; the registry
    // goes in as created. Otherwise SetEffectSoundSystem is not called here.
    if (services.soundControl && services.soundStorage && services.soundReader)
        SetEffectSoundSystem({services.soundControl, services.soundStorage, services.soundReader, services.soundRegistry});
}

// Reads "key" as "%f" into `value`; when it is missing, writes `written`.
void ReadFloatOrWriteDefault(IVeProperty* sheet, const char* key, float* value, const char* written) {
    // A missing or empty key gets the default text written into the sheet while `value` is left
    // untouched, so the caller's prior value stands, e.g. a missing drawdistance writes "600.0"
    // and start.drawDistance keeps its record default.
    if (sheet->GetStringLength(key) <= 0) {
        sheet->SetString(key, written);
        return;
    }
    ReadFloatSetting(sheet, key, value);
}

void ReadGraphicsSettings(IVeProperty* sheet, MissionStartRecord& start) {
    SelectOrAddSection(sheet, "graphics");
    ReadFloatOrWriteDefault(sheet, "drawdistance", &start.drawDistance, "600.0");
    // effectsDetail is an int, so it goes through a float and is truncated: "1500.7" gives 1500.
    float detail = float(start.effectsDetail);
    ReadFloatOrWriteDefault(sheet, "effectsdetail", &detail, "2000.0");
    start.effectsDetail = int(detail);
    start.vsync = ReadFlag(sheet, "vSync") ? 1 : 0;
}

void ReadCheatSettings(IVeProperty* sheet, MissionStartRecord& start) {
    // Cheats are reset to off, speed and endurance to 1.0, before the check, so without a pilot
    // past mission 25 or without a [cheat] section, missions start with no cheats whatever the
    // file holds.
    start.boost = start.infiniteAmmunition = start.invulnerable = 0;
    start.gameSpeed = start.enemyEndurance = 1.0f;
    if (!CheatsUnlocked(GameRoster()) || VeFailed(sheet->SelectSection("cheat"))) return;
    start.boost = ReadFlag(sheet, "boost");
    start.infiniteAmmunition = ReadFlag(sheet, "infinite");
    start.invulnerable = ReadFlag(sheet, "invulnerable");
    ReadFloatSetting(sheet, "gamespeed", &start.gameSpeed);
    ReadFloatSetting(sheet, "enemyendurance", &start.enemyEndurance);
}

void ReadControlSettings(IVeProperty* sheet, MenuSettings& menu) {
    const struct {
        const char* section;
        float* sensitivity;
    } axes[] = {{"Player1Roll", &menu.rollSensitivity},
                {"Player1Pitch", &menu.pitchSensitivity},
                {"Player1Throttle", &menu.throttleSensitivity}};
    // An axis whose section is absent keeps its sensitivity; unlike graphics and sound, these
    // sections are not added.
    for (const auto& axis : axes)
        if (!VeFailed(sheet->SelectSection(axis.section))) ReadFloatSetting(sheet, "sensitivity", axis.sensitivity);
}

void ReadSoundSettings(IVeProperty* sheet, MenuSettings& menu) {
    SelectOrAddSection(sheet, "sound");
    // Reads the keys channel0vol, channel1vol and channel2vol.
    for (int channel = 0; channel < 3; ++channel) {
        char key[16];
        std::snprintf(key, sizeof(key), "channel%dvol", channel);
        ReadFloatSetting(sheet, key, &menu.channelVolume[channel]);
    }
    float hardware = 0;
    // Hardware sound is on only when the key is read and is nonzero.
    menu.hardwareSound = ReadFloatSetting(sheet, "hardwaresound", &hardware) && hardware != 0;
    // One sound card's driver mixed wrongly in hardware.
    const int devices = SDL_GetNumAudioDevices(0);
    // Any output device matching the driver name forces hardware sound off, whatever the setting
    // says; a negative device count skips the loop.
    for (int device = 0; device < devices; ++device)
        if (IsAurealVortexDriver(SDL_GetAudioDeviceName(device, 0))) menu.hardwareSound = false;
}

}  // namespace

MenuServices& Services() {
    static MenuServices services;
    return services;
}

int PlayersFromViews(const char* views) {
    if (!views) return 1;
    // atoi gives 0 for non-numeric text, so "abc" and "5" both give 1 player, while "3" gives 3.
    const int players = std::atoi(views);
    return players >= 2 && players <= 4 ? players : 1;
}

bool IsAurealVortexDriver(const char* name) {
    // Only the first 29 characters are compared, so any name beginning "Aureal - Vortex
    // DirectSound D" matches.
    return name && std::strncmp(name, "Aureal - Vortex DirectSound Driver", 29) == 0;
}

VeResult StartMenuServices(IVeProperty* settings) {
    if (!settings) return kVeFail;
    MenuServices& services = Services();
    // The services keep their own reference to the sheet; EndMenuServices releases it.
    settings->AddRef();
    services.settings = settings;
    services.counterFrequency = SDL_GetPerformanceFrequency();
    // The roster must be read before ReadCheatSettings, which asks CheatsUnlocked about it; a
    // failed read is ignored and leaves the roster as it was.
    ReadRoster(GameRoster());

    StartInput(services);
    StartMusic(services);
    StartSound(services);

    services.window = CreateInstanceAs<IVeWin32>(kClassWinOs, kIidWin32);
    // These failures return without releasing what started before them; EndMenuServices releases
    // each of them.
    if (!services.window) {
        Report(kErrorMenuWindow);
        return kVeFail;
    }
    services.os = CreateInstanceAs<IVeOS>(kClassWinOs, kIidOs);
    if (!services.os) {
        Report(kErrorMenuOs);
        return kVeFail;
    }
    // The handler is added before the game object exists, so when that creation fails it stays
    // registered until EndMenuServices removes it.
    services.window->AddMessageHandler(HandleGameWindowMessage);
    services.game = CreateInstanceAs<ITwGame>(kClassTwGame, kIidTwGame);
    if (!services.game) {
        Report(kErrorGameComponent);
        return kVeFail;
    }

    MissionStartRecord& start = services.start;
    start = MissionStartRecord{};
    // The CORVUS_VIEWS switch sets the split-screen player count, from 2 to 4, else 1.
    start.players = PlayersFromViews(SwitchText("CORVUS_VIEWS"));
    if (start.players > 1) PortLog("dev: %d views (split screen)", start.players);
    start.width = Video().width;
    start.height = Video().height;
    start.settings = settings;
    ReadGraphicsSettings(settings, start);
    ReadCheatSettings(settings, start);
    ReadControlSettings(settings, services.menu);
    ReadSoundSettings(settings, services.menu);
    // The click is loaded only after StartSound, so it uses the new sound system.
    ReloadMenuClick();
    return kVeOk;
}

void ReloadMenuClick() {
    Services().clickSound = LoadEffect(kMenuClickSound, kMenuClickInstances, kEffectMayRestart | kEffectOwnVolume);
}

void EndMenuServices() {
    MenuServices& services = Services();
    if (services.music) services.music->Stop();
    ReleaseAndClear(services.music);
    if (services.soundControl) {
        ReleaseEffects();
        if (services.soundRegistry) services.soundRegistry->RemoveAll();
    }
    // The effect sound system is cleared before the sound objects it was given are released.
    SetEffectSoundSystem({});
    ReleaseAndClear(services.soundRegistry);
    ReleaseAndClear(services.soundReader);
    ReleaseAndClear(services.soundStorage);
    ReleaseAndClear(services.soundOutput);
    ReleaseAndClear(services.soundControl);
    // End is called only while a mission is loaded; the flag is zeroed either way.
    if (services.game && Flow().loadedMission != 0) services.game->End();
    Flow().loadedMission = 0;
    ReleaseAndClear(services.game);
    ReleaseLanguage();
    EndInput(services);
    // The handler is removed before the window is released.
    if (services.window) services.window->RemoveMessageHandler(HandleGameWindowMessage);
    ReleaseAndClear(services.window);
    ReleaseAndClear(services.os);
    ReleaseAndClear(services.settings);
    // -1 marks no click sound; the start record drops its settings pointer because the reference
    // was released above.
    services.clickSound = -1;
    services.start.settings = nullptr;
}

}  // namespace game
