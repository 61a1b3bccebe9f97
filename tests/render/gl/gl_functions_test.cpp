/*
 * Loads the GL entry points through fake lookup functions that return a non-null placeholder or
 * null. Required entries that are missing each log a line, and loading goes on, so one run names
 * every gap before LoadGLFunctionsWith returns false. The glDebugMessage entries are optional and
 * may stay null without a line.
 */
#include "render/gl/functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/fixtures/log_capture.h"

namespace {

// Any non-null address will do: nothing is called.
void* g_present = reinterpret_cast<void*>(&g_present);

void* Everything(const char*) { return g_present; }
void* WithoutTwo(const char* name) {
    if (!std::strcmp(name, "glGetError") || !std::strcmp(name, "glBindBufferBase")) return nullptr;
    return g_present;
}
// Compares only the 14-character prefix, so every glDebugMessage entry, such as Callback or
// Control, is withheld.
void* WithoutDebugOutput(const char* name) { return std::strncmp(name, "glDebugMessage", 14) ? g_present : nullptr; }

TEST(GLFunctions, ACompleteDriverLoadsWithoutALine) {
    LogCapture log;
    EXPECT_TRUE(render::LoadGLFunctionsWith(&Everything));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_NE(render::gl.BindBufferBase, nullptr);
    EXPECT_NE(render::gl.DebugMessageCallback, nullptr);
}

TEST(GLFunctions, EveryMissingEntryIsReportedInOneRun) {
    LogCapture log;
    EXPECT_FALSE(render::LoadGLFunctionsWith(&WithoutTwo));
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0], "render: OpenGL function glGetError is missing");
    EXPECT_EQ(log.Lines()[1], "render: OpenGL function glBindBufferBase is missing");
    // Loading went on past the first gap.
    EXPECT_NE(render::gl.Uniform3fv, nullptr);
}

TEST(GLFunctions, TheDebugEntriesAreOptional) {
    LogCapture log;
    EXPECT_TRUE(render::LoadGLFunctionsWith(&WithoutDebugOutput));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(render::gl.DebugMessageCallback, nullptr);
    EXPECT_EQ(render::gl.DebugMessageControl, nullptr);
}

}  // namespace
