#pragma once
// RenderWare binary streams: file streams and the chunk layer that clumps
// and worlds are read through. See stream.cpp.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace gfx {

enum StreamType { kStreamFile = 2 };
enum StreamAccess { kStreamRead = 1, kStreamWrite = 2, kStreamAppend = 3 };

// Chunk types of clumps and worlds.
enum ChunkType : uint32_t {
    kChunkStruct = 0x01,
    kChunkString = 0x02,
    kChunkExtension = 0x03,
    kChunkTexture = 0x06,
    kChunkMaterial = 0x07,
    kChunkMaterialList = 0x08,
    kChunkAtomicSector = 0x09,
    kChunkPlaneSector = 0x0A,
    kChunkWorld = 0x0B,
    kChunkFrameList = 0x0E,
    kChunkGeometry = 0x0F,
    kChunkClump = 0x10,
    kChunkAtomic = 0x14,
    kChunkGeometryList = 0x1A,
    kChunkMeshList = 0x50E,
};

struct Stream {
    std::FILE* file = nullptr;
    std::string path;  // as the caller gave it, for messages
    int access = 0;
    long position = 0;
    long fileSize = 0;
    // End offsets of the chunks being read, innermost last: nothing inside
    // a chunk may reach past its end.
    std::vector<long> limits;
};

struct ChunkHeader {
    uint32_t type = 0;
    uint32_t size = 0;
    uint32_t version = 0;
    uint32_t build = 0;
    long offset = 0;  // of the header
};

// Type 2 (file) only; access 1 read, 2 write, 3 append. The path goes
// through the game-path resolution.
Stream* OpenStream(int type, int access, const char* path);
bool CloseStream(Stream* stream);

// The version from a chunk's library stamp (old numbers below 0x10000 are
// versions / 256); the build number when the stamp carries one, else 0.
uint32_t ChunkVersion(uint32_t stamp, uint32_t* build = nullptr);

// Reads one 12-byte header at the current position. A header that cannot
// be read whole, or whose chunk reaches past the enclosing chunk's end (or
// the file's), gives false; the latter is logged.
bool ReadChunkHeader(Stream* stream, ChunkHeader* header);
// Walks the headers of one nesting level, seeking over every other chunk,
// and stops at the start of the data of the first chunk of that type.
bool FindChunk(Stream* stream, uint32_t type, uint32_t* size, uint32_t* version);

bool ReadBytes(Stream* stream, void* buffer, size_t size);
bool SkipBytes(Stream* stream, size_t size);
bool WriteBytes(Stream* stream, const void* buffer, size_t size);
// Bytes left before the end of the innermost chunk being read (or the file).
size_t RemainingBytes(const Stream* stream);

// Logs "RW: <file>: <what> (chunk 0x<type> at offset <n>)".
void LogStreamError(const Stream* stream, uint32_t chunkType, long offset, const char* what);
// Logs the error at the stream's position and returns false, for readers
// that give up on a chunk.
bool FailChunk(Stream* stream, uint32_t chunkType, const char* what);

// While alive, reads stay inside the chunk whose data starts at the current
// position; at its end the stream goes to the end of that chunk.
class ChunkScope {
public:
    ChunkScope(Stream* stream, uint32_t size);
    ~ChunkScope();
    ChunkScope(const ChunkScope&) = delete;
    ChunkScope& operator=(const ChunkScope&) = delete;

private:
    Stream* stream_;
    long end_;
};

}  // namespace gfx
