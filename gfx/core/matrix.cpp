// Matrices and vectors of the rendering layer.
//
// The flags word after the right vector tells what is known about a matrix:
// 0x20000 identity, 0x00003 orthonormal. Operations use them to skip work
// (a combine with the identity is a copy, an orthonormal inverse is a
// transpose), and every operation that changes the rotation clears them.

#include "gfx/core/matrix.h"

#include <cmath>
#include <cstring>

namespace gfx {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

V3d RotateVector(V3d v, const Matrix& m) { return Add(Add(Scale(m.right, v.x), Scale(m.up, v.y)), Scale(m.at, v.z)); }

}  // namespace

V3d Add(V3d a, V3d b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3d Sub(V3d a, V3d b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3d Scale(V3d a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V3d a, V3d b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3d Cross(V3d a, V3d b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

Matrix IdentityMatrix() {
    Matrix m = {};
    m.right = {1, 0, 0};
    m.up = {0, 1, 0};
    m.at = {0, 0, 1};
    m.pos = {0, 0, 0};
    m.flags = kMatrixKnownFlags;
    return m;
}

Matrix* CreateMatrix() { return new Matrix(IdentityMatrix()); }
void DestroyMatrix(Matrix* matrix) { delete matrix; }

Matrix* CopyMatrix(Matrix* destination, const Matrix* source) {
    if (!destination || !source) return nullptr;
    *destination = *source;
    return destination;
}

Matrix MultiplyMatrix(const Matrix& a, const Matrix& b) {
    if (a.flags & kMatrixIdentity) return b;
    if (b.flags & kMatrixIdentity) return a;
    Matrix m = {};
    m.right = RotateVector(a.right, b);
    m.up = RotateVector(a.up, b);
    m.at = RotateVector(a.at, b);
    m.pos = Add(RotateVector(a.pos, b), b.pos);
    // The product of two orthonormal matrices is orthonormal.
    m.flags = a.flags & b.flags & kMatrixOrthonormal;
    return m;
}

Matrix* InvertMatrix(Matrix* out, const Matrix* in) {
    if (!out || !in) return nullptr;
    const Matrix& m = *in;
    if (m.flags & kMatrixIdentity) {
        *out = m;
        return out;
    }
    Matrix r = {};
    if ((m.flags & kMatrixOrthonormal) == kMatrixOrthonormal) {
        r.right = {m.right.x, m.up.x, m.at.x};
        r.up = {m.right.y, m.up.y, m.at.y};
        r.at = {m.right.z, m.up.z, m.at.z};
        r.pos = {-Dot(m.right, m.pos), -Dot(m.up, m.pos), -Dot(m.at, m.pos)};
        r.flags = m.flags;
        *out = r;
        return out;
    }
    // Cofactors of the 3 x 3 rotation; a singular matrix is treated as if
    // its determinant were 1 rather than dividing by zero.
    const V3d& a = m.right;
    const V3d& b = m.up;
    const V3d& c = m.at;
    V3d bc = Cross(b, c), ca = Cross(c, a), ab = Cross(a, b);
    float determinant = Dot(a, bc);
    float scale = determinant != 0 ? 1.0f / determinant : 1.0f;
    r.right = {bc.x * scale, ca.x * scale, ab.x * scale};
    r.up = {bc.y * scale, ca.y * scale, ab.y * scale};
    r.at = {bc.z * scale, ca.z * scale, ab.z * scale};
    r.pos = Scale(RotateVector(m.pos, r), -1);
    r.flags = 0;
    *out = r;
    return out;
}

Matrix* TransformMatrix(Matrix* matrix, const Matrix* other, int combine) {
    if (!matrix || !other) return nullptr;
    switch (combine) {
    case kCombineReplace: *matrix = *other; break;
    case kCombinePreConcat: *matrix = MultiplyMatrix(*other, *matrix); break;
    case kCombinePostConcat: *matrix = MultiplyMatrix(*matrix, *other); break;
    default: return nullptr;
    }
    return matrix;
}

Matrix* RotateMatrix(Matrix* matrix, const V3d* axis, float degrees, int combine) {
    if (!matrix || !axis) return nullptr;
    V3d k = Scale(*axis, InverseLength(axis));
    float radians = degrees * kDegreesToRadians;
    float s = std::sin(radians);
    float t = 1.0f - std::cos(radians);
    // Rodrigues: R = I + sin K + (1 - cos) K^2, rows are the images of the axes.
    Matrix rotation = IdentityMatrix();
    rotation.right = {1 - t * (k.y * k.y + k.z * k.z), s * k.z + t * k.x * k.y, -s * k.y + t * k.x * k.z};
    rotation.up = {-s * k.z + t * k.x * k.y, 1 - t * (k.x * k.x + k.z * k.z), s * k.x + t * k.y * k.z};
    rotation.at = {s * k.y + t * k.x * k.z, -s * k.x + t * k.y * k.z, 1 - t * (k.x * k.x + k.y * k.y)};
    rotation.flags = kMatrixOrthonormal;
    return TransformMatrix(matrix, &rotation, combine);
}

Matrix* TranslateMatrix(Matrix* matrix, const V3d* offset, int combine) {
    if (!matrix || !offset) return nullptr;
    Matrix translation = IdentityMatrix();
    translation.pos = *offset;
    translation.flags = kMatrixOrthonormal;
    return TransformMatrix(matrix, &translation, combine);
}

Matrix* OrthoNormalizeMatrix(Matrix* out, const Matrix* in) {
    if (!out || !in) return nullptr;
    V3d axes[3];
    NormalizeVector(&axes[0], &in->right);
    NormalizeVector(&axes[1], &in->up);
    NormalizeVector(&axes[2], &in->at);
    // Keep the pair closest to perpendicular: first, second; the third is
    // rebuilt from them, then the second from the third and the first.
    struct Pair {
        int first, second, third;
    };
    const Pair pairs[3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
    int best = 0;
    float bestDot = 2;
    for (int i = 0; i < 3; ++i) {
        float d = std::fabs(Dot(axes[pairs[i].first], axes[pairs[i].second]));
        if (d < bestDot) bestDot = d, best = i;
    }
    const Pair& p = pairs[best];
    // Cyclic order keeps the handedness: right x up = at, up x at = right,
    // at x right = up.
    V3d third = Cross(axes[p.first], axes[p.second]);
    NormalizeVector(&axes[p.third], &third);
    V3d second = Cross(axes[p.third], axes[p.first]);
    NormalizeVector(&axes[p.second], &second);

    Matrix r = *in;
    r.right = axes[0];
    r.up = axes[1];
    r.at = axes[2];
    r.flags = in->flags & ~kMatrixKnownFlags;
    *out = r;
    return out;
}

Matrix* MarkMatrixUpdated(Matrix* matrix) {
    if (matrix) matrix->flags &= ~kMatrixKnownFlags;
    return matrix;
}

V3d* TransformPoints(V3d* out, const V3d* in, int count, const Matrix* matrix) {
    if (!out || !in || !matrix) return nullptr;
    for (int i = 0; i < count; ++i) out[i] = Add(RotateVector(in[i], *matrix), matrix->pos);
    return out;
}

V3d* TransformVectors(V3d* out, const V3d* in, int count, const Matrix* matrix) {
    if (!out || !in || !matrix) return nullptr;
    for (int i = 0; i < count; ++i) out[i] = RotateVector(in[i], *matrix);
    return out;
}

float NormalizeVector(V3d* out, const V3d* in) {
    if (!out || !in) return 0;
    float length = std::sqrt(Dot(*in, *in));
    *out = length > 0 ? Scale(*in, 1.0f / length) : V3d{0, 0, 0};
    return length;
}

float InverseLength(const V3d* vector) {
    if (!vector) return 0;
    float squared = Dot(*vector, *vector);
    if (squared == 0) return 0;
    uint32_t bits;
    std::memcpy(&bits, &squared, sizeof bits);
    bits = (bits + 2048u) & ~0xFFFu;
    float reduced;
    std::memcpy(&reduced, &bits, sizeof reduced);
    return 1.0f / std::sqrt(reduced);
}

void MatrixToColumnMajor(const Matrix& m, float out[16]) {
    const float columns[16] = {m.right.x, m.right.y, m.right.z, 0, m.up.x,  m.up.y,  m.up.z,  0,
                               m.at.x,    m.at.y,    m.at.z,    0, m.pos.x, m.pos.y, m.pos.z, 1};
    std::memcpy(out, columns, sizeof columns);
}

}  // namespace gfx
