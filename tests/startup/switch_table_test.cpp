/*
 * Runs the switch_docs checks on the real table, README and sources, then tests those checks on a
 * small table, README and source set of its own. The real-data tests report each disagreement as a
 * separate failure. The fixture tests edit one spot of kReadme or swap the sources and compare the
 * messages that come back.
 */
#include "startup/switch_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/startup/switch_docs.h"

namespace {

// Returns an empty string when the file cannot be opened, which the README test turns into a
// failure naming the path.
std::string ReadText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each problem becomes its own failure, so one run lists every disagreement.
void ExpectNone(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST(SwitchTable, MatchesReadme) {
    const std::string readme = ReadText(CORVUS_README_FILE);
    ASSERT_FALSE(readme.empty()) << CORVUS_README_FILE;
    ExpectNone(switchdocs::ReadmeProblems(readme, kSwitchTable));
}

// The game's folders and the setup tool (which hands CORVUS_DATA to the
// game) and the benchmarks; not tests/, which set variables of their own,
// nor the table, whose names are declarations, not reads.
TEST(SwitchTable, HoldsEverySwitchTheSourcesReadAndNoOther) {
    std::vector<switchdocs::SourceFile> sources = switchdocs::ReadSources(
        CORVUS_SOURCE_DIR,
        {"startup", "framework", "platform", "gfx", "render", "packs", "ui", "game", "setup", "bench"});
    // A wrong CORVUS_SOURCE_DIR would yield few or no files, and the checks below would then find
    // nothing wrong.
    ASSERT_GT(sources.size(), 100u) << CORVUS_SOURCE_DIR;
    const auto table = std::find_if(sources.begin(), sources.end(), [](const switchdocs::SourceFile& file) {
        return file.path == "startup/switch_table.h";
    });
    // The lookup also requires that ReadSources gives paths relative to the root with forward
    // slashes.
    ASSERT_NE(table, sources.end());
    sources.erase(table);
    ExpectNone(switchdocs::UndeclaredInSources(sources, kSwitchTable));
    ExpectNone(switchdocs::UnreadRows(sources, kSwitchTable));
}

TEST(SwitchTable, FindsRowsByKindSectionAndName) {
    const struct {
        SwitchKind kind;
        const char *section, *name;
        bool found;
    } cases[] = {
        {SwitchKind::Variable, "", "CORVUS_FPS", true},
        {SwitchKind::IniKey, "port", "fps", true},
        {SwitchKind::IniKey, "port", "CORVUS_FPS", false},
        {SwitchKind::Variable, "", "fps", false},
        {SwitchKind::IniKey, "graphics", "fps", false},
        {SwitchKind::IniKey, "Port", "fps", false},  // names are case-sensitive
        {SwitchKind::Variable, "", "CORVUS_FP", false},
    };
    // FindSwitch returns null unless one row matches kind, section and name together.
    for (const auto& c : cases)
        EXPECT_EQ(FindSwitch(c.kind, c.section, c.name) != nullptr, c.found) << c.section << " " << c.name;
}

// The checks themselves, on a table and a README of their own.
constexpr SwitchRow kRows[] = {
    {SwitchKind::Variable, "", "CORVUS_A", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_B", SwitchType::Flag, "off", kReadmeVariables},
    {SwitchKind::Variable, "", "CORVUS_C", SwitchType::Number, "0", kReadmeVariables},
    {SwitchKind::IniKey, "port", "alpha", SwitchType::Number, "0", kReadmeSettings},
    {SwitchKind::IniKey, "port", "gamma", SwitchType::Number, "0", kReadmeSettings},
    {SwitchKind::IniKey, "graphics", "beta", SwitchType::Number, "0", kReadmeSettings},
};

// Built so that every row is documented. The Settings list wraps `gamma` onto the next line, the
// table's effect column names CORVUS_B and `alpha` in `[port]` without documenting them, and
// CORVUS_PROSE sits in prose, which no pattern reads.
const std::string kReadme =
    "# The game\n"
    "\n"
    "## Playing\n"
    "Set `CORVUS_PROSE`: prose outside the switch lists is not checked.\n"
    "\n"
    "## Settings\n"
    "- `corvus_re.ini`: `[port]` and `[graphics]` sections; so far, in `[port]`: `alpha`,\n"
    "  `gamma` (see below); in `[graphics]`: `beta`.\n"
    "\n"
    "## Environment switches\n"
    "\n"
    "| Variable | Effect |\n"
    "|---|---|\n"
    "| `CORVUS_A`, `CORVUS_B` | Two switches (override `alpha` in `[port]`). |\n"
    "| `CORVUS_C` | A number; with `CORVUS_B` also set, more. |\n"
    "\n"
    "## Diagnostics\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // A missing text fails the test and leaves the README as it was, so a stale case shows up
    // instead of passing silently.
    if (at == std::string::npos) ADD_FAILURE() << "the fixture README has no \"" << from << "\"";
    else text.replace(at, from.size(), to);
    return text;
}

TEST(SwitchDocs, ReadmeCheckNamesEachSwitchMissingOnEitherSide) {
    EXPECT_TRUE(switchdocs::ReadmeProblems(kReadme, kRows).empty());
    // The same README with CRLF line endings must also pass, because Sections strips the '\r'.
    EXPECT_TRUE(switchdocs::ReadmeProblems(std::regex_replace(kReadme, std::regex("\n"), "\r\n"), kRows).empty());

    // Each case edits one spot. In the heading case all three variables lose their documentation,
    // because their rows require that section title. They are still named under the new title, but
    // they have rows, so that adds no message.
    const struct {
        const char *what, *from, *to;
        std::vector<std::string> problems;  // the start of each
    } cases[] = {
        {"a second name of a first column", "`CORVUS_A`, `CORVUS_B` |", "`CORVUS_A` |",
         {"CORVUS_B: README.md's \"Environment switches\" section, where its row"}},
        {"a row's line", "| `CORVUS_C` | A number; with `CORVUS_B` also set, more. |\n", "",
         {"CORVUS_C: README.md's \"Environment switches\" section, where its row"}},
        {"the switch lists' heading", "## Environment switches", "## Switches",
         {"CORVUS_A: README.md's \"Environment switches\"", "CORVUS_B: README.md's \"Environment switches\"",
          "CORVUS_C: README.md's \"Environment switches\""}},
        {"a key of a list", "`alpha`,\n  `gamma`", "`alpha`",
         {"[port] gamma: README.md's \"Settings\" section, where"}},
        {"a name without a row, in a first column", "| `CORVUS_C` |", "| `CORVUS_C`, `CORVUS_D` |",
         {"CORVUS_D: README.md's \"Environment switches\" section names it, but"}},
        {"a name without a row, in an effect", "with `CORVUS_B` also", "with `CORVUS_E` also",
         {"CORVUS_E: README.md's \"Environment switches\" section names it, but"}},
        {"a key without a row, in a list", "`[graphics]`: `beta`", "`[graphics]`: `beta`, `delta`",
         {"[graphics] delta: README.md's \"Settings\" section names it, but"}},
        {"a key without a row, in an effect", "override `alpha` in", "override `alpha` and `omega` in",
         {"[port] omega: README.md's \"Environment switches\" section names it, but"}},
        {"a name without a row, in a table elsewhere", "## Diagnostics\n", "## Diagnostics\n| `CORVUS_F` | x |\n",
         {"CORVUS_F: README.md's \"Diagnostics\" section names it, but startup/switch_table.h has no row for it"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> problems = switchdocs::ReadmeProblems(Replaced(kReadme, c.from, c.to), kRows);
        // Messages are compared in order, by prefix. Checking the count first means a length
        // mismatch cannot hide behind the loop's shorter bound.
        EXPECT_EQ(problems.size(), c.problems.size());
        for (size_t i = 0; i < std::min(problems.size(), c.problems.size()); ++i)
            EXPECT_EQ(problems[i].rfind(c.problems[i], 0), 0u) << problems[i];
    }
}

TEST(SwitchDocs, SourceCheckNamesSwitchesWithoutRowsAndRowsNobodyReads) {
    // A quoted literal counts even with text after the name, as "CORVUS_A=" shows. The comment
    // naming a switch without quotes does not count, and gamma's call spans two lines.
    const std::vector<switchdocs::SourceFile> sources = {
        {"gfx/a.cpp", "bool On() { return SwitchOn(\"CORVUS_A\") || SwitchOn(\"CORVUS_B\"); }\n"},
        {"render/c.cpp", "int n = Parse(SwitchText(\"CORVUS_C\"), PortSetting(\"port\", \"alpha\", \"0\"));\n"
                         "int m = Parse(PortSetting(\"port\",\n    \"gamma\", nullptr));\n"},
        {"setup/child.cpp", "const char* kData = \"CORVUS_A=\";  // for the child's environment\n"},
        {"ui/b.cpp", "// CORVUS_ELSEWHERE in a comment, not quoted, is no literal\n"
                     "const char* beta = PortSetting(\"graphics\", \"beta\", nullptr);\n"},
    };
    EXPECT_TRUE(switchdocs::UndeclaredInSources(sources, kRows).empty());
    EXPECT_TRUE(switchdocs::UnreadRows(sources, kRows).empty());

    const std::vector<switchdocs::SourceFile> more = {
        {"gfx/z.cpp", "SwitchOn(\"CORVUS_Z\"); std::getenv((std::string(\"CORVUS_\") + name).c_str());\n"},
        {"packs/k.cpp", "PortSetting( \"graphics\" , \"zeta\", \"on\");\n"},
    };
    const std::string noRow = " but has no row in startup/switch_table.h";
    // Variables sort before keys because their section is empty, and "CORVUS_" sorts before
    // "CORVUS_Z". The prefix literal reads as a switch named CORVUS_.
    EXPECT_EQ(switchdocs::UndeclaredInSources(more, kRows),
              (std::vector<std::string>{"CORVUS_: read in gfx/z.cpp" + noRow, "CORVUS_Z: read in gfx/z.cpp" + noRow,
                                        "[graphics] zeta: read in packs/k.cpp" + noRow}));
    const std::vector<std::string> unread = switchdocs::UnreadRows(more, kRows);
    // Neither of these two files reads any row, so every row is reported, in table order.
    ASSERT_EQ(unread.size(), std::size(kRows));
    EXPECT_EQ(unread[0], "CORVUS_A: has a row in startup/switch_table.h but no source reads it");
}

}  // namespace
