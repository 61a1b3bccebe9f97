#pragma once
// The rendering engine as the game's video start-up drives it. The game's
// own build runs the display engine of gfx/display (GfxVideoEngine); tests
// stand in for it to drive the start-up's decisions without a window.

#include "gfx/display/video_modes.h"

namespace game {

class VideoEngine {
public:
    virtual ~VideoEngine() = default;
    virtual bool Init() = 0;
    virtual bool AttachRandomPlugin() = 0;
    virtual bool AttachWorldPlugin() = 0;
    // The game's two 8-byte clump extensions (0x601, 0x602); registering
    // them again in one process is a success.
    virtual bool RegisterGameExtensions() = 0;
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    virtual int NumSubsystems() = 0;
    // Writes the subsystem's name (80 bytes); false for an unknown index.
    virtual bool SubsystemName(int index, char* name80) = 0;
    virtual bool SelectSubsystem(int index) = 0;
    virtual int NumModes() = 0;
    virtual gfx::VideoMode ModeInfo(int index) = 0;
    virtual bool SetMode(int index) = 0;
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
};

// The display engine of gfx/display.
VideoEngine& GfxVideoEngine();

}  // namespace game
