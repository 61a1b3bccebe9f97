/*
 * Checks texture dictionaries, texture names and reading, and the scaling applied to textures read
 * from images. Textures are made with no raster and a name; they move between dictionaries rather
 * than being copied, and are freed by the last of their references. The scaling tests install
 * SizedPicture as the image reader, so a name alone decides the picture, and they put the reader
 * and the halving settings back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "gfx/core/raster.h"
#include "gfx/core/texture.h"
#include "gfx/core/texture_scaling.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace gfx;

Texture* Named(const char* name) {
    // No raster is given; these textures are only looked up by name.
    Texture* texture = CreateTexture(nullptr);
    SetTextureName(texture, name);
    return texture;
}

TEST(TexDictionary, FindAndAdd) {
    TexDictionary* first = CreateTexDictionary();
    TexDictionary* second = CreateTexDictionary();
    Texture* wood = AddTexture(first, Named("wood"));
    Texture* sky = AddTexture(first, Named("Sky01"));
    EXPECT_EQ(FindNamedTexture(first, "wood"), wood);
    // Lookup ignores case but needs the whole name, so "sky0" finds nothing.
    EXPECT_EQ(FindNamedTexture(first, "SKY01"), sky);
    EXPECT_EQ(FindNamedTexture(first, "sky0"), nullptr);
    EXPECT_EQ(FindNamedTexture(second, "wood"), nullptr);

    AddTexture(second, wood);
    EXPECT_EQ(FindNamedTexture(first, "wood"), nullptr) << "moved, not copied";
    EXPECT_EQ(FindNamedTexture(second, "wood"), wood);

    // Only the last reference frees it, and it leaves its dictionary then.
    AddTextureRef(sky);
    // With two references, the first destroy drops only one, and the texture can still be found.
    DestroyTexture(sky);
    EXPECT_EQ(FindNamedTexture(first, "sky01"), sky);
    DestroyTexture(sky);
    EXPECT_EQ(FindNamedTexture(first, "sky01"), nullptr);

    AddTexture(first, Named("a"));
    AddTexture(first, Named("b"));
    int visited = 0;
    ForAllTextures(
        first,
        [](Texture*, void* count) -> Texture* {
            ++*static_cast<int*>(count);
            return nullptr;
        },
        &visited);
    EXPECT_EQ(visited, 1) << "a null result stops the walk";

    SetCurrentTexDictionary(first);
    // Destroying the current dictionary also clears the current-dictionary setting.
    DestroyTexDictionary(first);
    EXPECT_EQ(GetCurrentTexDictionary(), nullptr);
    DestroyTexDictionary(second);
}

TEST(Texture, NamesAndReading) {
    Texture* texture = Named("a_name_that_is_longer_than_thirty_one_characters");
    // Names are cut to 31 characters.
    EXPECT_EQ(std::string(texture->name), "a_name_that_is_longer_than_thir");
    EXPECT_EQ(TextureFilterMode(texture), 1);
    EXPECT_EQ(TextureAddressU(texture), 1);
    DestroyTexture(texture);

    EXPECT_EQ(WithoutExtension("plane.bmp"), "plane");
    // A dot before the last path separator is not an extension, whether the separator is "\\" or
    // "/".
    EXPECT_EQ(WithoutExtension("maps.v2\\plane"), "maps.v2\\plane");
    EXPECT_EQ(WithoutExtension("maps.v2/plane.png"), "maps.v2/plane");

    LogCapture log;
    EXPECT_EQ(ReadTexture("missing", ""), nullptr);
    EXPECT_EQ(log.Count("RW: texture missing not read"), 1);
}

// A picture of the size its name gives ("pic256x128"): a red left half
// and a blue right half.
bool SizedPicture(const char* name, const char*, const char*, TextureImage& image) {
    // Names not of the form picWxH make the reader report failure; the two unnamed parameters are
    // ignored.
    if (std::sscanf(name, "pic%dx%d", &image.width, &image.height) != 2) return false;
    // Every byte starts at 255, so alpha stays opaque and the loop below sets only red, green and
    // blue.
    image.rgba.assign(std::size_t(image.width) * std::size_t(image.height) * 4, 255);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            uint8_t* pixel = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
            pixel[0] = x < image.width / 2 ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = x < image.width / 2 ? 0 : 255;
        }
    return true;
}

TEST(TextureScaling, EachEdgeClassIsHalvedAsOftenAsChosenWhenRead) {
    SetTextureImageReader(&SizedPicture);
    SetTextureHalvings({0, 3, 1, 9});  // 64, 128, 256, 512 (9 counts as 3)
    const struct {
        const char* name;
        int width, height;
    } cases[] = {
        {"pic256x256", 128, 128}, {"pic256x64", 128, 32}, {"pic128x128", 16, 16},
        {"pic64x64", 64, 64},     {"pic512x512", 64, 64}, {"pic100x100", 100, 100},
    };
    // Traced: 256 edges halve once (256 to 128, and 64 to 32 along with it), 128 three times (to
    // 16), 64 never, 512 three times (to 64); 100 is in no class and stays as it is.
    for (const auto& c : cases) {
        Texture* texture = ReadTextureFromImage(c.name, "");
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->raster->width, c.width) << c.name;
        EXPECT_EQ(texture->raster->height, c.height) << c.name;
        DestroyTexture(texture);
    }
    // With no halvings 256 reads at full size, and the settings are back at zero for later tests.
    SetTextureHalvings({0, 0, 0, 0});
    Texture* whole = ReadTextureFromImage("pic256x256", "");
    EXPECT_EQ(whole->raster->width, 256);
    DestroyTexture(whole);
    SetTextureImageReader(nullptr);
}

TEST(TextureScaling, HalvingAveragesBlocksAndStopsAtOnePixel) {
    TextureImage image;
    SizedPicture("pic4x3", "", "", image);
    image.rgba[0] = 1;  // the top-left block's red: (1 + 255 + 255 + 255 + 2) / 4
    // Height 3 halves to 1, so the third row is left out of the average.
    HalveTextureImage(image, 1);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 1);
    EXPECT_EQ(image.rgba[0], 192);
    EXPECT_EQ(image.rgba[2], 0);
    EXPECT_EQ(image.rgba[4], 0) << "the right half stays blue";
    EXPECT_EQ(image.rgba[6], 255);
    // Three more halvings from 2x1 stop at 1x1 instead of reaching zero.
    HalveTextureImage(image, 3);
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.rgba.size(), 4u);
}

}  // namespace
