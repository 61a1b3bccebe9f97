#pragma once
// Frame pacing: the limiter that spaces presented frames when vertical sync
// does not. See frame_limiter.cpp.

#include <cstdint>

namespace gfx {

// What the limiter reads the time from and sleeps with; tests stand in for
// the system's.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual uint64_t Now() = 0;        // performance-counter ticks
    virtual uint64_t Frequency() = 0;  // ticks per second
    virtual void SleepMilliseconds(uint32_t milliseconds) = 0;
};
// SDL's performance counter and SDL_Delay.
FrameClock& SystemFrameClock();

enum class FrameKind { Game, Menu };

// Frames per second, 0 = none.
struct FrameLimits {
    int game = 0;
    int menu = 60;
};
// Each limit from its environment text, else its setting text, else its
// default (null or empty texts are absent; negative numbers mean none).
FrameLimits ParseFrameLimits(const char* gameVariable, const char* gameSetting, const char* menuVariable,
                             const char* menuSetting);
// CORVUS_FPS or "fps" of [port], CORVUS_MENU_FPS or "menufps" of [port].
FrameLimits ReadFrameLimits();

// Vertical sync the driver would not take: setting the swap interval
// failed, or vsync was wanted and the driver reports another interval.
bool SwapIntervalRefused(bool vsyncWanted, bool setFailed, int reportedInterval);
// The limit that stands in for refused vsync: the display's refresh rate
// (60 when unknown) while vsync is wanted, none otherwise.
int VsyncFallbackLimit(bool vsyncWanted, int refreshRate);

class FrameLimiter {
public:
    // frameLog: count the work between frames and log it every 2 s.
    FrameLimiter(FrameClock& clock, FrameLimits limits, bool frameLog);

    // 0 = none.
    void SetFallbackLimit(int framesPerSecond);
    // The menu limit for menu frames; for game frames the game limit, or the
    // fall-back limit when that is the only one or the lower one.
    int LimitFor(FrameKind kind) const;

    // Called once per frame before it is presented: waits for the kind's
    // schedule and advances it by one period. The other kind's schedule
    // starts over; a schedule more than 4 periods behind starts over from
    // now instead of rushing to catch up.
    void Pace(FrameKind kind);

    // The kind's next deadline in clock ticks; false when it has none.
    bool Deadline(FrameKind kind, uint64_t* deadline) const;

private:
    struct Schedule {
        bool active = false;
        uint64_t deadline = 0;
    };
    struct FrameLog {
        bool started = false;
        uint64_t windowStart = 0;
        int frames = 0;
        double workSumMs = 0;
        double workWorstMs = 0;
    };

    void WaitUntil(uint64_t deadline);
    void CountFrame(FrameKind kind, uint64_t start);
    double TicksToMilliseconds(uint64_t ticks) const;

    FrameClock& clock_;
    FrameLimits limits_;
    int fallback_ = 0;
    bool frameLog_;
    Schedule game_;
    Schedule menu_;
    FrameLog log_;
    bool previousEnded_ = false;
    uint64_t previousEnd_ = 0;
};

}  // namespace gfx
