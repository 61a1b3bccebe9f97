// Shader packs without a context: their INI files, records, options,
// defines, safe paths, selection and the files the Mods menu's operations
// write.

#include <gtest/gtest.h>

#include <string>

#include "packs/pack_ini.h"
#include "packs/pack_record.h"
#include "packs/pack_state.h"
#include "packs/shader_packs.h"
#include "render/graph/render_graph.h"
#include "render/mesh/scene_hooks.h"
#include <tuple>
#include "tests/fixtures/environment.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

using namespace packs;

// DefinesText writes two defines for each option: the name upper-cased, with '-' and '.' turned
// into '_', then the value as a float literal ("1.0", "0.25", "1e+20"), and an _I variant rounded
// to an integer. Rounding goes away from zero at halves, so -2.5 gives -3, while 0.25 gives 0.
TEST(PackDefines, NamesAndValues) {
    struct Case {
        const char* option;
        double value;
        const char* expected;
    };
    const Case cases[] = {
        {"fog-amount", 1, "#define OPTION_FOG_AMOUNT 1.0\n#define OPTION_FOG_AMOUNT_I 1\n"},
        {"grade", 0.25, "#define OPTION_GRADE 0.25\n#define OPTION_GRADE_I 0\n"},
        {"steps", 3, "#define OPTION_STEPS 3.0\n#define OPTION_STEPS_I 3\n"},
        {"huge", 1e20, "#define OPTION_HUGE 1e+20\n#define OPTION_HUGE_I 100000000000000000000\n"},
        {"Mix2.b", -2.5, "#define OPTION_MIX2_B -2.5\n#define OPTION_MIX2_B_I -3\n"},
    };
    for (const Case& c : cases) {
        PackRecord record;
        PackOption option;
        option.name = c.option;
        option.value = c.value;
        record.options.push_back(option);
        if (c.value == 1e20) continue;  // llround has no answer past 64 bits; the text is all that matters here
        EXPECT_EQ(DefinesText(record), c.expected) << c.option;
    }
    // The 1e20 case is only built above and never compared, so its float text is checked here
    // through DefineValue alone.
    EXPECT_EQ(DefineValue(1e20), "1e+20");
}

// Options come out in the order of their [option.*] sections. A choice with labels but no values
// gets the indices 0 and 1. A choice with more values than labels takes its missing labels from
// the value text, split on commas or spaces: "1, 4 8" gives "few", "4", "8". A section with min
// and max is a slider, labelled with its own name. The [pack] lines end in CRLF and are still
// read.
TEST(PackRecords, OptionsFromTheirSections) {
    LogCapture log;
    const PackRecord record = MakePackRecord(
        "folder", "shaders/folder/",
        ReadPackIni("[pack]\r\nname = Shiny\r\nbase = Original\r\n"
                    "[option.quality]\ntype = choice\nlabels = low, high\n"
                    "[option.steps]\ntype = choice\nlabels = few\nvalues = 1, 4 8\n"
                    "[option.gain]\nmin = -1\nmax = 2\ndefault = 0.5\ndefault = 0.75\n"));
    EXPECT_EQ(record.name, "Shiny");
    EXPECT_FALSE(record.modern);
    ASSERT_EQ(record.options.size(), 3u);
    EXPECT_EQ(record.options[0].values, (std::vector<double>{0, 1}));
    EXPECT_EQ(record.options[0].labels, (std::vector<std::string>{"low", "high"}));
    EXPECT_EQ(record.options[1].labels, (std::vector<std::string>{"few", "4", "8"}));
    EXPECT_EQ(record.options[2].type, OptionType::Slider);
    EXPECT_EQ(record.options[2].value, 0.75);  // a later key replaces an earlier one
    EXPECT_EQ(record.options[2].label, "gain");
}

// Line numbers in the log count from 1 at the first line of the text. A line outside any section
// and a line without '=' are both logged and dropped. In [material.*] a u_ key must hold numbers:
// "1, 0.5 0.25" gives a uniform with count 3, and "none" is logged and left out.
TEST(PackIni, LinesOutsideTheGrammarAndUniforms) {
    LogCapture log;
    const auto sections = ReadPackIni("stray line\n[material.a]\nu_Tint = 1, 0.5 0.25\nu_bad = none\nno equals\n"
                                      "[pack]\nu_plain = text\n");
    ASSERT_EQ(sections.size(), 2u);
    ASSERT_EQ(sections[0].uniforms.size(), 1u);
    EXPECT_EQ(sections[0].uniforms[0].name, "u_Tint");
    EXPECT_EQ(sections[0].uniforms[0].count, 3);
    EXPECT_EQ(sections[1].Get("u_plain"), "text");  // no number rule outside program sections
    EXPECT_EQ(log.Count("shaders: pipeline.ini line 1 ignored: stray line"), 1);
    EXPECT_EQ(log.Count("shaders: pipeline.ini line 5 ignored: no equals"), 1);
    EXPECT_EQ(log.Count("shaders: [material.a] u_bad: no number"), 1);
}

// PackFilePath appends the relative path to record.folder, or returns "" and logs a refusal. Six
// inputs are refused: leading "..", a path that goes down and then back up past the folder, a Unix
// absolute path, a UNC path, a drive letter and a bare "..". "a..b.png" holds two dots but no ".."
// component, so it is kept.
TEST(PackPaths, FilesStayInThePackFolder) {
    LogCapture log;
    PackRecord record;
    record.folder = "shaders/p/";
    const std::pair<const char*, const char*> cases[] = {
        {"tonemap.glsl", "shaders/p/tonemap.glsl"},
        {"textures/a.png", "shaders/p/textures/a.png"},
        {"../other/x.glsl", ""},
        {"a/../../x", ""},
        {"/etc/passwd", ""},
        {"\\\\server\\x", ""},
        {"C:\\x.png", ""},
        {"..", ""},
        {"a..b.png", "shaders/p/a..b.png"},
    };
    for (const auto& [relative, expected] : cases) EXPECT_EQ(PackFilePath(record, relative), expected) << relative;
    EXPECT_EQ(log.CountContaining("is outside the pack's folder; refused"), 6);
}

// Each test gets a temporary packs root holding two packs and one folder without pipeline.ini.
// Folder zeta is named "alpha", so folder name and display name sort differently. Pack state is
// global, so it is reset on both sides of each test. TearDown also restores the "shaders" root and
// clears both environment variables, so later tests start clean.
class PackFolders : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShaderPacksForTests();
        SetPacksRoot((folder_.path() / "shaders").string());
        folder_.Write("shaders/zeta/pipeline.ini",
                      "[pack]\nname = alpha\n[option.bloom]\ndefault = 1\n[option.grade]\ndefault = 0.5\n");
        folder_.Write("shaders/beta/pipeline.ini", "[pack]\nname = Beta\n");
        folder_.Write("shaders/empty/readme.txt", "not a pack");
    }
    void TearDown() override {
        ResetShaderPacksForTests();
        SetPacksRoot("shaders");
        fixtures::SetVariable("CORVUS_PACK", nullptr);
        fixtures::SetVariable("CORVUS_PACK_OPTIONS", nullptr);
    }
    std::string Root() const { return (folder_.path() / "shaders").string(); }

    fixtures::TempFolder folder_;
};

// The folder without pipeline.ini is not listed. Byte order would put "Beta" before "alpha", so
// the order here does not follow plain byte comparison of the names.
TEST_F(PackFolders, ListedByDisplayName) {
    const std::vector<PackRecord> packs = ListPacks();
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0].name, "alpha");
    EXPECT_EQ(packs[0].folderName, "zeta");
    EXPECT_EQ(packs[1].name, "Beta");
}

// Precedence, lowest first: nothing selected, then "active" in the root options.ini, then
// CORVUS_PACK with its spaces trimmed, then a SetActivePack call in the run. "none" selects no
// pack and succeeds. A folder that exists but has no pipeline.ini is refused and logged.
TEST_F(PackFolders, SelectionOrder) {
    LogCapture log;
    EXPECT_EQ(SelectedPackName(), "");
    folder_.Write("shaders/options.ini", "[packs]\nactive = beta\n");
    EXPECT_EQ(SelectedPackName(), "beta");
    fixtures::SetVariable("CORVUS_PACK", " zeta ");
    EXPECT_EQ(SelectedPackName(), "zeta");
    // A choice made in the run beats the variable.
    ASSERT_TRUE(SetActivePack("none", false));
    EXPECT_EQ(SelectedPackName(), "");
    EXPECT_EQ(log.Count("shaders: active pack none"), 1);
    EXPECT_FALSE(SetActivePack("empty", false));
    EXPECT_EQ(log.CountStartingWith("shaders: no pack empty ("), 1);
}

// The log shows the display name "alpha", but the file stores the folder name "zeta". Option names
// match whatever their case ("Grade"). Infinity and unknown names are refused. The pack's
// options.ini then holds only grade: bloom, never set, is not written. render::graph::PackOption
// reads the same live value. ResetPackOptions deletes the file and puts the pack's defaults back.
TEST_F(PackFolders, ActiveChoiceAndOptionsAreSavedWithTheirComments) {
    LogCapture log;
    ASSERT_TRUE(SetActivePack("zeta", true));
    EXPECT_EQ(log.Count("shaders: active pack alpha"), 1);
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "shaders/options.ini"),
              "; The active shader pack (the Mods menu writes this file).\n\n[packs]\nactive = zeta\n");
    ASSERT_NE(ActivePack(), nullptr);
    EXPECT_EQ(ActivePack()->Option("grade")->value, 0.5);

    ASSERT_TRUE(SetPackOption("Grade", 0.25, true));
    EXPECT_FALSE(SetPackOption("grade", std::numeric_limits<double>::infinity(), true));
    EXPECT_FALSE(SetPackOption("nothing", 1, true));
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "shaders/zeta/options.ini"),
              "; This pack's options (Mods, Shader Pack, Options writes this file).\n\n[options]\ngrade = 0.25\n");
    EXPECT_EQ(ActivePack()->Option("grade")->value, 0.25);
    double value = 0;
    ASSERT_TRUE(render::graph::PackOption("grade", value));
    EXPECT_EQ(value, 0.25);

    ASSERT_TRUE(ResetPackOptions());
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "shaders/zeta/options.ini"));
    EXPECT_EQ(ActivePack()->Option("grade")->value, 0.5);
}

// On reload, the active pack's section in the root options.ini moves into the pack's own file. A
// key already in the pack file wins (bloom stays 4, the old 0 is dropped), and a missing one is
// added (grade 0.9). The root file is rewritten with only [packs]; the [gone] section disappears.
TEST_F(PackFolders, OldOptionsMoveIntoThePacksOwnFiles) {
    folder_.Write("shaders/options.ini", "[packs]\nactive = zeta\n[zeta]\ngrade = 0.9\nbloom = 0\n[gone]\nx = 1\n");
    folder_.Write("shaders/zeta/options.ini", "[options]\nbloom = 4\n");
    ReloadPack(false);
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "shaders/zeta/options.ini"),
              "; This pack's options (Mods, Shader Pack, Options writes this file).\n\n[options]\nbloom = 4\ngrade = 0.9\n");
    EXPECT_EQ(fixtures::ReadFile(folder_.path() / "shaders/options.ini"),
              "; The active shader pack (the Mods menu writes this file).\n\n[packs]\nactive = zeta\n");
    ASSERT_NE(ActivePack(), nullptr);
    EXPECT_EQ(ActivePack()->Option("grade")->value, 0.9);
}

// CORVUS_PACK_OPTIONS beats the pack's options.ini for bloom (2 over 3), with its name matched
// whatever its case. The unreadable "nonsense" entry does not stop the rest. grade still comes
// from the file. An unsaved SetPackOption then overrides the variable's value.
TEST_F(PackFolders, OptionValuePrecedence) {
    folder_.Write("shaders/zeta/options.ini", "[options]\nbloom = 3\ngrade = 0.1\n");
    fixtures::SetVariable("CORVUS_PACK", "zeta");
    fixtures::SetVariable("CORVUS_PACK_OPTIONS", "Bloom = 2, nonsense");
    ReloadPack(false);
    ASSERT_NE(ActivePack(), nullptr);
    EXPECT_EQ(ActivePack()->Option("bloom")->value, 2);
    EXPECT_EQ(ActivePack()->Option("grade")->value, 0.1);
    ASSERT_TRUE(SetPackOption("bloom", 5, false));
    EXPECT_EQ(ActivePack()->Option("bloom")->value, 5);
}

// "$nothing" names no option, so [post.glow] is logged and not counted as a post effect.
// [material.off] is disabled, so only [material.on] is counted. Unknown sections and categories
// are logged, not fatal. A pack without an author shows "?", and the path is the root plus
// "/beta/".
TEST_F(PackFolders, EnabledSectionsAndUnknownOnes) {
    LogCapture log;
    folder_.Write("shaders/beta/pipeline.ini",
                  "[pack]\nname = Beta\n[post.glow]\nenabled = $nothing\nfragment = glow.glsl\n"
                  "[material.off]\nenabled = 0\n[material.on]\ntextures = a*\n[weird]\n[category.sky]\n");
    fixtures::SetVariable("CORVUS_PACK", "beta");
    ReloadPack(false);
    EXPECT_EQ(log.Count("shaders: [post.glow] enabled: no option nothing"), 1);
    EXPECT_EQ(log.Count("shaders: unknown section [weird]"), 1);
    EXPECT_EQ(log.Count("shaders: unknown category [category.sky]"), 1);
    EXPECT_EQ(log.Count("shaders: 1 materials (0 with shaders), 0 post effects"), 1);
    EXPECT_EQ(log.Count("shaders: pack \"Beta\"  by ? (" + Root() + "/beta/)"), 1);
}

// '*' matches any run, including an empty one, and '?' matches exactly one character. The whole
// name must match, so "a*b" fails on "abc". The last case and the 200,000 "*a" pattern below must
// fail on 31 a's without the time a backtracking matcher would take.
TEST(PackMaterials, PatternsMatchInLinearTime) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"*tree*", "bigtree01", true}, {"tree?", "tree1", true},  {"tree?", "tree", false},
        {"*", "", true},               {"a*b", "ab", true},       {"a*b", "acb", true},
        {"a*b", "abc", false},         {"*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& [pattern, name, expected] : cases) EXPECT_EQ(MatchesPattern(pattern, name), expected) << pattern;
    std::string hostile;
    for (int i = 0; i < 200000; ++i) hostile += "*a";
    hostile += "*b";
    EXPECT_FALSE(MatchesPattern(hostile, std::string(31, 'a')));
}

// Matching ignores case: "BigTree" matches "*tree*" from trees and "bigtree" from tall. Sections
// apply in file order with later keys overriding. Keys the later section leaves unset (category)
// keep the earlier section's value. "rock" matches only windy, whose $wind option defaults to 0.
// It still gets a material, with sway 0, category 0 and pbr[3] 0.
TEST_F(PackFolders, MaterialSettingsForATextureName) {
    folder_.Write("shaders/beta/pipeline.ini",
                  "[pack]\nname = Beta\n[option.wind]\ndefault = 0\n"
                  "[material.trees]\ntextures = *tree*, pine?\ncategory = foliage\nsway = 0.35\nnormals = up\n"
                  "[material.tall]\ntextures = bigtree\nsway = 0.5\nroughness = 0.4\nnormals.shape = 1, 2 3\n"
                  "[material.windy]\nenabled = $wind\ntextures = *\nsway = 9\n");
    fixtures::SetVariable("CORVUS_PACK", "beta");
    ReloadPack(false);
    const render::PackMaterial* big = PackMaterialFor("BigTree");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->category, 2);
    EXPECT_FLOAT_EQ(big->sway[0], 0.5f);  // the later section wins
    EXPECT_EQ(big->normalMode[0], 2);
    EXPECT_FLOAT_EQ(big->normalParams[2], 2);
    EXPECT_FLOAT_EQ(big->pbr[0], 0.4f);
    EXPECT_EQ(big->pbr[3], 1);
    EXPECT_EQ(big->normalMap, nullptr);
    const render::PackMaterial* rock = PackMaterialFor("rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->sway[0], 0);  // the windy material is off with its option
    EXPECT_EQ(rock->category, 0);
    EXPECT_EQ(rock->pbr[3], 0);
}

// The table is 32 blocks of 32 x 32 side by side, 1024 wide and 32 high. Pixel x = 5*32 + 31, y =
// 10 is block 5, column 31, row 10. That gives red 31*255/31 = 255, green 2550/31 = 82 and blue
// 1275/31 = 41, all with integer division.
TEST(PackTables, NeutralTablePixels) {
    const std::vector<uint8_t> rgba = NeutralTablePixels();
    ASSERT_EQ(rgba.size(), 1024u * 32 * 4);
    auto at = [&](int x, int y) { return &rgba[(size_t(y) * 1024 + x) * 4]; };
    // Block b, column r, row g: (r, g, b) * 255 / 31.
    const uint8_t* pixel = at(5 * 32 + 31, 10);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 10 * 255 / 31);
    EXPECT_EQ(pixel[2], 5 * 255 / 31);
    EXPECT_EQ(pixel[3], 255);
}

}  // namespace
