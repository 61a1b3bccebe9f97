// ObjHash (class 41): a COMHash with typed shortcuts for the boxed values.
//
// It wraps an inner COMHash and keeps the class factories of Int, Real,
// String and Pointer for its whole life, since the page model and the game
// create values by the thousand. A typed setter makes a new value object and
// stores it with Set, so whatever the key held before is released, whatever
// its class; a typed getter asks the stored object for the value's interface
// and falls back when the key is absent or holds another class.

#include "framework/class_ids.h"
#include "framework/factory.h"
#include "framework/framework_object.h"
#include "framework/ive_hash.h"
#include "framework/ive_values.h"

namespace {

enum ValueFactory { kIntFactory, kRealFactory, kStringFactory, kPointerFactory, kValueFactoryCount };

constexpr std::uint32_t kValueClasses[kValueFactoryCount] = {kClassInt, kClassReal, kClassString, kClassPointer};

class ObjHash final : public FrameworkObject<IVeObjHash, kIidObjHash> {
public:
    ~ObjHash() override {
        if (inner_) inner_->Release();
        for (IVeClassFactory* factory : factories_) {
            if (factory) factory->Release();
        }
    }

    VeResult Init() {
        void* inner = nullptr;
        VeResult result = Ve_CreateInstance(kClassComHash, kIidComHash, &inner);
        if (VeFailed(result)) return result;
        inner_ = static_cast<IVeComHash*>(inner);
        for (int i = 0; i < kValueFactoryCount; ++i) {
            result = GetClassFactory(kValueClasses[i], &factories_[i]);
            if (VeFailed(result)) return result;
        }
        return kVeOk;
    }

    VeResult Reset(std::uint32_t loadFactor) override { return inner_->Reset(loadFactor); }
    VeResult ForEach(VeHashVisitor visit, void* user) override { return inner_->ForEach(visit, user); }
    VeResult Remove(const char* key) override { return inner_->Remove(key); }

    VeResult SetInt(const char* key, std::int32_t value) override {
        return Store<IVeInt>(key, kIntFactory, kIidInt, [&](IVeInt* box) { box->Set(value); return kVeOk; });
    }
    std::int32_t GetInt(const char* key, std::int32_t fallback) override {
        return Read<IVeInt>(key, kIidInt, fallback, [](IVeInt* box) { return box->Get(); });
    }
    VeResult SetReal(const char* key, float value) override {
        return Store<IVeReal>(key, kRealFactory, kIidReal, [&](IVeReal* box) { return box->Set(value); });
    }
    float GetReal(const char* key, float fallback) override {
        return Read<IVeReal>(key, kIidReal, fallback, [](IVeReal* box) { return box->Get(); });
    }
    VeResult SetString(const char* key, const char* text) override {
        return Store<IVeString>(key, kStringFactory, kIidString, [&](IVeString* box) { return box->Set(text); });
    }
    const char* GetString(const char* key, const char* fallback) override {
        return Read<IVeString>(key, kIidString, fallback, [](IVeString* box) { return box->Get(); });
    }
    VeResult SetPointer(const char* key, void* pointer) override {
        return Store<IVePointer>(key, kPointerFactory, kIidPointer, [&](IVePointer* box) { return box->Set(pointer); });
    }
    void* GetPointer(const char* key, void* fallback) override {
        return Read<IVePointer>(key, kIidPointer, fallback, [](IVePointer* box) { return box->Get(); });
    }

    VeResult Set(const char* key, IVeUnknown* object) override { return inner_->Set(key, object); }
    IVeUnknown* Get(const char* key) override { return inner_->Get(key); }
    std::int32_t Contains(const char* key) override { return inner_->Contains(key); }
    std::int32_t GetCount() override { return inner_->GetCount(); }
    VeResult RemoveAll() override { return inner_->RemoveAll(); }

private:
    template <class Box, class Fill>
    VeResult Store(const char* key, ValueFactory factory, std::uint32_t id, Fill fill) {
        if (!key) return kVeFail;
        void* made = nullptr;
        VeResult result = factories_[factory]->CreateInstance(nullptr, id, &made);
        if (VeFailed(result)) return result;
        auto* box = static_cast<Box*>(made);
        result = fill(box);
        if (!VeFailed(result)) result = inner_->Set(key, box);
        if (VeFailed(result)) box->Release();
        return result;
    }

    template <class Box, class Value, class Take>
    Value Read(const char* key, std::uint32_t id, Value fallback, Take take) {
        IVeUnknown* object = inner_->Get(key);
        void* asked = nullptr;
        if (!object || VeFailed(object->QueryInterface(id, &asked)) || !asked) return fallback;
        auto* box = static_cast<Box*>(asked);
        Value value = take(box);
        box->Release();  // the table's own reference keeps the object alive
        return value;
    }

    IVeComHash* inner_ = nullptr;
    IVeClassFactory* factories_[kValueFactoryCount] = {};
};

}  // namespace

VeResult CreateObjHash(IVeUnknown* outer, IVeUnknown** out) {
    VeResult result = CreateFrameworkObject<ObjHash>(outer, out);
    if (VeFailed(result)) return result;
    result = static_cast<ObjHash*>(*out)->Init();
    if (VeFailed(result)) {
        (*out)->Release();
        *out = nullptr;
    }
    return result;
}
