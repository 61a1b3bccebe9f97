/*
 * Provides the singleton registry identity and a global current-registry pointer that is stored
 * without reference counting.
 */
#include "framework/registry.h"

#include <type_traits>

namespace {

IVeUnknown* g_currentRegistry = nullptr;

}  // namespace

PortRegistry& PortRegistry::Instance() {
    // Fails compilation if the static below would need an exit-time destructor.
    static_assert(std::is_trivially_destructible_v<PortRegistry>);
    static PortRegistry registry;
    return registry;
}

VeResult PortRegistry::QueryInterface(std::uint32_t, void** out) {
    if (out) *out = nullptr;
    return kVeNoInterface;
}

IVeUnknown* CurrentRegistry() { return g_currentRegistry; }

void SetCurrentRegistry(IVeUnknown* registry) { g_currentRegistry = registry; }
