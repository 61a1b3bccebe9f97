// COMHash (class 5): the framework's text-keyed dictionary.
//
// The table is the base of most of the game's state and of the browser's page
// model (through ObjHash), so its layout stays the framework's own:
//   - a power-of-two array of buckets, one at creation, each a doubly linked
//     list with new entries at its head;
//   - entries of 48 bytes from a block pool made with the table, keys of up
//     to 11 characters inside the entry and longer ones in a block of their
//     own;
//   - before a new key goes in, a table holding more than loadFactor entries
//     per bucket doubles its buckets and re-hashes every entry.
// Enumeration walks bucket by bucket, each from its head, so its order
// depends only on the keys and the order they came in. Keys compare byte-wise.
// The table owns one reference to every object stored in it.

#include <cstring>

#include "framework/framework_object.h"
#include "framework/ive_hash.h"
#include "framework/memory_pool.h"

namespace {

constexpr std::uint32_t kDefaultLoadFactor = 5;
constexpr std::size_t kEntryBlockSize = 48;
constexpr std::size_t kInlineKeyLength = 11;

struct Entry {
    Entry* next;
    Entry* previous;
    IVeUnknown* object;
    std::uint32_t hash;
    char inlineKey[kInlineKeyLength + 1];
    char* longKey;  // null when the key sits in inlineKey

    const char* Key() const { return longKey ? longKey : inlineKey; }
};
static_assert(sizeof(Entry) <= kEntryBlockSize, "an entry fills one pool block");

class ComHash final : public FrameworkObject<IVeComHash, kIidComHash> {
public:
    ~ComHash() override {
        DropEntries();
        PortMemory::Instance().Free(buckets_);
        if (pool_) pool_->Release();
    }

    // The pool and the first bucket; the object is unusable when this fails.
    VeResult Init() {
        VeResult result = PortMemory::Instance().CreatePool(kEntryBlockSize, 0, &pool_);
        if (VeFailed(result)) return result;
        return StartBuckets(kDefaultLoadFactor);
    }

    VeResult Reset(std::uint32_t loadFactor) override {
        DropEntries();
        return StartBuckets(loadFactor ? loadFactor : kDefaultLoadFactor);
    }

    VeResult ForEach(VeHashVisitor visit, void* user) override {
        if (!visit) return kVeFail;
        for (std::uint32_t bucket = 0; bucket < bucketCount_; ++bucket) {
            for (Entry* entry = buckets_[bucket]; entry;) {
                Entry* next = entry->next;  // the visitor may remove the entry it is given
                VeResult result = visit(entry->Key(), entry->object, user);
                if (VeFailed(result)) return result;
                entry = next;
            }
        }
        return kVeOk;
    }

    VeResult Remove(const char* key) override {
        Entry* entry = Find(key);
        if (!entry) return kVeFail;
        Unlink(entry);
        IVeUnknown* object = entry->object;
        FreeEntry(entry);
        --entryCount_;
        // Released last: the object's destruction may call back into the table.
        ReleaseObject(object);
        return kVeOk;
    }

    VeResult Set(const char* key, IVeUnknown* object) override {
        if (!key) return kVeFail;
        if (Entry* entry = Find(key)) {
            if (entry->object != object) {
                IVeUnknown* old = entry->object;
                entry->object = object;
                ReleaseObject(old);
            }
            return kVeOk;
        }
        if (entryCount_ > std::uint64_t{bucketCount_} * loadFactor_) {
            VeResult result = Grow();
            if (VeFailed(result)) return result;
        }
        Entry* entry = NewEntry(key, object);
        if (!entry) return kVeOutOfMemory;
        LinkAtHead(entry);
        ++entryCount_;
        return kVeOk;
    }

    IVeUnknown* Get(const char* key) override {
        Entry* entry = Find(key);
        return entry ? entry->object : nullptr;
    }

    std::int32_t Contains(const char* key) override { return Find(key) ? 1 : 0; }

    std::int32_t GetCount() override { return static_cast<std::int32_t>(entryCount_); }

    VeResult RemoveAll() override {
        DropEntries();
        return kVeOk;
    }

private:
    Entry* Find(const char* key) const {
        if (!key) return nullptr;
        std::uint32_t hash = ComHashKey(key);
        for (Entry* entry = buckets_[hash & (bucketCount_ - 1)]; entry; entry = entry->next) {
            if (entry->hash == hash && std::strcmp(entry->Key(), key) == 0) return entry;
        }
        return nullptr;
    }

    Entry* NewEntry(const char* key, IVeUnknown* object) {
        auto* entry = static_cast<Entry*>(pool_->Alloc());
        if (!entry) return nullptr;
        std::memset(entry, 0, sizeof *entry);
        std::size_t length = std::strlen(key);
        if (length <= kInlineKeyLength) {
            std::memcpy(entry->inlineKey, key, length + 1);
        } else {
            entry->longKey = static_cast<char*>(PortMemory::Instance().Alloc(length + 1));
            if (!entry->longKey) {
                pool_->Free(entry);
                return nullptr;
            }
            std::memcpy(entry->longKey, key, length + 1);
        }
        entry->hash = ComHashKey(key);
        entry->object = object;
        return entry;
    }

    void FreeEntry(Entry* entry) {
        PortMemory::Instance().Free(entry->longKey);
        pool_->Free(entry);
    }

    void LinkAtHead(Entry* entry) {
        Entry*& head = buckets_[entry->hash & (bucketCount_ - 1)];
        entry->previous = nullptr;
        entry->next = head;
        if (head) head->previous = entry;
        head = entry;
    }

    void Unlink(Entry* entry) {
        if (entry->previous) entry->previous->next = entry->next;
        else buckets_[entry->hash & (bucketCount_ - 1)] = entry->next;
        if (entry->next) entry->next->previous = entry->previous;
    }

    VeResult Grow() {
        std::uint32_t oldCount = bucketCount_;
        Entry** oldBuckets = buckets_;
        auto* grown = static_cast<Entry**>(PortMemory::Instance().Alloc(sizeof(Entry*) * oldCount * 2));
        if (!grown) return kVeOutOfMemory;
        std::memset(grown, 0, sizeof(Entry*) * oldCount * 2);
        buckets_ = grown;
        bucketCount_ = oldCount * 2;
        for (std::uint32_t bucket = 0; bucket < oldCount; ++bucket) {
            for (Entry* entry = oldBuckets[bucket]; entry;) {
                Entry* next = entry->next;
                LinkAtHead(entry);
                entry = next;
            }
        }
        PortMemory::Instance().Free(oldBuckets);
        return kVeOk;
    }

    VeResult StartBuckets(std::uint32_t loadFactor) {
        auto* bucket = static_cast<Entry**>(PortMemory::Instance().Alloc(sizeof(Entry*)));
        if (!bucket) return kVeOutOfMemory;
        PortMemory::Instance().Free(buckets_);
        buckets_ = bucket;
        buckets_[0] = nullptr;
        bucketCount_ = 1;
        loadFactor_ = loadFactor;
        return kVeOk;
    }

    // Empties the table first and releases the objects afterwards, so an
    // object whose destruction reaches back into this table finds it
    // consistent.
    void DropEntries() {
        while (entryCount_ > 0) {
            for (std::uint32_t bucket = 0; bucket < bucketCount_; ++bucket) {
                while (Entry* entry = buckets_[bucket]) {
                    buckets_[bucket] = entry->next;
                    IVeUnknown* object = entry->object;
                    FreeEntry(entry);
                    --entryCount_;
                    ReleaseObject(object);
                }
            }
        }
    }

    IVeMemoryPool* pool_ = nullptr;
    Entry** buckets_ = nullptr;
    std::uint32_t bucketCount_ = 0;
    std::uint32_t entryCount_ = 0;
    std::uint32_t loadFactor_ = kDefaultLoadFactor;
};

}  // namespace

std::uint32_t ComHashKey(const char* key) {
    std::uint32_t hash = 0;
    if (!key) return hash;
    for (std::uint32_t i = 0; key[i]; ++i) {
        std::uint32_t c = static_cast<unsigned char>(key[i]);
        std::uint32_t k = i % 8;
        hash += (c << k) + (c >> (8 - k));
    }
    return hash;
}

VeResult CreateComHash(IVeUnknown* outer, IVeUnknown** out) {
    VeResult result = CreateFrameworkObject<ComHash>(outer, out);
    if (VeFailed(result)) return result;
    result = static_cast<ComHash*>(*out)->Init();
    if (VeFailed(result)) {
        (*out)->Release();
        *out = nullptr;
    }
    return result;
}
