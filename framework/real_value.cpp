// Real (class 52): a boxed 32-bit float.

#include "framework/framework_object.h"
#include "framework/ive_values.h"

namespace {

class RealValue final : public FrameworkObject<IVeReal, kIidReal> {
public:
    // Stores any float, NaN and infinities included, unchecked; it cannot fail, so the result is
    // always kVeOk.
    VeResult Set(float value) override {
        value_ = value;
        return kVeOk;
    }
    float Get() override { return value_; }

private:
    // Get returns 0.0 until the first Set.
    float value_ = 0.0f;
};

}  // namespace

VeResult CreateRealValue(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<RealValue>(outer, out); }
