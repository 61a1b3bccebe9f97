/*
 * Gathers per-frame game timings while CORVUS_GFX_PROFILE is set. The Add functions accumulate
 * into the single g_profile. EndGameProfileFrame logs per-frame averages every 120 frames and then
 * starts over. The switch is read once, on first use, and survives each report's reset.
 * ResetGameProfile clears everything, including that cached read, so the switch is read again.
 */
#include "render/modern/game_profile.h"

#include <cstring>
#include <string>

#include "startup/log.h"
#include "startup/switches.h"

namespace render::modern {

namespace {

constexpr int kProfileFrames = 120;
constexpr int kMaxTimings = 8;

struct GameProfile {
    // A value of -1 makes ProfileOn read the switch on its next call.
    int readSwitch = -1;  // -1 unread, 0 off, 1 on
    int frames = 0;
    const char* names[kMaxTimings] = {};
    double timings[kMaxTimings] = {};
    double queryMs[3] = {};
    long queryCount[3] = {};
    long atomics = 0;
    double atomicMs = 0, lightMs = 0;
};

GameProfile g_profile;

bool ProfileOn() {
    if (g_profile.readSwitch < 0) g_profile.readSwitch = SwitchText("CORVUS_GFX_PROFILE") ? 1 : 0;
    return g_profile.readSwitch == 1;
}

}  // namespace

void AddGameTiming(const char* name, double milliseconds) {
    if (!ProfileOn() || !name) return;
    for (int i = 0; i < kMaxTimings; ++i) {
        // The first empty slot claims a new name. Only the pointer is kept, so the name must
        // outlive the report, and a ninth distinct name is dropped.
        if (!g_profile.names[i]) g_profile.names[i] = name;
        // The pointer comparison skips strcmp when the same literal is passed again.
        if (g_profile.names[i] == name || std::strcmp(g_profile.names[i], name) == 0) {
            g_profile.timings[i] += milliseconds;
            return;
        }
    }
}

void AddWorldQuery(WorldQuery kind, double milliseconds, long count) {
    if (!ProfileOn()) return;
    // The three kinds index the slots in the order the report prints them.
    g_profile.queryMs[int(kind)] += milliseconds;
    g_profile.queryCount[int(kind)] += count;
}

void AddAtomicDraws(long count, double milliseconds, double lightMilliseconds) {
    if (!ProfileOn()) return;
    g_profile.atomics += count;
    g_profile.atomicMs += milliseconds;
    g_profile.lightMs += lightMilliseconds;
}

void EndGameProfileFrame() {
    // Frames are counted only while profiling is on, and the report runs on every 120th.
    if (!ProfileOn() || ++g_profile.frames < kProfileFrames) return;
    const double n = g_profile.frames;
    std::string line = "game profile, ms:";
    char entry[96];
    // The entries end at the first empty slot, since slots fill in order.
    for (int i = 0; i < kMaxTimings && g_profile.names[i]; ++i) {
        std::snprintf(entry, sizeof entry, " %s %.2f", g_profile.names[i], g_profile.timings[i] / n);
        line += entry;
    }
    PortLog("%s", line.c_str());
    PortLog("game profile: queries per frame: world triangles %.2f ms (%ld), world objects %.2f ms (%ld), "
            "object triangles %.2f ms (%ld)",
            g_profile.queryMs[0] / n, long(g_profile.queryCount[0] / n), g_profile.queryMs[1] / n,
            long(g_profile.queryCount[1] / n), g_profile.queryMs[2] / n, long(g_profile.queryCount[2] / n));
    PortLog("game profile: atomics drawn per frame %ld: %.2f ms (of it lights %.2f ms)", long(g_profile.atomics / n),
            g_profile.atomicMs / n, g_profile.lightMs / n);
    // The cached switch is carried over, so the reset does not make it be read again.
    const int readSwitch = g_profile.readSwitch;
    g_profile = GameProfile{};
    g_profile.readSwitch = readSwitch;
}

void ResetGameProfile() { g_profile = GameProfile{}; }

}  // namespace render::modern
