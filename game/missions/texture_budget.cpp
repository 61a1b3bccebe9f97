// Texture down-scaling levels from the texture budget (texden.ini). The
// mission chooses them for the map, the objects and the planes before each
// part loads; the texture reader applies them per size class.

#include "game/missions/texture_budget.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "framework/ive_property.h"

namespace game {

TextureLevels ChooseTextureLevels(TextureCosts costs, std::int64_t budget) {
    TextureLevels levels = {0, 0, 0, 0};
    const auto total = [&costs] { return std::accumulate(costs.begin(), costs.end(), std::int64_t{0}); };
    const auto reduce = [&](int sizeClass) {
        ++levels[sizeClass];
        costs[sizeClass] /= 4;
    };
    int cursor = 0;
    // Every pass divides one cost by four, so the positive costs reach 0 and
    // the loop ends for any budget of 0 or more; a negative budget is met by
    // nothing and gets the deepest level everywhere.
    if (budget < 0) return {kMaxTextureHalvings, kMaxTextureHalvings, kMaxTextureHalvings, kMaxTextureHalvings};
    while (total() > budget) {
        cursor = cursor == 0 ? kTextureSizeClasses - 1 : cursor - 1;
        bool reduced = false;
        for (int sizeClass = 0; sizeClass <= cursor && !reduced; ++sizeClass) {
            if (total() - costs[sizeClass] + costs[sizeClass] / 4 <= budget) {
                reduce(sizeClass);
                reduced = true;
            }
        }
        if (!reduced) reduce(cursor);
    }
    for (int& level : levels) level = std::min(level, kMaxTextureHalvings);
    return levels;
}

TextureCosts ReadTextureCosts(IVeProperty* texden, const char* section) {
    static constexpr const char* kKeys[kTextureSizeClasses] = {"64", "128", "256", "512"};
    TextureCosts costs = {0, 0, 0, 0};
    if (!texden || !section || VeFailed(texden->SelectSection(section))) return costs;
    for (int sizeClass = 0; sizeClass < kTextureSizeClasses; ++sizeClass) {
        char text[64] = {};
        int value = 0;
        if (!VeFailed(texden->GetString(kKeys[sizeClass], text, sizeof text)) && std::sscanf(text, "%d", &value) == 1)
            costs[sizeClass] = value;
    }
    return costs;
}

}  // namespace game
