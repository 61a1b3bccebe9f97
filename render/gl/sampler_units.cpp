#include "render/gl/sampler_units.h"

#include <string>
#include <vector>

namespace render {

namespace {

struct Entry {
    std::string name;
    int unit;
};

// Unit 0 is the material texture.
std::vector<Entry>& Units() {
    static std::vector<Entry> units = {
        {"u_shadowMap", 4}, {"u_aoMap", 5},      {"u_skyLut", 6},      {"u_depthMap", 7},
        {"u_prevColor", 8}, {"u_cloudShape", 9}, {"u_normalMap", 10}, {"u_specularMap", 11},
    };
    return units;
}

}  // namespace

int SamplerUnit(const char* name) {
    if (!name) return -1;
    for (const Entry& entry : Units())
        if (entry.name == name) return entry.unit;
    return -1;
}

void SetSamplerUnit(const char* name, int unit) {
    if (!name) return;
    for (Entry& entry : Units())
        if (entry.name == name) {
            entry.unit = unit;
            return;
        }
    Units().push_back({name, unit});
}

void ForEachSamplerUnit(void (*visit)(const char* name, int unit, void* context), void* context) {
    for (const Entry& entry : Units()) visit(entry.name.c_str(), entry.unit, context);
}

}  // namespace render
