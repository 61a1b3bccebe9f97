// A component library for the component-list tests. Built twice: with the
// two exports a component library needs, and without them. Either way it
// reports what was called through TestComponentCalls.

#include <cstdint>

// The framework's registry interface; only its pointer passes through here.
struct IVeUnknown;

namespace {

void* g_registry = nullptr;
int g_setComCalls = 0;
int g_registerCalls = 0;

}  // namespace

extern "C" {

#ifdef TEST_COMPONENT_WITH_EXPORTS
// The type the framework calls it through (a call through another type is
// undefined, and clang's sanitizer says so).
std::int32_t DllSetCOM(IVeUnknown* registry) {
    g_registry = registry;
    ++g_setComCalls;
    return 0;
}

std::int32_t DllRegisterServer() {
    ++g_registerCalls;
    return 0;
}
#endif

void TestComponentCalls(void** registry, int* setComCalls, int* registerCalls) {
    *registry = g_registry;
    *setComCalls = g_setComCalls;
    *registerCalls = g_registerCalls;
}

}  // extern "C"
