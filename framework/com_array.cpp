// COMArray (class 4): the framework's growable array of objects. Storage is a
// block of the memory service that grows 32 positions at a time when an
// insertion finds it full; positions past the count hold nothing owned.

#include <cstring>

#include "framework/framework_object.h"
#include "framework/ive_array.h"
#include "framework/not_ported.h"

namespace {

// When an insertion finds the array full, capacity grows by this step; for example, a full array
// of 32 grows to 64.
constexpr std::int32_t kGrowthStep = 32;

class ComArray final : public FrameworkObject<IVeComArray, kIidComArray> {
public:
    // The destructor releases every held object and then frees the storage block.
    ~ComArray() override { RemoveAll(); }

    VeResult NotProvided0C() override { return SlotNotPorted("Vesta.COMArray", 3, kVeFail, NotPortedLine::kMethod); }

    // A request below the count first releases the objects past n, so Reserve can shrink the array
    // as well as grow it. Returns 1 on success, 0 for a negative n or when the allocation fails.
    std::int32_t Reserve(std::int32_t n) override {
        if (n < 0) return 0;
        if (n < count_) ReleaseFrom(n);
        return Resize(n) ? 1 : 0;
    }

    VeResult SetCount(std::int32_t n) override {
        if (n < 0) return kVeOutOfRange;
        // SetCount grows capacity to exactly n, not in steps of kGrowthStep.
        if (n > capacity_ && !Resize(n)) return kVeOutOfMemory;
        if (n < count_) {
            ReleaseFrom(n);
        } else {
            // New positions are zeroed so that they hold no objects; GetAt returns null for them
            // and a later release has nothing to drop.
            std::memset(items_ + count_, 0, sizeof(IVeUnknown*) * static_cast<std::size_t>(n - count_));
            count_ = n;
        }
        return kVeOk;
    }

    // Sets the capacity to the count; an empty array frees its block entirely.
    VeResult Compact() override { return Resize(count_) ? kVeOk : kVeOutOfMemory; }

    std::int32_t GetCount() override { return count_; }

    VeResult RemoveAll() override {
        ReleaseFrom(0);
        Resize(0);
        return kVeOk;
    }

    VeResult RemoveAt(std::int32_t index) override {
        if (index < 0 || index >= count_) return kVeOutOfRange;
        IVeUnknown* object = items_[index];
        // The tail moves down one place before the count drops and the object is released, so a
        // release that reaches back into the array sees it already consistent.
        std::memmove(items_ + index, items_ + index + 1, sizeof(IVeUnknown*) * static_cast<std::size_t>(count_ - index - 1));
        --count_;
        ReleaseObject(object);
        return kVeOk;
    }

    std::int32_t Add(IVeUnknown* object) override {
        std::int32_t index = count_;
        // Returns the new position, or -1 if the index check or the growth fails.
        return VeFailed(InsertAt(index, object)) ? -1 : index;
    }

    VeResult InsertAt(std::int32_t index, IVeUnknown* object) override {
        if (index < 0 || index > count_) return kVeOutOfRange;
        if (count_ == capacity_ && !Resize(capacity_ + kGrowthStep)) return kVeOutOfMemory;
        std::memmove(items_ + index + 1, items_ + index, sizeof(IVeUnknown*) * static_cast<std::size_t>(count_ - index));
        // The pointer is stored as given, with no reference taken here; removing it, replacing it
        // or destroying the array later releases it.
        items_[index] = object;
        ++count_;
        return kVeOk;
    }

    IVeUnknown* GetAt(std::int32_t index) override {
        // Returns the stored pointer without adding a reference, and null for any out-of-range
        // index.
        return index >= 0 && index < count_ ? items_[index] : nullptr;
    }

    VeResult SetAt(std::int32_t index, IVeUnknown* object) override {
        if (index < 0 || index >= count_) return kVeOutOfRange;
        IVeUnknown* old = items_[index];
        items_[index] = object;
        // Setting the object already at that position releases nothing, so its single reference
        // stays.
        if (old != object) ReleaseObject(old);
        return kVeOk;
    }

private:
    // Drops the positions from `first` on before releasing their objects, so
    // a release that reaches back into the array finds it consistent.
    void ReleaseFrom(std::int32_t first) {
        // Objects are released from the end, and the count drops before each release.
        while (count_ > first) {
            IVeUnknown* object = items_[--count_];
            ReleaseObject(object);
        }
    }

    // Sets the capacity; the count must already fit.
    bool Resize(std::int32_t capacity) {
        // An unchanged capacity returns at once, without calling the allocator.
        if (capacity == capacity_) return true;
        if (capacity == 0) {
            PortMemory::Instance().Free(items_);
            items_ = nullptr;
            capacity_ = 0;
            return true;
        }
        // Realloc keeps the pointers that are already stored; on failure the old block and
        // capacity stay as they were.
        void* grown = PortMemory::Instance().Realloc(items_, sizeof(IVeUnknown*) * static_cast<std::size_t>(capacity));
        if (!grown) return false;
        items_ = static_cast<IVeUnknown**>(grown);
        capacity_ = capacity;
        return true;
    }

    IVeUnknown** items_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t capacity_ = 0;
};

}  // namespace

VeResult CreateComArray(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<ComArray>(outer, out); }
