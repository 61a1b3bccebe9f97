#pragma once
// The game's video start-up (module twdivideo): the engine's start, the
// renderer and video-mode lists the options pages show, and starting and
// stopping the engine in a mode. See video.cpp.

#include <vector>

#include "framework/result.h"
#include "game/video/video_engine.h"

namespace game {

// A listed renderer: the name text of the engine's subsystem and its index
// there.
struct RendererEntry {
    char name[80];
    int engineIndex;
};

// A listed video mode and its index in the engine's list.
struct ModeEntry {
    int width, height, depth, flags;
    int engineIndex;
};

struct VideoState {
    std::vector<RendererEntry> renderers;
    int renderer = 0;  // index in `renderers`
    std::vector<ModeEntry> modes;
    int runningMode = -1;  // index in `modes`
    int width = 0, height = 0;
};

const VideoState& Video();

// The engine the start-up drives until the next call; null restores the
// display engine. For tests.
void UseVideoEngine(VideoEngine* engine);

// Initialises and opens the engine and lists its renderers; every failure
// is reported to the error log and returns kVeFail.
VeResult StartVideo();
// Chooses the renderer (an index in the list; negative: the engine's
// default, the first) and lists its usable modes: at least 640 x 480,
// depth 16, flag bit 0 set. kVeOutOfRange when no such renderer is listed;
// the modes are listed all the same.
VeResult SelectRenderer(int index);
// Starts the engine in a mode of the list: kVeOutOfRange outside it,
// kVeFail (reported) when the engine refuses. Hides the mouse cursor.
VeResult StartEngine(int modeIndex);
VeResult StopEngine();
// The list indexes of 640 x 480 x 16 (or -1) and of 800 x 600 x 16 (or the
// former): the modes the game starts in first.
int FindMode(int width, int height, int depth);
// Forgets the mode list.
void FreeModeList();
// Closes the engine and forgets the renderer list.
void CloseVideo();

// The system's mouse cursor over the window.
void HideMouseCursor();
void ShowMouseCursor();

}  // namespace game
