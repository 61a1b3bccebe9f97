/*
 * A process-wide table from sampler names to texture units, created on first use as a
 * function-local static. Each function walks it linearly and matches names exactly.
 */
#include "render/gl/sampler_units.h"

#include <string>
#include <vector>

namespace render {

namespace {

struct NamedUnit {
    std::string name;
    int unit;
};

// Unit 0 is the material texture.
std::vector<NamedUnit>& Units() {
    static std::vector<NamedUnit> units = {
        {"u_shadowMap", 4}, {"u_aoMap", 5},      {"u_skyLut", 6},      {"u_depthMap", 7},
        {"u_prevColor", 8}, {"u_cloudShape", 9}, {"u_normalMap", 10}, {"u_specularMap", 11},
    };
    return units;
}

}  // namespace

int SamplerUnit(const char* name) {
    if (!name) return -1;
    for (const NamedUnit& entry : Units())
        if (entry.name == name) return entry.unit;
    return -1;
}

void SetSamplerUnit(const char* name, int unit) {
    if (!name) return;
    for (NamedUnit& entry : Units())
        if (entry.name == name) {
            entry.unit = unit;
            return;
        }
    // A name not yet listed is appended, so later lookups and walks include it. A name already
    // listed is overwritten in place.
    Units().push_back({name, unit});
}

void ForEachSamplerUnit(void (*visit)(const char* name, int unit, void* context), void* context) {
    for (const NamedUnit& entry : Units()) visit(entry.name.c_str(), entry.unit, context);
}

}  // namespace render
