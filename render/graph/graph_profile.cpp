// GPU time comes from timestamp queries read back four frames later (the
// GPU runs behind), at most 48 per frame; CPU time from the performance
// counter. Every 120 frames the averages are logged and the sums start over.

#include "render/graph/graph_profile.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "render/gl/functions.h"
#include "render/gl/renderer.h"
#include "render/graph/graph_model.h"
#include "startup/log.h"
#include "startup/switches.h"

namespace render::graph {

namespace {

// The slots form a ring: a slot's queries are read when it comes round again, four frames after
// they were issued, and GL_QUERY_RESULT waits if the GPU is still behind.
constexpr int kFramesInFlight = 4;
// Each timed pass uses two timestamps, so at most 24 passes get GPU time per frame.
constexpr size_t kQueriesPerFrame = 48;
constexpr int kReportEvery = 120;

struct Profile {
    bool checked = false;
    bool on = false;
    GLuint queries[kFramesInFlight][kQueriesPerFrame] = {};
    size_t queryCount[kFramesInFlight] = {};
    // For each begin/end pair, in order, the index of the pass that pair timed.
    std::vector<size_t> queryPass[kFramesInFlight];
    int slot = 0;
    long long frames = 0;
    std::vector<double> gpuMs, cpuMs;
    uint64_t passStart = 0;
    long long draws[4] = {};
};

Profile g_profile;

// Reads the switch once, on the first call. Only ProfileBeginFrame calls this, so the other entry
// points test the on flag directly and do nothing before the first frame begins.
bool ProfileOn() {
    if (!g_profile.checked) {
        g_profile.checked = true;
        g_profile.on = SwitchText("CORVUS_GFX_PROFILE") != nullptr;
        if (g_profile.on)
            for (auto& frame : g_profile.queries) gl.GenQueries(GLsizei(kQueriesPerFrame), frame);
    }
    return g_profile.on;
}

// The slot written four frames ago holds finished queries: add them up.
void CollectSlot(int slot) {
    const size_t count = g_profile.queryCount[slot];
    // Queries are read in pairs. A lone trailing begin is skipped, and a pair whose end is not
    // after its begin adds nothing.
    for (size_t i = 0; i + 1 < count; i += 2) {
        GLuint64 begin = 0, end = 0;
        gl.GetQueryObjectui64v(g_profile.queries[slot][i], GL_QUERY_RESULT, &begin);
        gl.GetQueryObjectui64v(g_profile.queries[slot][i + 1], GL_QUERY_RESULT, &end);
        const size_t pass = g_profile.queryPass[slot][i / 2];
        if (pass < g_profile.gpuMs.size() && end > begin) g_profile.gpuMs[pass] += double(end - begin) / 1e6;
    }
    g_profile.queryCount[slot] = 0;
    g_profile.queryPass[slot].clear();
}

}  // namespace

void ProfileBeginFrame(size_t passCount) {
    if (!ProfileOn()) return;
    // A changed pass count resets the sums rather than mixing times from different passes.
    if (g_profile.gpuMs.size() != passCount) {
        g_profile.gpuMs.assign(passCount, 0);
        g_profile.cpuMs.assign(passCount, 0);
    }
    // The slot is advanced first and collected before any new query is issued, so the slot from
    // four frames ago is emptied before it is reused.
    g_profile.slot = (g_profile.slot + 1) % kFramesInFlight;
    CollectSlot(g_profile.slot);
}

void ProfileBeginPass(size_t index) {
    if (!g_profile.on) return;
    size_t& count = g_profile.queryCount[g_profile.slot];
    // Room for both timestamps is required, so a begin always gets its end; once the 48 queries
    // are used, the pass still gets CPU time.
    if (count + 2 <= kQueriesPerFrame) {
        gl.QueryCounter(g_profile.queries[g_profile.slot][count++], GL_TIMESTAMP);
        g_profile.queryPass[g_profile.slot].push_back(index);
    }
    g_profile.passStart = SDL_GetPerformanceCounter();
}

void ProfileEndPass(size_t index) {
    if (!g_profile.on) return;
    const uint64_t now = SDL_GetPerformanceCounter();
    if (index < g_profile.cpuMs.size())
        g_profile.cpuMs[index] += double(now - g_profile.passStart) * 1000.0 / double(SDL_GetPerformanceFrequency());
    size_t& count = g_profile.queryCount[g_profile.slot];
    // An odd count means this pass wrote a begin query, so the end query pairs with it; a pass
    // that found no room writes neither.
    if (count % 2 == 1) gl.QueryCounter(g_profile.queries[g_profile.slot][count++], GL_TIMESTAMP);
}

void ProfileEndFrame(const Graph& graph) {
    if (!g_profile.on) return;
    int counts[4];
    // DrawCounts fills four counts, but only the first three are logged.
    DrawCounts(counts);
    for (int i = 0; i < 4; ++i) g_profile.draws[i] += counts[i];
    // The sums cover 120 frames and are divided by kReportEvery to give per-frame averages: 240 ms
    // of GPU time for a pass logs 2.00.
    if (++g_profile.frames < kReportEvery) return;
    std::string line = "graphics profile, ms GPU/CPU:";
    double gpuTotal = 0, cpuTotal = 0;
    char piece[160];
    for (size_t i = 0; i < graph.passes.size() && i < g_profile.gpuMs.size(); ++i) {
        const double gpu = g_profile.gpuMs[i] / kReportEvery, cpu = g_profile.cpuMs[i] / kReportEvery;
        std::snprintf(piece, sizeof piece, " %s %.2f/%.2f", graph.passes[i].name.c_str(), gpu, cpu);
        line += piece;
        gpuTotal += gpu;
        cpuTotal += cpu;
    }
    PortLog("%s; total %.2f/%.2f", line.c_str(), gpuTotal, cpuTotal);
    PortLog("graphics profile: %u commands; mesh draws per frame: main %lld, depth %lld, shadow %lld",
            unsigned(graph.passes.size()), g_profile.draws[0] / kReportEvery, g_profile.draws[1] / kReportEvery,
            g_profile.draws[2] / kReportEvery);
    g_profile.frames = 0;
    std::fill(g_profile.gpuMs.begin(), g_profile.gpuMs.end(), 0.0);
    std::fill(g_profile.cpuMs.begin(), g_profile.cpuMs.end(), 0.0);
    for (long long& draws : g_profile.draws) draws = 0;
}

}  // namespace render::graph
