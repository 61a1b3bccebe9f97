#pragma once
// The game data folder: found and checked once at start-up.

#include <string>
#include <vector>

// The eleven entries a complete data folder holds, in the order they are
// checked and reported.
extern const char* const kRequiredDataEntries[11];

// The required entries missing from `folder`, in list order. An entry counts
// as present when anything (file or folder) exists at that path; names are
// matched without regard to case where the file system minds case.
std::vector<std::string> MissingDataEntries(const std::string& folder);

struct DataFolderChoice {
    std::string folder;                // empty when no candidate could be named
    std::vector<std::string> missing;  // entries missing from `folder`
};

// Chooses the data folder: `dataVariable` (CORVUS_DATA, made absolute) when
// set and not empty, else the executable's folder if complete, else the
// working folder if complete, else the executable's folder (or the working
// folder when the former is unknown) with its missing entries.
DataFolderChoice ChooseDataFolder(const char* dataVariable, const std::string& executableFolder,
                                  const std::string& workingFolder);

// The text shown and logged when the data folder is incomplete.
std::string IncompleteDataMessage(const DataFolderChoice& choice);

// Resolves and checks the data folder and makes it the working folder.
// Returns false after logging and showing the incomplete-data message.
bool CheckDataFolder();

// The data folder with a trailing '/', or the working folder with '/' when
// the check has not set it.
std::string DataFolder();
