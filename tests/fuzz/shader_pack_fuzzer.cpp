// One text as a shader pack's pipeline.ini: the pack reader (record,
// options, defines) and the render graph's reader, conditions, number
// lists and target sizing over it. Nothing may crash, hang or produce a
// size outside 1..8192.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "packs/pack_ini.h"
#include "packs/pack_record.h"
#include "render/graph/graph_model.h"
#include "render/graph/graph_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const packs::PackRecord record = packs::MakePackRecord("fuzz", "shaders/fuzz/", packs::ReadPackIni(text));
    (void)packs::DefinesText(record);
    for (const packs::PackOption& option : record.options) render::graph::State().options[option.name] = option.value;

    namespace graph = render::graph;
    graph::GraphState& state = graph::State();
    state.windowWidth = 640;
    state.windowHeight = 480;
    state.renderWidth = 320;
    state.renderHeight = 240;
    const graph::Graph parsed = graph::ParseGraph(text);
    (void)graph::EvaluateCondition(parsed.jitter, graph::TheVariables());
    float values[4];
    (void)graph::EvaluateNumberList(parsed.renderScale, graph::TheVariables(), values);
    for (const graph::Target& target : parsed.targets) {
        int width = 0, height = 0;
        graph::TargetSize(target, state, 8192, &width, &height);
        if (width < 1 || width > 8192 || height < 1 || height > 8192) std::abort();
    }
    for (const graph::Pass& pass : parsed.passes) {
        (void)graph::EvaluateCondition(pass.condition, graph::TheVariables());
        for (const graph::UniformSetting& uniform : pass.uniforms)
            (void)graph::EvaluateNumberList(uniform.value, graph::TheVariables(), values);
    }
    state.options.clear();
    return 0;
}
