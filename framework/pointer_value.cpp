// Pointer (class 43): a boxed pointer that is not owned; whoever stores it
// keeps what it points to alive.

#include "framework/framework_object.h"
#include "framework/ive_values.h"

namespace {

class PointerValue final : public FrameworkObject<IVePointer, kIidPointer> {
public:
    VeResult Set(void* pointer) override {
        pointer_ = pointer;
        return kVeOk;
    }
    void* Get() override { return pointer_; }

private:
    void* pointer_ = nullptr;
};

}  // namespace

VeResult CreatePointerValue(IVeUnknown* outer, IVeUnknown** out) {
    return CreateFrameworkObject<PointerValue>(outer, out);
}
