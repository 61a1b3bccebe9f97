#pragma once
// One OpenGL context and one started renderer for a whole test program: the
// renderer's programs belong to the context they were made in.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "tests/fixtures/gl_context.h"

inline bool RendererForTests() {
    static fixtures::GLContext* context = new fixtures::GLContext(64, 64);
    static bool started = context->ok() && render::StartRenderer();
    return started;
}

// Skips nothing: a machine without the software renderer fails loudly.
#define REQUIRE_RENDERER() ASSERT_TRUE(RendererForTests()) << "no OpenGL 3.3 core context or renderer"

struct Pixel {
    int r, g, b, a;
};

inline Pixel ReadPixel(int x, int y) {
    uint8_t rgba[4] = {};
    render::ReadPixels(x, y, 1, 1, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

inline bool Near(const Pixel& a, const Pixel& b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}
