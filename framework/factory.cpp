// Instance creation: every framework object is made here.
//
// Ve_CreateInstance looks the class up through GetClassFactory, which wraps
// the class's create function in a short-lived PortFactory, and asks the
// factory for the interface the caller wants. Whether the class is missing or
// merely not ported, the caller gets kVeClassNotRegistered; the log tells the
// two apart. Both first-time log lines are per class and per process.

#include "framework/factory.h"

#include <new>

#include "startup/log.h"

namespace {

bool g_creationRequested[kClassCount] = {};
bool g_notPortedLogged[kClassCount] = {};

}  // namespace

VeResult PortFactory::QueryInterface(std::uint32_t id, void** out) {
    if (!out) return kVeFail;
    std::uint8_t wanted = InterfaceByte(id);
    if (wanted != kIidUnknown && wanted != kIidClassFactory) {
        *out = nullptr;
        return kVeNoInterface;
    }
    *out = static_cast<IVeClassFactory*>(this);
    ++references_;
    return kVeOk;
}

std::uint32_t PortFactory::AddRef() { return ++references_; }

std::uint32_t PortFactory::Release() {
    if (--references_ > 0) return references_;
    delete this;
    return 0;
}

VeResult PortFactory::CreateInstance(IVeUnknown* outer, std::uint32_t id, void** out) {
    if (!out) return kVeFail;
    *out = nullptr;
    IVeUnknown* object = nullptr;
    VeResult result = create_(outer, &object);
    if (VeFailed(result)) return result;
    if (!object) return kVeFail;
    if (InterfaceByte(id) == kIidNone) {
        *out = object;
        return kVeOk;
    }
    // A refused id leaves the creation reference as the last one, so the
    // object is destroyed right here.
    result = object->QueryInterface(id, out);
    object->Release();
    return result;
}

VeResult GetClassFactory(std::uint32_t classNumber, IVeClassFactory** out) {
    if (!out) {
        PortLog("GetClassFactory: no out pointer for %s", ClassName(classNumber));
        return kVeFail;
    }
    *out = nullptr;
    const RegisteredClass* registered = FindRegisteredClass(classNumber);
    if (!registered) {
        PortLog("class not registered: %s", ClassName(classNumber));
        return kVeClassNotRegistered;
    }
    if (!registered->create) {
        if (!g_notPortedLogged[classNumber]) {
            g_notPortedLogged[classNumber] = true;
            PortLog("class not ported: %s (%s)", registered->description, registered->progId);
        }
        return kVeClassNotRegistered;
    }
    *out = new (std::nothrow) PortFactory(registered->create);
    return *out ? kVeOk : kVeOutOfMemory;
}

VeResult Ve_CreateInstance(std::uint32_t classNumber, std::uint32_t id, void** out) {
    if (!out) {
        PortLog("Ve_CreateInstance: no out pointer for %s", ClassName(classNumber));
        return kVeFail;
    }
    *out = nullptr;
    if (classNumber < kClassCount && !g_creationRequested[classNumber]) {
        g_creationRequested[classNumber] = true;
        PortLog("Ve_CreateInstance: %s", ClassName(classNumber));
    }
    IVeClassFactory* factory = nullptr;
    VeResult result = GetClassFactory(classNumber, &factory);
    if (VeFailed(result)) return result;
    result = factory->CreateInstance(nullptr, id, out);
    factory->Release();
    return result;
}
