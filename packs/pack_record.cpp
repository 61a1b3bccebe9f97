/*
 * Turns a pack folder's pipeline.ini sections into a PackRecord, parses its [option.NAME] sections
 * into typed options, renders the options' current values as GLSL #define lines, and maps file
 * names the pack gives onto paths inside its folder. ReadPackRecord reads and parses the file and
 * hands the sections to MakePackRecord, which also calls PackFilePath for the thumbnail.
 */
#include "packs/pack_record.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/os/game_path.h"
#include "startup/log.h"

namespace packs {

namespace {

// Splits at any of the separator characters and trims each piece, dropping empty pieces: "a, ,b"
// with "," gives "a" and "b". The loop runs one step past the end so the last piece is flushed
// too.
std::vector<std::string> SplitTrimmed(std::string_view text, const char* separators) {
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !std::strchr(separators, text[i])) continue;
        const std::string_view item = Trimmed(text.substr(start, i - start));
        if (!item.empty()) items.emplace_back(item);
        start = i + 1;
    }
    return items;
}

// A missing, unparsable or non-finite value yields the fallback.
double NumberOr(const PackSection& section, const char* key, double fallback) {
    double value = 0;
    return ParseFinite(section.Get(key), value) ? value : fallback;
}

PackOption MakeOption(const PackSection& section) {
    PackOption option;
    // Drops the seven characters of "option."; the caller has already checked that the name is
    // longer than that.
    option.name = section.name.substr(7);
    option.label = section.Get("label", option.name);
    option.description = section.Get("description");
    const std::string type = LowerCase(section.Get("type"));
    // Any type other than "toggle" or "choice", including none, makes a slider.
    option.type = type == "toggle" ? OptionType::Toggle : type == "choice" ? OptionType::Choice : OptionType::Slider;
    option.min = NumberOr(section, "min", 0);
    option.max = NumberOr(section, "max", 1);
    option.step = NumberOr(section, "step", 0);
    option.defaultValue = NumberOr(section, "default", 0);
    if (option.type == OptionType::Choice) {
        option.labels = SplitTrimmed(section.Get("labels"), ",");
        for (const std::string& text : SplitTrimmed(section.Get("values"), ", \t")) {
            double value = 0;
            if (ParseFinite(text, value)) option.values.push_back(value);
        }
        // With no usable values, the labels number the choices: "Low, High" gives values 0 and 1.
        if (option.values.empty())
            for (size_t i = 0; i < option.labels.size(); ++i) option.values.push_back(double(i));
        // Surplus values get their rounded number as a label: values "1 2 4" with labels "a" gives
        // labels "a", "2" and "4".
        for (size_t i = option.labels.size(); i < option.values.size(); ++i)
            option.labels.push_back(std::to_string(std::llround(option.values[i])));
    }
    // Callers such as ApplyOptionValues later replace this with saved or run values.
    option.value = option.defaultValue;
    return option;
}

}  // namespace

// A linear search by exact name, so the caller must pass the name already lower-cased.
const PackOption* PackRecord::Option(const std::string& lowerName) const {
    for (const PackOption& option : options)
        if (option.name == lowerName) return &option;
    return nullptr;
}

PackRecord MakePackRecord(const std::string& folderName, const std::string& folder,
                          const std::vector<PackSection>& sections) {
    PackRecord record;
    record.folderName = folderName;
    record.folder = folder;
    // The folder name stands in when there is no [pack] section or its name is empty.
    record.name = folderName;
    for (const PackSection& section : sections) {
        if (section.name == "pack") {
            record.name = section.Get("name", folderName);
            if (record.name.empty()) record.name = folderName;
            record.author = section.Get("author");
            record.version = section.Get("version");
            record.description = section.Get("description");
            const std::string thumbnail = section.Get("thumbnail");
            if (!thumbnail.empty()) record.thumbnail = PackFilePath(record, thumbnail);
            record.modern = LowerCase(section.Get("base", "modern")) != "original";
        } else if (section.name.rfind("option.", 0) == 0 && section.name.size() > 7) {
            // When two sections name the same option, only the first is kept.
            if (!record.Option(section.name.substr(7))) record.options.push_back(MakeOption(section));
        }
    }
    // Without a usable thumbnail key, a thumbnail.png in the folder is used if it exists;
    // filesystem errors count as absent.
    if (record.thumbnail.empty()) {
        std::error_code error;
        const std::string candidate = folder + "thumbnail.png";
        if (std::filesystem::exists(port::ResolveGamePath(candidate), error)) record.thumbnail = candidate;
    }
    return record;
}

bool ReadPackRecord(const std::string& folderName, const std::string& folder, PackRecord& record) {
    std::string text;
    if (!ReadTextFile(folder + "pipeline.ini", text)) return false;
    record = MakePackRecord(folderName, folder, ReadPackIni(text));
    return true;
}

// For example, "fog density" gives OPTION_FOG_DENSITY.
std::string DefineName(const std::string& optionName) {
    std::string name = "OPTION_";
    for (char c : optionName)
        name += std::isalnum(static_cast<unsigned char>(c)) ? char(std::toupper(static_cast<unsigned char>(c))) : '_';
    return name;
}

std::string DefineValue(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    std::string result = text;
    // This forces a float literal, so 3 becomes "3.0". Results such as "1e+20", "inf" or "nan"
    // contain 'e' or 'n' and are left as they are.
    if (result.find_first_of(".en") == std::string::npos) result += ".0";
    return result;
}

std::string DefinesText(const PackRecord& record) {
    std::string text;
    for (const PackOption& option : record.options) {
        const std::string name = DefineName(option.name);
        text += "#define " + name + " " + DefineValue(option.value) + "\n";
        // The _I twin holds the rounded value, so 2.6 gives 3.
        text += "#define " + name + "_I " + std::to_string(std::llround(option.value)) + "\n";
    }
    return text;
}

std::string PackFilePath(const PackRecord& record, const std::string& relative) {
    const std::string path(Trimmed(relative));
    // Empty paths, rooted paths and anything with a colon, such as a drive letter, are refused
    // before components are checked.
    bool refused = path.empty() || path.front() == '/' || path.front() == '\\' || path.find(':') != std::string::npos;
    size_t start = 0;
    for (size_t i = 0; i <= path.size() && !refused; ++i) {
        if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
        // Only a component that is exactly ".." refuses the path, so "a/../b" is refused but
        // "a..b/c" is kept.
        if (path.compare(start, i - start, "..") == 0 && i - start == 2) refused = true;
        start = i + 1;
    }
    if (refused) {
        if (!path.empty()) PortLog("shaders: %s is outside the pack's folder; refused", path.c_str());
        return {};
    }
    return record.folder + path;
}

}  // namespace packs
