#pragma once
// A shader pack as its pipeline.ini's [pack] and [option.*] sections
// describe it, and the options turned into shader defines.

#include <string>
#include <vector>

#include "packs/pack_ini.h"

namespace packs {

enum class OptionType { Slider, Toggle, Choice };

struct PackOption {
    std::string name;  // lower case, from [option.NAME]
    std::string label;
    std::string description;
    OptionType type = OptionType::Slider;
    double min = 0, max = 1, step = 0, defaultValue = 0;
    std::vector<std::string> labels;  // choices
    std::vector<double> values;       // choices
    double value = 0;                 // current
};

struct PackRecord {
    std::string folderName;
    std::string folder;  // ends in "/"
    std::string name;    // display name
    std::string author;
    std::string version;
    std::string description;
    std::string thumbnail;  // a path, or empty
    bool modern = true;     // base "modern" (anything but "original")
    std::vector<PackOption> options;

    const PackOption* Option(const std::string& lowerName) const;
};

// The record from a folder's pipeline.ini sections (folder ends in "/").
PackRecord MakePackRecord(const std::string& folderName, const std::string& folder,
                          const std::vector<PackSection>& sections);
// Reads the folder's pipeline.ini; false when it has none.
bool ReadPackRecord(const std::string& folderName, const std::string& folder, PackRecord& record);

// "OPTION_" and the name with letters and digits upper-cased, the rest "_".
std::string DefineName(const std::string& optionName);
// "%.9g", with ".0" appended when it reads as an integer.
std::string DefineValue(double value);
// Two lines per option: the value and its rounded integer ("_I").
std::string DefinesText(const PackRecord& record);

// A file the pack names, relative to its folder: empty for an absolute
// path, a drive, or a ".." component (logged).
std::string PackFilePath(const PackRecord& record, const std::string& relative);

}  // namespace packs
