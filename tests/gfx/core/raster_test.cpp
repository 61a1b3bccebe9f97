/*
 * Checks raster creation, colour packing, pixel locking and filling, and alpha analysis, mostly
 * from tables of cases traced by hand. A raster is made from width, height, depth and flags, then
 * read through its type, flags, format and stride, and locked for direct byte access before it is
 * filled or read back. LogCapture catches the messages that failing calls write.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/core/raster.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace gfx;

TEST(Raster, CreationFormats) {
    struct Case {
        int depth, flags;
        int type, flagsOut, lockFormat, stride;
    };
    // For a 4-wide raster the stride is 8 bytes at 16 bits, 16 at 32 bits and for the 24-bit
    // z-buffer, and 4 for 8-bit luminance; a camera raster asking for 8888 reports 565 as its lock
    // format.
    const Case cases[] = {
        {16, kRasterTexture, kRasterTexture, 0x504, kFormat565, 8},
        {32, kRasterTexture, kRasterTexture, 0x504, kFormat8888, 16},
        {16, int(kRasterTexture) | int(kFormat4444), kRasterTexture, 0x504, kFormat4444, 8},
        {8, kFormatLum8, kRasterTexture, 0x504, kFormatLum8, 4},  // no type: a texture
        {16, int(kRasterCamera) | int(kFormat8888), kRasterCamera, 0x202, kFormat565, 8},
        {24, kRasterZBuffer | kRasterDontAllocate, kRasterZBuffer, 0x81, kFormat8888, 16},
    };
    for (const Case& c : cases) {
        Raster* raster = CreateRaster(4, 2, c.depth, c.flags);
        ASSERT_NE(raster, nullptr);
        EXPECT_EQ(raster->type, c.type) << std::hex << c.flags;
        EXPECT_EQ(GetRasterFlags(raster), c.flagsOut) << std::hex << c.flags;
        EXPECT_EQ(GetRasterFormat(raster), c.lockFormat) << std::hex << c.flags;
        EXPECT_EQ(GetRasterStride(raster), c.stride) << std::hex << c.flags;
        DestroyRaster(raster);
    }
    LogCapture log;
    EXPECT_EQ(CreateRaster(-1, 4, 32, kRasterTexture), nullptr);
    // The message prints the flags in hex, so kRasterTexture shows as 0x4.
    EXPECT_EQ(log.Count("RW: gfx::CreateRaster(-1, 4, 32, 0x4) failed"), 1);
}

TEST(Raster, PackingAndUnpacking) {
    struct Case {
        int format;
        RGBA colour;
        uint32_t packed;
        RGBA unpacked;
    };
    // Traced for 1555: 255, 128 and 8 shifted right by 3 give 31, 16 and 1, and alpha 200 sets the
    // top bit, giving 0xFE01; unpacking copies each field's high bits into its low ones, so 16
    // becomes 128 + 4 = 132 and alpha becomes 255 or 0. For 565, green keeps 6 bits, so 32 unpacks
    // to 128 + 2 = 130. For 4444, each nibble times 17 returns, so 8 gives 136. For lum8, 153
    // agrees with weights 0.299, 0.587 and 0.114. For 888 and 555, alpha is dropped and unpacks as
    // 255.
    const Case cases[] = {
        {kFormat1555, {255, 128, 8, 200}, 0xFE01, {255, 132, 8, 255}},
        {kFormat1555, {255, 128, 8, 100}, 0x7E01, {255, 132, 8, 0}},
        {kFormat565, {255, 128, 8, 0}, 0xFC01, {255, 130, 8, 255}},
        {kFormat4444, {255, 128, 17, 68}, 0x4F81, {255, 136, 17, 68}},
        {kFormatLum8, {100, 200, 50, 0}, 153, {153, 153, 153, 255}},
        {kFormat8888, {1, 2, 3, 4}, 0x04010203, {1, 2, 3, 4}},
        {kFormat888, {1, 2, 3, 4}, 0x010203, {1, 2, 3, 255}},
        {kFormat555, {255, 128, 8, 0}, 0x7E01, {255, 132, 8, 255}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PackColour(c.colour, c.format), c.packed) << std::hex << c.format;
        RGBA back = UnpackColour(c.packed, c.format);
        // Compares all four bytes at once; the message prints them as ints because uint8_t would
        // stream as characters.
        EXPECT_EQ(std::memcmp(&back, &c.unpacked, 4), 0)
            << std::hex << c.format << std::dec << ": " << int(back.r) << " " << int(back.g) << " " << int(back.b)
            << " " << int(back.a);
    }
}

TEST(Raster, LockingAndFilling) {
    // Three 2-byte texels give a 6-byte row, so pixels[11] is the last byte of the second row.
    Raster* raster = CreateRaster(3, 2, 16, kRasterTexture);
    EXPECT_EQ(LockRaster(raster, 1), nullptr) << "only level 0";
    uint8_t* pixels = LockRaster(raster, 0);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[11], 0) << "zero-filled";
    // Locking sets the dirty flag and unlocking clears it.
    EXPECT_TRUE(GetRasterData(raster)->dirty);
    UnlockRaster(raster);
    EXPECT_FALSE(GetRasterData(raster)->dirty);

    // Of the 3x2 raster, only texel (2,1) lies inside this rectangle.
    const Rect rect = {2, 1, 5, 5};  // clipped to the raster
    EXPECT_TRUE(FillRaster(raster, &rect, 0xF800));
    uint16_t value;
    // Row 1 starts at byte 6 and texel 2 is 4 bytes further, so byte 10 holds the filled texel;
    // byte 8, texel (1,1), stays 0.
    std::memcpy(&value, LockRaster(raster, 0) + 1 * 6 + 2 * 2, 2);
    EXPECT_EQ(value, 0xF800);
    std::memcpy(&value, LockRaster(raster, 0) + 1 * 6 + 1 * 2, 2);
    EXPECT_EQ(value, 0);
    DestroyRaster(raster);
}

// One RGBA texel per alpha, in grey shades 10, 20, 30 and so on, so each texel's colour shows
// where it came from.
std::vector<uint8_t> Picture(std::initializer_list<uint8_t> alphas) {
    std::vector<uint8_t> rgba;
    uint8_t shade = 10;
    for (uint8_t alpha : alphas) rgba.insert(rgba.end(), {shade, shade, shade, alpha}), shade += 10;
    return rgba;
}

TEST(Raster, AlphaAnalysis) {
    struct Case {
        const char* name;
        std::vector<uint8_t> rgba;
        bool cutout;
        int nearBinary;
    };
    std::vector<uint8_t> ramp;
    // Sixteen alphas from 0 to 255 in steps of 17.
    for (int i = 0; i < 16; ++i) ramp.insert(ramp.end(), {0, 0, 0, uint8_t(i * 17)});
    // nearBinaryPercent counts texels: 12 for the ramp is two of sixteen, and 90 for the mixed row
    // is nine of ten, the 128 being the one left out.
    const Case cases[] = {
        {"hard edges", Picture({0, 255, 255, 0}), true, 100},
        {"opaque", Picture({255, 255, 255, 255}), false, 100},
        {"a smooth ramp", ramp, false, 12},
        {"mostly hard", Picture({0, 0, 0, 0, 255, 255, 255, 128, 255, 255}), true, 90},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rgba = c.rgba;
        int texels = int(rgba.size() / 4);
        AlphaAnalysis result = AnalyseAlpha(rgba.data(), texels, 1);
        EXPECT_EQ(result.cutout, c.cutout) << c.name;
        EXPECT_EQ(result.nearBinaryPercent, c.nearBinary) << c.name;
    }

    // Transparent texels take the colour of their nearest visible one.
    std::vector<uint8_t> row = Picture({0, 0, 255, 0, 0, 0, 255});
    AnalyseAlpha(row.data(), 7, 1);
    // The visible texels are 2 (shade 30) and 6 (shade 70); texel 4 is two away from each and ends
    // up with 30.
    const uint8_t expected[7] = {30, 30, 30, 30, 30, 70, 70};  // a tie goes to the first found
    for (int i = 0; i < 7; ++i) EXPECT_EQ(row[size_t(i) * 4], expected[i]) << i;
    EXPECT_EQ(row[3], 0) << "alpha itself stays";
}

}  // namespace
