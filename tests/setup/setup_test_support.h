/*
 * Gives the setup tests an in-memory Disc that answers name lookups from a map, and a Progress
 * that appends every step, message and fraction to public vectors, so a test can compare what it
 * was told and in what order.
 */
#pragma once
// Small stand-ins for the setup tests: a disc held in memory and a progress
// sink that records what it is told.

#include <map>
#include <string>
#include <vector>

#include "setup/discs/disc.h"
#include "setup/driver/progress.h"
#include "setup/driver/text.h"

namespace setup_test {

class MemoryDisc : public setup::Disc {
public:
    explicit MemoryDisc(std::map<std::string, std::string> files) : files_(std::move(files)) {}

    // Lookups upper-case the name with AsciiUpper, so map keys must be stored in upper case or
    // they are never found.
    bool Has(std::string_view name) const override { return files_.count(setup::AsciiUpper(name)) != 0; }
    setup::Status Read(std::string_view name, setup::Bytes& contents) const override {
        auto found = files_.find(setup::AsciiUpper(name));
        // For a missing name, returns MissingOnDisc for the name as asked and leaves `contents`
        // untouched.
        if (found == files_.end()) return setup::MissingOnDisc(name);
        contents.assign(found->second.begin(), found->second.end());
        return {};
    }

    // Hands tests the map itself, so they can add or change files after construction.
    std::map<std::string, std::string>& files() { return files_; }

private:
    std::map<std::string, std::string> files_;
};

class RecordingProgress : public setup::Progress {
public:
    void Step(const std::string& title) override { steps.push_back(title); }
    void Message(const std::string& line) override { messages.push_back(line); }
    void Fraction(double value) override { fractions.push_back(value); }

    std::vector<std::string> steps;
    std::vector<std::string> messages;
    std::vector<double> fractions;
};

}  // namespace setup_test
