#pragma once
// The class table: one registry slot per class number, filled from the class
// records of the module tables, and the order in which classes were first
// registered. See class_table.cpp.

#include <cstdint>
#include <span>

#include "framework/class_ids.h"
#include "framework/unknown.h"

// Makes a new object of a class. `outer` must be null (no class supports
// aggregation); on success stores the object, holding one reference, in `out`.
using VeCreateFunction = VeResult (*)(IVeUnknown* outer, IVeUnknown** out);
// Told, with the value 1, that its class has been registered.
using VeRegisteredCallback = void (*)(std::int32_t value);

struct ClassRecord {
    std::uint8_t number;
    const char* description;
    const char* progId;
    const char* versionIndependentProgId;
    VeCreateFunction create;  // null: the class is not ported
    VeRegisteredCallback registered;
    std::uint8_t category;  // kCategoryNone or one VeClassCategory
};

// What the table knows of a registered class.
struct RegisteredClass {
    VeCreateFunction create;
    const char* description;
    const char* progId;
    const char* versionIndependentProgId;
    std::uint8_t categories[2];  // the record's category (if any), then kCategoryAll
    std::uint8_t categoryCount;
};

// Registers the records of one module table in order. When the table does not
// hold `expectedCount` records, logs it and registers what it holds. A class
// registered again takes the new record but keeps its first place in the
// registration order. Records are kept by pointer: they must outlive the run.
void RegisterModuleTable(std::span<const ClassRecord> table, std::int32_t expectedCount);

// The registered class of that number, or null.
const RegisteredClass* FindRegisteredClass(std::uint32_t classNumber);

// Walks the registered classes of a category from the newest registration to
// the oldest. `cursor` holds kClassNone to start or the class found last; it
// receives the next one found (result 0). kVeNotFound when the walk ends,
// kVeFail when the cursor names a class that was never registered.
VeResult FindClassInCategory(std::uint32_t category, std::uint32_t* cursor);
