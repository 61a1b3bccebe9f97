#pragma once
// Immediate 2D and 3D drawing. See immediate.cpp.

#include <cstdint>

#include "render/gl/immediate_vertex.h"

namespace render {

// The shared buffers and vertex-array objects; called by StartRenderer.
void CreateImmediateBuffers();

// Vertices in pixels of the 2D size (SetIm2DSize) with the current render
// state. Without indices (null or a count of 0) the vertices are drawn in
// order.
void DrawIm2D(int type, const Im2DVertex* vertices, int count, const uint16_t* indices, int indexCount);
// World-space vertices through the world matrix (null: identity; column
// major) and the camera of SetCamera.
void DrawIm3D(int type, const Im3DVertex* vertices, int count, const uint16_t* indices, int indexCount,
              const float* world);

// The pixel size 2D coordinates refer to; a side below 1 uses the viewport's.
void SetIm2DSize(int width, int height);

// The static quad (six 2D positions covering -1..1) and the empty array for
// full-screen passes.
unsigned QuadVertexArray();
unsigned EmptyVertexArray();
// Draws that quad with the program in use over the whole viewport, without
// blending, depth or culling: the full-screen copies and filters.
void DrawFullScreenQuad();

}  // namespace render
