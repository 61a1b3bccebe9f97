/*
 * Exercises the GL debug pieces in-process. It covers what the switch value means, the budget that
 * limits lines per key and overall, the text of a handled message, and what installation reports
 * for a driver without debug output. The handler tests reset the budget first, because
 * HandleGLDebugMessage keeps counting across calls.
 */
#include "render/gl/debug.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/fixtures/log_capture.h"

namespace {

TEST(GLDebug, TheSwitchValue) {
    struct Case {
        const char* value;
        bool on;
    };
    // Absent, empty, "0" and "0x1" are off; "1", "yes" and " 0" with its leading space are on.
    const Case cases[] = {{nullptr, false}, {"", false}, {"0", false}, {"0x1", false},
                          {"1", true},      {"yes", true}, {" 0", true}};
    for (const Case& c : cases)
        EXPECT_EQ(render::GLDebugValueMeansOn(c.value), c.on) << (c.value ? c.value : "(absent)");
}

TEST(GLDebug, AKeyIsLoggedThreeTimesAndOtherIdsCountApart) {
    render::GLDebugBudget budget;
    // A key is the pair of type and id. Its first three arrivals log and the fourth does not.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(budget.Arrive(GL_DEBUG_TYPE_ERROR, 7).log);
    EXPECT_FALSE(budget.Arrive(GL_DEBUG_TYPE_ERROR, 7).log);
    // The same type with a new id, or the same id with a new type, starts its own count.
    // firstArrival is true only on a key's first call.
    EXPECT_TRUE(budget.Arrive(GL_DEBUG_TYPE_ERROR, 8).log);
    EXPECT_TRUE(budget.Arrive(GL_DEBUG_TYPE_PERFORMANCE, 7).log);
    EXPECT_TRUE(budget.Arrive(GL_DEBUG_TYPE_ERROR, 9).firstArrival);
    EXPECT_FALSE(budget.Arrive(GL_DEBUG_TYPE_ERROR, 9).firstArrival);
}

TEST(GLDebug, NothingIsLoggedAfterFourHundredLines) {
    render::GLDebugBudget budget;
    // 400 distinct keys use up the overall limit. After that, even an unseen key is not logged.
    for (GLuint id = 0; id < 400; ++id) ASSERT_TRUE(budget.Arrive(GL_DEBUG_TYPE_OTHER, id).log);
    EXPECT_FALSE(budget.Arrive(GL_DEBUG_TYPE_OTHER, 1000).log);
    EXPECT_FALSE(budget.Arrive(GL_DEBUG_TYPE_ERROR, 1).log);
}

TEST(GLDebug, TheHandlerLine) {
    render::ResetGLDebugBudget();
    LogCapture log;
    render::HandleGLDebugMessage(GL_DEBUG_SOURCE_SHADER_COMPILER, GL_DEBUG_TYPE_PERFORMANCE, 12,
                                 GL_DEBUG_SEVERITY_MEDIUM, 4, "slow");
    render::HandleGLDebugMessage(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_OTHER, 13, GL_DEBUG_SEVERITY_NOTIFICATION, 4,
                                 "chat");
    // Unknown severity 0x1234 prints as "?", and a null message prints as nothing after the colon.
    render::HandleGLDebugMessage(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, 14, 0x1234, 0, nullptr);
    // Only two lines: the notification-severity "chat" message produces none.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "GL performance [shader compiler, medium, id 12]: slow");
    EXPECT_EQ(log.Lines()[1], "GL marker [application, ?, id 14]: ");
}

TEST(GLDebug, AnErrorsFirstArrivalAlsoLogsTheStack) {
    render::ResetGLDebugBudget();
    LogCapture log;
    render::HandleGLDebugMessage(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, 1, GL_DEBUG_SEVERITY_HIGH, 3, "bad");
    size_t afterFirst = log.Lines().size();
    EXPECT_GT(afterFirst, 1u) << "no stack after the first error";
    render::HandleGLDebugMessage(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, 1, GL_DEBUG_SEVERITY_HIGH, 3, "bad");
    // The repeat adds just its message line, with no second stack.
    EXPECT_EQ(log.Lines().size(), afterFirst + 1);
    EXPECT_EQ(log.Count("GL ERROR [API, high, id 1]: bad"), 2);
}

// A driver without either debug extension: only glEnable is found (string
// queries are then answered with "?").
void* OnlyEnable(const char* name) {
    // Returns the address of a static for glEnable alone, so every other lookup comes back null.
    static int present;
    return std::strcmp(name, "glEnable") ? nullptr : &present;
}
// Reports every extension as absent.
bool NoExtensions(const char*) { return false; }

TEST(GLDebug, ADriverWithoutDebugOutputGetsOneLine) {
    LogCapture log;
    render::InstallGLDebugWith({&OnlyEnable, &NoExtensions});
    // The first line shows the driver strings as "?". The second states the fallback.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "GL debug: ? | ? | ? | GLSL ? | debug context NO");
    EXPECT_EQ(log.Lines()[1], "GL debug: no debug message callback; only glGetError checks");
}

}  // namespace
