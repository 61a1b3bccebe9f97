#include "startup/port_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

PortSettingsMap ReadText(const std::string& text) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    std::fwrite(text.data(), 1, text.size(), file.get());
    std::rewind(file.get());
    return ReadPortSettings(file.get());
}

TEST(PortSettings, Lookups) {
    PortSettingsMap settings = ReadText(
        "top = before any section\n"
        "[port]\r\n"
        "fps=30\r\n"
        "; comment = no\n"
        "  # comment = no\n"
        "no equals sign here\n"
        "[graphics]\n"
        " \t tonemap \t = \t filmic  \n"
        "bloom =\n"
        "sky = one\n"
        "sky = two\n"
        "[Graphics]\n"
        "tonemap = other section\n"
        "[ spaced ] trailing text\n"
        "key = in spaced\n"
        "[unclosed\n"
        "key = in unclosed\n");

    struct Case {
        const char *section, *key, *fallback, *expected;
    };
    const Case cases[] = {
        {"", "top", nullptr, "before any section"},
        {"port", "fps", "0", "30"},
        {"port", "comment", "fallback", "fallback"},
        {"port", "no equals sign here", "fallback", "fallback"},
        {"graphics", "tonemap", "aces", "filmic"},  // blanks around key, '=' and value
        {"graphics", "bloom", "1", "1"},            // empty value yields the fallback
        {"graphics", "bloom", nullptr, nullptr},
        {"graphics", "sky", nullptr, "two"},  // a later line replaces an earlier one
        {"Graphics", "tonemap", nullptr, "other section"},
        {"graphics", "TONEMAP", "x", "x"},  // keys are case-sensitive
        {" spaced ", "key", nullptr, "in spaced"},
        {"unclosed", "key", nullptr, "in unclosed"},
        {"missing", "key", "fallback", "fallback"},
    };
    for (const Case& c : cases) {
        const char* value = LookupPortSetting(settings, c.section, c.key, c.fallback);
        if (!c.expected) {
            EXPECT_EQ(value, nullptr) << c.section << "/" << c.key;
        } else {
            ASSERT_NE(value, nullptr) << c.section << "/" << c.key;
            EXPECT_STREQ(value, c.expected) << c.section << "/" << c.key;
        }
    }
}

TEST(PortSettings, LongLineIsReadAsSeveralLines) {
    // 511 characters fill one read; the rest of the line is a line of its own.
    std::string line = "[s]\nkey=" + std::string(511 - 4, 'v') + "next=tail\n";
    PortSettingsMap settings = ReadText(line);
    EXPECT_EQ(std::string(LookupPortSetting(settings, "s", "key", "")), std::string(507, 'v'));
    EXPECT_STREQ(LookupPortSetting(settings, "s", "next", ""), "tail");
}

TEST(PortSettings, MissingFileGivesFallbacks) {
    PortSettingsMap settings = ReadPortSettings(nullptr);
    EXPECT_TRUE(settings.empty());
    EXPECT_STREQ(LookupPortSetting(settings, "port", "menufps", "60"), "60");
}

// Keys without a row are refused with a log line, even when the file has
// them; keys of the table are read. The settings file is read once per
// process, on the first question: no other test of this program asks.
TEST(PortSettings, OnlyKeysOfTheSwitchTableAreRead) {
    fixtures::TempFolder folder;
    folder.Write("corvus_re.ini", "[port]\nfps = 30\nnosuchkey = 5\nCORVUS_FPS = 7\n[graphics]\nfps = 9\n");
    fixtures::WorkingFolder working(folder.path());
    const struct {
        const char *section, *key, *expected;
        bool declared;
    } cases[] = {
        {"port", "fps", "30", true},
        {"port", "hudscale", "fallback", true},  // declared, not in the file
        {"port", "nosuchkey", "fallback", false},
        {"graphics", "fps", "fallback", false},
        {"port", "CORVUS_FPS", "fallback", false},
        {nullptr, "fps", "fallback", false},
        {"port", nullptr, "fallback", false},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_STREQ(PortSetting(c.section, c.key, "fallback"), c.expected);
        const std::string line = std::string("corvus_re.ini: [") + (c.section ? c.section : "(null)") + "] " +
                                 (c.key ? c.key : "(null)") + " is read but has no row in startup/switch_table.h";
        EXPECT_EQ(log.CountStartingWith(line), c.declared ? 0 : 1) << log.All();
    }
}

}  // namespace
