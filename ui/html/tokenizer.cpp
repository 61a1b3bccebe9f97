// The page tokenizer. Pages are read a line at a time; control characters
// (tabs and carriage returns too) vanish, the characters that build tags
// and attributes (! # < = > [ ] { }) are spaced out wherever they stand,
// even between quotes, and the line splits at runs of spaces except inside
// double quotes, which stay in their token. Parsers push tokens back to
// look ahead, so a pushed token goes in front of what is left.

#include "ui/html/tokenizer.h"

#include <cstring>

namespace html {

namespace {

bool IsSpacedOut(unsigned char c) { return c && std::strchr("!#<=>[]{}", c) != nullptr; }

}  // namespace

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

bool Tokenizer::FillBuffer() {
    if (streamEnded_ || !stream_) return false;
    std::uint32_t read = 0;
    const VeResult result = stream_->Read(buffer_, sizeof buffer_, &read);
    if (read > sizeof buffer_) read = 0;
    if (result < 0 || read < sizeof buffer_) streamEnded_ = true;
    bufferSize_ = read;
    bufferPosition_ = 0;
    return read > 0;
}

bool Tokenizer::ReadLine(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (bufferPosition_ >= bufferSize_ && !FillBuffer()) return any;
        any = true;
        const unsigned char c = static_cast<unsigned char>(buffer_[bufferPosition_++]);
        if (c == '\n') return true;
        if (c >= 32 && line.size() < kMaxLine) line.push_back(char(c));
    }
}

void Tokenizer::SplitLine(const std::string& line, std::vector<std::string>& tokens) {
    std::string spaced;
    spaced.reserve(line.size() * 3);
    for (char c : line) {
        if (IsSpacedOut(static_cast<unsigned char>(c))) {
            spaced.push_back(' ');
            spaced.push_back(c);
            spaced.push_back(' ');
        } else {
            spaced.push_back(c);
        }
    }
    std::string token;
    bool quoted = false;
    auto finish = [&] {
        if (!token.empty()) tokens.push_back(token);
        token.clear();
    };
    for (char c : spaced) {
        if (c == ' ' && !quoted) {
            finish();
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (token.size() < kMaxToken) token.push_back(c);
    }
    finish();
}

bool Tokenizer::Next(std::string& token) {
    while (next_ >= tokens_.size()) {
        tokens_.clear();
        next_ = 0;
        std::string line;
        if (!ReadLine(line)) return false;
        SplitLine(line, tokens_);
    }
    token = std::move(tokens_[next_++]);
    return true;
}

void Tokenizer::PushBack(std::string token) {
    if (next_ > 0) {
        tokens_[--next_] = std::move(token);
    } else {
        tokens_.insert(tokens_.begin(), std::move(token));
    }
}

bool Tokenizer::SkipTo(const char* wanted) {
    std::string token;
    while (Next(token)) {
        if (LowerAscii(token) == wanted) return true;
    }
    return false;
}

}  // namespace html
