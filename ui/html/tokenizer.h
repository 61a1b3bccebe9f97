#pragma once
// The page tokenizer: lines of a stream cut into tokens, with pushed-back
// tokens. See tokenizer.cpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/ive_stream.h"

namespace html {

class Tokenizer {
public:
    // Longest line kept (the rest of a longer line is dropped) and longest
    // token kept (cut).
    static constexpr std::size_t kMaxLine = 1023;
    static constexpr std::size_t kMaxToken = 127;

    // Borrows the stream; reading starts at its current position.
    explicit Tokenizer(IVeStream* stream) : stream_(stream) {}

    // False at the end of the source.
    bool Next(std::string& token);
    // The token is handed out again before any other.
    void PushBack(std::string token);
    // Reads and drops tokens up to and including one equal to `wanted`
    // (compared in lower case); false when the source ends first.
    bool SkipTo(const char* wanted);

    // One line cut into tokens (exposed for the tests).
    static void SplitLine(const std::string& line, std::vector<std::string>& tokens);

private:
    bool ReadLine(std::string& line);
    bool FillBuffer();

    IVeStream* stream_;
    std::vector<std::string> tokens_;
    std::size_t next_ = 0;
    char buffer_[4096];
    std::uint32_t bufferSize_ = 0;
    std::uint32_t bufferPosition_ = 0;
    bool streamEnded_ = false;
};

// Lower-cases ASCII letters only.
std::string LowerAscii(std::string text);

}  // namespace html
