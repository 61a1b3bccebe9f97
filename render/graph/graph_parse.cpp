// pipeline.ini into the graph model: sections in file order, keywords from
// tables, then the cross-checks of outputs and inputs against the targets.

#include <cctype>
#include <unordered_map>
#include <unordered_set>

#include "render/graph/graph_expressions.h"
#include "render/graph/graph_ini.h"
#include "render/graph/graph_model.h"
#include "render/graph/graph_reports.h"
#include "startup/log.h"

namespace render::graph {

namespace {

// A keyword and its value; the tables below map lower-case words from pipeline.ini to enums and GL
// constants.
template <typename T>
struct Word {
    const char* word;
    T value;
};

constexpr Word<TargetFormat> kFormats[] = {
    {"rgba16f", TargetFormat::Rgba16f}, {"rgba8", TargetFormat::Rgba8},     {"rgba32f", TargetFormat::Rgba32f},
    {"r8", TargetFormat::R8},           {"r16f", TargetFormat::R16f},       {"r32f", TargetFormat::R32f},
    {"rg16f", TargetFormat::Rg16f},     {"rg32f", TargetFormat::Rg32f},     {"r11g11b10f", TargetFormat::R11g11b10f},
    {"depth", TargetFormat::Depth},     {"depth32f", TargetFormat::Depth32f},
};
constexpr Word<PassType> kTypes[] = {
    {"scene", PassType::Scene}, {"fullscreen", PassType::Fullscreen}, {"copy", PassType::Copy}};
constexpr Word<ClearMode> kClears[] = {{"none", ClearMode::None},   {"all", ClearMode::All},
                                       {"color", ClearMode::Color}, {"depth", ClearMode::Depth},
                                       {"game", ClearMode::Game}};
constexpr Word<PassView> kViews[] = {
    {"camera", PassView::Camera}, {"cascades", PassView::Cascades}, {"far", PassView::Far}};
constexpr Word<GLenum> kBlendFactors[] = {
    {"zero", GL_ZERO},
    {"one", GL_ONE},
    {"src_alpha", GL_SRC_ALPHA},
    {"one_minus_src_alpha", GL_ONE_MINUS_SRC_ALPHA},
    {"dst_alpha", GL_DST_ALPHA},
    {"one_minus_dst_alpha", GL_ONE_MINUS_DST_ALPHA},
    {"src_color", GL_SRC_COLOR},
    {"one_minus_src_color", GL_ONE_MINUS_SRC_COLOR},
    {"dst_color", GL_DST_COLOR},
    {"one_minus_dst_color", GL_ONE_MINUS_DST_COLOR},
};

// Compares exactly, so callers lower the word first; on a miss the value is left as it was and the
// caller picks the fallback.
template <typename T, size_t N>
bool LookUp(const Word<T> (&table)[N], const std::string& word, T& value) {
    for (const Word<T>& row : table)
        if (word == row.word) {
            value = row.value;
            return true;
        }
    return false;
}

// Zero counts as false, and so does text that ParseDecimal rejects; any other number is true.
bool Flag(const IniSection& section, std::string_view key, const char* fallback) {
    double value = 0;
    return ParseDecimal(section.Get(key, fallback), value) && value != 0;
}

// Comma-separated names, trimmed and lower-cased; empty ones dropped.
std::vector<std::string> SplitList(std::string_view text, char separator) {
    std::vector<std::string> items;
    size_t start = 0;
    // Running on to i == size flushes the last item: "Blur| Scene.Depth" split at '|' gives "blur"
    // and "scene.depth", and "a,,b" gives two items.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != separator) continue;
        std::string item = Lower(TrimBlanks(text.substr(start, i - start)));
        if (!item.empty()) items.push_back(std::move(item));
        start = i + 1;
    }
    return items;
}

// Matches "u_time" and "uTime"; "u_", "user" and "Utime" are not uniform keys.
bool IsUniformKey(const std::string& key) {
    return (key.size() > 2 && key[0] == 'u' && key[1] == '_') ||
           (key.size() > 1 && key[0] == 'u' && std::isupper(static_cast<unsigned char>(key[1])));
}

GLenum BlendFactor(const std::string& word) {
    // An unknown or empty word is reported and becomes GL_ONE: a blend of just "one" leaves the
    // destination empty, so the destination is also GL_ONE.
    GLenum factor = GL_ONE;
    if (!LookUp(kBlendFactors, word, factor)) Report("unknown blend factor " + word);
    return factor;
}

Target ReadTarget(const IniSection& section, std::string name) {
    Target target;
    target.name = std::move(name);
    target.sizeText = section.Get("size", "");
    target.scaleText = section.Get("scale", "1");
    target.screen = Flag(section, "screen", "0");
    const std::string format = Lower(section.Get("format", "rgba16f"));
    if (!LookUp(kFormats, format, target.format)) {
        Report("[" + section.name + "] unknown format " + format);
        target.format = TargetFormat::Rgba16f;
    }
    // Depth formats take no layers and no extra depth buffer; layered targets take no depth buffer
    // or history, and only layered targets take mipmaps.
    target.depthFormat = target.format == TargetFormat::Depth || target.format == TargetFormat::Depth32f;
    double layers = 0;
    // Layers are truncated and capped: "2.5" gives 2 and "600" gives 512; zero, a negative number
    // or unparseable text keeps a 2D texture.
    if (!target.depthFormat && ParseDecimal(section.Get("layers", "0"), layers) && layers > 0)
        target.layers = layers > kMaxLayers ? kMaxLayers : int(layers);
    target.depthBuffer = !target.depthFormat && target.layers == 0 && Flag(section, "depth", "0");
    target.history = target.layers == 0 && Flag(section, "history", "0");
    target.compare = target.depthFormat && Flag(section, "compare", "0");
    // The filter defaults to nearest only for a depth target without compare; any written value
    // other than "nearest" means linear.
    const char* filter = target.depthFormat && !target.compare ? "nearest" : "linear";
    target.linear = Lower(section.Get("filter", filter)) != "nearest";
    target.mipmaps = target.layers > 0 && Flag(section, "mipmaps", "0");
    target.repeat = Lower(section.Get("wrap", "clamp")) == "repeat";
    return target;
}

Pass ReadPass(const IniSection& section, std::string name) {
    Pass pass;
    pass.name = std::move(name);
    const std::string type = Lower(section.Get("type", "fullscreen"));
    if (!LookUp(kTypes, type, pass.type)) {
        Report("[" + section.name + "] unknown type " + type);
        // The pass is still returned, but ParseGraph drops it because typeKnown is false.
        pass.typeKnown = false;
    }
    pass.condition = section.Get("if", "");
    pass.outputs = SplitList(section.Get("output", ""), ',');
    const std::string draws = Lower(section.Get("draws", "main"));
    // Any draws word other than depth or shadow, misspellings included, means main, and no report
    // is made.
    pass.draws = draws == "depth" ? DrawList::Depth : draws == "shadow" ? DrawList::Shadow : DrawList::Main;
    // The default view depends on draws, so draws must be read first; an unknown view falls back
    // to camera without a report.
    const std::string view = Lower(section.Get("view", pass.draws == DrawList::Shadow ? "cascades" : "camera"));
    if (!LookUp(kViews, view, pass.view)) pass.view = PassView::Camera;
    // Scene passes clear all by default and other passes clear nothing; an unknown clear word
    // means none.
    const std::string clear = Lower(section.Get("clear", pass.type == PassType::Scene ? "all" : "none"));
    if (!LookUp(kClears, clear, pass.clear)) pass.clear = ClearMode::None;
    pass.depthFrom = Lower(section.Get("depthfrom", ""));
    pass.fragment = section.Get("fragment", "");
    const std::string blend = Lower(section.Get("blend", "none"));
    // A blend such as "src_alpha one_minus_src_alpha" is split at the first blank: the source
    // comes from the first word and the destination from the trimmed rest.
    if (blend != "none" && !blend.empty()) {
        const size_t blank = blend.find_first_of(" \t");
        pass.blend = true;
        pass.blendSource = BlendFactor(blend.substr(0, blank));
        pass.blendDestination =
            BlendFactor(blank == std::string::npos ? std::string() : std::string(TrimBlanks(blend.substr(blank))));
    }
    pass.depthWrite = Lower(section.Get("depth", "none")) == "write";
    pass.once = Flag(section, "once", "0");

    // A repeated input or uniform key keeps its first entry, matching Find; the "input:" and
    // "uniform:" prefixes keep the two kinds apart in one set.
    std::unordered_set<std::string> seen;
    for (const auto& [key, value] : section.entries) {
        const std::string lower = Lower(key);
        if (lower == "input" || lower.rfind("input.", 0) == 0) {
            // The sampler is cut from the key as written, so "Input.Tex" matches by its lower-case
            // form yet keeps the sampler "Tex"; a bare "input" gives an empty sampler.
            std::string sampler = lower == "input" ? std::string() : std::string(TrimBlanks(key.substr(6)));
            if (!seen.insert("input:" + sampler).second) continue;
            pass.inputs.push_back({std::move(sampler), SplitList(value, '|')});
        } else if (IsUniformKey(key)) {
            if (!seen.insert("uniform:" + key).second) continue;
            pass.uniforms.push_back({key, value});
        }
    }
    return pass;
}

// Every output and input source names a target (or a built-in or pack
// texture).
void CheckNames(const Graph& graph) {
    std::unordered_set<std::string> names;
    for (const Target& target : graph.targets) names.insert(target.name);
    for (const Pass& pass : graph.passes) {
        // The name "destination" needs no target; a fault is only reported, and the pass keeps its
        // outputs.
        for (const std::string& output : pass.outputs)
            if (output != "destination" && !names.count(output))
                Report("[pass." + pass.name + "] output " + output + " is no target");
        for (const PassInput& input : pass.inputs)
            for (const std::string& source : input.sources) {
                // Sources with a builtin: or texture: prefix are not checked here.
                if (source.rfind("builtin:", 0) == 0 || source.rfind("texture:", 0) == 0) continue;
                // Only the part before the first dot must be a target: "scene.depth" checks
                // "scene".
                if (!names.count(source.substr(0, source.find('.'))))
                    Report("[pass." + pass.name + "] input " + source + " is no target");
            }
    }
}

}  // namespace

// Compares exactly, so the name must already be lower case; the first target in file order is
// returned.
Target* Graph::FindTarget(std::string_view lowerName) {
    for (Target& target : targets)
        if (target.name == lowerName) return &target;
    return nullptr;
}

Pass* Graph::MainScenePass() {
    for (Pass& pass : passes)
        if (pass.typeKnown && pass.type == PassType::Scene && pass.draws == DrawList::Main && !pass.outputs.empty())
            return &pass;
    return nullptr;
}

Graph ParseGraph(std::string_view text) {
    Graph graph;
    std::unordered_set<std::string> targetNames;
    for (const IniSection& section : ReadGraphIni(text)) {
        // A repeated [pipeline] section overrides only the keys it sets, because each fallback is
        // the value so far; [shadows] works the same way except for cascades, whose fallback is
        // always 4.
        if (section.name == "pipeline") {
            graph.jitter = section.Get("jitter", graph.jitter);
            graph.renderScale = section.Get("renderscale", graph.renderScale);
        } else if (section.name == "shadows") {
            ShadowSettings& shadows = graph.shadows;
            double cascades = 4;
            // Cascades are truncated and clamped to 1..4: "2.7" gives 2 and "9" gives 4, while
            // unparseable text keeps the current count.
            if (ParseDecimal(section.Get("cascades", "4"), cascades))
                shadows.cascades = cascades < 1 ? 1 : cascades > 4 ? 4 : int(cascades);
            shadows.distance = section.Get("distance", shadows.distance);
            shadows.split = section.Get("split", shadows.split);
            shadows.reach = section.Get("reach", shadows.reach);
            shadows.alternate = section.Get("alternate", shadows.alternate);
            shadows.far = section.Get("far", shadows.far);
            shadows.offset = section.Get("offset", shadows.offset);
        } else if (section.name.rfind("target.", 0) == 0) {
            // The name after "target." (7 characters) is already lower case, because section names
            // are lowered.
            std::string name = section.name.substr(7);
            // A repeated target section is one target: the later one is dropped.
            if (targetNames.insert(name).second) graph.targets.push_back(ReadTarget(section, std::move(name)));
        } else if (section.name.rfind("pass.", 0) == 0) {
            // This is set even when the pass is later dropped for an unknown type, so the summary
            // is still logged.
            graph.hasPassSection = true;
            Pass pass = ReadPass(section, section.name.substr(5));
            if (pass.typeKnown) graph.passes.push_back(std::move(pass));
        }
    }
    // Names are checked after all sections are read, so a pass may name a target declared further
    // down.
    CheckNames(graph);
    if (graph.hasPassSection) PortLog("pipeline: %d targets, %d passes", int(graph.targets.size()), int(graph.passes.size()));
    return graph;
}

}  // namespace render::graph
