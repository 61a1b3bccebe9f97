/*
 * Checks the one-shot Md5Of and the incremental Md5 Update/Finish pair against fixed input/digest
 * pairs, comparing both through the lowercase hex that Md5Hex gives. The incremental run feeds
 * growing pieces so that piece boundaries fall inside and across 64-byte blocks.
 */
#include "setup/archive/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The span points into `text`, so the string must outlive every use of it.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, MatchesTheRfcVectorsWholeAndInPieces) {
    const struct {
        std::string input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(setup::Md5Hex(setup::Md5Of(BytesOf(c.input))), c.digest) << '"' << c.input << '"';
        // Pieces that straddle the 64-byte blocks and the padding.
        setup::Md5 pieces;
        const std::span<const std::uint8_t> all = BytesOf(c.input);
        // Piece lengths are 1, 3, 7, 15, 31, 63…, starting at offsets 0, 1, 4, 11, 26, 57. For the
        // 80-byte input the last piece is clipped by std::min to 80 − 57 = 23. The empty input
        // makes no Update call at all, so Finish alone must give its digest.
        for (std::size_t at = 0, step = 1; at < all.size(); at += step, step = step * 2 + 1)
            pieces.Update(all.subspan(at, std::min(step, all.size() - at)));
        EXPECT_EQ(setup::Md5Hex(pieces.Finish()), c.digest) << "in pieces: \"" << c.input << '"';
    }
}

}  // namespace
