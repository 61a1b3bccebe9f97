// MemoryStream (class 38): a stream over a growable buffer of the memory
// service. Its size is the highest position ever written; a seek lands inside
// 0 ... size, any position outside going to the size, so reads never see
// bytes that were not written.

#include <cstring>

#include "framework/framework_object.h"
#include "framework/ive_stream.h"

namespace {

class MemoryStream final : public FrameworkObject<IVeStream, kIidStream> {
public:
    ~MemoryStream() override { PortMemory::Instance().Free(buffer_); }

    VeResult Read(void* buffer, std::uint32_t count, std::uint32_t* read) override {
        if (read) *read = 0;
        if (!buffer && count) return kVeFail;
        std::uint32_t available = size_ - position_;
        std::uint32_t copied = count < available ? count : available;
        if (copied) std::memcpy(buffer, buffer_ + position_, copied);
        position_ += copied;
        if (read) *read = copied;
        return copied < count ? kVeEndOfData : kVeOk;
    }

    VeResult Write(const void* buffer, std::uint32_t count, std::uint32_t* written) override {
        if (written) *written = 0;
        if (!buffer && count) return kVeFail;
        if (count > UINT32_MAX - position_) return kVeOutOfRange;
        std::uint32_t end = position_ + count;
        if (end > capacity_) {
            // Grow by half the old capacity beyond what is needed, so a run of
            // small writes does not reallocate each time.
            std::uint64_t grown = std::uint64_t{end} + capacity_ / 2;
            if (grown > UINT32_MAX) grown = UINT32_MAX;
            void* bigger = PortMemory::Instance().Realloc(buffer_, static_cast<std::size_t>(grown));
            if (!bigger) return kVeOutOfMemory;
            buffer_ = static_cast<unsigned char*>(bigger);
            capacity_ = static_cast<std::uint32_t>(grown);
        }
        if (count) std::memcpy(buffer_ + position_, buffer, count);
        position_ = end;
        if (position_ > size_) size_ = position_;
        if (written) *written = count;
        return kVeOk;
    }

    VeResult Seek(std::int32_t offset, std::uint32_t origin, std::uint32_t* position) override {
        std::int64_t base = 0;
        switch (origin) {
            case kSeekFromStart: base = 0; break;
            case kSeekFromCurrent: base = position_; break;
            case kSeekFromEnd: base = size_; break;
            default: return kVeFail;
        }
        std::int64_t target = base + offset;
        position_ = target < 0 || target > size_ ? size_ : static_cast<std::uint32_t>(target);
        if (position) *position = position_;
        return kVeOk;
    }

private:
    unsigned char* buffer_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t size_ = 0;
    std::uint32_t position_ = 0;
};

}  // namespace

VeResult CreateMemoryStream(IVeUnknown* outer, IVeUnknown** out) {
    return CreateFrameworkObject<MemoryStream>(outer, out);
}
