// Immediate drawing: the menus, text, HUD and effects hand over small
// vertex arrays every frame, often one quad at a time. They share one
// vertex buffer and one index buffer, re-allocated at twice the needed size
// when too small, so that a frame's uploads settle into a fixed size after
// the first few frames. Between re-allocations the data is replaced in
// place: re-specifying the storage before every upload made each quad cost
// a driver allocation, several times the cost of the draw itself on the
// software rasteriser; OpenGL keeps earlier draws reading what they were
// given either way.

#include "render/gl/immediate.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "render/gl/draw_recorder.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/gl/program.h"
#include "render/gl/render_state.h"
#include "render/gl/render_target.h"
#include "render/gl/renderer.h"

namespace render {

namespace {

struct Buffers {
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    size_t vertexBytes = 0;
    size_t indexBytes = 0;
    GLuint im2d = 0;
    GLuint im3d = 0;
    GLuint quadBuffer = 0;
    GLuint quad = 0;
    GLuint empty = 0;
};
Buffers g_buffers;

// The indices the shared index buffer holds, as each vertex array last
// uploaded them.
std::vector<uint16_t> g_lastIndices2D;
std::vector<uint16_t> g_lastIndices3D;

int g_im2dWidth = 0;
int g_im2dHeight = 0;

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

constexpr GLenum kPrimitives[] = {
    GL_TRIANGLES,  // not a type
    GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_POINTS,
};

GLenum PrimitiveMode(int type) { return type >= 1 && type <= 6 ? kPrimitives[type] : GL_TRIANGLES; }

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Fills the bound buffer, growing it first when it is too small.
void Upload(GLenum target, size_t& allocated, const void* data, size_t bytes) {
    if (allocated < bytes) {
        allocated = bytes * 2;
        gl.BufferData(target, GLsizeiptr(allocated), nullptr, GL_STREAM_DRAW);
    }
    gl.BufferSubData(target, 0, GLsizeiptr(bytes), data);
}

void Draw(GLuint vertexArray, int type, const void* vertices, size_t vertexBytes, const uint16_t* indices,
          int indexCount, int count) {
    BindVertexArrayCached(vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, g_buffers.vertexBuffer);
    Upload(GL_ARRAY_BUFFER, g_buffers.vertexBytes, vertices, vertexBytes);
    GLenum mode = PrimitiveMode(type);
    if (indices && indexCount > 0) {
        // The index buffer is the vertex array's own binding. Quads of text
        // and HUD repeat the same few indices: those stay where they are.
        size_t indexBytes = sizeof(uint16_t) * size_t(indexCount);
        std::vector<uint16_t>& last = vertexArray == g_buffers.im2d ? g_lastIndices2D : g_lastIndices3D;
        if (last.size() != size_t(indexCount) || std::memcmp(last.data(), indices, indexBytes) != 0) {
            Upload(GL_ELEMENT_ARRAY_BUFFER, g_buffers.indexBytes, indices, indexBytes);
            last.assign(indices, indices + indexCount);
            // The other vertex array shares the buffer: its copy is stale now.
            (vertexArray == g_buffers.im2d ? g_lastIndices3D : g_lastIndices2D).clear();
        }
        gl.DrawElements(mode, indexCount, GL_UNSIGNED_SHORT, nullptr);
    } else {
        gl.DrawArrays(mode, 0, count);
    }
    CountDraw();
    MarkTargetDrawn();
}

void Attribute(GLuint location, GLint size, GLenum type, GLboolean normalised, GLsizei stride, size_t offset) {
    gl.EnableVertexAttribArray(location);
    gl.VertexAttribPointer(location, size, type, normalised, stride, Offset(offset));
}

}  // namespace

void CreateImmediateBuffers() {
    Buffers& b = g_buffers;
    gl.GenBuffers(1, &b.vertexBuffer);
    gl.GenBuffers(1, &b.indexBuffer);

    gl.GenVertexArrays(1, &b.im2d);
    BindVertexArrayCached(b.im2d);
    gl.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    Attribute(0, 4, GL_FLOAT, GL_FALSE, sizeof(Im2DVertex), offsetof(Im2DVertex, x));
    Attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Im2DVertex), offsetof(Im2DVertex, r));
    Attribute(5, 2, GL_FLOAT, GL_FALSE, sizeof(Im2DVertex), offsetof(Im2DVertex, u));

    gl.GenVertexArrays(1, &b.im3d);
    BindVertexArrayCached(b.im3d);
    gl.BindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indexBuffer);
    Attribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(Im3DVertex), offsetof(Im3DVertex, x));
    Attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Im3DVertex), offsetof(Im3DVertex, r));
    Attribute(5, 2, GL_FLOAT, GL_FALSE, sizeof(Im3DVertex), offsetof(Im3DVertex, u));

    const float quad[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    gl.GenBuffers(1, &b.quadBuffer);
    gl.GenVertexArrays(1, &b.quad);
    BindVertexArrayCached(b.quad);
    gl.BindBuffer(GL_ARRAY_BUFFER, b.quadBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    Attribute(0, 2, GL_FLOAT, GL_FALSE, 8, 0);

    gl.GenVertexArrays(1, &b.empty);
    BindVertexArrayCached(0);
}

unsigned QuadVertexArray() { return g_buffers.quad; }
unsigned EmptyVertexArray() { return g_buffers.empty; }

void DrawFullScreenQuad() {
    SetBlendCached(false, GL_ONE, GL_ZERO);
    SetDepthCached(false, GL_LEQUAL, false);
    SetCullCached(false);
    BindVertexArrayCached(g_buffers.quad);
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    CountDraw();
}

void SetIm2DSize(int width, int height) {
    g_im2dWidth = width;
    g_im2dHeight = height;
}

void DrawIm2D(int type, const Im2DVertex* vertices, int count, const uint16_t* indices, int indexCount) {
    if (!vertices || count < 1) return;
    RenderState& state = CurrentRenderState();
    if (DrawRecorder* recorder = CurrentDrawRecorder()) {
        recorder->RecordIm2D(type, vertices, count, indices, indexCount, state);
        return;
    }
    Program* program = GetProgram(BuiltinProgram::Im2D);
    if (!program) return;

    // 2D never magnifies with nearest in the mip modes.
    int filter = state.filter;
    if (filter == 3) state.filter = 5;
    if (filter == 4) state.filter = 6;
    ApplyRenderState(program, state.vertexAlpha);
    state.filter = filter;

    Viewport viewport = CurrentViewport();
    float width = float(g_im2dWidth >= 1 ? g_im2dWidth : viewport.width);
    float height = float(g_im2dHeight >= 1 ? g_im2dHeight : viewport.height);
    const float xform[4] = {2.0f / width, -2.0f / height, -1.0f, 1.0f};
    SetUniform(program, Uniform::Xform, 4, xform);

    Draw(g_buffers.im2d, type, vertices, sizeof(Im2DVertex) * size_t(count), indices, indexCount, count);
}

void DrawIm3D(int type, const Im3DVertex* vertices, int count, const uint16_t* indices, int indexCount,
              const float* world) {
    if (!vertices || count < 1) return;
    const RenderState& state = CurrentRenderState();
    if (DrawRecorder* recorder = CurrentDrawRecorder()) {
        recorder->RecordIm3D(type, vertices, count, indices, indexCount, world ? world : kIdentity, state);
        return;
    }
    Program* program = GetProgram(BuiltinProgram::Im3D);
    if (!program) return;
    ApplyRenderState(program, state.vertexAlpha);
    SetUniformMatrix(program, Uniform::World, world ? world : kIdentity);
    if (program->cameraGeneration != CameraGeneration()) {
        program->cameraGeneration = CameraGeneration();
        SetUniformMatrix(program, Uniform::View, CameraView());
        SetUniformMatrix(program, Uniform::Proj, CameraProjection());
    }
    Draw(g_buffers.im3d, type, vertices, sizeof(Im3DVertex) * size_t(count), indices, indexCount, count);
}

}  // namespace render
