// Int (class 33): a boxed signed 32-bit integer.

#include "framework/framework_object.h"
#include "framework/ive_values.h"

namespace {

class IntValue final : public FrameworkObject<IVeInt, kIidInt> {
public:
    // Set returns the value it stored, so a caller can use the assignment's result directly.
    std::int32_t Set(std::int32_t value) override { return value_ = value; }
    std::int32_t Get() override { return value_; }

private:
    // A new Int holds 0 until Set is called.
    std::int32_t value_ = 0;
};

}  // namespace

VeResult CreateIntValue(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<IntValue>(outer, out); }
