// The property-file syntax, as the game's settings, roster, mission and plane
// files use it:
//
//   # a comment             (only at the start of a line, after blanks)
//   key = value             (keys before any header go to the unnamed section)
//   [Section Name]          (a repeated header selects the section again)
//   bare key                (a key with an empty value)
//
// Lines end at a carriage return or a newline. Blanks (spaces and tabs)
// around keys, values and section names are cut; a value runs to the end of
// the line and may hold '=', '#' and ';'. A line longer than 511 characters,
// a header without ']' and a name of 39 characters or more stop the parse:
// such a file was not written by the game, and the lines read so far are
// kept. The reader takes the stream one byte at a time and never holds more
// than one line, so a huge line costs no memory.

#include "framework/property_parser.h"

#include <cstring>
#include <string>
#include <string_view>

#include "startup/log.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view UpToNul(const char* line, std::size_t length) {
    const void* nul = std::memchr(line, '\0', length);
    return std::string_view(line, nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - line) : length);
}

enum class LineRead { Line, LastLine, TooLong, Failed };

// Reads up to the next carriage return or newline, which `end` receives.
// `text` is the line, cut at a NUL byte (the sheet holds C strings).
LineRead ReadPropertyLine(IVeStream* stream, char (&line)[kPropertyLineLength + 1], std::string_view* text,
                          char* end, VeResult* failure) {
    std::size_t length = 0;
    for (;;) {
        char byte = 0;
        std::uint32_t read = 0;
        VeResult result = stream->Read(&byte, 1, &read);
        if (result == kVeEndOfData || (!VeFailed(result) && read != 1)) {
            *text = UpToNul(line, length);
            return LineRead::LastLine;
        }
        if (VeFailed(result)) {
            *failure = result;
            return LineRead::Failed;
        }
        if (byte == '\r' || byte == '\n') {
            *end = byte;
            break;
        }
        if (length == kPropertyLineLength) return LineRead::TooLong;
        line[length++] = byte;
    }
    *text = UpToNul(line, length);
    return LineRead::Line;
}

VeResult Refuse(unsigned lineNumber, const char* what) {
    PortLog("Property: line %u: %s", lineNumber, what);
    return kVeFail;
}

VeResult ParseHeader(std::string_view text, unsigned lineNumber, IVeProperty* sheet) {
    text = TrimLeft(text.substr(1));
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) return Refuse(lineNumber, "section header without ']'");
    std::string name(TrimRight(text.substr(0, close)));
    if (name.size() >= kPropertyNameLength) return Refuse(lineNumber, "section name of 39 characters or more");
    if (name.empty()) return sheet->MoveSection(kPropertyFirst);
    if (!VeFailed(sheet->SelectSection(name.c_str()))) return kVeOk;
    return sheet->AddSection(name.c_str());
}

VeResult ParseKeyLine(std::string_view text, unsigned lineNumber, IVeProperty* sheet) {
    std::size_t equals = text.find('=');
    std::string key(TrimRight(text.substr(0, equals)));
    if (key.size() >= kPropertyNameLength) return Refuse(lineNumber, "key of 39 characters or more");
    std::string value;
    if (equals != std::string_view::npos) value = TrimRight(TrimLeft(text.substr(equals + 1)));
    return sheet->SetString(key.c_str(), value.c_str());
}

}  // namespace

VeResult ParsePropertyFile(IVeStream* stream, IVeProperty* sheet) {
    if (!stream || !sheet) {
        PortLog("Property: Load without %s", stream ? "a sheet" : "a stream");
        return kVeFail;
    }
    VeResult result = sheet->MoveSection(kPropertyFirst);
    if (VeFailed(result)) return result;

    char line[kPropertyLineLength + 1];
    unsigned lineNumber = 0;
    char previousEnd = 0;
    for (;;) {
        std::string_view text;
        char end = 0;
        VeResult failure = kVeOk;
        LineRead read = ReadPropertyLine(stream, line, &text, &end, &failure);
        // The empty "line" between CR and LF is no line of the file.
        bool lineFeedOfPair = previousEnd == '\r' && end == '\n' && read == LineRead::Line && text.empty();
        previousEnd = end;
        if (!lineFeedOfPair) ++lineNumber;
        if (read == LineRead::Failed) return failure;
        if (read == LineRead::TooLong) return Refuse(lineNumber, "longer than 511 characters");

        text = TrimLeft(text);
        if (!text.empty() && text.front() != '#') {
            result = text.front() == '[' ? ParseHeader(text, lineNumber, sheet) : ParseKeyLine(text, lineNumber, sheet);
            if (VeFailed(result)) return result;
        }
        if (read == LineRead::LastLine) return kVeOk;
    }
}
