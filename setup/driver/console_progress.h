#pragma once
// Progress on the console: a line per phase and per message, and the
// percentage rewritten in place on its own line.

#include <cstdio>

#include "setup/driver/progress.h"

namespace setup {

class ConsoleProgress : public Progress {
public:
    explicit ConsoleProgress(std::FILE* out) : out_(out) {}

    void Step(const std::string& title) override;
    void Message(const std::string& line) override;
    void Fraction(double value) override;

private:
    std::FILE* out_;
    double printed_ = 0;
};

}  // namespace setup
