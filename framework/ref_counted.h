#pragma once
// Reference counting of the platform layer's own classes (PortOS, PortSound,
// PortImage, ...). Unlike the framework-style classes these answer every
// interface id with the object itself: callers always ask for the interface
// they expect, and none depends on a refusal. They live on the ordinary heap.

#include <cstdint>

#include "framework/unknown.h"

template <class Interface>
class RefCounted : public Interface {
public:
    VeResult QueryInterface(std::uint32_t, void** out) override {
        if (!out) return kVeFail;
        *out = static_cast<Interface*>(this);
        ++references_;
        return kVeOk;
    }
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override {
        if (--references_ > 0) return references_;
        delete this;
        return 0;
    }

protected:
    RefCounted() = default;
    // Declared after the interface's slots, so the slot order stays intact.
    virtual ~RefCounted() = default;

private:
    std::uint32_t references_ = 1;
};
