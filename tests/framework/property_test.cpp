// The property sheet: loading, saving, cursors and malformed files.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/framework_classes.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace testing_framework;

// Each test gets a fresh property sheet. Load parses text through a memory stream, Saved writes
// the sheet to a new memory stream and reads it back, and Value and KeyNames read through the
// sheet's section and key cursors.
class PropertyTest : public FrameworkClassTest {
protected:
    void SetUp() override {
        FrameworkClassTest::SetUp();
        sheet_ = Create<IVeProperty>(kClassProperty, kIidProperty);
        ASSERT_NE(sheet_, nullptr);
    }
    void TearDown() override {
        if (sheet_) sheet_->Release();
        FrameworkClassTest::TearDown();
    }

    VeResult Load(const std::string& text) {
        IVeStream* stream = StreamWith(text);
        // The stream is released whatever Load returns, so a failing load does not leak the stream
        // in the test.
        VeResult result = sheet_->Load(stream);
        stream->Release();
        return result;
    }

    std::string Saved() {
        IVeStream* stream = Create<IVeStream>(kClassMemoryStream, kIidStream);
        EXPECT_EQ(sheet_->Save(stream), kVeOk);
        // Save leaves the position after the text it wrote. Without seeking back, RestOf would
        // read nothing.
        stream->Seek(0, kSeekFromStart, nullptr);
        std::string text = RestOf(stream);
        stream->Release();
        return text;
    }

    // The value of a key in a section ("" the unnamed one), or "<absent>".
    std::string Value(const char* section, const char* key) {
        // The unnamed section is reached by moving to the first section, not by name.
        if (VeFailed(*section ? sheet_->SelectSection(section) : sheet_->MoveSection(kPropertyFirst)))
            return "<no section>";
        // The length includes the terminator, so 0 means absent, an empty value gives 1, and
        // "abcde" gives 6.
        std::int32_t size = sheet_->GetStringLength(key);
        if (size == 0) return "<absent>";
        std::string value(static_cast<std::size_t>(size), '\0');
        EXPECT_EQ(sheet_->GetString(key, value.data(), static_cast<std::uint32_t>(size)), kVeOk);
        // Drops the terminator GetString wrote into the last byte.
        value.pop_back();
        return value;
    }

    // The names of the current section's keys, as MoveKey walks them.
    std::vector<std::string> KeyNames() {
        std::vector<std::string> names;
        char name[kPropertyNameSize];
        // MoveKey stores the name's length including its terminator here; the blank key reports 1.
        std::uint32_t size = 0;
        for (VeResult result = sheet_->MoveKey(name, &size, kPropertyFirst); result == kVeOk;
             result = sheet_->MoveKey(name, &size, kPropertyNext))
            names.emplace_back(name);
        return names;
    }

    IVeProperty* sheet_ = nullptr;
};

TEST_F(PropertyTest, ExampleFileLoadsAndSavesAsTheGameWritesIt) {
    // "a" comes before any header, so it lands in the unnamed section. "b = two words " is trimmed
    // around the '='. "c" has no '=' and becomes a key with an empty value.
    ASSERT_EQ(Load("a=1\n[Sec]\nb = two words \n[Sec]\nc\n"), kVeOk);
    EXPECT_EQ(Value("", "a"), "1");
    EXPECT_EQ(Value("Sec", "b"), "two words");
    EXPECT_EQ(Value("Sec", "c"), "");
    // KeyNames walks the section the last Value call selected, which is Sec.
    EXPECT_EQ(KeyNames(), (std::vector<std::string>{"", "b", "c"}));  // one Sec: the headers merged
    // Saved form: "key = value", or the bare key when the value is empty, with a blank line after
    // each section. The unnamed section comes first and has no header.
    EXPECT_EQ(Saved(), "a = 1\n\n[Sec]\nb = two words\nc\n\n");
}

TEST_F(PropertyTest, ReadsTheSyntaxItsFilesUse) {
    // Leading spaces and tabs before '#' still make a comment, but ';' does not. A value keeps
    // inner '=' and '#'. "[]" returns to the unnamed section, and a repeated key keeps its last
    // value.
    ASSERT_EQ(Load("\xEF# comment\r\n"
                   "  # indented comment\r\n"
                   "\t key one \t=\t v = #; x \t\r\n"
                   ";semi=colon\r\n"
                   "[ Spaced Name \t]\r\n"
                   "k=1\n"
                   "[]\n"
                   "late=unnamed\n"
                   "[Other]\n"
                   "k=first\n"
                   "k=second\n"
                   "z=last line without newline"),
              kVeOk);
    EXPECT_EQ(Value("", "\xEF# comment"), "");  // '#' only counts first on the line
    EXPECT_EQ(Value("", "key one"), "v = #; x");
    EXPECT_EQ(Value("", ";semi"), "colon");
    EXPECT_EQ(Value("", "late"), "unnamed");
    EXPECT_EQ(Value("Spaced Name", "k"), "1");
    EXPECT_EQ(Value("Other", "k"), "second");
    // Other holds one "k" despite two assignments, followed by "z".
    EXPECT_EQ(KeyNames(), (std::vector<std::string>{"", "k", "z"}));
    EXPECT_EQ(Value("Other", "z"), "last line without newline");
}

TEST_F(PropertyTest, SectionNamesAreCaseSensitive) {
    ASSERT_EQ(Load("[graphics]\nmode=1\n"), kVeOk);
    // Section lookup is case-sensitive, and so is key lookup.
    EXPECT_EQ(sheet_->SelectSection("Graphics"), kVeFail);
    EXPECT_EQ(sheet_->SelectSection("graphics"), kVeOk);
    EXPECT_EQ(sheet_->GetStringLength("MODE"), 0);
}

TEST_F(PropertyTest, GetStringCutsToTheBuffer) {
    ASSERT_EQ(sheet_->SetString("key", "abcde"), kVeOk);
    char buffer[4] = {'x', 'x', 'x', 'x'};
    // Too small a buffer gets what fits plus a terminator, but the call still fails: 4 bytes give
    // "abc".
    EXPECT_EQ(sheet_->GetString("key", buffer, sizeof buffer), kVeFail);
    EXPECT_STREQ(buffer, "abc");

    char untouched[4] = {'x', 'x', 'x', '\0'};
    // An absent key leaves the buffer untouched.
    EXPECT_EQ(sheet_->GetString("absent", untouched, sizeof untouched), kVeFail);
    EXPECT_STREQ(untouched, "xxx");
    EXPECT_EQ(sheet_->GetString(nullptr, buffer, sizeof buffer), kVeFail);  // null: the current key
    EXPECT_STREQ(buffer, "abc");
    char exact[6];
    // Six bytes fit the five characters and the terminator exactly.
    EXPECT_EQ(sheet_->GetString("key", exact, sizeof exact), kVeOk);
    EXPECT_STREQ(exact, "abcde");
    EXPECT_EQ(sheet_->GetStringLength("key"), 6);
}

TEST_F(PropertyTest, MalformedLineStopsTheLoadKeepingWhatCameBefore) {
    struct Case {
        const char* name;
        std::string bad;
        std::string log;
    };
    const Case cases[] = {
        {"512 characters", std::string(512, 'x'), "Property: line 3: longer than 511 characters"},
        {"10 MB line", std::string(10 << 20, 'y'), "Property: line 3: longer than 511 characters"},
        {"header without ']'", "[open", "Property: line 3: section header without ']'"},
        {"39-character section name", "[" + std::string(39, 's') + "]",
         "Property: line 3: section name of 39 characters or more"},
        {"39-character key", std::string(39, 'k') + "=1", "Property: line 3: key of 39 characters or more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clear empties the sheet between cases, and each case gets its own LogCapture.
        ASSERT_EQ(sheet_->Clear(), kVeOk);
        LogCapture log;
        EXPECT_EQ(Load("before=1\r\n[Kept]\r\n" + c.bad + "\nafter=2\n"), kVeFail);
        EXPECT_EQ(log.Count(c.log), 1);
        EXPECT_EQ(log.CountStartingWith("Property:"), 1);
        EXPECT_EQ(Value("", "before"), "1");
        EXPECT_EQ(sheet_->SelectSection("Kept"), kVeOk);
        EXPECT_EQ(Value("Kept", "after"), "<absent>");
    }

    // The longest names and lines that are allowed.
    ASSERT_EQ(sheet_->Clear(), kVeOk);
    // Names of 38 characters pass where 39 fail. The line is 38 + 1 + 472 = 511 characters, the
    // longest allowed.
    std::string key38(38, 'k'), value(511 - 39, 'v');
    ASSERT_EQ(Load("[" + std::string(38, 's') + "]\n" + key38 + "=" + value + "\n"), kVeOk);
    EXPECT_EQ(Value(std::string(38, 's').c_str(), key38.c_str()), value);
}

TEST_F(PropertyTest, BinaryGarbageAndNulBytesLoadWithoutHarm) {
    std::string garbage;
    // 131 shares no factor with 256, so each run of 256 values of i covers every byte value once.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 131 + 7) % 256);
    VeResult result = Load(garbage);
    // Either result is accepted. The load only has to return normally.
    EXPECT_TRUE(result == kVeOk || result == kVeFail);

    ASSERT_EQ(sheet_->Clear(), kVeOk);
    // The explicit length of 16 is needed because std::string built from a plain C string would
    // stop at the first NUL. The "b" line has no '=' before its NUL, so "b" gets an empty value.
    ASSERT_EQ(Load(std::string("a=1\0hidden\nb\0=2\n", 16)), kVeOk);  // a NUL ends the line's text
    EXPECT_EQ(Value("", "a"), "1");
    EXPECT_EQ(Value("", "b"), "");
}

TEST_F(PropertyTest, SectionCursorAndEditing) {
    ASSERT_EQ(Load("[A]\n[B]\n[C]\n"), kVeOk);
    char name[kPropertyNameSize];
    ASSERT_EQ(sheet_->MoveSection(kPropertyLast), kVeOk);
    ASSERT_EQ(sheet_->GetSectionName(name), kVeOk);
    EXPECT_STREQ(name, "C");
    // Next at the last section fails.
    EXPECT_EQ(sheet_->MoveSection(kPropertyNext), kVeFail);
    ASSERT_EQ(sheet_->MoveSection(kPropertyPrevious), kVeOk);
    ASSERT_EQ(sheet_->DeleteSection(), kVeOk);  // B: the cursor moves on to C
    ASSERT_EQ(sheet_->GetSectionName(name), kVeOk);
    EXPECT_STREQ(name, "C");
    ASSERT_EQ(sheet_->DeleteSection(), kVeOk);  // C was the last: back to A
    ASSERT_EQ(sheet_->GetSectionName(name), kVeOk);
    EXPECT_STREQ(name, "A");

    // Duplicate and null names are refused. A new section becomes current, and the renames then
    // act on it.
    EXPECT_EQ(sheet_->AddSection("A"), kVeFail);
    EXPECT_EQ(sheet_->AddSection(nullptr), kVeFail);
    ASSERT_EQ(sheet_->AddSection("D"), kVeOk);
    EXPECT_EQ(sheet_->RenameSection("A"), kVeFail);
    EXPECT_EQ(sheet_->RenameSection(""), kVeFail);
    ASSERT_EQ(sheet_->RenameSection(std::string(45, 'n').c_str()), kVeOk);  // kept to 39 characters
    ASSERT_EQ(sheet_->GetSectionName(name), kVeOk);
    EXPECT_EQ(std::string(name), std::string(39, 'n'));
    EXPECT_EQ(sheet_->SelectSection((std::string(39, 'n') + "other").c_str()), kVeOk);  // 39 characters decide

    ASSERT_EQ(sheet_->MoveSection(kPropertyFirst), kVeOk);
    EXPECT_EQ(sheet_->DeleteSection(), kVeFail);  // the unnamed section stays
    EXPECT_EQ(sheet_->RenameSection("X"), kVeFail);
    EXPECT_EQ(sheet_->MoveSection(kPropertyPrevious), kVeFail);
    // An unknown direction is refused.
    EXPECT_EQ(sheet_->MoveSection(9), kVeFail);

    ASSERT_EQ(sheet_->Clear(), kVeOk);
    EXPECT_EQ(sheet_->SelectSection("A"), kVeFail);
    // An empty sheet saves as the single blank line that closes the unnamed section.
    EXPECT_EQ(Saved(), "\n");
}

TEST_F(PropertyTest, KeyCursorAndEditing) {
    ASSERT_EQ(Load("[S]\na=1\nb=2\nc=3\n"), kVeOk);
    ASSERT_EQ(sheet_->SelectSection("S"), kVeOk);
    char name[kPropertyNameSize];
    std::uint32_t size = 0;
    ASSERT_EQ(sheet_->MoveKey(name, &size, kPropertyFirst), kVeOk);
    EXPECT_STREQ(name, "");  // the blank key every section starts with
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(sheet_->DeleteKey(nullptr), kVeFail);  // it cannot be deleted
    ASSERT_EQ(sheet_->MoveKey(name, &size, kPropertyLast), kVeOk);
    EXPECT_STREQ(name, "c");
    // Next after the last key fails.
    EXPECT_EQ(sheet_->MoveKey(name, &size, kPropertyNext), kVeFail);

    ASSERT_EQ(sheet_->DeleteKey("b"), kVeOk);  // the cursor moves to the key after b
    // The current key is now c: "3" plus the terminator gives 2.
    EXPECT_EQ(sheet_->GetStringLength(nullptr), 2);
    ASSERT_EQ(sheet_->MoveKey(name, &size, kPropertyNext), kVeFail);
    ASSERT_EQ(sheet_->DeleteKey(nullptr), kVeOk);  // c, the last: back to a
    // Only the blank key and a are left, so there is nothing after a.
    ASSERT_EQ(sheet_->MoveKey(name, &size, kPropertyNext), kVeFail);
    EXPECT_EQ(sheet_->DeleteKey("absent"), kVeFail);

    ASSERT_EQ(sheet_->SetString("a", "changed"), kVeOk);  // replaced in place
    ASSERT_EQ(sheet_->SetString("d", nullptr), kVeOk);    // appended, empty
    EXPECT_EQ(KeyNames(), (std::vector<std::string>{"", "a", "d"}));
    // A null key is refused here, though GetString takes null to mean the current key.
    EXPECT_EQ(sheet_->SetString(nullptr, "x"), kVeFail);
    // The unnamed section has no keys, so the output starts with its blank line and then S.
    EXPECT_EQ(Saved(), "\n[S]\na = changed\nd\n\n");
}

}  // namespace
