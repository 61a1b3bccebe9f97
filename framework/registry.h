#pragma once
// The registry identity handed to class registration functions and component
// libraries, and the framework's current registry.

#include <cstdint>

#include "framework/unknown.h"

// One static object standing for the class table: it answers no interface id
// and its reference count is always 1.
class PortRegistry final : public IVeUnknown {
public:
    static PortRegistry& Instance();

    VeResult QueryInterface(std::uint32_t id, void** out) override;
    std::uint32_t AddRef() override { return 1; }
    std::uint32_t Release() override { return 1; }

private:
    PortRegistry() = default;
};

// The registry of the open framework; null before OpenFramework and after
// CloseFramework.
IVeUnknown* CurrentRegistry();
void SetCurrentRegistry(IVeUnknown* registry);
