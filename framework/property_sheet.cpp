// Property (class 44): the property sheet, the model of the game's INI-like
// files ("corvus.ini", "characters.ini", mission and plane files).
//
// A sheet is an ordered list of sections, each an ordered list of keys with
// text values. Section 0 always exists and has the empty name; it holds the
// keys that come before any header. Every section starts with a key whose
// name and value are empty: Save skips it, but MoveKey reaches it first,
// which is how the game walks a section's keys. Names keep 39 characters and
// compare case-sensitively on those; values have any length.
//
// Two cursors drive the slots: the current section and the current key of
// that section (back at the blank first key whenever the section changes).
// The file syntax lives in property_parser.cpp; Load and Save hand over to it
// and to WriteSheet below. Out of memory inside a slot returns kVeOutOfMemory
// and leaves the sheet as it was.

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "framework/framework_object.h"
#include "framework/ive_property.h"
#include "framework/property_parser.h"

namespace {

struct Name {
    char text[kPropertyNameSize] = {};

    explicit Name(const char* from) {
        std::size_t length = std::strlen(from);
        if (length > kPropertyNameLength) length = kPropertyNameLength;
        std::memcpy(text, from, length);
    }
    bool Matches(const char* other) const { return std::strncmp(text, other, kPropertyNameLength) == 0; }
    bool Empty() const { return text[0] == '\0'; }
};

struct Key {
    Name name;
    std::string value;
};

struct Section {
    Name name;
    std::vector<Key> keys;

    explicit Section(const char* sectionName) : name(sectionName) { keys.push_back({Name(""), {}}); }
};

void CopyName(const Name& name, char* buffer) { std::memcpy(buffer, name.text, kPropertyNameSize); }

// The index a cursor takes after the entry at `removed` left a list that
// now holds `size` entries: the next entry, or the last one.
std::size_t IndexAfterRemoval(std::size_t removed, std::size_t size) { return removed < size ? removed : size - 1; }

template <class Operation>
VeResult GuardAllocation(Operation operation) {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return kVeOutOfMemory;
    }
}

class PropertySheet final : public FrameworkObject<IVeProperty, kIidProperty> {
public:
    // The unnamed first section; may throw std::bad_alloc.
    void Init() { sections_.emplace_back(""); }

    VeResult Clear() override {
        sections_.erase(sections_.begin() + 1, sections_.end());
        sections_[0].keys.erase(sections_[0].keys.begin() + 1, sections_[0].keys.end());
        sections_[0].keys[0].value.clear();
        EnterSection(0);
        return kVeOk;
    }

    VeResult Load(IVeStream* stream) override {
        return GuardAllocation([&] { return ParsePropertyFile(stream, this); });
    }

    VeResult Save(IVeStream* stream) override {
        if (!stream) return kVeFail;
        return GuardAllocation([&] {
            std::string text;
            for (const Section& section : sections_) {
                if (!section.name.Empty()) text.append("[").append(section.name.text).append("]\n");
                for (const Key& key : section.keys) {
                    if (key.name.Empty()) continue;
                    text.append(key.name.text);
                    if (!key.value.empty()) text.append(" = ").append(key.value);
                    text.append("\n");
                }
                text.append("\n");
            }
            std::uint32_t written = 0;
            return stream->Write(text.data(), static_cast<std::uint32_t>(text.size()), &written);
        });
    }

    VeResult AddSection(const char* name) override {
        if (!name || FindSection(name) >= 0) return kVeFail;
        return GuardAllocation([&] {
            sections_.emplace_back(name);
            EnterSection(sections_.size() - 1);
            return kVeOk;
        });
    }

    VeResult DeleteSection() override {
        if (section_ == 0) return kVeFail;
        sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(section_));
        EnterSection(IndexAfterRemoval(section_, sections_.size()));
        return kVeOk;
    }

    VeResult SelectSection(const char* name) override {
        long found = name ? FindSection(name) : -1;
        if (found < 0) return kVeFail;
        EnterSection(static_cast<std::size_t>(found));
        return kVeOk;
    }

    VeResult MoveSection(std::uint32_t how) override {
        std::size_t target = 0;
        if (!MovedIndex(section_, sections_.size(), how, &target)) return kVeFail;
        EnterSection(target);
        return kVeOk;
    }

    VeResult GetSectionName(char* buffer) override {
        if (!buffer) return kVeFail;
        CopyName(sections_[section_].name, buffer);
        return kVeOk;
    }

    VeResult RenameSection(const char* name) override {
        if (!name || section_ == 0) return kVeFail;
        long found = FindSection(name);
        if (found >= 0 && static_cast<std::size_t>(found) != section_) return kVeFail;
        sections_[section_].name = Name(name);
        return kVeOk;
    }

    VeResult SetString(const char* key, const char* value) override {
        if (!key) return kVeFail;
        if (!value) value = "";
        return GuardAllocation([&] {
            std::vector<Key>& keys = Keys();
            long found = FindKey(key);
            if (found >= 0) {
                keys[static_cast<std::size_t>(found)].value = value;
                key_ = static_cast<std::size_t>(found);
            } else {
                keys.push_back({Name(key), value});
                key_ = keys.size() - 1;
            }
            return kVeOk;
        });
    }

    VeResult GetString(const char* key, char* buffer, std::uint32_t length) override {
        const Key* found = KeyOrCurrent(key);
        if (!found || !buffer || length == 0) return kVeFail;
        std::size_t copied = found->value.size() < length - 1 ? found->value.size() : length - 1;
        std::memcpy(buffer, found->value.data(), copied);
        buffer[copied] = '\0';
        return copied == found->value.size() ? kVeOk : kVeFail;
    }

    std::int32_t GetStringLength(const char* key) override {
        const Key* found = KeyOrCurrent(key);
        return found ? static_cast<std::int32_t>(found->value.size() + 1) : 0;
    }

    VeResult DeleteKey(const char* key) override {
        long found = key ? FindKey(key) : static_cast<long>(key_);
        if (found < 0) return kVeFail;
        std::vector<Key>& keys = Keys();
        auto index = static_cast<std::size_t>(found);
        if (keys[index].name.Empty()) return kVeFail;
        keys.erase(keys.begin() + found);
        key_ = IndexAfterRemoval(index, keys.size());
        return kVeOk;
    }

    VeResult MoveKey(char* name, std::uint32_t* valueSize, std::uint32_t how) override {
        std::size_t target = 0;
        if (!MovedIndex(key_, Keys().size(), how, &target)) return kVeFail;
        key_ = target;
        const Key& current = Keys()[key_];
        if (name) CopyName(current.name, name);
        if (valueSize) *valueSize = static_cast<std::uint32_t>(current.value.size() + 1);
        return kVeOk;
    }

private:
    static bool MovedIndex(std::size_t from, std::size_t size, std::uint32_t how, std::size_t* to) {
        switch (how) {
            case kPropertyNext:
                if (from + 1 >= size) return false;
                *to = from + 1;
                return true;
            case kPropertyPrevious:
                if (from == 0) return false;
                *to = from - 1;
                return true;
            case kPropertyFirst: *to = 0; return true;
            case kPropertyLast: *to = size - 1; return true;
            default: return false;
        }
    }

    void EnterSection(std::size_t index) {
        section_ = index;
        key_ = 0;
    }

    std::vector<Key>& Keys() { return sections_[section_].keys; }

    long FindSection(const char* name) const {
        for (std::size_t i = 0; i < sections_.size(); ++i) {
            if (sections_[i].name.Matches(name)) return static_cast<long>(i);
        }
        return -1;
    }

    long FindKey(const char* name) {
        const std::vector<Key>& keys = Keys();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i].name.Matches(name)) return static_cast<long>(i);
        }
        return -1;
    }

    const Key* KeyOrCurrent(const char* key) {
        if (!key) return &Keys()[key_];
        long found = FindKey(key);
        return found >= 0 ? &Keys()[static_cast<std::size_t>(found)] : nullptr;
    }

    std::vector<Section> sections_;
    std::size_t section_ = 0;
    std::size_t key_ = 0;
};

}  // namespace

VeResult CreatePropertySheet(IVeUnknown* outer, IVeUnknown** out) {
    VeResult result = CreateFrameworkObject<PropertySheet>(outer, out);
    if (VeFailed(result)) return result;
    result = GuardAllocation([&] {
        static_cast<PropertySheet*>(*out)->Init();
        return kVeOk;
    });
    if (VeFailed(result)) {
        (*out)->Release();
        *out = nullptr;
    }
    return result;
}
