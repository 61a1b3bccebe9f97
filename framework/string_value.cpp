// String (class 65): an owned copy of a text, kept in a block of the memory
// service so that string-heavy page models stay in the framework's allocator.

#include <cstring>

#include "framework/framework_object.h"
#include "framework/ive_values.h"

namespace {

class StringValue final : public FrameworkObject<IVeString, kIidString> {
public:
    ~StringValue() override { PortMemory::Instance().Free(text_); }

    VeResult Set(const char* text) override {
        if (!text) {
            Replace(nullptr);
            return kVeOk;
        }
        std::size_t length = std::strlen(text);
        char* copy = static_cast<char*>(PortMemory::Instance().Alloc(length + 1));
        if (!copy) return kVeOutOfMemory;
        std::memcpy(copy, text, length + 1);
        Replace(copy);
        return kVeOk;
    }

    const char* Get() override { return text_; }

    VeResult Append(const char* text) override {
        if (!text || !*text) return kVeOk;
        std::size_t oldLength = text_ ? std::strlen(text_) : 0;
        std::size_t addedLength = std::strlen(text);
        char* joined = static_cast<char*>(PortMemory::Instance().Alloc(oldLength + addedLength + 1));
        if (!joined) return kVeOutOfMemory;
        if (oldLength) std::memcpy(joined, text_, oldLength);
        // `text` may point into the old text, which is freed only afterwards.
        std::memcpy(joined + oldLength, text, addedLength + 1);
        Replace(joined);
        return kVeOk;
    }

    std::int32_t Length() override { return text_ ? static_cast<std::int32_t>(std::strlen(text_)) : -1; }

private:
    void Replace(char* text) {
        PortMemory::Instance().Free(text_);
        text_ = text;
    }

    char* text_ = nullptr;
};

}  // namespace

VeResult CreateStringValue(IVeUnknown* outer, IVeUnknown** out) {
    return CreateFrameworkObject<StringValue>(outer, out);
}
