// The class table: which classes exist and in what order they arrived.
//
// Each of the 86 class numbers has one registry slot. A slot is filled from a
// class record when a module table is registered; a record without a create
// function leaves its class "not ported" (the factory refuses it and says so
// once). Every registered class belongs to category 0 and to at most one more;
// FindClassInCategory walks the registration order from the newest class, so
// a component library registered late (dlls.ini) can put its driver ahead of
// the built-in one.
//
// The Memory class is registered while the program starts, before any module
// table. The state is built on first use, so that registration happens
// whatever order the static initialisers of the program run in; everything
// else runs on the main thread and takes no lock.

#include "framework/class_table.h"

#include <cstddef>

#include "framework/memory.h"
#include "startup/log.h"

namespace {

struct RegistrySlot {
    bool registered = false;
    RegisteredClass info{};
};

struct ClassTableState {
    RegistrySlot slots[kClassCount];
    std::uint8_t order[kClassCount] = {};
    std::size_t orderCount = 0;

    ClassTableState();
};

void RegisterRecord(ClassTableState& state, const ClassRecord& record) {
    RegistrySlot& slot = state.slots[record.number];
    if (!slot.registered) state.order[state.orderCount++] = record.number;
    slot.info.create = record.create;
    slot.info.description = record.description;
    slot.info.progId = record.progId;
    slot.info.versionIndependentProgId = record.versionIndependentProgId;
    slot.info.categoryCount = 0;
    if (record.category != kCategoryNone) slot.info.categories[slot.info.categoryCount++] = record.category;
    slot.info.categories[slot.info.categoryCount++] = kCategoryAll;
    slot.registered = true;
    if (record.registered) record.registered(1);
}

ClassTableState::ClassTableState() { RegisterRecord(*this, kMemoryClassRecord); }

ClassTableState& State() {
    static ClassTableState state;
    return state;
}

// Builds the table, and with it the Memory class, during static initialisation.
[[maybe_unused]] const bool g_memoryClassRegistered = (State(), true);

const char* TableName(std::span<const ClassRecord> table) {
    if (table.empty() || !table.front().progId) return "?";
    return table.front().progId;
}

bool InCategory(const RegisteredClass& info, std::uint32_t category) {
    for (std::uint8_t i = 0; i < info.categoryCount; ++i)
        if (info.categories[i] == category) return true;
    return false;
}

}  // namespace

void RegisterModuleTable(std::span<const ClassRecord> table, std::int32_t expectedCount) {
    if (expectedCount < 0 || static_cast<std::size_t>(expectedCount) != table.size()) {
        PortLog("class table of %s: %d classes registered, the table has %u", TableName(table), expectedCount,
                static_cast<unsigned>(table.size()));
    }
    ClassTableState& state = State();
    for (const ClassRecord& record : table) {
        if (record.number >= kClassCount) {
            PortLog("class table of %s: class number %u is outside the table", TableName(table),
                    static_cast<unsigned>(record.number));
            continue;
        }
        RegisterRecord(state, record);
    }
}

const RegisteredClass* FindRegisteredClass(std::uint32_t classNumber) {
    if (classNumber >= kClassCount) return nullptr;
    const RegistrySlot& slot = State().slots[classNumber];
    return slot.registered ? &slot.info : nullptr;
}

VeResult FindClassInCategory(std::uint32_t category, std::uint32_t* cursor) {
    if (!cursor) {
        PortLog("FindClassInCategory: no cursor");
        return kVeFail;
    }
    const ClassTableState& state = State();
    std::size_t next = state.orderCount;  // one past the entry to look at next
    if (*cursor != kClassNone) {
        while (next > 0 && state.order[next - 1] != *cursor) --next;
        if (next == 0) return kVeFail;
        --next;
    }
    while (next > 0) {
        --next;
        std::uint8_t number = state.order[next];
        if (InCategory(state.slots[number].info, category)) {
            *cursor = number;
            return kVeOk;
        }
    }
    return kVeNotFound;
}
