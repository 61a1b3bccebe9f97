// The line reader of the property-file code and the component list.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/line_reader.h"

namespace {

// In-memory ByteSource. Read copies up to count bytes from the current position and returns kVeOk
// only when the full count was delivered; any shorter read returns endResult_. For example, text
// "ab" with count 4 gives read 2 and endResult_, so a test can make the end look like a failure by
// passing kVeFail.
class TextSource final : public ByteSource {
public:
    explicit TextSource(std::string text, VeResult endResult = kVeEndOfData)
        : text_(std::move(text)), endResult_(endResult) {}
    VeResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) override {
        std::uint32_t n = 0;
        while (n < count && position_ < text_.size()) static_cast<char*>(buffer)[n++] = text_[position_++];
        *read = n;
        return n == count ? kVeOk : endResult_;
    }

private:
    std::string text_;
    std::size_t position_ = 0;
    VeResult endResult_;
};

// Calls ReadLine until it returns anything other than kVeOk, and leaves that last result in *last
// so callers can check that the loop ended on kVeEndOfData. The buffer is prefilled with '#'
// rather than zeros, so a line that ReadLine failed to terminate shows up as stray characters
// instead of being hidden by zero bytes.
std::vector<std::string> ReadAllLines(ByteSource& source, std::size_t bufferSize, VeResult* last) {
    std::vector<std::string> lines;
    std::vector<char> buffer(bufferSize, '#');
    while ((*last = ReadLine(source, buffer.data(), bufferSize)) == kVeOk) lines.emplace_back(buffer.data());
    return lines;
}

TEST(LineReaderTest, SplitsFiltersAndCutsLines) {
    struct Case {
        const char* name;
        std::string input;
        std::size_t bufferSize;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"last line without newline", "abc\ndef", 16, {"abc", "def"}},
        {"no trailing empty line", "x\n", 16, {"x"}},
        {"empty input", "", 16, {}},
        {"empty lines", "\n\n", 16, {"", ""}},
        {"CR and tab dropped", "a\r\n\tb c\r\n", 16, {"a", "b c"}},
        {"codes 127 and 128 kept, 129 and 255 dropped", "\x7f\x80\x81\xffz", 16, {"\x7f\x80z"}},
        {"long line left for the next read", "abcdefgh\nxy", 4, {"abc", "def", "gh", "xy"}},
        {"a full buffer leaves the newline unread", "abc\nd", 4, {"abc", "", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextSource source(c.input);
        VeResult last = kVeOk;
        EXPECT_EQ(ReadAllLines(source, c.bufferSize, &last), c.lines);
        // Every case must end on kVeEndOfData, including empty input, so reaching the end with no
        // bytes at all is not an error.
        EXPECT_EQ(last, kVeEndOfData);
    }
}

TEST(LineReaderTest, ReturnsTheSourceFailureAndRefusesTinyBuffers) {
    // The source's own failure code is passed through unchanged, and the buffer is still set to ""
    // so no stale text survives.
    TextSource failing("", kVeFail);
    char buffer[8] = "junk";
    EXPECT_EQ(ReadLine(failing, buffer, sizeof buffer), kVeFail);
    EXPECT_STREQ(buffer, "");

    TextSource source("abc");
    // A buffer of 1 leaves room only for the terminator, so it is refused, and so is a null
    // buffer.
    EXPECT_EQ(ReadLine(source, buffer, 1), kVeOutOfRange);
    EXPECT_EQ(ReadLine(source, nullptr, 8), kVeOutOfRange);
}

TEST(LineReaderTest, ReadsFromAFile) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("first\r\nsecond", file);
    std::rewind(file);
    FileByteSource source(file);
    VeResult last = kVeOk;
    // Through a real file, the CR before the newline is dropped and the last line without a
    // newline is still returned.
    EXPECT_EQ(ReadAllLines(source, 260, &last), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(last, kVeEndOfData);
    std::fclose(file);
}

}  // namespace
