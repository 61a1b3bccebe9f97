// Clumps: a model as a frame hierarchy with atomics on its frames, read from
// a clump chunk (struct, frame list, geometry list, atomics). The clump owns
// its frames (frame 0 and any root the file left unattached) and its
// atomics; atomics share geometry by reference count. Clumps join worlds
// (world.cpp) for drawing and the atomic intersection queries.

#include "gfx/core/clump.h"
#include "gfx/core/matrix.h"

#include <algorithm>
#include <map>

#include "gfx/core/extension.h"
#include "gfx/core/frame.h"
#include "gfx/core/stream.h"
#include "gfx/core/world.h"
#include "startup/log.h"

namespace gfx {

namespace {

// The loop re-reads frame->child after each call, so it ends only because destroying a child
// unlinks it from this frame; children go before their parent.
void DestroyHierarchy(Frame* frame) {
    while (frame->child) DestroyHierarchy(frame->child);
    DestroyFrame(frame);
}

// Each original frame is recorded against its copy so CloneClump can move atomics onto the cloned
// frames; a child whose clone fails is left out.
Frame* CloneHierarchy(Frame* frame, std::map<const Frame*, Frame*>& copies) {
    Frame* copy = CreateFrame();
    if (!copy) return nullptr;
    copy->local = frame->local;
    CopyExtensions(ObjectKind::Frame, copy, frame);
    copies[frame] = copy;
    for (Frame* child = frame->child; child; child = child->next)
        if (Frame* childCopy = CloneHierarchy(child, copies)) AddChildFrame(copy, childCopy);
    return copy;
}

// Raw layout of one frame in the file: four 12-byte vectors, the parent index and flags, 56 bytes
// in all; the static_assert keeps the struct free of padding so ReadBytes fills it directly.
struct FrameRecord {
    V3d right, up, at, pos;
    int32_t parent;
    uint32_t flags;
};
static_assert(sizeof(FrameRecord) == 56);

bool ReadFrameList(Stream* stream, std::vector<Frame*>& frames) {
    uint32_t size = 0;
    if (!FindChunk(stream, kChunkFrameList, &size, nullptr)) return FailChunk(stream, kChunkClump, "no frame list");
    ChunkScope scope(stream, size);
    uint32_t structSize = 0;
    if (!FindChunk(stream, kChunkStruct, &structSize, nullptr)) return FailChunk(stream, kChunkFrameList, "no struct");
    ChunkScope structScope(stream, structSize);
    int32_t count = 0;
    if (!ReadBytes(stream, &count, 4)) return FailChunk(stream, kChunkFrameList, "short frame list");
    // The count is checked against the bytes left in the struct: with 112 bytes left at most 2
    // frames fit, so a corrupt count cannot drive a long loop.
    if (count < 0 || size_t(count) > RemainingBytes(stream) / sizeof(FrameRecord))
        return FailChunk(stream, kChunkFrameList, "frame count past the chunk's end");
    for (int32_t i = 0; i < count; ++i) {
        FrameRecord record;
        if (!ReadBytes(stream, &record, sizeof(record))) return FailChunk(stream, kChunkFrameList, "short frame");
        Frame* frame = CreateFrame();
        // Frames made so far stay in the vector for ReadClump to free.
        if (!frame) return false;
        frame->local = IdentityMatrix();
        frame->local.right = record.right;
        frame->local.up = record.up;
        frame->local.at = record.at;
        frame->local.pos = record.pos;
        // The matrix was overwritten from the file, so it must no longer claim to be identity.
        frame->local.flags &= ~kMatrixIdentity;
        // Only an earlier frame is accepted as parent, which keeps the hierarchy free of cycles;
        // any other index leaves the frame a root, and ReadClump collects such roots into
        // extraRoots.
        if (record.parent >= 0 && record.parent < i) AddChildFrame(frames[size_t(record.parent)], frame);
        frames.push_back(frame);
    }
    return true;
}

bool ReadGeometryList(Stream* stream, std::vector<Geometry*>& geometries) {
    uint32_t size = 0;
    if (!FindChunk(stream, kChunkGeometryList, &size, nullptr)) return FailChunk(stream, kChunkClump, "no geometry list");
    ChunkScope scope(stream, size);
    uint32_t structSize = 0;
    int32_t count = 0;
    if (!FindChunk(stream, kChunkStruct, &structSize, nullptr)) return FailChunk(stream, kChunkGeometryList, "no struct");
    {
        ChunkScope structScope(stream, structSize);
        if (!ReadBytes(stream, &count, 4)) return FailChunk(stream, kChunkGeometryList, "short geometry list");
    }
    // Each geometry is at least a chunk header.
    if (count < 0 || size_t(count) > RemainingBytes(stream) / 12)
        return FailChunk(stream, kChunkGeometryList, "geometry count past the chunk's end");
    for (int32_t i = 0; i < count; ++i) {
        uint32_t geometrySize = 0;
        if (!FindChunk(stream, kChunkGeometry, &geometrySize, nullptr))
            return FailChunk(stream, kChunkGeometryList, "fewer geometries than announced");
        // The scope limits ReadGeometry to this geometry's chunk.
        ChunkScope geometryScope(stream, geometrySize);
        Geometry* geometry = ReadGeometry(stream);
        // Geometries already read stay in the vector; ReadClump releases them.
        if (!geometry) return false;
        geometries.push_back(geometry);
    }
    return true;
}

bool ReadAtomic(Stream* stream, Clump* clump, const std::vector<Frame*>& frames,
                const std::vector<Geometry*>& geometries) {
    uint32_t size = 0, structSize = 0, version = 0;
    if (!FindChunk(stream, kChunkAtomic, &size, nullptr)) return FailChunk(stream, kChunkClump, "fewer atomics than announced");
    ChunkScope scope(stream, size);
    if (!FindChunk(stream, kChunkStruct, &structSize, &version)) return FailChunk(stream, kChunkAtomic, "no struct");
    int32_t fields[4] = {};
    // Files before 0x30400 embed the geometry in the atomic and store 3 fields (frame, flags, one
    // more); later files store 4, the second being an index into the geometry list and the third
    // the flags.
    const bool ownGeometry = version < 0x30400;
    {
        ChunkScope structScope(stream, structSize);
        if (!ReadBytes(stream, fields, ownGeometry ? 12 : 16)) return FailChunk(stream, kChunkAtomic, "short atomic");
    }
    Atomic* atomic = CreateAtomic();
    if (!atomic) return false;
    const int32_t frameIndex = fields[0];
    // An out-of-range frame index falls back to frame 0; ReadClump only gets here with at least
    // one frame.
    atomic->object.frame = frameIndex >= 0 && size_t(frameIndex) < frames.size() ? frames[size_t(frameIndex)] : frames[0];
    if (ownGeometry) {
        atomic->object.flags = uint8_t(fields[1]);
        uint32_t geometrySize = 0;
        if (!FindChunk(stream, kChunkGeometry, &geometrySize, nullptr)) {
            DestroyAtomic(atomic);
            return FailChunk(stream, kChunkAtomic, "no geometry");
        }
        ChunkScope geometryScope(stream, geometrySize);
        // Assigned directly: the atomic keeps the one reference ReadGeometry returned.
        atomic->geometry = ReadGeometry(stream);
        if (!atomic->geometry) {
            DestroyAtomic(atomic);
            return false;
        }
    } else {
        atomic->object.flags = uint8_t(fields[2]);
        // SetAtomicGeometry takes its own reference, so ReadClump may drop the list's references
        // afterwards; a bad index leaves the atomic without geometry.
        if (fields[1] >= 0 && size_t(fields[1]) < geometries.size()) SetAtomicGeometry(atomic, geometries[size_t(fields[1])]);
    }
    AddAtomic(clump, atomic);
    return true;
}

}  // namespace

Clump* CreateClump() { return NewObject<Clump>(ObjectKind::Clump); }

bool DestroyClump(Clump* clump) {
    if (!clump) return false;
    // The clump leaves its world first, before its atomics and frames are freed.
    if (clump->world) RemoveClump(clump->world, clump);
    for (Atomic* atomic : clump->atomics) DestroyAtomic(atomic);
    clump->atomics.clear();
    if (clump->object.frame) DestroyHierarchy(clump->object.frame);
    for (Frame* root : clump->extraRoots) DestroyHierarchy(root);
    DeleteObject(ObjectKind::Clump, clump);
    return true;
}

Clump* AddAtomic(Clump* clump, Atomic* atomic) {
    if (!clump || !atomic) return nullptr;
    atomic->clump = clump;
    atomic->world = clump->world;
    clump->atomics.push_back(atomic);
    return clump;
}

Clump* ReadClump(Stream* stream) {
    if (!stream) return nullptr;
    uint32_t size = 0, version = 0;
    // The comma operator logs the failure and still returns null.
    if (!FindChunk(stream, kChunkStruct, &size, &version)) return FailChunk(stream, kChunkClump, "no struct"), nullptr;
    int32_t counts[3] = {};
    {
        ChunkScope scope(stream, size);
        // A struct shorter than 12 bytes is read as far as it goes, the rest of counts staying
        // zero; only the atomic count is used below.
        if (!ReadBytes(stream, counts, std::min<size_t>(size, sizeof(counts))))
            return FailChunk(stream, kChunkClump, "short clump struct"), nullptr;
    }
    const int32_t atomicCount = counts[0];
    // Each atomic is at least a chunk header.
    if (atomicCount < 0 || size_t(atomicCount) > RemainingBytes(stream) / 12)
        return FailChunk(stream, kChunkClump, "atomic count past the chunk's end"), nullptr;

    std::vector<Frame*> frames;
    std::vector<Geometry*> geometries;
    Clump* clump = nullptr;
    // ReadFrameList succeeds on a count of 0, so an empty list is logged and failed here
    // separately.
    const bool framesRead = ReadFrameList(stream, frames);
    bool ok = framesRead && !frames.empty();
    if (framesRead && frames.empty()) FailChunk(stream, kChunkFrameList, "no frames");
    if (ok) {
        clump = CreateClump();
        ok = clump != nullptr;
    }
    if (ok) {
        clump->object.frame = frames[0];
        // Every other root must be kept so DestroyClump can free it; non-roots are freed through
        // their root.
        for (size_t i = 1; i < frames.size(); ++i)
            if (!frames[i]->parent) clump->extraRoots.push_back(frames[i]);
    }
    // Only files from 0x30400 on carry a geometry list.
    if (ok && version >= 0x30400) ok = ReadGeometryList(stream, geometries);
    for (int32_t i = 0; ok && i < atomicCount; ++i) ok = ReadAtomic(stream, clump, frames, geometries);
    // Drops the list's references on both paths: geometries taken by atomics live on, those no
    // atomic took are released.
    for (Geometry* geometry : geometries) DestroyGeometry(geometry);
    if (ok) return clump;
    // With a clump, DestroyClump frees its atomics and every root; without one, each root's
    // hierarchy is freed directly, which also frees its children.
    if (clump) {
        DestroyClump(clump);
    } else {
        for (Frame* frame : frames)
            if (!frame->parent) DestroyHierarchy(frame);
    }
    return nullptr;
}

Clump* CloneClump(Clump* clump) {
    if (!clump) return nullptr;
    Clump* copy = CreateClump();
    if (!copy) return nullptr;
    std::map<const Frame*, Frame*> frames;
    if (clump->object.frame) copy->object.frame = CloneHierarchy(clump->object.frame, frames);
    for (Frame* root : clump->extraRoots)
        if (Frame* rootCopy = CloneHierarchy(root, frames)) copy->extraRoots.push_back(rootCopy);
    for (Atomic* atomic : clump->atomics) {
        Atomic* atomicCopy = CreateAtomic();
        if (!atomicCopy) break;
        SetAtomicGeometry(atomicCopy, atomic->geometry);
        atomicCopy->object.flags = atomic->object.flags;
        atomicCopy->render = atomic->render;
        auto found = frames.find(atomic->object.frame);
        // An atomic on a frame outside the clump's hierarchy keeps pointing at that same frame.
        atomicCopy->object.frame = found != frames.end() ? found->second : atomic->object.frame;
        CopyExtensions(ObjectKind::Atomic, atomicCopy, atomic);
        AddAtomic(copy, atomicCopy);
    }
    CopyExtensions(ObjectKind::Clump, copy, clump);
    // The copy joins the original's world.
    if (clump->world) AddClump(clump->world, copy);
    return copy;
}

Clump* ForAllAtomics(Clump* clump, Atomic* (*callback)(Atomic*, void*), void* data) {
    if (!clump || !callback) return clump;
    // Iterating a copy lets the callback add or remove atomics; a callback returning null stops
    // the walk.
    const std::vector<Atomic*> atomics = clump->atomics;
    for (Atomic* atomic : atomics)
        if (!callback(atomic, data)) break;
    return clump;
}

World* GetClumpWorld(const Clump* clump) { return clump ? clump->world : nullptr; }

// The box bounds each atomic's world sphere as a cube. Example: spheres at (0,0,0) and (4,0,0),
// both radius 1, give lo (−1,−1,−1), hi (5,1,1), so centre (2,0,0) and halfSize (3,1,1). With no
// geometry at all it returns false and leaves the outputs untouched.
bool ClumpBoundingBox(Clump* clump, V3d* centre, V3d* halfSize) {
    if (!clump || !centre || !halfSize) return false;
    bool any = false;
    V3d lo{}, hi{};
    for (Atomic* atomic : clump->atomics) {
        if (!atomic->geometry) continue;
        const Sphere s = AtomicWorldBoundingSphere(atomic);
        const V3d r = {s.radius, s.radius, s.radius};
        const V3d a = Sub(s.center, r), b = Add(s.center, r);
        lo = any ? V3d{std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)} : a;
        hi = any ? V3d{std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)} : b;
        any = true;
    }
    if (!any) return false;
    *centre = Scale(Add(lo, hi), 0.5f);
    *halfSize = Scale(Sub(hi, lo), 0.5f);
    return true;
}

void RenderClump(Clump* clump) {
    if (!clump) return;
    for (Atomic* atomic : clump->atomics)
        if ((atomic->object.flags & kAtomicRender) && atomic->render) atomic->render(atomic);
}

int RegisterClumpPlugin(int size, uint32_t id, PluginConstructor constructor, PluginDestructor destructor,
                        PluginCopier copier) {
    return RegisterExtension(ObjectKind::Clump, size, id, constructor, destructor, copier);
}

int GetClumpPluginOffset(uint32_t id) { return ExtensionOffset(ObjectKind::Clump, id); }

}  // namespace gfx
