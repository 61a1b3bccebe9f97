#pragma once
// Instance creation: class factories and Ve_CreateInstance. See factory.cpp.

#include <cstdint>

#include "framework/class_table.h"
#include "framework/unknown.h"

struct IVeClassFactory : IVeUnknown {
    // Makes a new object and hands it out as interface `id`; with id 0 the
    // object itself, holding the creation reference. `outer` must be null.
    virtual VeResult CreateInstance(IVeUnknown* outer, std::uint32_t id, void** out) = 0;
};

// The factory of one class, living for one creation or as long as its holder
// keeps it (ObjHash keeps factories for its value classes).
class PortFactory final : public IVeClassFactory {
public:
    explicit PortFactory(VeCreateFunction create) : create_(create) {}

    VeResult QueryInterface(std::uint32_t id, void** out) override;
    std::uint32_t AddRef() override;
    std::uint32_t Release() override;
    VeResult CreateInstance(IVeUnknown* outer, std::uint32_t id, void** out) override;

private:
    VeCreateFunction create_;
    std::uint32_t references_ = 1;
};

// A new factory for a registered class that has a create function. Otherwise
// null and kVeClassNotRegistered, after logging "class not ported: ..." (the
// first time for that class) or "class not registered: ..." (every time).
VeResult GetClassFactory(std::uint32_t classNumber, IVeClassFactory** out);

// Creates an object of a class and hands it out as interface `id` (0: the
// object itself). Logs "Ve_CreateInstance: <class>" on the first request for
// each class of the table, whatever comes of it.
VeResult Ve_CreateInstance(std::uint32_t classNumber, std::uint32_t id, void** out);

// Ve_CreateInstance for a caller that knows the interface it asks for: the
// new object, or null when it cannot be made.
template <class Interface>
Interface* CreateInstanceAs(std::uint32_t classNumber, std::uint32_t id) {
    Interface* object = nullptr;
    if (VeFailed(Ve_CreateInstance(classNumber, id, reinterpret_cast<void**>(&object)))) return nullptr;
    return object;
}
