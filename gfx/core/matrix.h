#pragma once
// RenderWare matrices: right, up, at and position vectors, each with a
// 32-bit word after it; points are rows, transformed as
// p' = p.x right + p.y up + p.z at + pos. See matrix.cpp.

#include <cstdint>

#include "gfx/core/types.h"

namespace gfx {

struct Matrix {
    V3d right;
    uint32_t flags;
    V3d up;
    uint32_t pad1;
    V3d at;
    uint32_t pad2;
    V3d pos;
    uint32_t pad3;
};
static_assert(sizeof(Matrix) == 64);

constexpr uint32_t kMatrixOrthonormal = 0x00003;
constexpr uint32_t kMatrixIdentity = 0x20000;
constexpr uint32_t kMatrixKnownFlags = kMatrixOrthonormal | kMatrixIdentity;

// 0 replace, 1 pre-concatenate (the new transform applied before the
// existing one), 2 post-concatenate (after it).
enum Combine { kCombineReplace = 0, kCombinePreConcat = 1, kCombinePostConcat = 2 };

Matrix IdentityMatrix();
Matrix* CreateMatrix();
void DestroyMatrix(Matrix* matrix);
Matrix* CopyMatrix(Matrix* destination, const Matrix* source);
// out may not be in.
Matrix* InvertMatrix(Matrix* out, const Matrix* in);
// a then b.
Matrix MultiplyMatrix(const Matrix& a, const Matrix& b);
Matrix* TransformMatrix(Matrix* matrix, const Matrix* other, int combine);
Matrix* RotateMatrix(Matrix* matrix, const V3d* axis, float degrees, int combine);
Matrix* TranslateMatrix(Matrix* matrix, const V3d* offset, int combine);
Matrix* OrthoNormalizeMatrix(Matrix* out, const Matrix* in);
// The rotation part was changed by hand: it is no longer known to be
// orthonormal or the identity.
Matrix* MarkMatrixUpdated(Matrix* matrix);
V3d* TransformPoints(V3d* out, const V3d* in, int count, const Matrix* matrix);
V3d* TransformVectors(V3d* out, const V3d* in, int count, const Matrix* matrix);

// Returns the length; a zero vector stays zero.
float NormalizeVector(V3d* out, const V3d* in);
// 1 / length with the squared length cut to 12 bits of mantissa, as the
// layer's fast path does; 0 for a zero vector.
float InverseLength(const V3d* vector);

// Column-major 4x4 for the renderer.
void MatrixToColumnMajor(const Matrix& matrix, float out[16]);

V3d Add(V3d a, V3d b);
V3d Sub(V3d a, V3d b);
V3d Scale(V3d a, float s);
float Dot(V3d a, V3d b);
V3d Cross(V3d a, V3d b);

}  // namespace gfx
