#include "setup/driver/console_progress.h"

namespace setup {

void ConsoleProgress::Step(const std::string& title) {
    std::fprintf(out_, "%s ...\n", title.c_str());
    std::fflush(out_);
    printed_ = 0;
}

void ConsoleProgress::Message(const std::string& line) {
    std::fprintf(out_, "  %s\n", line.c_str());
    std::fflush(out_);
}

void ConsoleProgress::Fraction(double value) {
    // Every tenth, so that a redirected log stays short; the end always.
    const bool reachedEnd = value >= 1 && printed_ < 1;
    if (value < printed_ + 0.1 && !reachedEnd) return;
    printed_ = value;
    std::fprintf(out_, "  %3d%%\r", static_cast<int>(value * 100));
    std::fflush(out_);
}

}  // namespace setup
