// Immediate 2D drawing: 10,000 quads a frame through the rendering layer
// (one gfx::Im2DRenderIndexedPrimitive per quad, as text and HUD draw them)
// against a raw OpenGL loop drawing the same quads with the same program
// from one buffer uploaded once. Each frame ends with glFinish, so the
// software rasteriser's work is inside the time. The last line gives the
// layer's cost as a multiple of the raw loop's.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "gfx/core/immediate.h"
#include "gfx/core/render_state.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/gl/immediate.h"
#include "render/gl/program.h"
#include "render/gl/render_state.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"
#include "tests/fixtures/gl_context.h"

namespace {

// 160 quads fit across the 640-pixel width, so the 10,000 quads fill 63 rows, the last one half
// full, reaching down to y = 252.
constexpr int kQuads = 10000;
constexpr int kWidth = 640, kHeight = 480;
constexpr int kCell = 4;  // quads of 4 x 4 pixels on a grid

// ok is true only when the context, the renderer and the 640 x 480 render target were all made;
// otherwise both benchmarks skip with an error.
struct Setup {
    fixtures::GLContext context{64, 64};
    render::RenderTarget* target = nullptr;
    bool ok = false;
    Setup() {
        if (!context.ok() || !render::StartRenderer()) return;
        target = render::MakeRenderTarget(kWidth, kHeight, false);
        ok = target != nullptr;
    }
};

Setup& Scene() {
    // Built on the first call and kept for the program's life, so both benchmarks share one
    // context and one target.
    static Setup* setup = new Setup;
    return *setup;
}

// Quad n sits in column n % 160 and row n / 160 of 4-pixel cells, so quad 161 has its corner at
// (4, 4).
void Corner(int quad, float& x, float& y) {
    x = float((quad % (kWidth / kCell)) * kCell);
    y = float((quad / (kWidth / kCell)) * kCell);
}

// The product is shifted right by 8, so it fills only the low 24 bits and alpha is always 0xFF.
uint32_t Colour(int quad) { return 0xFF000000u | uint32_t(quad * 2654435761u) >> 8; }

// Every frame of both benchmarks starts the same way: this target cleared to black, the default
// render state and no depth test.
void PrepareFrame() {
    render::SetRenderTarget(Scene().target);
    const float black[4] = {0, 0, 0, 1};
    render::Clear(black, true);
    render::CurrentRenderState() = render::RenderState();
    gfx::SetRenderState(gfx::kStateZTestEnable, 0);
}

void BM_LayerIm2D(benchmark::State& state) {
    if (!Scene().ok) return state.SkipWithError("no OpenGL context");
    std::vector<gfx::Im2DVertex> vertices(size_t(kQuads) * 4);
    for (int q = 0; q < kQuads; ++q) {
        float x, y;
        Corner(q, x, y);
        const float corners[4][2] = {{0, 0}, {kCell, 0}, {kCell, kCell}, {0, kCell}};
        for (int v = 0; v < 4; ++v)
            vertices[size_t(q) * 4 + size_t(v)] = {x + corners[v][0], y + corners[v][1], 0, 1, Colour(q), 0, 0, 0};
    }
    const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        PrepareFrame();
        // One call per quad, each with its own four vertices and the same six local indices
        // forming two triangles.
        for (int q = 0; q < kQuads; ++q) gfx::Im2DRenderIndexedPrimitive(3, &vertices[size_t(q) * 4], 4, indices, 6);
        render::gl.Finish();
    }
    // kIsRate divides the iteration count by the elapsed time, giving frames per second.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RawGL(benchmark::State& state) {
    if (!Scene().ok) return state.SkipWithError("no OpenGL context");
    using render::gl;
    std::vector<render::Im2DVertex> vertices(size_t(kQuads) * 4);
    std::vector<uint16_t> indices(size_t(kQuads) * 6);
    for (int q = 0; q < kQuads; ++q) {
        float x, y;
        Corner(q, x, y);
        uint32_t c = Colour(q);
        const float corners[4][2] = {{0, 0}, {kCell, 0}, {kCell, kCell}, {0, kCell}};
        for (int v = 0; v < 4; ++v)
            vertices[size_t(q) * 4 + size_t(v)] = {x + corners[v][0], y + corners[v][1], 0, 1, uint8_t(c >> 16),
                                                   uint8_t(c >> 8), uint8_t(c), 255, 0, 0};
        // 40,000 vertices: 16-bit indices reach them all.
        const uint16_t quad[6] = {0, 1, 2, 0, 2, 3};
        // Each quad's local indices are offset by 4 per quad so they address its own vertices in
        // the shared buffer; quad 2 gets 8, 9, 10, 8, 10, 11.
        for (int i = 0; i < 6; ++i) indices[size_t(q) * 6 + size_t(i)] = uint16_t(q * 4 + quad[i]);
    }
    GLuint vertexArray, buffers[2];
    gl.GenVertexArrays(1, &vertexArray);
    gl.GenBuffers(2, buffers);
    render::BindVertexArrayCached(vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    // Both buffers are uploaded once before timing, so the timed loop only issues draws.
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof vertices[0]), vertices.data(), GL_STATIC_DRAW);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.EnableVertexAttribArray(2);
    gl.EnableVertexAttribArray(5);
    // With a 28-byte stride, the first four floats (x, y, 0, 1) are read at offset 0, the four
    // colour bytes at 16 are normalised to 0 to 1, and the last two floats are read at 20.
    gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 28, nullptr);
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, 28, reinterpret_cast<const void*>(16));
    gl.VertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(20));

    for (auto _ : state) {
        PrepareFrame();
        // The same program and state as the layer's draws, set once.
        render::Program* program = render::GetProgram(render::BuiltinProgram::Im2D);
        render::ApplyRenderState(program, false);
        const float xform[4] = {2.0f / kWidth, -2.0f / kHeight, -1, 1};
        render::SetUniform(program, render::Uniform::Xform, 4, xform);
        // Rebound every frame so the draws use this array whatever PrepareFrame and
        // ApplyRenderState left bound.
        render::BindVertexArrayCached(vertexArray);
        for (int q = 0; q < kQuads; ++q)
            gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, reinterpret_cast<const void*>(size_t(q) * 12));
        gl.Finish();
    }
    // Unbound through the same cached helper before the array and buffers are deleted.
    render::BindVertexArrayCached(0);
    gl.DeleteVertexArrays(1, &vertexArray);
    gl.DeleteBuffers(2, buffers);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_LayerIm2D", BM_LayerIm2D, smoke, {.minTime = 2.0});
    bench::Register("BM_RawGL", BM_RawGL, smoke, {.minTime = 2.0});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double layer = reporter.Time("BM_LayerIm2D"), raw = reporter.Time("BM_RawGL");
    // The ratio is printed only when both benchmarks reported a positive time.
    if (layer > 0 && raw > 0)
        std::printf("immediate 2D: the layer takes %.2fx the raw loop's time per frame\n", layer / raw);
    benchmark::Shutdown();
    return 0;
}
