// The game's video start-up on the display engine of gfx/display.

#include <SDL.h>

#include <cstring>

#include "game/video/video_engine.h"
#include "gfx/core/clump.h"
#include "gfx/display/display.h"
#include "packs/shader_packs.h"

namespace game {
namespace {

// The game keeps per-clump data in these extensions; it starts zeroed and
// follows a clump into its clones.
constexpr int kGameClumpExtensionSize = 8;
constexpr unsigned kGameClumpExtensionIds[] = {0x601, 0x602};

void ZeroClumpExtension(void* object, int offset, int size) {
    std::memset(static_cast<char*>(object) + offset, 0, size_t(size));
}

void CopyClumpExtension(void* destination, const void* source, int offset, int size) {
    std::memcpy(static_cast<char*>(destination) + offset, static_cast<const char*>(source) + offset, size_t(size));
}

class GfxEngine final : public VideoEngine {
public:
    bool Init() override { return gfx::InitEngine(); }
    bool AttachRandomPlugin() override { return gfx::AttachRandomPlugin(); }
    bool AttachWorldPlugin() override { return gfx::AttachWorldPlugin(); }
    bool RegisterGameExtensions() override {
        bool registered = true;
        for (unsigned id : kGameClumpExtensionIds) {
            if (gfx::GetClumpPluginOffset(id) >= 0) continue;
            registered &= gfx::RegisterClumpPlugin(kGameClumpExtensionSize, id, ZeroClumpExtension, nullptr,
                                                   CopyClumpExtension) >= 0;
        }
        return registered;
    }
    bool Open() override {
        packs::InstallShaderPacks();
        if (!gfx::OpenEngine()) return false;
        // One more hold on the OpenGL driver, taken once and never given
        // back: the engine closes and opens again on renderer changes, and a
        // driver unloaded at shutdown would leave its lasting allocations
        // behind as leaks in the sanitizer builds the game's tests run in.
        static const bool driverHeld = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)driverHeld;
        return true;
    }
    bool Close() override { return gfx::CloseEngine(); }
    int NumSubsystems() override { return gfx::NumSubsystems(); }
    bool SubsystemName(int index, char* name80) override {
        gfx::SubsystemRecord record{};
        if (!gfx::SubsystemInfo(&record, index)) return false;
        std::memcpy(name80, record.name, sizeof(record.name));
        return true;
    }
    // One subsystem: there is nothing to switch.
    bool SelectSubsystem(int index) override { return index >= 0 && index < gfx::NumSubsystems(); }
    int NumModes() override { return gfx::NumVideoModes(); }
    gfx::VideoMode ModeInfo(int index) override { return gfx::VideoModeInfo(index); }
    bool SetMode(int index) override { return gfx::SetVideoMode(index); }
    bool Start() override { return gfx::StartEngine(); }
    // The window stays open between modes; starting again applies the mode.
    bool Stop() override { return true; }
};

}  // namespace

VideoEngine& GfxVideoEngine() {
    static GfxEngine engine;
    return engine;
}

}  // namespace game
