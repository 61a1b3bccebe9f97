#pragma once
// The progress sink every long setup operation reports to: the console
// prints it, the window shows it. The stop flag is set by the user (the
// window's "Stop") and polled by the operation, which then ends with
// "Stopped.".

#include <atomic>
#include <string>

namespace setup {

class Progress {
public:
    virtual ~Progress() = default;

    // Starts a named phase.
    virtual void Step(const std::string& title) = 0;
    // Adds a line.
    virtual void Message(const std::string& line) = 0;
    // Progress of the current phase, 0 … 1.
    virtual void Fraction(double value) = 0;

    bool StopRequested() const { return stop.load(std::memory_order_relaxed); }

    std::atomic<bool> stop{false};
};

}  // namespace setup
