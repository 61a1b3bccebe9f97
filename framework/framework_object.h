#pragma once
// The base of the framework-style classes (value and collection classes, the
// browser, fonts, the game objects): objects placed in blocks of the memory
// service, answering interface id 1 and their own id.
//
// Each live object holds a reference to the memory service, so its count
// tells how many framework objects are alive. The final Release runs the
// destructor (which releases what the object holds), frees the block with the
// service's Free and drops the service reference.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

#include "framework/memory.h"
#include "framework/unknown.h"

template <class Interface, std::uint8_t kOwnId>
class FrameworkObject : public Interface {
public:
    VeResult QueryInterface(std::uint32_t id, void** out) override {
        if (!out) return kVeFail;
        std::uint8_t wanted = InterfaceByte(id);
        if (wanted != kIidUnknown && wanted != kOwnId) {
            *out = nullptr;
            return kVeNoInterface;
        }
        *out = static_cast<Interface*>(this);
        ++references_;
        return kVeOk;
    }
    std::uint32_t AddRef() override { return ++references_; }
    std::uint32_t Release() override {
        if (--references_ > 0) return references_;
        void* block = dynamic_cast<void*>(this);
        this->~FrameworkObject();
        IVeMemory& memory = PortMemory::Instance();
        memory.Free(block);
        memory.Release();
        return 0;
    }

protected:
    FrameworkObject() = default;
    // Declared after the interface's slots, so the slot order stays intact.
    virtual ~FrameworkObject() = default;
    // For operations that behave differently while others hold the object.
    std::uint32_t References() const { return references_; }

private:
    std::uint32_t references_ = 1;
};

// The create function of a framework-style class T (a FrameworkObject):
// refuses an outer object, places a new T in a block of the memory service and
// hands it out holding one reference.
template <class T, class... Args>
VeResult CreateFrameworkObject(IVeUnknown* outer, IVeUnknown** out, Args&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t), "memory service blocks are malloc-aligned");
    if (!out) return kVeFail;
    *out = nullptr;
    if (outer) return kVeNoAggregation;
    IVeMemory& memory = PortMemory::Instance();
    memory.AddRef();
    void* block = memory.Alloc(sizeof(T));
    if (!block) {
        memory.Release();
        return kVeOutOfMemory;
    }
    *out = new (block) T(std::forward<Args>(args)...);
    return kVeOk;
}
