// The page tokenizer and the value readers: spacing out of the tag
// characters, quotes, the line and token limits, pushed-back tokens,
// entities, colours and font sizes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/framework_classes.h"
#include "ui/html/tokenizer.h"
#include "ui/html/values.h"

namespace {

using html::Tokenizer;

// Registers the framework classes again on each call, wraps the text in a stream and collects
// tokens until Next returns false, so a case's whole output can be compared in one go. The stream
// is released only after the tokenizer is done with it.
std::vector<std::string> TokensOf(const std::string& text) {
    testing_framework::RegisterFrameworkClasses();
    IVeStream* stream = testing_framework::StreamWith(text);
    Tokenizer tokens(stream);
    std::vector<std::string> out;
    std::string token;
    while (tokens.Next(token)) out.push_back(token);
    stream->Release();
    return out;
}

TEST(HtmlTokenizerTest, SplitsLinesIntoTokens) {
    struct Case {
        std::string text;
        std::vector<std::string> tokens;
    };
    // A tab, a carriage return and a NUL byte are dropped rather than treated as separators, so
    // "one\ttwo" becomes "onetwo". Spaces and line ends split tokens. Each of < > = # ! { } [ ]
    // becomes a token of its own, while "--" stays whole.
    const Case cases[] = {
        {"<body bgcolor=#FF0000>", {"<", "body", "bgcolor", "=", "#", "FF0000", ">"}},
        {"<a href=\"a b.html\">x</a>", {"<", "a", "href", "=", "\"a b.html\"", ">", "x", "<", "/a", ">"}},
        // Tag characters are spaced out inside quotes too.
        {"<a href=\"x=y\">", {"<", "a", "href", "=", "\"x = y\"", ">"}},
        {"one\ttwo\r\nthree   four", {"onetwo", "three", "four"}},
        {"<!-- c -->", {"<", "!", "--", "c", "--", ">"}},
        {"{a}[b]", {"{", "a", "}", "[", "b", "]"}},
        {"", {}},
        {"\n\n\n", {}},
        {std::string("a\0b", 3), {"ab"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TokensOf(c.text), c.tokens) << c.text;
}

TEST(HtmlTokenizerTest, CutsLongLinesAndTokens) {
    const std::string longToken(300, 'x');
    // 300 characters of one token come back as 127.
    EXPECT_EQ(TokensOf(longToken), std::vector<std::string>{std::string(127, 'x')});
    // A line keeps 1023 characters; the rest of it is dropped, the next line is read.
    const std::string line = std::string(1020, ' ') + "abcdef\nnext";
    EXPECT_EQ(TokensOf(line), (std::vector<std::string>{"abc", "next"}));
}

TEST(HtmlTokenizerTest, PushedBackTokensComeFirstAndSkipDropsThrough) {
    testing_framework::RegisterFrameworkClasses();
    IVeStream* stream = testing_framework::StreamWith("a b\nC d");
    Tokenizer tokens(stream);
    std::string token;
    ASSERT_TRUE(tokens.Next(token));
    EXPECT_EQ(token, "a");
    // Pushed-back tokens come out last in, first out: "y" then "x" gives x, y, and then the stream
    // continues with "b".
    tokens.PushBack("y");
    tokens.PushBack("x");
    for (const char* expected : {"x", "y", "b"}) {
        ASSERT_TRUE(tokens.Next(token));
        EXPECT_EQ(token, expected);
    }
    // SkipTo reads past the line break and matches "C" against "c". A failed SkipTo has used up
    // the rest of the input, so the following Next fails.
    EXPECT_TRUE(tokens.SkipTo("c"));  // compared in lower case
    ASSERT_TRUE(tokens.Next(token));
    EXPECT_EQ(token, "d");
    EXPECT_FALSE(tokens.SkipTo("z"));
    EXPECT_FALSE(tokens.Next(token));
    stream->Release();
}

TEST(HtmlValuesTest, ReadsEntitiesColoursAndSizes) {
    // The literals are split so that the \x7F escape does not take in the "b" as another hex
    // digit. The entity name matches in any case.
    EXPECT_EQ(html::ReplaceEntities("a&NBSP;b&nbsp;"), "a\x7F" "b\x7F");
    // &quot;, &lt; and &Gt; are replaced, while &amp; and a lone & are left as written.
    EXPECT_EQ(html::ReplaceEntities("&quot;&lt;&Gt;&amp;&"), "\"<>&amp;&");

    struct ColourCase {
        const char* text;
        bool quoted;
        bool read;
        std::uint32_t colour;
    };
    // Six digits gain an FF alpha byte. "F00" is read as the number 0x000F00, not expanded per
    // channel. The quoted reader skips the quotes, spaces and '#'. Of eight digits only the low 24
    // bits are kept. A non-hex character anywhere fails the read.
    const ColourCase colours[] = {
        {"FF8000", false, true, 0xFFFF8000}, {"F00", false, true, 0xFF000F00},   {"\" # F00\"", true, true, 0xFF000F00},
        {"12345678", false, true, 0xFF345678}, {"", false, true, 0xFF000000},    {"red", false, false, 0},
        {"\"red\"", true, false, 0},           {"ABCDEFG", false, false, 0},
    };
    for (const ColourCase& c : colours) {
        std::int32_t colour = 0;
        const bool read = c.quoted ? html::ColourFromQuoted(c.text, colour) : html::ColourFromHex(c.text, colour);
        EXPECT_EQ(read, c.read) << c.text;
        if (c.read) {
            // Compared as unsigned, because the reader writes an int32 and the expected values
            // have the top bit set.
            EXPECT_EQ(std::uint32_t(colour), c.colour) << c.text;
        }
    }

    struct SizeCase {
        const char* value;
        std::int32_t current, size;
    };
    // With a current size of 3, "+9" gives 12 and is capped at 7, and "-5" gives -2 and is raised
    // to 1. A plain "5" is taken as it is. An absolute overlong number stops at 1000000000.
    const SizeCase sizes[] = {
        {"+9", 3, 7}, {"24px", 3, 6}, {"-5", 3, 1}, {"\"+1\"", 3, 4}, {"5", 3, 5}, {"\"2px\"", 3, -5},
        {"99999999999999", 3, 1000000000}, {"-99999999999999", 3, 1}, {"+99999999999999px", 7, 7},
    };
    for (const SizeCase& c : sizes) EXPECT_EQ(html::FontSizeValue(c.value, c.current), c.size) << c.value;

    // Quotes are removed and only the first name before the comma is kept. A 40-character name is
    // cut to 29.
    EXPECT_EQ(html::FaceValue("\"Times New Roman, serif\""), "Times New Roman");
    EXPECT_EQ(html::FaceValue(std::string(40, 'f')), std::string(29, 'f'));
    EXPECT_EQ(html::DecimalValue("\"100%\""), 0);  // quotes are the caller's to remove
    EXPECT_EQ(html::DecimalValue("100%"), 100);
}

}  // namespace
