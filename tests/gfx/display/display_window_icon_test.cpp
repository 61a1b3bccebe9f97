// The window icon compiled into the program: the same bytes as the PNG
// file it was made from, and a picture stb_image reads as a roundel
// (transparent corners, opaque centre).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/display/window_icon.h"
#include "platform/images/decode.h"

namespace {

TEST(WindowIcon, EmbeddedBytesAreThePngFileAndDecodeToARoundel) {
    std::ifstream file(CORVUS_WINDOW_ICON_FILE, std::ios::binary);
    ASSERT_TRUE(file) << CORVUS_WINDOW_ICON_FILE;
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::span<const uint8_t> embedded = gfx::WindowIconPng();
    ASSERT_EQ(embedded.size(), expected.size());
    EXPECT_TRUE(std::equal(embedded.begin(), embedded.end(), expected.begin()));

    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string reason;
    ASSERT_TRUE(port::images::DecodeWithStb(embedded, 4, width, height, rgba, reason)) << reason;
    ASSERT_EQ(width, height);
    ASSERT_GE(width, 32);
    const auto alpha = [&](int x, int y) { return rgba[(size_t(y) * size_t(width) + size_t(x)) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(width - 1, height - 1), 0);
    EXPECT_EQ(alpha(width / 2, height / 2), 255);
}

}  // namespace
