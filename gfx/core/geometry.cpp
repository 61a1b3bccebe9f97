// Geometry and its material list as stored in a clump's geometry chunk:
// struct (format, counts, per-vertex arrays, triangles, morph targets), the
// material list (materials with their textures), and an extension whose
// mesh list, when present, gives the draw order; otherwise the meshes are
// made from the triangles. Every count is checked against the bytes left in
// its chunk before anything is sized from it.

#include "gfx/core/geometry.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "gfx/core/extension.h"
#include "gfx/core/matrix.h"
#include "gfx/core/stream.h"
#include "gfx/core/texture.h"
#include "startup/log.h"

namespace gfx {

namespace {

// Longest name kept from a string chunk; each name buffer is one byte larger, so a cut-off name
// still ends in a terminator.
constexpr size_t kMaxNameBytes = 127;
// Set by SetMaskNameHook and null until then, in which case FindOrReadTexture keeps an empty mask
// name as it is.
MaskNameHook g_maskNameHook = nullptr;

// Checks the count by dividing the remaining bytes instead of multiplying the count, so a huge
// count from the file can neither overflow count * sizeof(T) nor size the vector past what the
// chunk could fill. For example, 100 bytes left and 12-byte elements allow at most 8.
template <class T>
bool ReadArray(Stream* stream, std::vector<T>& out, size_t count, uint32_t chunk, const char* what) {
    if (count > RemainingBytes(stream) / sizeof(T)) {
        LogStreamError(stream, chunk, stream->position, what);
        return false;
    }
    out.resize(count);
    return ReadBytes(stream, out.data(), count * sizeof(T));
}

// FindChunk that reports a missing chunk through FailChunk against the enclosing chunk type, with
// the missing type in hex, and returns FailChunk's result; 48 bytes hold the text even with an
// eight-digit type.
bool RequireChunk(Stream* stream, uint32_t type, uint32_t* size, uint32_t* version, uint32_t parent) {
    if (FindChunk(stream, type, size, version)) return true;
    char text[48];
    std::snprintf(text, sizeof(text), "no chunk 0x%X inside", unsigned(type));
    return FailChunk(stream, parent, text);
}

// A string chunk's first 127 bytes, the rest passed over.
bool ReadStringChunk(Stream* stream, char* out, size_t capacity) {
    uint32_t size = 0;
    // kChunkTexture is given as the enclosing type because strings are read here only inside
    // texture chunks.
    if (!RequireChunk(stream, kChunkString, &size, nullptr, kChunkTexture)) return false;
    ChunkScope scope(stream, size);
    // Zeroed and one byte longer than the most read, so the text stays terminated whether or not
    // the stored string carries its own zero; a 200-byte string gives 127 bytes plus the zero.
    char text[kMaxNameBytes + 1] = {};
    const size_t length = std::min<size_t>(size, kMaxNameBytes);
    if (!ReadBytes(stream, text, length)) return FailChunk(stream, kChunkString, "short string");
    // Copied through %s so the result is cut to the caller's capacity and terminated; a stored
    // zero ends the name early.
    std::snprintf(out, capacity, "%s", text);
    return true;
}

// Case-insensitive comparison of at most sizeof(Texture::name) - 1 characters: the names are equal
// when both end at the same place or when every compared character matches.
bool SameTextureName(const char* a, const char* b) {
    // Stored names keep 31 characters, so a longer name is compared as it
    // would be stored.
    for (size_t i = 0; i < sizeof(Texture::name) - 1; ++i) {
        const int ca = std::tolower(static_cast<unsigned char>(a[i]));
        const int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return false;
        // Only reached when both characters are equal, so a zero here means both names ended
        // together.
        if (!ca) return true;
    }
    // Every compared character matched, so two names that differ only past the compared length
    // count as the same.
    return true;
}

// A texture chunk holds a struct whose first word is the filter and addressing value, then the
// name and mask string chunks; a texture that cannot be found leaves the material untextured, but
// the read still succeeds.
bool ReadTextureChunk(Stream* stream, Material* material) {
    uint32_t size = 0;
    if (!RequireChunk(stream, kChunkTexture, &size, nullptr, kChunkMaterial)) return false;
    ChunkScope scope(stream, size);
    uint32_t structSize = 0;
    if (!RequireChunk(stream, kChunkStruct, &structSize, nullptr, kChunkTexture)) return false;
    uint32_t filterAddressing = 0;
    {
        // The inner scope closes the struct before the string chunks are looked for, so struct
        // bytes after the first word are passed over.
        ChunkScope structScope(stream, structSize);
        if (!ReadBytes(stream, &filterAddressing, 4)) return FailChunk(stream, kChunkTexture, "short texture struct");
    }
    char name[kMaxNameBytes + 1] = {};
    char mask[kMaxNameBytes + 1] = {};
    if (!ReadStringChunk(stream, name, sizeof(name)) || !ReadStringChunk(stream, mask, sizeof(mask))) return false;
    // When the 0xF000 nibble is empty, the 0x0F00 nibble is copied into it; for example 0x0102
    // becomes 0x1102.
    if (!(filterAddressing & 0xF000)) filterAddressing |= (filterAddressing & 0x0F00) << 4;
    if (Texture* texture = FindOrReadTexture(name, mask)) {
        // Written onto the shared texture, so the value applies to every material using it.
        texture->filterAddressing = filterAddressing;
        material->texture = texture;  // the reference taken by the lookup
    }
    return true;
}

// The surface properties start as the geometry's and come from the struct only when its version is
// above 0x303FF.
Material* ReadMaterial(Stream* stream, const SurfaceProperties& geometrySurface) {
    uint32_t size = 0, version = 0;
    if (!RequireChunk(stream, kChunkMaterial, &size, nullptr, kChunkMaterialList)) return nullptr;
    ChunkScope scope(stream, size);
    uint32_t structSize = 0;
    if (!RequireChunk(stream, kChunkStruct, &structSize, &version, kChunkMaterial)) return nullptr;
    struct {
        uint32_t flags;
        RGBA colour;
        uint32_t unused;
        int32_t textured;
    } fields;
    SurfaceProperties surface = geometrySurface;
    {
        ChunkScope structScope(stream, structSize);
        // The comma expression logs through FailChunk and then returns null.
        if (!ReadBytes(stream, &fields, sizeof(fields))) return FailChunk(stream, kChunkMaterial, "short material"), nullptr;
        if (version > 0x303FF && !ReadBytes(stream, &surface, sizeof(surface)))
            return FailChunk(stream, kChunkMaterial, "short surface properties"), nullptr;
    }
    Material* material = CreateMaterial();
    if (!material) return nullptr;
    material->colour = fields.colour;
    material->surface = surface;
    // A failed texture chunk destroys the material made above, so nothing is left behind.
    if (fields.textured && !ReadTextureChunk(stream, material)) {
        DestroyMaterial(material);
        return nullptr;
    }
    return material;
}

// Releases one reference per entry, including repeated entries, because each entry holds its own
// reference, then empties the vector.
void ReleaseMaterials(std::vector<Material*>& materials) {
    for (Material* material : materials) DestroyMaterial(material);
    materials.clear();
}

// The mesh list is a header (flags, mesh count, total index count), then for each mesh its index
// count and material index followed by that many 32-bit indices, all packed into one shared 16-bit
// index array.
bool ReadMeshList(Stream* stream, Geometry* geometry) {
    struct {
        uint32_t flags, meshCount, totalIndices;
    } head;
    if (!ReadBytes(stream, &head, sizeof(head))) return FailChunk(stream, kChunkMeshList, "short mesh list");
    // A mesh needs at least 8 bytes and an index 4, so counts beyond the remaining bytes are
    // rejected before the reserve; 40 bytes left allow at most 5 meshes and 10 indices.
    if (head.meshCount > RemainingBytes(stream) / 8 || head.totalIndices > RemainingBytes(stream) / 4)
        return FailChunk(stream, kChunkMeshList, "mesh count past the chunk's end");
    MeshList list;
    list.flags = head.flags;
    list.indices.reserve(head.totalIndices);
    for (uint32_t m = 0; m < head.meshCount; ++m) {
        uint32_t mesh[2];
        if (!ReadBytes(stream, mesh, sizeof(mesh))) return FailChunk(stream, kChunkMeshList, "short mesh");
        // Each mesh's own index count is checked the same way before its loop.
        if (mesh[0] > RemainingBytes(stream) / 4) return FailChunk(stream, kChunkMeshList, "index count past the chunk's end");
        Mesh out;
        out.firstIndex = uint32_t(list.indices.size());
        // A material index outside the geometry's list gives a mesh with no material instead of
        // failing; the mesh borrows the pointer that the geometry's list holds a reference for.
        out.material = mesh[1] < geometry->materials.size() ? geometry->materials[mesh[1]] : nullptr;
        for (uint32_t i = 0; i < mesh[0]; ++i) {
            uint32_t index = 0;
            if (!ReadBytes(stream, &index, 4)) return FailChunk(stream, kChunkMeshList, "short mesh indices");
            // Indices beyond the header's total are still read, to keep the stream in step, but
            // are dropped, so the array never grows past the reserve; later meshes then get fewer
            // indices or none.
            if (list.indices.size() >= head.totalIndices) continue;
            // An index past the vertices would reach outside every buffer made from them.
            list.indices.push_back(index < uint32_t(geometry->vertexCount) ? uint16_t(index) : 0);
        }
        // Counts what was kept, which can be fewer than the mesh's stored count.
        out.indexCount = uint32_t(list.indices.size()) - out.firstIndex;
        list.meshes.push_back(out);
    }
    // Replaced only after every mesh has been read, so a failure leaves the geometry's earlier
    // list in place.
    geometry->meshList = std::move(list);
    return true;
}

// Plugin chunks of an extension; only a geometry's mesh list is read.
bool ReadExtension(Stream* stream, Geometry* geometry, bool* readMeshList) {
    uint32_t size = 0;
    if (!FindChunk(stream, kChunkExtension, &size, nullptr)) return true;  // none: nothing to take
    ChunkScope scope(stream, size);
    ChunkHeader header;
    // Walks every plugin chunk; each plugin's scope passes over what it did not read, so plugins
    // other than the mesh list are skipped.
    while (RemainingBytes(stream) > 0) {
        if (!ReadChunkHeader(stream, &header)) return FailChunk(stream, kChunkExtension, "bad plugin chunk");
        ChunkScope plugin(stream, header.size);
        if (header.type == kChunkMeshList && geometry) {
            if (!ReadMeshList(stream, geometry)) return false;
            *readMeshList = true;
        }
    }
    return true;
}

}  // namespace

// An explicit count in bits 16–23 comes first, capped at kMaxTexCoordSets: 0x00030000 gives 3 and
// 0x000A0000 gives 8. Otherwise Textured gives 1 and Textured2 gives 2, with Textured checked
// first.
int TexCoordSetCount(uint32_t flags) {
    if (const int sets = int((flags >> 16) & 0xFF)) return std::min(sets, kMaxTexCoordSets);
    if (flags & kGeometryTextured) return 1;
    if (flags & kGeometryTextured2) return 2;
    return 0;
}

// Negative counts give null; only the counts and flags are stored, plus one empty morph target,
// and the arrays are left empty.
Geometry* CreateGeometry(int vertexCount, int triangleCount, uint32_t flags) {
    if (vertexCount < 0 || triangleCount < 0) return nullptr;
    Geometry* geometry = NewObject<Geometry>(ObjectKind::Geometry);
    if (!geometry) return nullptr;
    geometry->flags = flags;
    geometry->vertexCount = vertexCount;
    geometry->triangleCount = triangleCount;
    geometry->morphTargets.resize(1);
    return geometry;
}

// True for any non-null geometry, whether it was freed or only lost a reference; the materials'
// references are released before the object is deleted.
bool DestroyGeometry(Geometry* geometry) {
    if (!geometry) return false;
    if (--geometry->refCount > 0) return true;
    ReleaseMaterials(geometry->materials);
    DeleteObject(ObjectKind::Geometry, geometry);
    return true;
}

Geometry* AddGeometryRef(Geometry* geometry) {
    if (geometry) ++geometry->refCount;
    return geometry;
}

// The struct holds a count and one index per material. An index naming an earlier entry shares
// that material with one more reference; any other index means a new material chunk follows. For
// example, -1, -1, 0 reads two materials and reuses the first.
bool ReadMaterialList(Stream* stream, const SurfaceProperties& surface, std::vector<Material*>& materials) {
    uint32_t size = 0;
    if (!RequireChunk(stream, kChunkStruct, &size, nullptr, kChunkMaterialList)) return false;
    std::vector<int32_t> indices;
    {
        ChunkScope scope(stream, size);
        int32_t count = 0;
        if (!ReadBytes(stream, &count, 4)) return FailChunk(stream, kChunkMaterialList, "short material list");
        if (count < 0) return FailChunk(stream, kChunkMaterialList, "negative material count");
        if (!ReadArray(stream, indices, size_t(count), kChunkMaterialList, "material count past the chunk's end"))
            return false;
    }
    // Gathered apart and appended only on success, so a failure leaves the caller's vector
    // untouched after releasing every reference taken so far.
    std::vector<Material*> read;
    for (const int32_t index : indices) {
        Material* material = index >= 0 && size_t(index) < read.size() ? AddMaterialRef(read[size_t(index)])
                                                                        : ReadMaterial(stream, surface);
        if (!material) {
            ReleaseMaterials(read);
            return false;
        }
        read.push_back(material);
    }
    materials.insert(materials.end(), read.begin(), read.end());
    return true;
}

Geometry* ReadGeometry(Stream* stream) {
    uint32_t size = 0, version = 0;
    if (!RequireChunk(stream, kChunkStruct, &size, &version, kChunkGeometry)) return nullptr;
    Geometry* geometry = nullptr;
    // Logs only when given text (null when the failing helper has already logged), destroys the
    // geometry if one exists, and returns null; it is also used before the geometry is made, while
    // the pointer is still null.
    auto fail = [&](const char* what) {
        if (what) FailChunk(stream, kChunkGeometry, what);
        DestroyGeometry(geometry);
        return nullptr;
    };
    {
        ChunkScope scope(stream, size);
        struct {
            uint32_t flags;
            int32_t triangles, vertices, morphTargets;
        } head;
        if (!ReadBytes(stream, &head, sizeof(head))) return fail("short geometry struct");
        // Vertices are limited to 0x10000, the most a 16-bit index can address.
        if (head.triangles < 0 || head.vertices < 0 || head.morphTargets < 0 || head.vertices > 0x10000)
            return fail("bad geometry counts");
        // Only native geometry may have triangles with no vertices; for it no per-vertex arrays or
        // triangles are read here.
        if (head.triangles > 0 && head.vertices == 0 && !(head.flags & kGeometryNative))
            return fail("triangles without vertices");
        // Each morph target takes at least its sphere and two words.
        if (size_t(head.morphTargets) > RemainingBytes(stream) / 24) return fail("morph targets past the chunk's end");
        geometry = CreateGeometry(head.vertices, head.triangles, head.flags);
        if (!geometry) return fail("no memory");
        // CreateGeometry already made one target; a count of zero is handled after the vertex
        // data.
        if (head.morphTargets > 1) geometry->morphTargets.resize(size_t(head.morphTargets));
        // Files before version 0x34000 carry the geometry's surface properties here.
        if (version < 0x34000 && !ReadBytes(stream, &geometry->surface, sizeof(SurfaceProperties)))
            return fail("short surface properties");
        const size_t vertices = size_t(head.vertices);
        if (!(head.flags & kGeometryNative)) {
            if ((head.flags & kGeometryPrelit) &&
                !ReadArray(stream, geometry->prelight, vertices, kChunkGeometry, "prelight past the chunk's end"))
                return fail(nullptr);
            for (int set = 0; set < TexCoordSetCount(head.flags); ++set)
                if (!ReadArray(stream, geometry->texCoords[set], vertices, kChunkGeometry,
                               "texture coordinates past the chunk's end"))
                    return fail(nullptr);
            std::vector<uint32_t> words;
            // Each triangle takes two 32-bit words; twice a non-negative int32 count still fits in
            // size_t.
            if (!ReadArray(stream, words, size_t(head.triangles) * 2, kChunkGeometry, "triangles past the chunk's end"))
                return fail(nullptr);
            geometry->triangles.resize(size_t(head.triangles));
            for (size_t t = 0; t < geometry->triangles.size(); ++t) {
                const uint32_t w0 = words[t * 2], w1 = words[t * 2 + 1];
                // The first word holds vertex 0 in its high half and vertex 1 in its low half; the
                // second holds vertex 2 and then the material. For example, 0x00010002 and
                // 0x00030004 give vertices 1, 2, 3 and material 4.
                const uint32_t v[3] = {w0 >> 16, w0 & 0xFFFF, w1 >> 16};
                Triangle& triangle = geometry->triangles[t];
                // An index past the vertices would be read outside them by every user.
                for (int i = 0; i < 3; ++i) triangle.vertex[i] = v[i] < vertices ? uint16_t(v[i]) : 0;
                // Kept as read, not checked against the list; BuildMeshesFromTriangles gathers
                // only triangles whose index matches a material.
                triangle.material = uint16_t(w1 & 0xFFFF);
            }
        }
        // A stored count of zero removes the target CreateGeometry made, so no morph data is read.
        if (head.morphTargets == 0) geometry->morphTargets.clear();
        for (MorphTarget& target : geometry->morphTargets) {
            int32_t present[2];
            // The stored sphere is read only to move past it; it is recomputed below.
            if (!ReadBytes(stream, &target.sphere, sizeof(Sphere)) || !ReadBytes(stream, present, sizeof(present)))
                return fail("short morph target");
            // A nonzero flag means an array of vertexCount entries follows.
            if (present[0] &&
                !ReadArray(stream, target.positions, vertices, kChunkGeometry, "positions past the chunk's end"))
                return fail(nullptr);
            if (present[1] &&
                !ReadArray(stream, target.normals, vertices, kChunkGeometry, "normals past the chunk's end"))
                return fail(nullptr);
            // With no positions the sphere is radius 0 at the origin.
            target.sphere = BoundingSphereOf(target.positions.data(), target.positions.size());
        }
    }
    // The material list must follow the struct; each material read from it starts from the
    // geometry's surface properties.
    if (!RequireChunk(stream, kChunkMaterialList, &size, nullptr, kChunkGeometry)) return fail(nullptr);
    {
        ChunkScope scope(stream, size);
        if (!ReadMaterialList(stream, geometry->surface, geometry->materials)) return fail(nullptr);
    }
    bool readMeshList = false;
    if (!ReadExtension(stream, geometry, &readMeshList)) return fail(nullptr);
    // Meshes are built from the triangles only when no mesh list plugin was read and the geometry
    // is not native.
    if (!readMeshList && !(geometry->flags & kGeometryNative)) BuildMeshesFromTriangles(geometry);
    return geometry;
}

// One pass over all the triangles per material. Triangles whose material index matches none are
// left out, and a material with no triangles gets no mesh. For example, triangles with materials
// 1, 0, 1 give a mesh for material 0 with 3 indices, then one for material 1 with 6 indices
// starting at 3.
void BuildMeshesFromTriangles(Geometry* geometry) {
    MeshList list;
    for (size_t m = 0; m < geometry->materials.size(); ++m) {
        Mesh mesh;
        mesh.firstIndex = uint32_t(list.indices.size());
        mesh.material = geometry->materials[m];
        for (const Triangle& triangle : geometry->triangles)
            if (triangle.material == m) list.indices.insert(list.indices.end(), triangle.vertex, triangle.vertex + 3);
        mesh.indexCount = uint32_t(list.indices.size()) - mesh.firstIndex;
        if (mesh.indexCount) list.meshes.push_back(mesh);
    }
    geometry->meshList = std::move(list);
}

// The centre is the box midpoint and the radius is the farthest vertex, so every vertex lies
// inside. For example, (0,0,0), (2,0,0) and (0,2,0) give centre (1,1,0) and radius √2. Squared
// distances are compared and one square root is taken at the end.
Sphere BoundingSphereOf(const V3d* positions, size_t count) {
    if (!count) return {{0, 0, 0}, 0};
    V3d lo = positions[0], hi = positions[0];
    for (size_t i = 1; i < count; ++i) {
        lo = {std::min(lo.x, positions[i].x), std::min(lo.y, positions[i].y), std::min(lo.z, positions[i].z)};
        hi = {std::max(hi.x, positions[i].x), std::max(hi.y, positions[i].y), std::max(hi.z, positions[i].z)};
    }
    const V3d centre = Scale(Add(lo, hi), 0.5f);
    float largest = 0;
    for (size_t i = 0; i < count; ++i) {
        const V3d d = Sub(positions[i], centre);
        largest = std::max(largest, Dot(d, d));
    }
    return {centre, std::sqrt(largest)};
}

void SetSurfaceProperties(Geometry* geometry, float ambient, float specular, float diffuse) {
    if (!geometry) return;
    // Sets each material's properties, not the geometry's own surface; materials shared with other
    // geometries change for them too.
    for (Material* material : geometry->materials) material->surface = {ambient, specular, diffuse};
}

Geometry* ForAllMaterials(Geometry* geometry, Material* (*callback)(Material*, void*), void* data) {
    if (!geometry || !callback) return geometry;
    // Stops at the first callback that returns null.
    for (Material* material : geometry->materials)
        if (!callback(material, data)) break;
    return geometry;
}

MorphTarget* GetMorphTarget(Geometry* geometry, int index) {
    if (!geometry || index < 0 || size_t(index) >= geometry->morphTargets.size()) return nullptr;
    return &geometry->morphTargets[size_t(index)];
}

int GetVertexCount(const Geometry* geometry) { return geometry ? geometry->vertexCount : 0; }

void SetMaskNameHook(MaskNameHook hook) { g_maskNameHook = hook; }

// The dictionary is searched first with the stored-length name comparison, and a match returns one
// more reference. Otherwise the mask name is copied, with null taken as empty.
Texture* FindOrReadTexture(const char* name, const char* maskName) {
    TexDictionary* dictionary = GetCurrentTexDictionary();
    if (dictionary)
        for (Texture* texture : dictionary->textures)
            if (SameTextureName(texture->name, name)) return AddTextureRef(texture);
    char mask[kMaxNameBytes + 1] = {};
    std::snprintf(mask, sizeof(mask), "%s", maskName ? maskName : "");
    // The hook is asked only when the mask name is empty; a false answer clears whatever it wrote.
    if (!mask[0] && g_maskNameHook && !g_maskNameHook(name, mask, sizeof(mask))) mask[0] = 0;
    // Read even when no dictionary is current, in which case only the caller holds the texture.
    Texture* texture = ReadTexture(name, mask);
    // The dictionary keeps the reference the reader gave; the caller gets its own.
    if (texture && dictionary) AddTextureRef(AddTexture(dictionary, texture));
    return texture;
}

}  // namespace gfx
