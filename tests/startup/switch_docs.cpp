/*
 * Checks the switch table against README.md and the source tree by turning each into Named
 * switches and comparing them. FindInReadme cuts the README into sections and collects names from
 * table rows and from backticked key lists, keeping the section that documents each name and the
 * section that names it. ReadInSources collects CORVUS_ literals and PortSetting calls, each with
 * the first file that reads it. The public functions then report every row missing on one side and
 * every name that has no row, one message each.
 */
#include "tests/startup/switch_docs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <tuple>

namespace switchdocs {

namespace {

// A variable ("", "CORVUS_X") or a key ("port", "fps").
struct Named {
    std::string section;
    std::string name;
    // Orders by section, then by name, so the maps iterate variables, whose section is empty,
    // before keys.
    bool operator<(const Named& other) const {
        return std::tie(section, name) < std::tie(other.section, other.name);
    }
};

// An empty section marks a variable. HasRow needs kind, section and name all to match, so a key
// spelt like a variable finds no row.
SwitchKind KindOf(const Named& named) { return named.section.empty() ? SwitchKind::Variable : SwitchKind::IniKey; }

bool HasRow(std::span<const SwitchRow> rows, const Named& named) {
    return std::any_of(rows.begin(), rows.end(), [&](const SwitchRow& row) {
        return row.kind == KindOf(named) && row.section == named.section && row.name == named.name;
    });
}

std::string Describe(const Named& named) {
    return named.section.empty() ? named.name : "[" + named.section + "] " + named.name;
}

std::string Describe(const SwitchRow& row) { return Describe({std::string(row.section), std::string(row.name)}); }

// README.md cut at its "## " headings: title -> the lines below it.
std::vector<std::pair<std::string, std::vector<std::string>>> Sections(const std::string& readme) {
    // Starts with one untitled section to hold the lines above the first heading.
    std::vector<std::pair<std::string, std::vector<std::string>>> sections(1);
    std::istringstream in(readme);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // "## " is tested first; a level-one "# " heading opens a fresh untitled section instead
        // of adding to the previous one.
        if (line.rfind("## ", 0) == 0) sections.emplace_back(line.substr(3), std::vector<std::string>{});
        else if (line.rfind("# ", 0) == 0) sections.emplace_back();
        else sections.back().second.push_back(line);
    }
    return sections;
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern, int group) {
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[group].str());
    return found;
}

const std::regex kBacktickedVariable("`(CORVUS_[A-Z0-9_]*)`");
const std::regex kBacktickedKey("`([A-Za-z0-9_]+)`");
// A run of backticked keys joined by commas, "and" or "or", captured as one group. For "`alpha`,
// `gamma` (see" the group is "`alpha`,   `gamma`".
const std::string kKeyList = R"(((?:`[A-Za-z0-9_]+`(?:\s*,\s*|\s+and\s+|\s+or\s+)?)+))";
// "in `[port]`: `fps`, `menufps`"
const std::regex kListedKeys(R"(`\[([A-Za-z0-9_]+)\]`:\s*)" + kKeyList);
// "`fps` and `menufps` in `[port]`"
const std::regex kMentionedKeys(kKeyList + R"(\s+in\s+`\[([A-Za-z0-9_]+)\]`)");

struct ReadmeSwitches {
    std::set<std::pair<Named, std::string>> documented;  // with the section that documents it
    std::map<Named, std::string> named;                   // every one named, with a section naming it
};

void AddTableRow(const std::string& title, const std::string& line, ReadmeSwitches* found) {
    // The first column is the text between the leading bar and the next one. For "| `CORVUS_A`,
    // `CORVUS_B` | Two..." it is " `CORVUS_A`, `CORVUS_B` ", and both names count as documented.
    const size_t firstEnd = line.find('|', 1);
    const std::string first = line.substr(1, firstEnd == std::string::npos ? std::string::npos : firstEnd - 1);
    for (const std::string& name : Matches(first, kBacktickedVariable, 1))
        found->documented.insert({{"", name}, title});
    // The whole line counts for naming, effect column included, so a variable mentioned only in a
    // row's prose still needs a table row.
    for (const std::string& name : Matches(line, kBacktickedVariable, 1))
        found->named.emplace(Named{"", name}, title);
}

void AddKeys(const std::string& title, const std::string& text, const std::regex& pattern, int listGroup,
             int sectionGroup, bool documents, ReadmeSwitches* found) {
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it) {
        const std::string list = (*it)[listGroup].str();
        for (const std::string& key : Matches(list, kBacktickedKey, 1)) {
            // emplace keeps the first section that named a switch; later mentions do not replace
            // it.
            const Named named{(*it)[sectionGroup].str(), key};
            found->named.emplace(named, title);
            if (documents) found->documented.insert({named, title});
        }
    }
}

ReadmeSwitches FindInReadme(const std::string& readme) {
    ReadmeSwitches found;
    for (const auto& [title, lines] : Sections(readme)) {
        std::string joined;
        for (const std::string& line : lines) {
            if (line.rfind("|", 0) == 0) AddTableRow(title, line, &found);
            // Lines are joined with spaces so that a key list wrapped over two lines still matches
            // as one list.
            joined += line + ' ';
        }
        // For kListedKeys the section is group 1 and the list is group 2, and a listed key counts
        // as documented. kMentionedKeys has the groups the other way round and only names its
        // keys.
        AddKeys(title, joined, kListedKeys, 2, 1, true, &found);
        AddKeys(title, joined, kMentionedKeys, 1, 2, false, &found);
    }
    return found;
}

}  // namespace

std::vector<std::string> ReadmeProblems(const std::string& readme, std::span<const SwitchRow> rows) {
    const ReadmeSwitches found = FindInReadme(readme);
    std::vector<std::string> problems;
    for (const SwitchRow& row : rows) {
        const Named named{std::string(row.section), std::string(row.name)};
        // The switch must be documented in exactly the section its row's readme field names;
        // documentation in any other section does not count.
        if (!found.documented.count({named, std::string(row.readme)}))
            problems.push_back(Describe(row) + ": README.md's \"" + std::string(row.readme) +
                               "\" section, where its row in startup/switch_table.h says it is documented, has no "
                               "line for it");
    }
    // found.named iterates in Named order, so these messages follow the per-row ones, sorted by
    // section and then by name.
    for (const auto& [named, title] : found.named)
        if (!HasRow(rows, named))
            problems.push_back(Describe(named) + ": README.md's \"" + title +
                               "\" section names it, but startup/switch_table.h has no row for it");
    return problems;
}

namespace {

// Only the opening quote is required, so "CORVUS_A=" reads as CORVUS_A and a bare "CORVUS_" prefix
// reads as CORVUS_.
const std::regex kVariableLiteral("\"(CORVUS_[A-Za-z0-9_]*)");
// Both arguments must be plain literals. \s lets a call span lines, and a call with a computed
// section or key is not matched.
const std::regex kPortSettingCall(R"re(PortSetting\(\s*"([^"]*)"\s*,\s*"([^"]*)")re");

// Every switch the sources read, with the first file reading it.
std::map<Named, std::string> ReadInSources(const std::vector<SourceFile>& files) {
    // emplace keeps the first file for each switch. ReadSources sorts by path, so that is the
    // first file in path order.
    std::map<Named, std::string> read;
    for (const SourceFile& file : files) {
        for (const std::string& name : Matches(file.text, kVariableLiteral, 1))
            read.emplace(Named{"", name}, file.path);
        for (auto it = std::sregex_iterator(file.text.begin(), file.text.end(), kPortSettingCall);
             it != std::sregex_iterator(); ++it)
            read.emplace(Named{(*it)[1].str(), (*it)[2].str()}, file.path);
    }
    return read;
}

}  // namespace

std::vector<std::string> UndeclaredInSources(const std::vector<SourceFile>& files, std::span<const SwitchRow> rows) {
    std::vector<std::string> problems;
    for (const auto& [named, path] : ReadInSources(files))
        if (!HasRow(rows, named))
            problems.push_back(Describe(named) + ": read in " + path + " but has no row in startup/switch_table.h");
    return problems;
}

std::vector<std::string> UnreadRows(const std::vector<SourceFile>& files, std::span<const SwitchRow> rows) {
    const std::map<Named, std::string> read = ReadInSources(files);
    std::vector<std::string> problems;
    for (const SwitchRow& row : rows)
        if (!read.count({std::string(row.section), std::string(row.name)}))
            problems.push_back(Describe(row) + ": has a row in startup/switch_table.h but no source reads it");
    return problems;
}

std::vector<SourceFile> ReadSources(const std::string& root, const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::vector<SourceFile> files;
    for (const std::string& folder : folders) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(fs::path(root) / folder)) {
            const fs::path& path = entry.path();
            if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // Paths are relative to root and in generic form, such as startup/switch_table.h,
            // which is the form the messages and the tests use.
            files.push_back({fs::relative(path, root).generic_string(), text.str()});
        }
    }
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

}  // namespace switchdocs
