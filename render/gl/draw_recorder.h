#pragma once
// While a render graph records a pass, immediate draws and clears are handed
// to its recorder instead of being drawn, and GPU objects deleted meanwhile
// wait until the recording ends (a recorded command may still use them).

#include <cstdint>
#include <functional>

#include "render/gl/immediate_vertex.h"

namespace render {

struct RenderState;

class DrawRecorder {
public:
    virtual ~DrawRecorder() = default;
    // The arrays and the state are the caller's: a recorder copies them.
    virtual void RecordIm2D(int type, const Im2DVertex* vertices, int count, const uint16_t* indices,
                            int indexCount, const RenderState& state) = 0;
    virtual void RecordIm3D(int type, const Im3DVertex* vertices, int count, const uint16_t* indices,
                            int indexCount, const float* world, const RenderState& state) = 0;
    virtual void RecordClear(const float* colour, bool depth) = 0;
};

// Null ends the recording and carries out the deletions it held back.
void SetDrawRecorder(DrawRecorder* recorder);
DrawRecorder* CurrentDrawRecorder();
// While paused, draws are drawn (CurrentDrawRecorder is null) but deletions
// are still held back: the recording's owner replays what it kept.
void PauseDrawRecorder(bool paused);

// True when the deletion was held back until the recording ends.
bool DeferDeletion(std::function<void()> deletion);

}  // namespace render
