// The one reader of the port's environment variables. Callers keep their own
// timing: most read a switch once, when their feature starts, a few on every
// use; CachedFlag serves the ones asked on every frame, where a look through
// the whole environment each time would cost more than the work it guards.

#include "startup/switches.h"

#include <cstdlib>

namespace {

// Starts at 1, so that a CachedFlag's 0 means "never read".
std::atomic<unsigned> g_readingRound{1};

}  // namespace

const char* SwitchText(VariableSwitch name) {
    // Every name of the table is a string literal, so its view ends in a
    // terminator.
    return std::getenv(name.Row().name.data());
}

bool SwitchOn(FlagSwitch name) { return std::getenv(name.Row().name.data()) != nullptr; }

bool CachedFlag::On() {
    const unsigned round = g_readingRound.load(std::memory_order_acquire);
    if (readIn_.load(std::memory_order_acquire) != round) {
        on_.store(SwitchOn(name_), std::memory_order_relaxed);
        readIn_.store(round, std::memory_order_release);
    }
    return on_.load(std::memory_order_relaxed);
}

void RereadSwitches() { g_readingRound.fetch_add(1, std::memory_order_acq_rel); }
