#pragma once
// The outcome of a setup operation: success, or an error carrying the text
// that the console prints and the window shows.

#include <string>
#include <utility>

namespace setup {

class [[nodiscard]] Status {
public:
    Status() = default;
    static Status Error(std::string text) { return Status(std::move(text)); }

    bool ok() const { return !failed_; }
    const std::string& error() const { return text_; }

private:
    explicit Status(std::string text) : failed_(true), text_(std::move(text)) {}

    bool failed_ = false;
    std::string text_;
};

// The texts every reader of the archive and the CD image shares.
inline constexpr const char* kArchiveDamaged = "The installer archive is damaged.";
inline constexpr const char* kImageTooShort = "The CD image is shorter than its file system says.";
inline constexpr const char* kStopped = "Stopped.";

}  // namespace setup
