// pipeline.ini's numbers, conditions, sizes and sections, without a context.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "render/gl/sampler_units.h"
#include "render/graph/graph_expressions.h"
#include "render/graph/graph_model.h"
#include "render/graph/graph_reports.h"
#include "render/graph/graph_state.h"
#include "tests/fixtures/log_capture.h"

namespace {

using namespace render::graph;

// Variables backed by a map; std::less<> lets find take the string_view without building a
// std::string. Find leaves value untouched and returns false when the name is absent, which the
// fault test expects to be reported and counted as zero.
class MapVariables : public Variables {
public:
    // Lookups are exact, so keys are kept in lower case to match the lower-cased names that the
    // "TAA" case expects.
    std::map<std::string, double, std::less<>> values;
    bool Find(std::string_view name, double& value) const override {
        auto it = values.find(name);
        if (it == values.end()) return false;
        value = it->second;
        return true;
    }
};

// Base values for most expectations below: taa on, ssao off, bloomstrength 0.04, and a width and
// height of 640 by 480.
MapVariables Vars() {
    MapVariables vars;
    vars.values = {{"taa", 1}, {"ssao", 0}, {"bloomstrength", 0.04}, {"width", 640}, {"height", 480}};
    return vars;
}

// Traced: "$taa & !$ssao" with taa 1 and ssao 0 is 1 & !0, which is true. "$a & $b | $c" with a 0,
// b 1 and c 1 must be true, which rules out reading it as 0 & (1 | 1); with c 0 it is false. Empty
// or blank text is true, and so is any nonzero number such as 0.5.
TEST(GraphExpressions, Conditions) {
    struct Case {
        const char* condition;
        std::map<std::string, double, std::less<>> values;
        bool expected;
    };
    const Case cases[] = {
        {"$taa & !$ssao", {{"taa", 1}, {"ssao", 0}}, true},
        {"$taa & !$ssao", {{"taa", 1}, {"ssao", 1}}, false},
        {"$taa & !$ssao", {{"taa", 0}, {"ssao", 0}}, false},
        {"", {}, true},
        {"   ", {}, true},
        {"! ! $taa", {{"taa", 1}}, true},
        {"$a & $b | $c", {{"a", 0}, {"b", 1}, {"c", 1}}, true},
        {"$a & $b | $c", {{"a", 0}, {"b", 1}, {"c", 0}}, false},
        {"0.5", {}, true},
        {"!0", {}, true},
        {"TAA", {{"taa", 2}}, true},  // names compare in lower case
    };
    // A fresh MapVariables for each case keeps one case's names out of the next.
    for (const Case& c : cases) {
        MapVariables vars;
        vars.values = c.values;
        EXPECT_EQ(EvaluateCondition(c.condition, vars), c.expected) << c.condition;
    }
}

// Items split on commas or whitespace, and spaces around operators are optional, so "$width/2
// $height/2" is two items, 320 and 240. The first case is 0.04 * 2 / 4 = 0.02. Five numbers give a
// count of 4, so the list stops at four items, the size of out. Empty text gives none.
TEST(GraphExpressions, NumbersAndLists) {
    const MapVariables vars = Vars();
    struct Case {
        const char* text;
        int count;
        float values[4];
    };
    const Case cases[] = {
        {"$bloomstrength * 2 /4", 1, {0.02f}},
        {"$width /2, $height /2", 2, {320, 240}},
        {"$width/2 $height/2", 2, {320, 240}},
        {"2 * 3", 1, {6}},
        {"2* 3", 1, {6}},
        {"1 2 3 4 5", 4, {1, 2, 3, 4}},
        {"1,2", 2, {1, 2}},
        {"", 0, {}},
    };
    for (const Case& c : cases) {
        float out[4];
        // ASSERT ends the test on a wrong count before entries of out that were never written are
        // read.
        ASSERT_EQ(EvaluateNumberList(c.text, vars, out), c.count) << c.text;
        for (int i = 0; i < c.count; ++i) EXPECT_FLOAT_EQ(out[i], c.values[i]) << c.text << " item " << i;
    }
}

// The same faults are repeated over three rounds, yet each message must still be logged once. An
// unknown $name counts as 0, and division by zero keeps a value of 0. Non-finite results and text
// that is no number give no value at all. An unknown name in a condition reads as false.
TEST(GraphExpressions, FaultsReportOnceAndCountAsZero) {
    // Reports already made are remembered, so they are forgotten first; otherwise a message logged
    // by an earlier test would count 0 here.
    ForgetReports();
    LogCapture log;
    const MapVariables vars = Vars();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(EvaluateNumber("$nothing * 3", vars).value, 0);
        const Number divided = EvaluateNumber("4 /0", vars);
        EXPECT_TRUE(divided.has);
        EXPECT_EQ(divided.value, 0);
        // 1e300 squared overflows a double to infinity.
        EXPECT_FALSE(EvaluateNumber("1e300 * 1e300", vars).has);  // non-finite: no value
        EXPECT_FALSE(EvaluateNumber("inf", vars).has);
        EXPECT_FALSE(EvaluateCondition("$mystery", vars));
        EXPECT_FALSE(EvaluateNumber("foo", vars).has);
    }
    EXPECT_EQ(log.Count("pipeline: unknown value $nothing"), 1);
    EXPECT_EQ(log.Count("pipeline: division by zero: /0"), 1);
    EXPECT_EQ(log.Count("pipeline: unknown condition $mystery"), 1);
    // One line each for "1e300 * 1e300" and "inf"; "foo" gives no value without adding to this
    // count.
    EXPECT_EQ(log.CountStartingWith("pipeline: not a finite number"), 2);
}

TEST(GraphExpressions, LongInputsStayLinear) {
    const MapVariables vars = Vars();
    std::string product;
    // One 1 followed by 999 factors of 1.0001 gives 1.0001^999, about e^0.0999, which is 1.1051.
    for (int i = 0; i < 1000; ++i) product += i ? " * 1.0001" : "1";
    EXPECT_NEAR(EvaluateNumber(product, vars).value, 1.1051, 1e-3);
    std::string condition;
    // Every one of the 20000 "$taa&" terms is 1 and the closing !$ssao is !0, so the whole chain
    // is true.
    for (int i = 0; i < 20000; ++i) condition += "$taa&";
    condition += "!$ssao";
    EXPECT_TRUE(EvaluateCondition(condition, vars));
    // A single number of 1,048,576 digits still counts as one item.
    const std::string longLine(1 << 20, '7');
    float out[4];
    EXPECT_EQ(EvaluateNumberList(longLine, vars, out), 1);
}

// The window is 640 by 480 and the render size 320 by 240. One number sets both sides. $width is
// the window width, so "$width /2" gives 320. An empty size takes the render size times the scale,
// 320 * 0.5 = 160. "screen" takes the window size. Text with no value falls back to 320 by 240.
// Each side is clamped into 1..8192, the limit passed to TargetSize.
TEST(GraphSizes, SizeTexts) {
    ForgetReports();
    LogCapture log;
    GraphState& state = State();
    state.windowWidth = 640;
    state.windowHeight = 480;
    state.renderWidth = 320;
    state.renderHeight = 240;
    struct Case {
        const char* size;
        const char* scale;
        bool screen;
        int width, height;
    };
    const Case cases[] = {
        {"512", "1", false, 512, 512},
        {"$width /2, $height /2", "1", false, 320, 240},
        {"", "0.5", false, 160, 120},
        {"screen", "1", true, 640, 480},
        {"foo", "1", false, 320, 240},
        {"100000 7", "1", false, 8192, 7},
        {"-5", "1", false, 1, 1},
    };
    // A second round repeats every case, so the check below can show that the foo report appears
    // only once.
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            Target target;
            target.name = "t";
            target.sizeText = c.size;
            target.scaleText = c.scale;
            target.screen = c.screen;
            int width = 0, height = 0;
            TargetSize(target, state, 8192, &width, &height);
            EXPECT_EQ(width, c.width) << c.size;
            EXPECT_EQ(height, c.height) << c.size;
        }
    EXPECT_EQ(log.Count("pipeline: target t: size \"foo\" has no value; screen size used"), 1);

    int width = 0, height = 0;
    // 641 * 0.5 = 320.5 and 481 * 0.5 = 240.5 come out as 321 and 241.
    RenderSize(641, 481, 0.5f, &width, &height);
    EXPECT_EQ(width, 321);
    EXPECT_EQ(height, 241);
}

// The text mixes CRLF and LF line endings. It has a line before any section, and ";" comments both
// at the start of a line and after a value. Each expectation below checks what was kept, dropped,
// clamped or reported.
TEST(GraphParse, SectionsKeysAndReports) {
    ForgetReports();
    LogCapture log;
    const Graph graph = ParseGraph(
        "; a comment\r\n"
        "junk before any section = dropped\n"
        "[pipeline]\njitter = $taa ; trailing comment\nrenderscale = 0.5\n"
        "[shadows]\ncascades = 9\n"
        "[target.Color]\nformat = RGBA8\nhistory = 1\n"
        "[target.ao]\nformat = r9g9\nsize = $width /2, $height /2\n"
        "[target.depth]\nformat = depth\n"
        "[target.vol]\nlayers = 9999\nhistory = 1\nmipmaps = 1\n"
        "[pass.Main]\ntype = scene\noutput = color, depth\ninput.u_aoMap = ao | builtin:white\nuGain = 1 2\n"
        "u_Tint = 0.5\nunrelated = 3\n"
        "[pass.bad]\ntype = sideways\n"
        "[pass.post]\nfragment = tonemap\ninput.u_scene = color.prev | ghost | builtin:white\n"
        "output = destination, nowhere\nblend = src_alpha sideways\n");
    // The trailing comment and the spaces before it are cut from the value.
    EXPECT_EQ(graph.jitter, "$taa");
    EXPECT_EQ(graph.renderScale, "0.5");
    // Nine cascades are clamped to 4.
    EXPECT_EQ(graph.shadows.cascades, 4);
    ASSERT_EQ(graph.targets.size(), 4u);
    // Section names are lowered, so [target.Color] becomes color.
    EXPECT_EQ(graph.targets[0].name, "color");
    EXPECT_EQ(graph.targets[0].format, TargetFormat::Rgba8);
    EXPECT_TRUE(graph.targets[0].history);
    // The unknown format r9g9 falls back to Rgba16f and is reported.
    EXPECT_EQ(graph.targets[1].format, TargetFormat::Rgba16f);
    EXPECT_TRUE(graph.targets[2].depthFormat);
    EXPECT_FALSE(graph.targets[2].linear);  // depth without compare: nearest
    // 9999 layers are clamped to kMaxLayers.
    EXPECT_EQ(graph.targets[3].layers, kMaxLayers);
    EXPECT_FALSE(graph.targets[3].history);  // layered targets keep no history
    EXPECT_TRUE(graph.targets[3].mipmaps);

    ASSERT_EQ(graph.passes.size(), 2u);  // the pass of unknown type is skipped
    const Pass& main = graph.passes[0];
    EXPECT_EQ(main.type, PassType::Scene);
    // A scene pass with no clear key clears everything.
    EXPECT_EQ(main.clear, ClearMode::All);
    ASSERT_EQ(main.inputs.size(), 1u);
    EXPECT_EQ(main.inputs[0].sampler, "u_aoMap");
    // Alternatives split on "|" and are trimmed. ao is a target, and builtin:white is kept as
    // written.
    EXPECT_EQ(main.inputs[0].sources, (std::vector<std::string>{"ao", "builtin:white"}));
    // uGain and u_Tint become uniforms in file order, while unrelated does not.
    ASSERT_EQ(main.uniforms.size(), 2u);
    EXPECT_EQ(main.uniforms[0].name, "uGain");
    EXPECT_EQ(main.uniforms[1].name, "u_Tint");
    const Pass& post = graph.passes[1];
    // pass.post has no type key, yet it parses as Fullscreen.
    EXPECT_EQ(post.type, PassType::Fullscreen);
    EXPECT_EQ(post.blendSource, GLenum(GL_SRC_ALPHA));
    // The unknown second blend factor becomes GL_ONE and is reported.
    EXPECT_EQ(post.blendDestination, GLenum(GL_ONE));

    EXPECT_EQ(log.Count("pipeline: [target.ao] unknown format r9g9"), 1);
    EXPECT_EQ(log.Count("pipeline: [pass.bad] unknown type sideways"), 1);
    EXPECT_EQ(log.Count("pipeline: unknown blend factor sideways"), 1);
    EXPECT_EQ(log.Count("pipeline: [pass.post] output nowhere is no target"), 1);
    // color.prev draws no report here; ghost does.
    EXPECT_EQ(log.Count("pipeline: [pass.post] input ghost is no target"), 1);
    // The summary counts only the targets and passes that were kept.
    EXPECT_EQ(log.Count("pipeline: 4 targets, 2 passes"), 1);
}

// With no [pass.*] section, no "targets," summary line is written, even though a target was
// parsed.
TEST(GraphParse, WithoutPassSectionsNothingIsCounted) {
    LogCapture log;
    const Graph graph = ParseGraph("[target.a]\n[pipeline]\njitter = 1\n");
    EXPECT_EQ(graph.targets.size(), 1u);
    EXPECT_EQ(log.CountContaining("targets,"), 0);
}

// All 10000 copy passes are kept.
TEST(GraphParse, HostileTextsEndQuickly) {
    LogCapture log;
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "[pass.p" + std::to_string(i) + "]\ntype = copy\ninput = t" + std::to_string(i) + "\n";
    const Graph graph = ParseGraph(many);
    EXPECT_EQ(graph.passes.size(), 10000u);
    // The explicit length of 16 keeps the embedded zero bytes in the text. The test only checks
    // that there is no fatal failure.
    const std::string binary("\0\xff[\x01=\n[pass.x]\n\0=\0", 16);
    EXPECT_NO_FATAL_FAILURE(ParseGraph(binary));
}

// With 16 units, every name lands in 1..15, never on unit 0 and never on 4, which u_shadowMap
// holds. Once the free units run out, each further name shares a unit and logs one line naming it:
// 40 - 7 = 33 lines, with the last name sharing unit 15.
TEST(GraphSamplers, FortyNamesExhaustTheUnits) {
    ForgetReports();
    LogCapture log;
    int last = -1;
    for (int i = 0; i < 40; ++i) {
        const int unit = AssignSamplerUnit("u_many" + std::to_string(i), 16);
        EXPECT_GE(unit, 1);
        EXPECT_LT(unit, 16);
        EXPECT_NE(unit, 4);  // u_shadowMap's
        last = unit;
    }
    EXPECT_EQ(last, 15);
    EXPECT_EQ(AssignSamplerUnit("u_many39", 16), 15);  // known names keep their unit, unreported
    EXPECT_EQ(AssignSamplerUnit("u_shadowMap", 16), 4);
    // Units 1-3 and 12-15 were free: seven names got their own.
    EXPECT_EQ(log.CountStartingWith("pipeline: too many sampler names; "), 33);
    EXPECT_EQ(log.Count("pipeline: too many sampler names; u_many39 shares unit 15"), 1);
}

}  // namespace
