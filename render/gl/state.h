#pragma once
// Cached OpenGL bindings and switches: a call that would not change the
// context's state is skipped. Every renderer file that binds or switches
// goes through these, so the cache stays true; code that touches the same
// state directly must call ForgetGLState afterwards.

#include "render/gl/api.h"

namespace render {

void UseProgramCached(GLuint program);
void BindVertexArrayCached(GLuint vertexArray);
// Binds a 2D texture to a unit; the active unit is left at 0.
void BindTextureCached(int unit, GLuint texture);
void BindFramebufferCached(GLuint framebuffer);
// After binding the read or draw framebuffer alone: binds both back to the
// one the cache holds.
void RestoreFramebufferBinding();
void SetBlendCached(bool on, GLenum source, GLenum destination);
void SetDepthCached(bool test, GLenum function, bool write);
void SetDepthWriteCached(bool write);
void SetCullCached(bool on);
void SetViewportCached(GLint x, GLint y, GLsizei width, GLsizei height);

// A deleted object's name may come back from the driver: drop it from the
// cache so that its reuse is not taken as already bound.
void ForgetDeletedTexture(GLuint texture);
void ForgetDeletedProgram(GLuint program);
void ForgetDeletedFramebuffer(GLuint framebuffer);

// Forgets everything (after a new context, or after outside GL calls).
void ForgetGLState();

}  // namespace render
