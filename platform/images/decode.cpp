// Bringing pictures into memory and choosing their decoder. Every file is
// opened through the game path resolver, read whole and decoded from memory,
// so that the decoders never touch the file system.

#include "platform/images/decode.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/os/game_path.h"

namespace port::images {

namespace {

constexpr std::uint32_t kReadSize = 16 * 1024;

// The signatures of the formats stb_image tries before TGA, which has none.
constexpr std::string_view kSignatures[] = {"\x89PNG", "\xFF\xD8", "GIF8", "BM", "8BPS", "\x53\x80\xF6\x34", "#?"};

bool HasOtherSignature(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::string_view signature : kSignatures)
        if (text.starts_with(signature)) return true;
    return text.size() >= 2 && text[0] == 'P' && text[1] >= '1' && text[1] <= '7';  // PNM
}

}  // namespace

bool TgaDataComplete(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kHeader = 18;
    if (HasOtherSignature(bytes) || bytes.size() < kHeader) return true;
    auto u16 = [&](std::size_t at) { return std::size_t(bytes[at] | bytes[at + 1] << 8); };
    const int type = bytes[2];
    const bool runLength = type >= 9 && type <= 11;
    if (!runLength && (type < 1 || type > 3)) return true;
    const std::size_t colourMap = bytes[1] == 1 ? u16(5) * ((std::size_t(bytes[7]) + 7) / 8) : 0;
    const std::size_t pixelBytes = (std::size_t(bytes[16]) + 7) / 8;
    const std::size_t pixels = u16(12) * u16(14);
    std::size_t at = kHeader + bytes[0] + colourMap;
    if (!runLength) return at + pixels * pixelBytes <= bytes.size();
    for (std::size_t done = 0; done < pixels;) {
        if (at >= bytes.size()) return false;
        const std::uint8_t packet = bytes[at++];
        const std::size_t count = (packet & 0x7F) + 1u;
        at += (packet & 0x80 ? 1 : count) * pixelBytes;
        if (at > bytes.size()) return false;
        done += count;
    }
    return true;
}

bool JpegTablesSound(std::span<const std::uint8_t> bytes) {
    // The start of image, after any number of 0xFF fill bytes (as the
    // decoder reads markers).
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;
    if (at == 0 || at >= bytes.size() || bytes[at] != 0xD8) return true;
    ++at;
    auto byte = [&](std::size_t i) { return i < bytes.size() ? bytes[i] : std::uint8_t(0); };
    bool defined[2][4] = {};  // DC and AC tables 0 to 3
    bool progressive = false;
    // Segments by their lengths; between them (scan data) every 0xFF
    // followed by a marker byte is looked at, as the decoder does.
    while (at + 4 <= bytes.size()) {
        const std::uint8_t marker = bytes[at + 1];
        if (bytes[at] != 0xFF || marker == 0xFF) {
            ++at;
            continue;
        }
        const bool standalone = marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
        if (standalone) {
            at += 2;
            continue;
        }
        if (marker == 0xD9) break;
        const std::size_t length = std::size_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const std::size_t end = std::min(at + 2 + length, bytes.size());
        if (marker == 0xC2) progressive = true;
        if (marker == 0xC4) {
            // Tables: class and id, 16 code counts, the symbols. The decoder
            // reads a table's counts even where they run past the segment
            // (and zeros past the file).
            for (std::size_t table = at + 4; table < end;) {
                std::size_t codes = 0;
                for (std::size_t i = table + 1; i <= table + 16; ++i) codes += byte(i);
                if (codes > 256) return false;
                const int kind = byte(table) >> 4, id = byte(table) & 15;
                if (kind <= 1 && id <= 3) defined[kind][id] = true;
                table += 17 + codes;
            }
        }
        if (marker == 0xDA) {
            // A scan decodes with the tables it names: both in sequential
            // files; in progressive ones a first DC scan its DC tables and
            // an AC scan its AC tables. A table never defined is all zeros,
            // and the decoder reads past its arrays looking a code up in it.
            const std::size_t components = byte(at + 4);
            const std::size_t spectral = at + 5 + 2 * components;
            const bool dcScan = byte(spectral) == 0, firstPass = (byte(spectral + 2) >> 4) == 0;
            const bool usesDc = !progressive || (dcScan && firstPass), usesAc = !progressive || !dcScan;
            for (std::size_t i = 0; i < components; ++i) {
                const int tables = byte(at + 6 + 2 * i), dc = tables >> 4, ac = tables & 15;
                if (usesDc && dc <= 3 && !defined[0][dc]) return false;
                if (usesAc && ac <= 3 && !defined[1][ac]) return false;
            }
        }
        at += 2 + std::max<std::size_t>(length, 2);
    }
    return true;
}

bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

bool DecodePicture(std::span<const std::uint8_t> bytes, Picture& picture, std::string& reason) {
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, picture, reason);
    picture = Picture{};
    if (!DecodeWithStb(bytes, 4, picture.width, picture.height, picture.rgba, reason)) return false;
    return true;
}

bool ReadGameFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    const std::string native = ResolveGamePath(path);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(native.c_str(), "rb"), &std::fclose);
    if (!file) return false;
    std::uint8_t buffer[kReadSize];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (bytes.size() + got > kMaxEncodedBytes) return false;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return std::ferror(file.get()) == 0;
}

bool ReadWholeStream(IVeStream* stream, std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    if (!stream) return false;
    for (;;) {
        const std::size_t at = bytes.size();
        if (at > kMaxEncodedBytes) return false;
        bytes.resize(at + kReadSize);
        std::uint32_t got = 0;
        const VeResult result = stream->Read(bytes.data() + at, kReadSize, &got);
        bytes.resize(at + std::min(got, kReadSize));
        if (result < 0 || got < kReadSize) break;
    }
    return bytes.size() <= kMaxEncodedBytes;
}

}  // namespace port::images
