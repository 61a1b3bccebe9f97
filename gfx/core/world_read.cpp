// Reading a BSP world chunk: struct (origin, format), material list, the
// sector tree (plane sectors whose two subtrees nest inside them, atomic
// sectors with their vertex arrays and polygons), then the smoothing and
// regrouping into draw chunks. The tree's depth is capped, and every sector
// is checked against its struct's size before its arrays are made.

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "gfx/core/stream.h"
#include "gfx/core/world.h"
#include "gfx/core/matrix.h"
#include "startup/log.h"

namespace gfx {

namespace {

// Far beyond any real landscape's tree; keeps a hostile file off the stack.
constexpr int kMaxTreeDepth = 128;
// Header bytes before the vertex arrays: material base, polygon count and vertex count (4 bytes
// each), the box's two corners (24) and 8 skipped bytes, 44 in all.
constexpr size_t kSectorHeaderBytes = 44;
// Makes the note about the 16-bit polygon layout appear once per process, however many worlds are
// read.
bool g_wideSectorLogged = false;

// State shared by the recursive tree reader. Sectors are appended depth-first, with each plane's
// first subtree before its second.
struct ReadContext {
    Stream* stream;
    uint32_t format;
    size_t materialCount;
    std::vector<Sector> sectors;
};

template <class T>
T Take(const uint8_t*& cursor) {
    // memcpy reads unaligned bytes without a cast. The size check in ReadAtomicSector ensures
    // enough bytes remain.
    T value;
    std::memcpy(&value, cursor, sizeof(T));
    cursor += sizeof(T);
    return value;
}

static_assert(sizeof(V3d) == 12 && sizeof(V2d) == 8 && sizeof(RGBA) == 4, "sector arrays are read as stored");

// `count` packed records of `T` from the cursor into `out` (an empty sector
// copies nothing: its vector has no storage to copy into).
template <class T>
void TakeArray(std::vector<T>& out, const uint8_t*& cursor, uint32_t count) {
    out.resize(count);
    if (count) std::memcpy(out.data(), cursor, count * sizeof(T));
    cursor += count * sizeof(T);
}

V3d FaceNormal(V3d a, V3d b, V3d c) {
    const V3d n = Cross(Sub(b, a), Sub(c, a));
    const float length = std::sqrt(Dot(n, n));
    // A degenerate triangle has a zero cross product, which is returned unchanged.
    return length > 0 ? Scale(n, 1.0f / length) : n;
}

// The vertex count picks the polygon layout. A struct larger than that
// layout needs (a smaller one is refused) may hold the other layout or data
// this reader does not know; the sector is still read as the vertex count
// says, and the line names the file and the sector so that such a file can
// be found.
void LogLayoutMismatch(const Stream* stream, long sectorOffset, uint32_t size, uint64_t narrowBytes,
                       uint64_t wideBytes, bool wide) {
    char what[160];
    std::snprintf(what, sizeof what,
                  "BSP sector struct of %" PRIu32 " bytes, 4-byte polygons need %" PRIu64 ", 8-byte ones %" PRIu64
                  "; read with %d-byte polygons",
                  size, narrowBytes, wideBytes, wide ? 8 : 4);
    LogStreamError(stream, kChunkAtomicSector, sectorOffset, what);
}

bool ReadAtomicSector(ReadContext& context, long sectorOffset) {
    Stream* stream = context.stream;
    uint32_t size = 0;
    if (!FindChunk(stream, kChunkStruct, &size, nullptr)) {
        LogStreamError(stream, kChunkAtomicSector, stream->position, "no sector struct");
        return false;
    }
    std::vector<uint8_t> data(size);
    if (!ReadBytes(stream, data.data(), size) || size < kSectorHeaderBytes) {
        LogStreamError(stream, kChunkAtomicSector, stream->position, "short sector struct");
        return false;
    }
    const uint8_t* cursor = data.data();
    const int32_t materialBase = Take<int32_t>(cursor);
    const uint32_t polygonCount = Take<uint32_t>(cursor);
    const uint32_t vertexCount = Take<uint32_t>(cursor);
    Sector sector;
    sector.box.inf = Take<V3d>(cursor);
    sector.box.sup = Take<V3d>(cursor);
    // Skips the last 8 header bytes, which this reader does not use.
    cursor += 8;
    const int sets = WorldTexCoordSetCount(context.format);
    const bool normals = context.format & kWorldNormals, prelit = context.format & kWorldPrelit;
    // Byte-sized indices cannot address more than 256 vertices, so past that count polygons are
    // read as four 16-bit fields (8 bytes) instead of four bytes.
    const bool wide = vertexCount > 256;
    // Sizes are worked out in 64 bits so that large counts cannot wrap. With normals, prelight and
    // one texture set, 100 vertices need 100 x 28 = 2800 bytes, and with 50 polygons the narrow
    // layout needs 44 + 2800 + 200 = 3044.
    const uint64_t vertexBytes = uint64_t(vertexCount) * (12 + (normals ? 4 : 0) + (prelit ? 4 : 0) + 8 * sets);
    const uint64_t narrowBytes = kSectorHeaderBytes + vertexBytes + uint64_t(polygonCount) * 4;
    const uint64_t wideBytes = kSectorHeaderBytes + vertexBytes + uint64_t(polygonCount) * 8;
    const uint64_t needed = wide ? wideBytes : narrowBytes;
    // Only a struct shorter than its layout is refused. A longer one is read and logged below.
    if (needed > size) {
        PortLog("RW: BSP sector too short (%u polygons, %u vertices, %u bytes)", polygonCount, vertexCount, size);
        return false;
    }
    // Refusing polygons without vertices keeps index 0, which replaces bad polygon indices, valid
    // for the face normal below.
    if (polygonCount > 0 && vertexCount == 0) {
        LogStreamError(stream, kChunkAtomicSector, stream->position, "sector with polygons but no vertices");
        return false;
    }
    // Indices are held as uint16_t in both polygons and chunks, so a sector may have at most 65535
    // vertices.
    if (vertexCount > 0xFFFF) {
        LogStreamError(stream, kChunkAtomicSector, stream->position, "sector with more vertices than 16-bit indices reach");
        return false;
    }
    if (needed != size) LogLayoutMismatch(stream, sectorOffset, size, narrowBytes, wideBytes, wide);
    if (wide && !g_wideSectorLogged) {
        g_wideSectorLogged = true;
        PortLog("RW: BSP sector with more than 256 vertices: 16-bit polygon layout untested");
    }
    TakeArray(sector.positions, cursor, vertexCount);
    if (normals) {
        sector.normals.resize(vertexCount);
        for (V3d& normal : sector.normals) {
            // Each normal is three signed bytes in a 4-byte slot, and the fourth byte is skipped.
            // A length above 8 is normalised, so (0, 127, 0) becomes (0, 1, 0); shorter vectors
            // become straight up.
            const V3d n = {float(int8_t(cursor[0])), float(int8_t(cursor[1])), float(int8_t(cursor[2]))};
            cursor += 4;
            const float length = std::sqrt(Dot(n, n));
            normal = length > 8 ? Scale(n, 1.0f / length) : V3d{0, 1, 0};
        }
    }
    if (prelit) TakeArray(sector.prelight, cursor, vertexCount);
    for (int set = 0; set < sets; ++set) TakeArray(sector.texCoords[set], cursor, vertexCount);
    sector.polygons.resize(polygonCount);
    sector.materials.resize(polygonCount);
    for (uint32_t p = 0; p < polygonCount; ++p) {
        uint32_t material, v[3];
        if (wide) {
            material = Take<uint16_t>(cursor);
            for (uint32_t& index : v) index = Take<uint16_t>(cursor);
        } else {
            material = *cursor++;
            for (uint32_t& index : v) index = *cursor++;
        }
        WorldPolygon& polygon = sector.polygons[p];
        // An index past the vertex count is replaced by 0.
        for (int i = 0; i < 3; ++i) polygon.vertex[i] = v[i] < vertexCount ? uint16_t(v[i]) : 0;
        polygon.spare = 0;
        const int64_t index = int64_t(material) + materialBase;
        // Material indices are offset by the sector's base. Any result outside the world's list
        // becomes 0, and that includes every polygon when the list is empty.
        sector.materials[p] = index >= 0 && uint64_t(index) < context.materialCount ? uint16_t(index) : 0;
        polygon.normal = FaceNormal(sector.positions[polygon.vertex[0]], sector.positions[polygon.vertex[1]],
                                    sector.positions[polygon.vertex[2]]);
    }
    context.sectors.push_back(std::move(sector));
    return true;
}

bool ReadSectorTree(ReadContext& context, int depth) {
    Stream* stream = context.stream;
    ChunkHeader header;
    if (!ReadChunkHeader(stream, &header)) {
        LogStreamError(stream, kChunkPlaneSector, stream->position, "sector tree ends early");
        return false;
    }
    // The depth test follows the header read so that the log can give the chunk's type and offset.
    if (depth > kMaxTreeDepth) {
        LogStreamError(stream, header.type, header.offset, "sector tree too deep");
        return false;
    }
    ChunkScope scope(stream, header.size);
    // An atomic sector is a leaf. Its header offset is passed on for the layout log.
    if (header.type == kChunkAtomicSector) return ReadAtomicSector(context, header.offset);
    if (header.type != kChunkPlaneSector) {
        PortLog("RW: BSP: unexpected chunk 0x%X in the sector tree", unsigned(header.type));
        return false;
    }
    uint32_t size = 0;
    // The plane struct is skipped whole: only the sectors are kept, not the splitting planes.
    if (!FindChunk(stream, kChunkStruct, &size, nullptr) || !SkipBytes(stream, size)) {
        LogStreamError(stream, kChunkPlaneSector, stream->position, "no plane struct");
        return false;
    }
    // A plane sector holds exactly two subtrees, read in order. The && stops at the first failure,
    // so nothing after it is read.
    return ReadSectorTree(context, depth + 1) && ReadSectorTree(context, depth + 1);
}

void ReleaseMaterials(std::vector<Material*>& materials) {
    for (Material* material : materials) DestroyMaterial(material);
    materials.clear();
}

}  // namespace

World* ReadWorld(Stream* stream) {
    if (!stream) return nullptr;
    uint32_t size = 0;
    std::vector<uint8_t> head;
    // A struct that is missing or fails to read leaves head empty, and the size test below turns
    // that into a failure.
    if (FindChunk(stream, kChunkStruct, &size, nullptr)) {
        ChunkScope scope(stream, size);
        head.resize(size);
        if (!ReadBytes(stream, head.data(), size)) head.clear();
    }
    // 52 bytes are needed to reach the format word at offset 48.
    if (head.size() < 52) {
        PortLog("RW: BSP: bad world struct");
        LogStreamError(stream, kChunkWorld, stream->position, "bad world struct");
        return nullptr;
    }
    V3d inverseOrigin;
    uint32_t format;
    // The struct stores the origin negated. It is flipped back when the world is made.
    std::memcpy(&inverseOrigin, head.data() + 4, sizeof(V3d));
    std::memcpy(&format, head.data() + 48, 4);

    std::vector<Material*> materials;
    if (!FindChunk(stream, kChunkMaterialList, &size, nullptr)) {
        PortLog("RW: BSP: no material list");
        return nullptr;
    }
    {
        ChunkScope scope(stream, size);
        if (!ReadMaterialList(stream, SurfaceProperties{}, materials)) {
            PortLog("RW: BSP: bad material list");
            return nullptr;
        }
    }
    ReadContext context{stream, format, materials.size(), {}};
    const bool treeRead = ReadSectorTree(context, 0);
    if (!treeRead || context.sectors.empty()) {
        PortLog("RW: BSP: bad sector tree");
        ReleaseMaterials(materials);
        return nullptr;
    }
    if (FindChunk(stream, kChunkExtension, &size, nullptr)) SkipBytes(stream, size);

    // The world box is the union of all sector boxes, starting from the first sector's.
    BBox box = context.sectors[0].box;
    for (const Sector& sector : context.sectors) {
        box.inf = {std::min(box.inf.x, sector.box.inf.x), std::min(box.inf.y, sector.box.inf.y),
                   std::min(box.inf.z, sector.box.inf.z)};
        box.sup = {std::max(box.sup.x, sector.box.sup.x), std::max(box.sup.y, sector.box.sup.y),
                   std::max(box.sup.z, sector.box.sup.z)};
    }
    World* world = CreateWorld(&box);
    if (!world) {
        ReleaseMaterials(materials);
        return nullptr;
    }
    world->origin = Scale(inverseOrigin, -1.0f);
    world->format = format;
    world->sectors = std::move(context.sectors);
    // Sectors now live in the world, so their back pointers are set after the move.
    // StampSectorChunk uses them during rendering.
    for (Sector& sector : world->sectors) sector.world = world;
    // Smoothing must come before chunk building, which copies the normals and prelight into the
    // chunks and frees them on the sectors.
    SmoothSectorBorders(world);
    const bool built = BuildDrawChunks(world, materials);
    // The list is released whether or not building succeeded, because the chunk geometries took
    // their own references with AddMaterialRef.
    ReleaseMaterials(materials);
    if (!built) {
        DestroyWorld(world);
        return nullptr;
    }
    size_t polygons = 0;
    for (const Sector& sector : world->sectors) polygons += sector.polygons.size();
    PortLog("RW: BSP world: %u sectors, %u polygons, format 0x%X, %u chunks", unsigned(world->sectors.size()),
            unsigned(polygons), unsigned(format), unsigned(world->chunks.size()));
    return world;
}

}  // namespace gfx
