/*
 * Paces presented frames against a deadline schedule kept separately for game and menu frames. The
 * limits come from an environment text, else a settings text, else a default. The present code can
 * add a fall-back limit when the driver refuses vertical sync. Pace reads the clock, optionally
 * logs frame timing, waits for the kind's deadline and moves it one period on. The other kind's
 * schedule is cleared, so a switch between menu and game frames starts fresh. The optional frame
 * log counts the time from the end of one Pace to the start of the next as the frame's work.
 */
#include "gfx/display/frame_limiter.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "startup/log.h"
#include "startup/port_settings.h"
#include "startup/switches.h"

namespace gfx {

namespace {

// A stall this many periods long restarts the schedule: after a load or a
// dragged window, catching up would show a burst of unpaced frames.
constexpr uint64_t kStallPeriods = 4;
// Used by VsyncFallbackLimit when the display reports a refresh rate of 0 or less.
constexpr int kUnknownRefreshRate = 60;
// Length of one frame-log window; a line is written once a window spans at least this long.
constexpr double kFrameLogSeconds = 2.0;

class SdlFrameClock final : public FrameClock {
public:
    uint64_t Now() override { return SDL_GetPerformanceCounter(); }
    uint64_t Frequency() override { return SDL_GetPerformanceFrequency(); }
    void SleepMilliseconds(uint32_t milliseconds) override { SDL_Delay(milliseconds); }
};

// A text counts only when it is non-null and non-empty, so an empty variable falls through to the
// setting.
bool Present(const char* text) { return text && text[0]; }

// A decimal limit; what does not read as one counts as 0, negatives as
// none.
int ParseLimit(const char* text) {
    errno = 0;
    // Anything that does not start with digits reads as 0 and so means no limit; "144" gives 144,
    // and "5000000" is capped to 1000000.
    const long value = std::strtol(text, nullptr, 10);
    if (errno == ERANGE || value <= 0) return 0;
    return int(std::min<long>(value, 1000000));
}

int ChooseLimit(const char* variable, const char* setting, int fallback) {
    // A present variable wins even when it parses to 0, so CORVUS_FPS=0 switches off a limit set
    // in the settings.
    if (Present(variable)) return ParseLimit(variable);
    if (Present(setting)) return ParseLimit(setting);
    return fallback;
}

}  // namespace

FrameClock& SystemFrameClock() {
    static SdlFrameClock clock;
    return clock;
}

FrameLimits ParseFrameLimits(const char* gameVariable, const char* gameSetting, const char* menuVariable,
                             const char* menuSetting) {
    const FrameLimits defaults;
    return {ChooseLimit(gameVariable, gameSetting, defaults.game), ChooseLimit(menuVariable, menuSetting, defaults.menu)};
}

FrameLimits ReadFrameLimits() {
    return ParseFrameLimits(SwitchText("CORVUS_FPS"), PortSetting("port", "fps", nullptr),
                            SwitchText("CORVUS_MENU_FPS"), PortSetting("port", "menufps", nullptr));
}

bool SwapIntervalRefused(bool vsyncWanted, bool setFailed, int reportedInterval) {
    // With vsync not wanted, only a failed set counts; a reported interval of 1 is then ignored.
    return setFailed || (vsyncWanted && reportedInterval != 1);
}

int VsyncFallbackLimit(bool vsyncWanted, int refreshRate) {
    if (!vsyncWanted) return 0;
    return refreshRate > 0 ? refreshRate : kUnknownRefreshRate;
}

FrameLimiter::FrameLimiter(FrameClock& clock, FrameLimits limits, bool frameLog)
    : clock_(clock), limits_(limits), frameLog_(frameLog) {}

void FrameLimiter::SetFallbackLimit(int framesPerSecond) { fallback_ = std::max(framesPerSecond, 0); }

int FrameLimiter::LimitFor(FrameKind kind) const {
    if (kind == FrameKind::Menu) return limits_.menu;
    // Game 0 with fall-back 60 gives 60; game 144 with fall-back 60 gives 60; game 30 with
    // fall-back 60 gives 30.
    if (fallback_ > 0 && (limits_.game <= 0 || fallback_ < limits_.game)) return fallback_;
    return limits_.game;
}

void FrameLimiter::Pace(FrameKind kind) {
    const uint64_t start = clock_.Now();
    if (frameLog_) CountFrame(kind, start);

    Schedule& schedule = kind == FrameKind::Menu ? menu_ : game_;
    (kind == FrameKind::Menu ? game_ : menu_) = Schedule{};
    const int limit = LimitFor(kind);
    const uint64_t frequency = clock_.Frequency();
    if (limit <= 0 || frequency == 0) {
        schedule = Schedule{};
    } else {
        // Integer ticks per frame: a 10,000,000 Hz counter at a limit of 60 gives 166,666.
        const uint64_t period = frequency / uint64_t(limit);
        // With that period, a deadline of 1,000,000 still counts at start 1,666,664 but restarts
        // at 1,666,665.
        if (schedule.active && schedule.deadline + kStallPeriods * period >= start) {
            WaitUntil(schedule.deadline);
            schedule.deadline += period;
        } else {
            // A new or restarted schedule does not wait on this frame; its first deadline is one
            // period from now.
            schedule = Schedule{true, start + period};
        }
    }

    // The end time is taken after the wait, so the logged work leaves out the time spent pacing.
    previousEnded_ = true;
    previousEnd_ = clock_.Now();
}

bool FrameLimiter::Deadline(FrameKind kind, uint64_t* deadline) const {
    const Schedule& schedule = kind == FrameKind::Menu ? menu_ : game_;
    if (schedule.active && deadline) *deadline = schedule.deadline;
    return schedule.active;
}

void FrameLimiter::WaitUntil(uint64_t deadline) {
    const uint64_t frequency = clock_.Frequency();
    // Sleeps end up to a millisecond late, so they stop one short and the
    // last stretch is finished by watching the clock.
    for (uint64_t now = clock_.Now(); now < deadline; now = clock_.Now()) {
        // 5 ms left sleeps 4 ms; under 2 ms the loop only polls the clock. Pace calls this only
        // with a nonzero frequency.
        const uint64_t remainingMs = (deadline - now) * 1000 / frequency;
        if (remainingMs >= 2) clock_.SleepMilliseconds(uint32_t(remainingMs - 1));
    }
}

double FrameLimiter::TicksToMilliseconds(uint64_t ticks) const {
    const uint64_t frequency = clock_.Frequency();
    return frequency ? double(ticks) * 1000.0 / double(frequency) : 0.0;
}

void FrameLimiter::CountFrame(FrameKind kind, uint64_t start) {
    if (!log_.started) {
        log_.started = true;
        log_.windowStart = start;
    }
    // The first frame only opens the window; work is counted from the second frame on, once a
    // previous end exists.
    if (previousEnded_) {
        const double work = TicksToMilliseconds(start - previousEnd_);
        ++log_.frames;
        log_.workSumMs += work;
        log_.workWorstMs = std::max(log_.workWorstMs, work);
    }
    const double elapsed = TicksToMilliseconds(start - log_.windowStart) / 1000.0;
    if (elapsed < kFrameLogSeconds || log_.frames == 0) return;
    PortLog("Frames (%s): %d in %.1f s, work %.2f ms average, %.2f ms worst", kind == FrameKind::Menu ? "menu" : "game",
            log_.frames, elapsed, log_.workSumMs / log_.frames, log_.workWorstMs);
    // The new window starts at this frame; the logged kind is that of the frame closing the
    // window.
    log_ = FrameLog{true, start, 0, 0, 0};
}

}  // namespace gfx
