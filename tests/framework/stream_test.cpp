// MemoryStream and the file stream.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/file_stream.h"
#include "framework/line_reader.h"
#include "tests/framework/framework_classes.h"

namespace {

using namespace testing_framework;

class StreamTest : public FrameworkClassTest {};

TEST_F(StreamTest, MemoryStreamGrowsAndReadsBackWhatWasWritten) {
    IVeStream* stream = Create<IVeStream>(kClassMemoryStream, kIidStream);
    ASSERT_NE(stream, nullptr);
    std::string written;
    for (int i = 0; i < 200; ++i) {  // many small writes over several growths
        std::string piece = std::to_string(i) + ",";
        std::uint32_t count = 0;
        ASSERT_EQ(stream->Write(piece.data(), static_cast<std::uint32_t>(piece.size()), &count), kVeOk);
        EXPECT_EQ(count, piece.size());
        written += piece;
    }
    // The 200 pieces "0," to "199," total 10×2 + 90×3 + 100×4 = 690 bytes.
    std::uint32_t position = 0;
    ASSERT_EQ(stream->Seek(0, kSeekFromStart, &position), kVeOk);
    EXPECT_EQ(position, 0u);
    EXPECT_EQ(RestOf(stream), written);

    // Overwriting inside keeps the size; reading past the end says so.
    ASSERT_EQ(stream->Seek(0, kSeekFromStart, nullptr), kVeOk);
    // Overwrites the first two bytes; the size stays 690.
    ASSERT_EQ(stream->Write("XY", 2, nullptr), kVeOk);
    // This lands at 687, so asking for 8 bytes gets only 3 and kVeEndOfData, not kVeOk.
    ASSERT_EQ(stream->Seek(-3, kSeekFromEnd, nullptr), kVeOk);
    char tail[8] = {};
    std::uint32_t read = 0;
    EXPECT_EQ(stream->Read(tail, sizeof tail, &read), kVeEndOfData);
    EXPECT_EQ(read, 3u);
    EXPECT_EQ(std::string(tail, read), written.substr(written.size() - 3));
    ASSERT_EQ(stream->Seek(0, kSeekFromStart, nullptr), kVeOk);
    EXPECT_EQ(RestOf(stream), "XY" + written.substr(2));
    stream->Release();
}

TEST_F(StreamTest, MemoryStreamSeekStaysWithinTheSize) {
    struct Case {
        std::int32_t offset;
        std::uint32_t origin;
        VeResult result;
        std::uint32_t position;
    };
    // A stream of size 10, at position 4 before each seek.
    const Case cases[] = {
        {25, kSeekFromStart, kVeOk, 10},  {7, kSeekFromStart, kVeOk, 7},    {-1, kSeekFromStart, kVeOk, 10},
        {3, kSeekFromCurrent, kVeOk, 7},  {-4, kSeekFromCurrent, kVeOk, 0}, {-5, kSeekFromCurrent, kVeOk, 10},
        {-10, kSeekFromEnd, kVeOk, 0},    {1, kSeekFromEnd, kVeOk, 10},     {0, 0, kVeFail, 4},
        {0, 4, kVeFail, 4},
    };
    IVeStream* stream = StreamWith("0123456789");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " origin " << c.origin);
        ASSERT_EQ(stream->Seek(4, kSeekFromStart, nullptr), kVeOk);
        // Preset to 99 so a missing write is visible; it is checked only on success.
        std::uint32_t position = 99;
        EXPECT_EQ(stream->Seek(c.offset, c.origin, &position), c.result);
        std::uint32_t now = 0;
        // Seeking 0 from current reads the real position, which also shows that a failed seek did
        // not move it.
        ASSERT_EQ(stream->Seek(0, kSeekFromCurrent, &now), kVeOk);
        EXPECT_EQ(now, c.position);
        if (c.result == kVeOk) {
            EXPECT_EQ(position, c.position);
        }
    }
    stream->Release();
}

TEST_F(StreamTest, FileStreamReportsTheEndAndClosesItsFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    IVeStream* stream = nullptr;
    // The test never closes the file itself; the final Release does.
    ASSERT_EQ(CreateFileStream(file, true, &stream), kVeOk);
    ASSERT_EQ(stream->Write("abcdef", 6, nullptr), kVeOk);
    std::uint32_t position = 0;
    // 6 bytes minus 4 gives position 2.
    ASSERT_EQ(stream->Seek(-4, kSeekFromEnd, &position), kVeOk);
    EXPECT_EQ(position, 2u);

    char buffer[8] = {};
    std::uint32_t read = 0;
    // A full 3-byte read from position 2 returns kVeOk. The next gets only "f" with kVeEndOfData,
    // and a read at the end gets 0 bytes, also with kVeEndOfData.
    EXPECT_EQ(stream->Read(buffer, 3, &read), kVeOk);
    EXPECT_EQ(std::string(buffer, read), "cde");
    EXPECT_EQ(stream->Read(buffer, 3, &read), kVeEndOfData);
    EXPECT_EQ(std::string(buffer, read), "f");
    EXPECT_EQ(stream->Read(buffer, 1, &read), kVeEndOfData);
    EXPECT_EQ(read, 0u);
    // Origin 7 is refused.
    EXPECT_EQ(stream->Seek(0, 7, nullptr), kVeFail);
    stream->Release();  // closes the file; the sanitizer build sees a leak otherwise

    // A null file is refused, and the out pointer is set to null.
    EXPECT_EQ(CreateFileStream(nullptr, true, &stream), kVeFail);
    EXPECT_EQ(stream, nullptr);
}

TEST_F(StreamTest, LineReaderReadsAStream) {
    IVeStream* stream = StreamWith("first\r\n\tsecond");
    // StreamByteSource lets ReadLine read an IVeStream, with the same CR and tab dropping as for a
    // file. The stream is released only after the source's last use.
    StreamByteSource source(stream);
    char line[16];
    ASSERT_EQ(ReadLine(source, line, sizeof line), kVeOk);
    EXPECT_STREQ(line, "first");
    ASSERT_EQ(ReadLine(source, line, sizeof line), kVeOk);
    EXPECT_STREQ(line, "second");
    EXPECT_EQ(ReadLine(source, line, sizeof line), kVeEndOfData);
    stream->Release();
}

}  // namespace
