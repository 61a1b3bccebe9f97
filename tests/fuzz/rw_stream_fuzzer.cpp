// RenderWare streams from anywhere: the clump and world readers must
// neither crash, hang nor allocate without bound, and what they accept must
// hold together. An input is read as a file as it is; an input starting
// with 'P' is instead a list of patches (offset, byte) and a cut applied to
// a well-formed clump or world from the test writers, which reaches the
// deep parts of the readers far sooner than bytes from nothing.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gfx/core/clump.h"
#include "gfx/core/intersect.h"
#include "gfx/core/stream.h"
#include "gfx/core/texture.h"
#include "gfx/core/world.h"
#include "tests/fixtures/rw_streams.h"

#ifndef RW_FUZZ_WORLD
#define RW_FUZZ_WORLD 0
#endif

namespace {

gfx::Texture* NamedTexture(const char* name, const char*) {
    gfx::Texture* texture = gfx::CreateTexture(nullptr);
    gfx::SetTextureName(texture, name);
    return texture;
}

const std::string& WellFormed() {
    static const std::string bytes = RW_FUZZ_WORLD ? fixtures::WriteWorld(fixtures::LandscapeWorld(2, 2, 3))
                                                   : fixtures::WriteClump(fixtures::PlaneClump());
    return bytes;
}

std::string Patched(const uint8_t* data, size_t size) {
    std::string bytes = WellFormed();
    size_t i = 1;
    if (size >= 3) {
        const size_t cut = (size_t(data[1]) << 8 | data[2]) * 4;
        if (cut < bytes.size()) bytes.resize(bytes.size() - cut);
        i = 3;
    }
    for (; i + 2 < size && !bytes.empty(); i += 3) bytes[(size_t(data[i]) << 8 | data[i + 1]) % bytes.size()] = char(data[i + 2]);
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gfx::SetTextureReader(&NamedTexture);
    const std::string bytes = size > 0 && data[0] == 'P' ? Patched(data, size) : std::string(reinterpret_cast<const char*>(data), size);
    const char* path = RW_FUZZ_WORLD ? "fuzz.bsp" : "fuzz.dff";
    if (std::FILE* file = std::fopen(path, "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path);
    if (!stream) return 0;
    uint32_t chunkSize = 0, version = 0;
#if RW_FUZZ_WORLD
    if (gfx::FindChunk(stream, gfx::kChunkWorld, &chunkSize, &version)) {
        gfx::World* world = gfx::ReadWorld(stream);
        if (world) {
            for (const gfx::Sector& sector : world->sectors)
                for (const gfx::WorldPolygon& polygon : sector.polygons)
                    for (uint16_t index : polygon.vertex)
                        if (index >= sector.positions.size()) std::abort();
            gfx::Intersection line;
            line.line = {{world->box.inf.x, 100, world->box.inf.z}, {world->box.sup.x, -100, world->box.sup.z}};
            gfx::ForAllWorldIntersections(
                world, &line, [](gfx::Intersection* p, gfx::Sector*, gfx::CollisionTriangle*, float, void*) { return p; },
                nullptr);
        }
        gfx::DestroyWorld(world);
    }
#else
    if (gfx::FindChunk(stream, gfx::kChunkClump, &chunkSize, &version)) {
        gfx::Clump* clump = gfx::ReadClump(stream);
        if (clump) {
            for (const gfx::Atomic* atomic : clump->atomics) {
                const gfx::Geometry* geometry = atomic->geometry;
                if (!geometry) continue;
                for (const gfx::Triangle& triangle : geometry->triangles)
                    for (uint16_t index : triangle.vertex)
                        if (geometry->vertexCount && index >= geometry->vertexCount) std::abort();
                for (uint16_t index : geometry->meshList.indices)
                    if (geometry->vertexCount && index >= geometry->vertexCount) std::abort();
            }
            gfx::Clump* copy = gfx::CloneClump(clump);
            gfx::DestroyClump(copy);
        }
        gfx::DestroyClump(clump);
    }
#endif
    gfx::CloseStream(stream);
    return 0;
}
