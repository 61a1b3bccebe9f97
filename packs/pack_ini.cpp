/*
 * Reads and writes the pipeline.ini text of a pack. ReadPackIni walks the text line by line into
 * sections with lowercase names; a repeated key replaces the earlier value in place. A "u_" key in
 * a category., material. or post. section becomes instead a uniform of one to four numbers, read
 * by ParseNumbers and ParseFinite. WritePackIni turns the sections back into "[section]" and "key
 * = value" lines under a "; " comment and writes them through an atomic file write. Trimmed and
 * LowerCase are shared helpers; ReadTextFile loads a whole file.
 */
#include "packs/pack_ini.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/os/atomic_file.h"
#include "platform/os/game_path.h"
#include "startup/log.h"

namespace packs {

namespace {

// "u_" keys are uniform settings only where programs are built.
bool TakesUniforms(const std::string& section) {
    // rfind with position 0 only tests whether the name starts with the prefix, so "post.bloom"
    // takes uniforms and "postbloom" does not.
    return section.rfind("category.", 0) == 0 || section.rfind("material.", 0) == 0 ||
           section.rfind("post.", 0) == 0;
}

// Pieces are split on commas, spaces and tabs; empty, unreadable or non-finite pieces are skipped,
// and reading stops at four numbers. The loop runs to i == size so the last piece is read too: "1,
// 2,,x,3" yields 1, 2 and 3, count 3.
int ParseNumbers(std::string_view text, float out[4]) {
    int count = 0;
    size_t start = 0;
    for (size_t i = 0; i <= text.size() && count < 4; ++i) {
        if (i < text.size() && text[i] != ',' && text[i] != ' ' && text[i] != '\t') continue;
        double value = 0;
        if (i > start && ParseFinite(text.substr(start, i - start), value)) out[count++] = float(value);
        start = i + 1;
    }
    return count;
}

// Linear search keeps each key at the position of its first appearance and gives it the value of
// its last.
void SetKey(PackSection& section, std::string key, std::string value) {
    for (auto& entry : section.keys)
        if (entry.first == key) {
            entry.second = std::move(value);
            return;
        }
    section.keys.emplace_back(std::move(key), std::move(value));
}

}  // namespace

std::string_view Trimmed(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Only ASCII A to Z change; bytes from 0x80 up are copied as they are.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower;
}

bool ParseFinite(std::string_view text, double& value) {
    text = Trimmed(text);
    // from_chars takes no leading '+', so it is removed here and " +2.5 " reads as 2.5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "2x" fails. An out-of-range "1e999" fails through the
    // error code, and "inf" or "nan" fail through isfinite.
    return error == std::errc() && stop == text.data() + text.size() && std::isfinite(value);
}

const std::string* PackSection::Find(std::string_view key) const {
    for (const auto& entry : keys)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

std::string PackSection::Get(std::string_view key, std::string_view fallback) const {
    const std::string* value = Find(key);
    return value ? *value : std::string(fallback);
}

std::vector<PackSection> ReadPackIni(std::string_view text) {
    std::vector<PackSection> sections;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line with no newline empties the text, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            name = name.substr(0, name.find(']'));
            // "[ Post.Bloom ]" becomes "post.bloom", and a header without ']' takes the rest of
            // the line. A repeated header starts a second, separate section.
            sections.push_back({LowerCase(Trimmed(name)), {}, {}});
            continue;
        }
        const size_t equals = line.find('=');
        // A line with no '=', or a key before any header, is logged cut to 200 characters and
        // skipped.
        if (equals == std::string_view::npos || sections.empty()) {
            const std::string shown(line.substr(0, 200));
            PortLog("shaders: pipeline.ini line %d ignored: %s", lineNumber, shown.c_str());
            continue;
        }
        PackSection& section = sections.back();
        const std::string_view rawKey = Trimmed(line.substr(0, equals));
        std::string_view value = line.substr(equals + 1);
        // Everything after the first ';' is dropped as a comment, so a value can never hold ';'.
        value = Trimmed(value.substr(0, value.find(';')));
        std::string key = LowerCase(rawKey);
        // The key is matched in lowercase, but the uniform keeps the raw case of its name.
        // Replacement compares raw names, so "u_A" and "u_a" are kept as two uniforms.
        if (key.rfind("u_", 0) == 0 && TakesUniforms(section.name)) {
            UniformValue uniform;
            uniform.name = std::string(rawKey);
            uniform.count = ParseNumbers(value, uniform.values);
            // A uniform with no readable number is dropped, and any earlier value of the same name
            // stays.
            if (uniform.count == 0) {
                PortLog("shaders: [%s] %s: no number", section.name.c_str(), uniform.name.c_str());
                continue;
            }
            bool replaced = false;
            for (UniformValue& existing : section.uniforms)
                if (existing.name == uniform.name) existing = uniform, replaced = true;
            if (!replaced) section.uniforms.push_back(uniform);
            continue;
        }
        SetKey(section, std::move(key), std::string(value));
    }
    return sections;
}

bool WritePackIni(const std::string& path, const char* comment, const IniFile& file) {
    std::string text = std::string("; ") + comment + "\n";
    for (const auto& [section, keys] : file) {
        text += "\n[" + section + "]\n";
        // Keys and values are written exactly as stored, with no quoting.
        for (const auto& [key, value] : keys) text += key + " = " + value + "\n";
    }
    const std::string resolved = port::ResolveGamePath(path);
    const bool written = port::WriteFileAtomically(resolved, [&](std::FILE* out) {
        return std::fwrite(text.data(), 1, text.size(), out) == text.size();
    });
    if (!written) PortLog("shaders: cannot write %s", path.c_str());
    return written;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    // Binary mode keeps any '\r'; ReadPackIni's Trimmed removes it from each line.
    std::ifstream in(port::ResolveGamePath(path), std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace packs
