#pragma once
// Reading the environment switches of startup/switch_table.h. See
// switches.cpp.

#include <atomic>

#include "startup/switch_table.h"

// Called (it is never defined) when a name has no row of the right kind: the
// compiler's error then names this function.
void SwitchNameHasNoRowInSwitchTable();

// A variable's name that has a row in the switch table; with `kFlagOnly`,
// one whose row is a flag (any value means on).
template <bool kFlagOnly>
class SwitchName {
public:
    consteval SwitchName(const char* name) : row_(FindSwitch(SwitchKind::Variable, "", name)) {
        if (!row_ || (kFlagOnly && row_->type != SwitchType::Flag)) SwitchNameHasNoRowInSwitchTable();
    }
    const SwitchRow& Row() const { return *row_; }

private:
    const SwitchRow* row_;
};
using VariableSwitch = SwitchName<false>;
using FlagSwitch = SwitchName<true>;

// The variable's value as it is now, or null when it is not set.
const char* SwitchText(VariableSwitch name);
// Whether the flag is set now, to any value.
bool SwitchOn(FlagSwitch name);

// A flag asked for often (on every frame): read on the first question and
// kept until RereadSwitches. Safe from any thread.
class CachedFlag {
public:
    constexpr explicit CachedFlag(FlagSwitch name) : name_(name) {}
    bool On();

private:
    FlagSwitch name_;
    std::atomic<unsigned> readIn_{0};  // the reading round it was read in; 0: never
    std::atomic<bool> on_{false};
};

// Makes every CachedFlag read its variable again: for tests that change a
// variable while the program runs.
void RereadSwitches();
