/*
 * Keeps one process-wide record of the program, vertex array, per-unit 2D textures, framebuffer,
 * blend, depth, cull and viewport last sent to the context. Each setter becomes a no-op when the
 * record already matches. The on/off switches and the viewport start at -1, so their first call
 * always reaches the driver. The Forget functions put entries back to unknown, either for one
 * deleted name or, through ForgetGLState, for the whole record.
 */
#include "render/gl/state.h"

#include "render/gl/functions.h"

namespace render {

namespace {

constexpr int kUnits = 32;
// Marks a binding as not known, so the next bind of another name is sent to the driver.
constexpr GLuint kUnknown = 0xFFFFFFFFu;

struct Cache {
    GLuint program = kUnknown;
    GLuint vertexArray = kUnknown;
    // One entry per unit from 0 to 31. BindTextureCached ignores units outside this range.
    GLuint textures[kUnits];
    GLuint framebuffer = kUnknown;
    int blend = -1;  // -1 unknown, 0 off, 1 on
    // These are only updated while blending is on. Turning blending off leaves them unchanged,
    // matching the context, which keeps its blend function.
    GLenum blendSource = 0, blendDestination = 0;
    int depthTest = -1;
    GLenum depthFunction = 0;
    int depthWrite = -1;
    int cull = -1;
    GLint viewport[4] = {-1, -1, -1, -1};

    Cache() {
        for (GLuint& texture : textures) texture = kUnknown;
    }
};

Cache g_cache;

}  // namespace

void UseProgramCached(GLuint program) {
    if (g_cache.program == program) return;
    gl.UseProgram(program);
    g_cache.program = program;
}

void BindVertexArrayCached(GLuint vertexArray) {
    if (g_cache.vertexArray == vertexArray) return;
    gl.BindVertexArray(vertexArray);
    g_cache.vertexArray = vertexArray;
}

void BindTextureCached(int unit, GLuint texture) {
    if (unit < 0 || unit >= kUnits || g_cache.textures[unit] == texture) return;
    // Another unit is selected only for the bind, and the active unit is put back to 0. This lets
    // the unit-0 path bind without selecting a unit.
    if (unit != 0) gl.ActiveTexture(GL_TEXTURE0 + unit);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    if (unit != 0) gl.ActiveTexture(GL_TEXTURE0);
    g_cache.textures[unit] = texture;
}

void BindFramebufferCached(GLuint framebuffer) {
    if (g_cache.framebuffer == framebuffer) return;
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    g_cache.framebuffer = framebuffer;
}

void RestoreFramebufferBinding() {
    // With nothing recorded, the default framebuffer 0 is bound and recorded.
    if (g_cache.framebuffer == kUnknown) g_cache.framebuffer = 0;
    gl.BindFramebuffer(GL_FRAMEBUFFER, g_cache.framebuffer);
}

void SetBlendCached(bool on, GLenum source, GLenum destination) {
    if (g_cache.blend != int(on)) {
        on ? gl.Enable(GL_BLEND) : gl.Disable(GL_BLEND);
        g_cache.blend = on;
    }
    if (on && (g_cache.blendSource != source || g_cache.blendDestination != destination)) {
        gl.BlendFunc(source, destination);
        g_cache.blendSource = source;
        g_cache.blendDestination = destination;
    }
}

void SetDepthCached(bool test, GLenum function, bool write) {
    if (g_cache.depthTest != int(test)) {
        test ? gl.Enable(GL_DEPTH_TEST) : gl.Disable(GL_DEPTH_TEST);
        g_cache.depthTest = test;
    }
    // The depth function is sent only while testing is on. A function given with the test off is
    // neither sent nor recorded.
    if (test && g_cache.depthFunction != function) {
        gl.DepthFunc(function);
        g_cache.depthFunction = function;
    }
    SetDepthWriteCached(write);
}

void SetDepthWriteCached(bool write) {
    if (g_cache.depthWrite == int(write)) return;
    gl.DepthMask(write ? GL_TRUE : GL_FALSE);
    g_cache.depthWrite = write;
}

void SetCullCached(bool on) {
    if (g_cache.cull == int(on)) return;
    on ? gl.Enable(GL_CULL_FACE) : gl.Disable(GL_CULL_FACE);
    g_cache.cull = on;
}

void SetViewportCached(GLint x, GLint y, GLsizei width, GLsizei height) {
    GLint* v = g_cache.viewport;
    if (v[0] == x && v[1] == y && v[2] == width && v[3] == height) return;
    gl.Viewport(x, y, width, height);
    v[0] = x, v[1] = y, v[2] = width, v[3] = height;
}

void ForgetDeletedTexture(GLuint texture) {
    for (GLuint& bound : g_cache.textures)
        if (bound == texture) bound = kUnknown;
}

void ForgetDeletedProgram(GLuint program) {
    if (g_cache.program == program) g_cache.program = kUnknown;
}

void ForgetDeletedFramebuffer(GLuint framebuffer) {
    if (g_cache.framebuffer == framebuffer) g_cache.framebuffer = kUnknown;
}

void ForgetGLState() {
    // The active unit is the one thing the cache assumes without tracking.
    if (gl.ActiveTexture) gl.ActiveTexture(GL_TEXTURE0);
    g_cache = Cache();
}

}  // namespace render
