// The JPEG decoder interface. The state behind each caller's record (the
// compressed bytes, the decoded pixels, the component count, the scale
// factor) lives in a process-wide map keyed by the record's address, so the
// record itself stays the small libjpeg-shaped struct the caller owns.
// stb_image decodes at full size; a scale factor d of 2, 4 or 8 then takes
// the integer mean of each d x d block (edge blocks average the pixels they
// have), which is what libjpeg's scaled IDCT approximates.

#include "platform/images/jpeg.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/images/decode.h"
#include "startup/log.h"

namespace port::jpeg {

namespace {

struct DecoderState {
    std::vector<std::uint8_t> compressed;
    std::vector<std::uint8_t> pixels;  // the output rows
    int components = 0;
    int factor = 1;
    bool header = false;
    // The output as started; the record's copies are the caller's to read.
    std::uint32_t outputWidth = 0, outputHeight = 0, scanline = 0;
};

std::unordered_map<const DecompressRecord*, DecoderState> g_states;
bool g_error = false;

void Fail(DecompressRecord* record, const char* message) {
    PortLog("JPEG: %s", message);
    g_error = true;
    if (record && record->err && record->err->errorExit) record->err->errorExit(record);
}

DecoderState* StateOf(const DecompressRecord* record) {
    auto found = record ? g_states.find(record) : g_states.end();
    return found == g_states.end() ? nullptr : &found->second;
}

void RaiseFlag(DecompressRecord*) { g_error = true; }

int FactorFor(std::uint32_t denominator) {
    for (int factor : {8, 4, 2})
        if (denominator >= std::uint32_t(factor)) return factor;
    return 1;
}

// The integer mean of each factor x factor block.
std::vector<std::uint8_t> ScaleDown(const std::vector<std::uint8_t>& in, int width, int height, int components,
                                    int factor, int outWidth, int outHeight) {
    std::vector<std::uint8_t> out(std::size_t(outWidth) * std::size_t(outHeight) * std::size_t(components));
    std::vector<unsigned> sums(static_cast<std::size_t>(components));
    for (int oy = 0; oy < outHeight; ++oy) {
        const int y0 = oy * factor, y1 = std::min(y0 + factor, height);
        for (int ox = 0; ox < outWidth; ++ox) {
            const int x0 = ox * factor, x1 = std::min(x0 + factor, width);
            std::fill(sums.begin(), sums.end(), 0u);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < components; ++c)
                        sums[std::size_t(c)] += in[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * std::size_t(components) + std::size_t(c)];
            const unsigned count = unsigned((y1 - y0) * (x1 - x0));
            for (int c = 0; c < components; ++c)
                out[(std::size_t(oy) * std::size_t(outWidth) + std::size_t(ox)) * std::size_t(components) + std::size_t(c)] =
                    std::uint8_t(sums[std::size_t(c)] / count);
        }
    }
    return out;
}

}  // namespace

ErrorManager* StandardError(ErrorManager* manager) {
    if (manager) manager->errorExit = &RaiseFlag;
    return manager;
}

void ClearError() { g_error = false; }
bool ErrorRaised() { return g_error; }

void CreateDecompress(DecompressRecord* record, int version, std::size_t recordSize) {
    if (!record) return Fail(nullptr, "no decompressor or stream");
    if (version != kLibraryVersion || recordSize != sizeof(DecompressRecord)) {
        // The caller was built against another layout: writing its record
        // would go past its end.
        const std::string message = "wrong library version " + std::to_string(version) + " or record size " +
                                    std::to_string(recordSize) + " (expected " + std::to_string(kLibraryVersion) +
                                    ", " + std::to_string(sizeof(DecompressRecord)) + ")";
        return Fail(record, message.c_str());
    }
    ErrorManager* err = record->err;
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    record->err = err;
    g_states[record] = DecoderState{};
}

void StreamSource(DecompressRecord* record, IVeStream* stream) {
    DecoderState* state = StateOf(record);
    if (!state || !stream) return Fail(record, "no decompressor or stream");
    if (!port::images::ReadWholeStream(stream, state->compressed)) Fail(record, "file too large");
}

int ReadHeader(DecompressRecord* record, bool) {
    DecoderState* state = StateOf(record);
    if (!state) {
        Fail(record, "no decompressor or stream");
        return 0;
    }
    int width = 0, height = 0, channels = 0;
    std::string reason;
    if (!port::images::InspectWithStb(state->compressed, width, height, channels, reason)) {
        Fail(record, "not a JPEG file");
        return 0;
    }
    record->imageWidth = std::uint32_t(width);
    record->imageHeight = std::uint32_t(height);
    record->scaleDenom = 1;
    state->components = channels <= 2 ? 1 : 3;
    state->header = true;
    return kHeaderOk;
}

bool StartDecompress(DecompressRecord* record) {
    DecoderState* state = StateOf(record);
    if (!state || !state->header) {
        Fail(record, "start without header");
        return false;
    }
    int width = 0, height = 0;
    std::string reason;
    if (!port::images::DecodeWithStb(state->compressed, state->components, width, height, state->pixels, reason)) {
        Fail(record, reason.c_str());
        return false;
    }
    state->factor = FactorFor(record->scaleDenom);
    const int outWidth = (width + state->factor - 1) / state->factor;
    const int outHeight = (height + state->factor - 1) / state->factor;
    if (state->factor > 1)
        state->pixels = ScaleDown(state->pixels, width, height, state->components, state->factor, outWidth, outHeight);
    state->outputWidth = record->outputWidth = std::uint32_t(outWidth);
    state->outputHeight = record->outputHeight = std::uint32_t(outHeight);
    state->scanline = record->outputScanline = 0;
    record->outputComponents = state->components;
    return true;
}

std::uint32_t ReadScanlines(DecompressRecord* record, std::uint8_t** rows, std::uint32_t count) {
    DecoderState* state = StateOf(record);
    // Asking again after the last row is not a failure: there is nothing more.
    if (state && state->outputHeight > 0 && state->scanline >= state->outputHeight) return 0;
    if (!state || state->pixels.empty() || !rows) {
        Fail(record, "scanlines read before start");
        return 0;
    }
    const std::size_t rowBytes = std::size_t(state->outputWidth) * std::size_t(state->components);
    std::uint32_t copied = 0;
    while (copied < count && state->scanline < state->outputHeight && rows[copied]) {
        std::memcpy(rows[copied], &state->pixels[std::size_t(state->scanline) * rowBytes], rowBytes);
        ++state->scanline;
        ++copied;
    }
    record->outputScanline = state->scanline;
    if (state->scanline >= state->outputHeight) state->pixels = {};
    return copied;
}

bool FinishDecompress(DecompressRecord* record) {
    if (DecoderState* state = StateOf(record)) state->pixels = {};
    return true;
}

void DestroyDecompress(DecompressRecord* record) {
    if (record) g_states.erase(record);
}

}  // namespace port::jpeg
