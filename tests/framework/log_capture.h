/*
 * Records every log line handed to the port log observer while an instance lives, so tests can
 * check exactly what was logged. The constructor registers the static Add with this instance as
 * its user pointer, and the destructor clears the observer again. Copying is deleted because a
 * copy would point the callback at the wrong object, and its destructor would unregister the
 * original's observer.
 */
#pragma once
// Collects the log lines written while it lives.

#include <algorithm>
#include <string>
#include <vector>

#include "startup/log.h"

class LogCapture {
public:
    LogCapture() { SetPortLogObserver(&LogCapture::Add, this); }
    ~LogCapture() { SetPortLogObserver(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    long Count(const std::string& line) const { return std::count(lines_.begin(), lines_.end(), line); }
    // rfind with a start position of 0 can only match at the very start, so this counts the lines
    // that begin with the prefix.
    long CountStartingWith(const std::string& prefix) const {
        return std::count_if(lines_.begin(), lines_.end(),
                             [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    }

private:
    static void Add(const char* line, void* self) { static_cast<LogCapture*>(self)->lines_.emplace_back(line); }

    std::vector<std::string> lines_;
};
