// GPU meshes live in an extension of the geometry they draw, so they go
// with it: the extension's destructor deletes the buffers (later, when a
// render graph is recording draws that may still use them). Every mesh's
// vertex array also reads the shared instance buffer at locations 7-14;
// single draws ignore those attributes (u_instanced is 0).

#include "render/mesh/gpu.h"

#include <cstddef>

#include "gfx/core/clump.h"
#include "gfx/core/extension.h"
#include "render/gl/draw_recorder.h"
#include "render/gl/functions.h"
#include "render/gl/state.h"
#include "render/mesh/build.h"
#include "render/gl/renderer.h"
#include "startup/log.h"

namespace render {

namespace {

// Keeps one GpuMesh per Geometry in a registered extension slot, so the mesh is destroyed with the
// geometry. RegisterGpuMeshExtension must succeed before a geometry is made, or ExtensionOf finds
// no slot for it. BuildGpuMesh builds and uploads the mesh on first use or after
// MarkGeometryChanged, and otherwise returns the cached one; the same slot carries the
// shadow-model flag. Upload sets up each vertex array once with the per-vertex attributes and with
// per-instance columns from one shared, growable instance buffer, which UploadInstanceMatrices
// fills. DeleteGpuMesh frees the GL objects, later when DeferDeletion takes the job.
struct GeometryExtension {
    GpuMesh* mesh;
    bool changed;
    bool shadowModel;
};

// -2 means registration was never tried; a failed attempt leaves a negative offset, so later calls
// return false without trying again.
constexpr int kNotRegistered = -2;
int g_offset = kNotRegistered;

GLuint g_instanceBuffer = 0;
size_t g_instanceBytes = 0;
// 128 bytes per instance, read as eight four-float columns 16 bytes apart at locations 7-14.
constexpr size_t kInstanceStride = 128;

GeometryExtension* ExtensionOf(const gfx::Geometry* geometry) {
    if (!geometry || g_offset < 0) return nullptr;
    return static_cast<GeometryExtension*>(gfx::ExtensionData(const_cast<gfx::Geometry*>(geometry), g_offset));
}

void DeleteGpuMesh(GpuMesh* mesh) {
    if (!mesh) return;
    // If DeferDeletion takes the lambda, this same deletion runs later through it; otherwise it
    // happens now.
    if (DeferDeletion([mesh] { DeleteGpuMesh(mesh); })) return;
    // GL names are deleted only with a live renderer; the struct itself is freed either way.
    if (RendererStarted()) {
        gl.DeleteVertexArrays(1, &mesh->vertexArray);
        gl.DeleteBuffers(1, &mesh->vertexBuffer);
        gl.DeleteBuffers(1, &mesh->indexBuffer);
        // A deleted name may come back for the next array.
        BindVertexArrayCached(0);
    }
    delete mesh;
}

void DestroyExtension(void* object, int offset, int) {
    auto* extension = static_cast<GeometryExtension*>(gfx::ExtensionData(object, offset));
    DeleteGpuMesh(extension->mesh);
    extension->mesh = nullptr;
}

void EnsureInstanceBuffer() {
    if (g_instanceBuffer) return;
    gl.GenBuffers(1, &g_instanceBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, g_instanceBuffer);
    // Initial room for 64 instances, 8192 bytes.
    g_instanceBytes = kInstanceStride * 64;
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(g_instanceBytes), nullptr, GL_STREAM_DRAW);
}

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

struct Attribute {
    GLuint location;
    GLint size;
    GLenum type;
    GLboolean normalised;
    size_t offset;
};
constexpr Attribute kVertexAttributes[] = {
    {0, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, position)},
    {1, 3, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, normal)},
    {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(MeshVertex, colour)},
    {5, 2, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, uv)},
    {6, 4, GL_FLOAT, GL_FALSE, offsetof(MeshVertex, tangent)},
};

GpuMesh* Upload(const MeshData& data) {
    auto* mesh = new GpuMesh;
    mesh->vertexCount = int(data.vertices.size());
    mesh->parts = data.parts;
    mesh->bounds = data.bounds;
    EnsureInstanceBuffer();
    gl.GenVertexArrays(1, &mesh->vertexArray);
    gl.GenBuffers(1, &mesh->vertexBuffer);
    gl.GenBuffers(1, &mesh->indexBuffer);
    BindVertexArrayCached(mesh->vertexArray);
    gl.BindBuffer(GL_ARRAY_BUFFER, mesh->vertexBuffer);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                  GL_STATIC_DRAW);
    for (const Attribute& a : kVertexAttributes) {
        gl.EnableVertexAttribArray(a.location);
        gl.VertexAttribPointer(a.location, a.size, a.type, a.normalised, sizeof(MeshVertex), Offset(a.offset));
    }
    gl.BindBuffer(GL_ARRAY_BUFFER, g_instanceBuffer);
    for (GLuint column = 0; column < 8; ++column) {
        gl.EnableVertexAttribArray(7 + column);
        gl.VertexAttribPointer(7 + column, 4, GL_FLOAT, GL_FALSE, GLsizei(kInstanceStride), Offset(column * 16));
        // Divisor 1 advances these attributes once per instance, not per vertex.
        gl.VertexAttribDivisor(7 + column, 1);
    }
    // Binding the element buffer while this vertex array is bound records it in the array.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh->indexBuffer);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)), data.indices.data(),
                  GL_STATIC_DRAW);
    // Unbinding keeps later buffer binds from changing this array.
    BindVertexArrayCached(0);
    return mesh;
}

}  // namespace

bool RegisterGpuMeshExtension() {
    // A second call returns the first result.
    if (g_offset != kNotRegistered) return g_offset >= 0;
    g_offset = gfx::ExtensionOffset(gfx::ObjectKind::Geometry, kGpuMeshExtensionId);
    if (g_offset < 0)
        g_offset = gfx::RegisterExtension(gfx::ObjectKind::Geometry, sizeof(GeometryExtension), kGpuMeshExtensionId,
                                          nullptr, &DestroyExtension, nullptr);
    if (g_offset < 0) PortLog("render: geometry made before the mesh renderer cannot be drawn");
    return g_offset >= 0;
}

GpuMesh* BuildGpuMesh(gfx::Geometry* geometry, bool landscapeChunk) {
    GeometryExtension* extension = ExtensionOf(geometry);
    if (!extension || !RendererStarted()) return nullptr;
    if (extension->mesh && !extension->changed) return extension->mesh;
    // The old mesh is deleted before the new upload.
    DeleteGpuMesh(extension->mesh);
    extension->mesh = Upload(BuildMeshData(*geometry, landscapeChunk));
    extension->changed = false;
    return extension->mesh;
}

void MarkGeometryChanged(gfx::Geometry* geometry) {
    if (GeometryExtension* extension = ExtensionOf(geometry)) extension->changed = true;
}

void MarkShadowModel(gfx::Clump* clump) {
    if (!clump) return;
    for (gfx::Atomic* atomic : clump->atomics)
        if (GeometryExtension* extension = ExtensionOf(atomic->geometry)) extension->shadowModel = true;
}

bool IsShadowModel(const gfx::Geometry* geometry) {
    const GeometryExtension* extension = ExtensionOf(geometry);
    return extension && extension->shadowModel;
}

void UploadInstanceMatrices(const float* matrices, size_t instances) {
    EnsureInstanceBuffer();
    const size_t bytes = instances * kInstanceStride;
    gl.BindBuffer(GL_ARRAY_BUFFER, g_instanceBuffer);
    if (bytes > g_instanceBytes) {
        // Grows to twice the need: 100 instances need 12800 bytes and get 25600. Reallocation
        // drops the old contents, which is harmless because the whole range is written from offset
        // 0 next.
        g_instanceBytes = bytes * 2;
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(g_instanceBytes), nullptr, GL_STREAM_DRAW);
    }
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), matrices);
}

}  // namespace render
