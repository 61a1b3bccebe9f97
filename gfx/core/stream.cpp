// RenderWare binary streams: a file opened through the game-path resolution,
// read as a tree of chunks (12-byte header: type, data size, library stamp).
// Clumps (.dff) and worlds (.bsp) are read through this layer: a reader
// finds the chunk it wants at the current nesting level (FindChunk seeks
// over the others), then reads inside a ChunkScope, which keeps every read
// and every nested chunk within the chunk's own data and moves the stream to
// the chunk's end afterwards. That bound is what makes outside files safe to
// read: a size past the parent's end, a count larger than the bytes left or
// a truncated file stops the read with a "RW:" line naming the file, the
// chunk type and the offset, before any allocation is sized from it.
//
// Only file streams exist; writing is there for tools and tests.

#include "gfx/core/stream.h"

#include <algorithm>

#include "platform/os/game_path.h"
#include "startup/log.h"

namespace gfx {

namespace {

constexpr const char* kModes[] = {nullptr, "rb", "wb", "ab"};

long LimitOf(const Stream* stream) {
    return stream->limits.empty() ? stream->fileSize : std::min(stream->limits.back(), stream->fileSize);
}

bool SeekTo(Stream* stream, long offset) {
    if (std::fseek(stream->file, offset, SEEK_SET) != 0) return false;
    stream->position = offset;
    return true;
}

}  // namespace

Stream* OpenStream(int type, int access, const char* path) {
    if (type != kStreamFile) {
        PortLog("RW: gfx::OpenStream type %d not ported", type);
        return nullptr;
    }
    if (access < kStreamRead || access > kStreamAppend || !path) {
        PortLog("RW: gfx::OpenStream access %d for %s not supported", access, path ? path : "(no path)");
        return nullptr;
    }
    const std::string resolved = port::ResolveGamePath(path);
    std::FILE* file = std::fopen(resolved.c_str(), kModes[access]);
    if (!file) return nullptr;
    auto* stream = new Stream;
    stream->file = file;
    stream->path = path;
    stream->access = access;
    if (std::fseek(file, 0, SEEK_END) == 0) stream->fileSize = std::max(0L, std::ftell(file));
    if (access == kStreamRead) std::fseek(file, 0, SEEK_SET);
    stream->position = access == kStreamAppend ? stream->fileSize : 0;
    if (access != kStreamAppend) std::fseek(file, stream->position, SEEK_SET);
    return stream;
}

bool CloseStream(Stream* stream) {
    if (!stream) return false;
    if (stream->file) std::fclose(stream->file);
    delete stream;
    return true;
}

uint32_t ChunkVersion(uint32_t stamp, uint32_t* build) {
    if (stamp < 0x10000) {
        if (build) *build = 0;
        return stamp << 8;
    }
    if (build) *build = stamp & 0xFFFF;
    return ((((stamp >> 22) & 0x3FF) << 8) + 0x30000) | ((stamp >> 16) & 0x3F);
}

bool ReadChunkHeader(Stream* stream, ChunkHeader* header) {
    if (!stream || !header) return false;
    const long offset = stream->position;
    uint32_t words[3];
    if (RemainingBytes(stream) < sizeof(words) || !ReadBytes(stream, words, sizeof(words))) return false;
    header->type = words[0];
    header->size = words[1];
    header->version = ChunkVersion(words[2], &header->build);
    header->offset = offset;
    if (header->size > RemainingBytes(stream)) {
        LogStreamError(stream, header->type, offset, "chunk size past its parent's end");
        return false;
    }
    return true;
}

bool FindChunk(Stream* stream, uint32_t type, uint32_t* size, uint32_t* version) {
    ChunkHeader header;
    while (ReadChunkHeader(stream, &header)) {
        if (header.type == type) {
            if (size) *size = header.size;
            if (version) *version = header.version;
            return true;
        }
        if (!SkipBytes(stream, header.size)) return false;
    }
    return false;
}

bool ReadBytes(Stream* stream, void* buffer, size_t size) {
    if (!stream || !stream->file || stream->access != kStreamRead) return false;
    if (size > RemainingBytes(stream)) return false;
    if (size == 0) return true;
    const size_t got = std::fread(buffer, 1, size, stream->file);
    stream->position += long(got);
    return got == size;
}

bool SkipBytes(Stream* stream, size_t size) {
    if (!stream || !stream->file || size > RemainingBytes(stream)) return false;
    return SeekTo(stream, stream->position + long(size));
}

bool WriteBytes(Stream* stream, const void* buffer, size_t size) {
    if (!stream || !stream->file || stream->access == kStreamRead) return false;
    const size_t put = std::fwrite(buffer, 1, size, stream->file);
    stream->position += long(put);
    stream->fileSize = std::max(stream->fileSize, stream->position);
    return put == size;
}

size_t RemainingBytes(const Stream* stream) {
    if (!stream) return 0;
    const long limit = LimitOf(stream);
    return limit > stream->position ? size_t(limit - stream->position) : 0;
}

void LogStreamError(const Stream* stream, uint32_t chunkType, long offset, const char* what) {
    PortLog("RW: %s: %s (chunk 0x%X at offset %ld)", stream ? stream->path.c_str() : "(no stream)", what,
            unsigned(chunkType), offset);
}

bool FailChunk(Stream* stream, uint32_t chunkType, const char* what) {
    LogStreamError(stream, chunkType, stream->position, what);
    return false;
}

ChunkScope::ChunkScope(Stream* stream, uint32_t size) : stream_(stream) {
    end_ = stream->position + long(std::min<size_t>(size, RemainingBytes(stream)));
    stream->limits.push_back(end_);
}

ChunkScope::~ChunkScope() {
    stream_->limits.pop_back();
    if (stream_->position != end_) SeekTo(stream_, end_);
}

}  // namespace gfx
