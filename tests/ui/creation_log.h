#pragma once
// The creation check every user-interface component shares.

#include <gtest/gtest.h>

#include <cstdio>

#include "framework/unknown.h"
#include "tests/fixtures/log_capture.h"

namespace ui_testing {

// A component's create function refuses an outer object and logs
// "<name>_Create: %p" with the object it makes, which it hands back.
inline IVeUnknown* CreateLogged(VeResult (*create)(IVeUnknown*, IVeUnknown**), const char* name) {
    LogCapture log;
    IVeUnknown* made = nullptr;
    // Never called: creation refuses any outer object first.
    EXPECT_EQ(create(reinterpret_cast<IVeUnknown*>(&made), &made), kVeNoAggregation);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(create(nullptr, &made), kVeOk);
    char line[96];
    std::snprintf(line, sizeof line, "%s_Create: %p", name, static_cast<void*>(made));
    EXPECT_EQ(log.Count(line), 1) << line;
    return made;
}

}  // namespace ui_testing
