/*
 * Opens the path as a file stream, finds a clump chunk and reads it, and logs any failure under
 * the caller's module and line.
 */
#include "game/objects/clump_file.h"

#include "game/errors/error_log.h"
#include "gfx/core/stream.h"

namespace game {

gfx::Clump* ReadClumpFile(const std::string& path, const char* module, int line) {
    gfx::Stream* stream = gfx::OpenStream(gfx::kStreamFile, gfx::kStreamRead, path.c_str());
    if (!stream) {
        TwErrorReportDetail(module, line, "Couldn't open clump file", path.c_str());
        return nullptr;
    }
    gfx::Clump* clump = nullptr;
    if (!gfx::FindChunk(stream, gfx::kChunkClump, nullptr, nullptr))
        TwErrorReportDetail(module, line, "Was not a clump file", path.c_str());
    else if (!(clump = gfx::ReadClump(stream)))
        TwErrorReportDetail(module, line, "Clump file corrupt.", path.c_str());
    // The stream is closed after a chunk or read failure as well, so the caller gets null and no
    // stream is left open.
    gfx::CloseStream(stream);
    return clump;
}

}  // namespace game
