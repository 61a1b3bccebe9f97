#include <gtest/gtest.h>

#include <string>

#include "gfx/core/texture.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace gfx;

Texture* Named(const char* name) {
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
    EXPECT_EQ(FindNamedTexture(first, "SKY01"), sky);
    EXPECT_EQ(FindNamedTexture(first, "sky0"), nullptr);
    EXPECT_EQ(FindNamedTexture(second, "wood"), nullptr);

    AddTexture(second, wood);
    EXPECT_EQ(FindNamedTexture(first, "wood"), nullptr) << "moved, not copied";
    EXPECT_EQ(FindNamedTexture(second, "wood"), wood);

    // Only the last reference frees it, and it leaves its dictionary then.
    AddTextureRef(sky);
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
    DestroyTexDictionary(first);
    EXPECT_EQ(GetCurrentTexDictionary(), nullptr);
    DestroyTexDictionary(second);
}

TEST(Texture, NamesAndReading) {
    Texture* texture = Named("a_name_that_is_longer_than_thirty_one_characters");
    EXPECT_EQ(std::string(texture->name), "a_name_that_is_longer_than_thir");
    EXPECT_EQ(TextureFilterMode(texture), 1);
    EXPECT_EQ(TextureAddressU(texture), 1);
    DestroyTexture(texture);

    EXPECT_EQ(WithoutExtension("plane.bmp"), "plane");
    EXPECT_EQ(WithoutExtension("maps.v2\\plane"), "maps.v2\\plane");
    EXPECT_EQ(WithoutExtension("maps.v2/plane.png"), "maps.v2/plane");

    LogCapture log;
    EXPECT_EQ(ReadTexture("missing", ""), nullptr);
    EXPECT_EQ(log.Count("RW: texture missing not read"), 1);
}

}  // namespace
