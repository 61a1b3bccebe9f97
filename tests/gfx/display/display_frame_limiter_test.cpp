// The frame limiter's schedules against a clock the test moves: deadlines,
// stalls, the menu and game schedules, the vsync fall-back and the frame
// log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/display/frame_limiter.h"
#include "tests/fixtures/log_capture.h"

namespace {

using gfx::FrameKind;
using gfx::FrameLimiter;
using gfx::FrameLimits;

constexpr uint64_t kFrequency = 1000000;  // microsecond ticks
constexpr uint64_t kPeriod60 = kFrequency / 60;

// Time moves when the limiter sleeps, when the test does work, and by a
// small step at every reading (so that watching the clock ends).
class FakeClock final : public gfx::FrameClock {
public:
    explicit FakeClock(uint64_t step = 1) : step_(step) {}
    uint64_t Now() override { return now_ += step_; }
    uint64_t Frequency() override { return kFrequency; }
    void SleepMilliseconds(uint32_t milliseconds) override {
        sleeps.push_back(milliseconds);
        now_ += uint64_t(milliseconds) * 1000;
    }
    void Work(uint64_t microseconds) { now_ += microseconds; }
    uint64_t Peek() const { return now_; }
    std::vector<uint32_t> sleeps;

private:
    uint64_t now_ = 1000000;
    uint64_t step_;
};

TEST(FrameLimiter, GameFramesKeepOnePeriodApartAndSleepWholeMillisecondsFirst) {
    FakeClock clock;
    FrameLimiter limiter(clock, FrameLimits{60, 60}, false);
    limiter.Pace(FrameKind::Game);
    uint64_t previous = clock.Peek();
    for (int frame = 0; frame < 10; ++frame) {
        clock.sleeps.clear();
        clock.Work(5000);
        limiter.Pace(FrameKind::Game);
        const uint64_t now = clock.Peek();
        // Within a few clock readings of one period: no drift builds up.
        EXPECT_NEAR(double(now - previous), double(kPeriod60), 20.0) << "frame " << frame;
        previous = now;
        // 16.67 - 5 ms left: sleeps stop one millisecond short of the
        // deadline and the clock is watched for the rest.
        uint32_t slept = 0;
        for (uint32_t ms : clock.sleeps) slept += ms;
        EXPECT_GE(slept, 9u);
        EXPECT_LE(slept, 11u);
    }
}

TEST(FrameLimiter, DeadlineAdvancesByPeriodUnlessMoreThanFourPeriodsBehind) {
    FakeClock clock;
    FrameLimiter limiter(clock, FrameLimits{60, 60}, false);
    uint64_t deadline = 0;
    EXPECT_FALSE(limiter.Deadline(FrameKind::Game, &deadline));

    limiter.Pace(FrameKind::Game);  // first frame: no wait
    EXPECT_TRUE(clock.sleeps.empty());
    ASSERT_TRUE(limiter.Deadline(FrameKind::Game, &deadline));
    const uint64_t first = deadline;

    // Three periods late: no wait, and the schedule catches up.
    clock.Work(first - clock.Peek() + 3 * kPeriod60);
    limiter.Pace(FrameKind::Game);
    EXPECT_TRUE(clock.sleeps.empty());
    ASSERT_TRUE(limiter.Deadline(FrameKind::Game, &deadline));
    EXPECT_EQ(deadline, first + kPeriod60);

    // More than four periods behind: the schedule starts over from now.
    clock.Work(deadline - clock.Peek() + 5 * kPeriod60);
    const uint64_t stalledAt = clock.Peek();
    limiter.Pace(FrameKind::Game);
    EXPECT_TRUE(clock.sleeps.empty());
    ASSERT_TRUE(limiter.Deadline(FrameKind::Game, &deadline));
    EXPECT_GT(deadline, stalledAt + kPeriod60);
    EXPECT_LT(deadline, stalledAt + kPeriod60 + 10);
}

TEST(FrameLimiter, MenuAndGameFramesResetEachOthersSchedule) {
    FakeClock clock;
    FrameLimiter limiter(clock, FrameLimits{30, 60}, false);
    uint64_t deadline = 0;
    limiter.Pace(FrameKind::Menu);
    limiter.Pace(FrameKind::Menu);
    ASSERT_TRUE(limiter.Deadline(FrameKind::Menu, &deadline));

    // The first game frame after menus starts its own schedule at once.
    clock.sleeps.clear();
    limiter.Pace(FrameKind::Game);
    EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_FALSE(limiter.Deadline(FrameKind::Menu, &deadline));
    ASSERT_TRUE(limiter.Deadline(FrameKind::Game, &deadline));
    EXPECT_NEAR(double(deadline - clock.Peek()), double(kFrequency / 30), 10.0);

    limiter.Pace(FrameKind::Menu);
    EXPECT_FALSE(limiter.Deadline(FrameKind::Game, &deadline));
}

TEST(FrameLimiter, NoLimitClearsTheScheduleAndNeverWaits) {
    FakeClock clock;
    FrameLimiter limiter(clock, FrameLimits{0, 0}, false);
    for (int frame = 0; frame < 3; ++frame) {
        limiter.Pace(FrameKind::Game);
        limiter.Pace(FrameKind::Menu);
    }
    uint64_t deadline = 0;
    EXPECT_FALSE(limiter.Deadline(FrameKind::Game, &deadline));
    EXPECT_FALSE(limiter.Deadline(FrameKind::Menu, &deadline));
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST(FrameLimiter, FallbackLimitStandsInForRefusedVsync) {
    struct Case {
        int gameLimit;
        bool vsyncWanted;
        bool setFailed;
        int reportedInterval;
        int refreshRate;
        int gameExpected;
    };
    const Case cases[] = {
        {30, true, false, 0, 60, 30},   // CORVUS_FPS 30 on a 60 Hz display: 30
        {0, true, false, 0, 60, 60},    // no game limit: the refresh rate
        {120, true, false, 0, 60, 60},  // the lower of the two
        {0, true, true, 1, 0, 60},      // refresh rate unknown: 60
        {0, true, false, 1, 60, 0},     // vsync taken: no fall-back
        {45, false, true, 0, 60, 45},   // vsync off refused: no fall-back
        {0, false, false, 0, 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "game " << c.gameLimit << " vsync " << c.vsyncWanted << " failed "
                                        << c.setFailed << " interval " << c.reportedInterval);
        FakeClock clock;
        FrameLimiter limiter(clock, FrameLimits{c.gameLimit, 50}, false);
        if (gfx::SwapIntervalRefused(c.vsyncWanted, c.setFailed, c.reportedInterval))
            limiter.SetFallbackLimit(gfx::VsyncFallbackLimit(c.vsyncWanted, c.refreshRate));
        EXPECT_EQ(limiter.LimitFor(FrameKind::Game), c.gameExpected);
        EXPECT_EQ(limiter.LimitFor(FrameKind::Menu), 50);
    }
}

TEST(FrameLimiter, LimitsComeFromTheVariableThenTheSettingThenTheDefault) {
    struct Case {
        const char* gameVariable;
        const char* gameSetting;
        const char* menuVariable;
        const char* menuSetting;
        int game;
        int menu;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, 0, 60},
        {"30", "90", "20", "40", 30, 20},
        {nullptr, "90", nullptr, "40", 90, 40},
        {"", "90", "", "40", 90, 40},
        {"0", "90", "0", "40", 0, 0},
        {"-5", nullptr, "fast", nullptr, 0, 0},
        {"99999999999999999999", nullptr, nullptr, nullptr, 0, 60},
    };
    for (const Case& c : cases) {
        const FrameLimits limits = gfx::ParseFrameLimits(c.gameVariable, c.gameSetting, c.menuVariable, c.menuSetting);
        EXPECT_EQ(limits.game, c.game) << (c.gameVariable ? c.gameVariable : "(none)");
        EXPECT_EQ(limits.menu, c.menu) << (c.menuVariable ? c.menuVariable : "(none)");
    }
}

TEST(FrameLimiter, FrameLogReportsWorkEveryTwoSecondsPerKind) {
    LogCapture log;
    FakeClock clock(0);
    FrameLimiter limiter(clock, FrameLimits{0, 0}, true);
    limiter.Pace(FrameKind::Game);
    for (int frame = 1; frame <= 198; ++frame) {
        clock.Work(frame == 5 ? 30000 : 10000);
        limiter.Pace(FrameKind::Game);
    }
    for (int frame = 0; frame < 200; ++frame) {
        clock.Work(10000);
        limiter.Pace(FrameKind::Menu);
    }
    const std::vector<std::string> lines = log.StartingWith("Frames (");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Frames (game): 198 in 2.0 s, work 10.10 ms average, 30.00 ms worst");
    EXPECT_EQ(lines[1], "Frames (menu): 200 in 2.0 s, work 10.00 ms average, 10.00 ms worst");
}

}  // namespace
