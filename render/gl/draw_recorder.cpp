/*
 * Keeps the recording state in three file-scope globals: the recorder, a pause flag and held-back
 * deletions. Pausing hides the recorder from CurrentDrawRecorder but not from DeferDeletion, and
 * setting any recorder unpauses.
 */
#include "render/gl/draw_recorder.h"

#include <vector>

namespace render {

namespace {

DrawRecorder* g_recorder = nullptr;
bool g_paused = false;
std::vector<std::function<void()>> g_deferred;

}  // namespace

void SetDrawRecorder(DrawRecorder* recorder) {
    g_recorder = recorder;
    g_paused = false;
    if (recorder) return;
    // The queue is swapped out first, so it is already empty while the deletions run.
    std::vector<std::function<void()>> deletions;
    deletions.swap(g_deferred);
    for (auto& deletion : deletions) deletion();
}

DrawRecorder* CurrentDrawRecorder() { return g_paused ? nullptr : g_recorder; }

void PauseDrawRecorder(bool paused) { g_paused = paused; }

bool DeferDeletion(std::function<void()> deletion) {
    if (!g_recorder) return false;
    g_deferred.push_back(std::move(deletion));
    return true;
}

}  // namespace render
