// Frame interpolation: the game steps at a fixed 1/60 s while the display
// may run faster, so before a frame is drawn every moved frame is put
// between its matrix of the last step and its current one, and put back
// afterwards. Each frame carries an extension (previous matrix, saved
// matrix, the blend written) and all frames are chained through it, so a
// step walks them without knowing who owns them. Jumps (teleports,
// respawns) and sharp turns are drawn where they are, not swept through.

#include "gfx/core/interpolate.h"
#include "gfx/core/matrix.h"

#include <cmath>
#include <cstring>

#include "gfx/core/extension.h"
#include "gfx/core/frame.h"
#include "startup/switches.h"

namespace gfx {

namespace {

constexpr uint32_t kInterpolationExtensionId = 0x7F0003;
constexpr float kMaxJumpSquared = 40000.0f;  // 200 units
constexpr float kMinTurnCosine = 0.5f;

struct FrameStep {
    Matrix previous;
    Matrix saved;
    Matrix written;
    bool previousValid;
    bool interpolated;
    Frame* frame;
    FrameStep* prevLink;
    FrameStep* nextLink;
};

int g_offset = -1;
FrameStep* g_first = nullptr;
bool g_pending = false;
// Asked several times a frame: read once.
CachedFlag g_noInterpolation{"CORVUS_NOINTERP"};

FrameStep* StepOf(void* frame, int offset) { return static_cast<FrameStep*>(ExtensionData(frame, offset)); }

void Construct(void* frame, int offset, int) {
    FrameStep* step = StepOf(frame, offset);
    std::memset(static_cast<void*>(step), 0, sizeof(FrameStep));
    step->frame = static_cast<Frame*>(frame);
    step->nextLink = g_first;
    if (g_first) g_first->prevLink = step;
    g_first = step;
}

void Destruct(void* frame, int offset, int) {
    FrameStep* step = StepOf(frame, offset);
    if (step->prevLink) step->prevLink->nextLink = step->nextLink;
    else g_first = step->nextLink;
    if (step->nextLink) step->nextLink->prevLink = step->prevLink;
}

bool SameMatrix(const Matrix& a, const Matrix& b) { return std::memcmp(&a, &b, sizeof(Matrix)) == 0; }

float Cosine(V3d a, V3d b) {
    const float lengths = std::sqrt(Dot(a, a) * Dot(b, b));
    return lengths > 1e-6f ? Dot(a, b) / lengths : 1.0f;
}

V3d Lerp(V3d a, V3d b, float t) { return Add(a, Scale(Sub(b, a), t)); }

V3d BlendAxis(V3d a, V3d b, float t) {
    const V3d direction = Lerp(a, b, t);
    const float la = std::sqrt(Dot(a, a)), lb = std::sqrt(Dot(b, b));
    const float length = std::sqrt(Dot(direction, direction));
    return length > 0 ? Scale(direction, (la + (lb - la) * t) / length) : direction;
}

}  // namespace

bool StartFrameInterpolation() {
    if (g_offset >= 0) return true;
    g_offset = RegisterExtension(ObjectKind::Frame, int(sizeof(FrameStep)), kInterpolationExtensionId, &Construct,
                                 &Destruct, nullptr);
    return g_offset >= 0;
}

bool FrameInterpolationOn() { return g_offset >= 0 && !g_noInterpolation.On(); }

void RecordFrameStep() {
    if (!FrameInterpolationOn()) return;
    EndFrameInterpolation();
    for (FrameStep* step = g_first; step; step = step->nextLink) {
        step->previous = step->frame->local;
        step->previousValid = true;
    }
}

void BeginFrameInterpolation(float fraction) {
    if (!FrameInterpolationOn()) return;
    EndFrameInterpolation();
    const float t = fraction < 0 ? 0 : (fraction > 1 ? 1 : fraction);
    if (t >= 1) return;
    for (FrameStep* step = g_first; step; step = step->nextLink) {
        const Matrix& now = step->frame->local;
        const Matrix& before = step->previous;
        if (!step->previousValid || SameMatrix(now, before)) continue;
        const V3d moved = Sub(now.pos, before.pos);
        if (Dot(moved, moved) > kMaxJumpSquared) continue;
        if (Cosine(before.right, now.right) < kMinTurnCosine || Cosine(before.up, now.up) < kMinTurnCosine ||
            Cosine(before.at, now.at) < kMinTurnCosine)
            continue;
        step->saved = now;
        Matrix blend = now;
        blend.right = BlendAxis(before.right, now.right, t);
        blend.up = BlendAxis(before.up, now.up, t);
        blend.at = BlendAxis(before.at, now.at, t);
        blend.pos = Lerp(before.pos, now.pos, t);
        blend.flags &= ~kMatrixKnownFlags;
        step->frame->local = blend;
        step->written = blend;
        step->interpolated = true;
        UpdateFrame(step->frame);
        g_pending = true;
    }
}

void EndFrameInterpolation() {
    if (!g_pending) return;
    g_pending = false;
    for (FrameStep* step = g_first; step; step = step->nextLink) {
        if (!step->interpolated) continue;
        step->interpolated = false;
        if (!SameMatrix(step->frame->local, step->written)) continue;
        step->frame->local = step->saved;
        UpdateFrame(step->frame);
    }
}

}  // namespace gfx
