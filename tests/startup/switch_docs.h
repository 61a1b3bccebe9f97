#pragma once
// Holding the switch table against README.md's switch lists and against the
// sources. Each function returns one line per disagreement, naming the
// switch; none means they agree. The rows are startup/switch_table.h's, or a
// test's own.

#include <span>
#include <string>
#include <vector>

#include "startup/switch_table.h"

namespace switchdocs {

// README.md's switch lists: the table of its "Environment switches" section
// (every backticked CORVUS_ name of a row's first column is documented
// there; one named in another column must have a row too), the key lists of
// its "Settings" section ("in `[port]`: `fps`, `menufps`") and keys named in
// the switch table's rows ("`fps` and `menufps` in `[port]`").
std::vector<std::string> ReadmeProblems(const std::string& readme, std::span<const SwitchRow> rows);

struct SourceFile {
    std::string path;  // for the messages
    std::string text;
};

// Every string literal that starts with CORVUS_ is a variable of the table;
// every PortSetting("section", "key", ...) is a key of the table.
std::vector<std::string> UndeclaredInSources(const std::vector<SourceFile>& files, std::span<const SwitchRow> rows);
// Rows that no literal or PortSetting call of the sources reads.
std::vector<std::string> UnreadRows(const std::vector<SourceFile>& files, std::span<const SwitchRow> rows);

// The .cpp and .h files under the given folders of the source tree.
std::vector<SourceFile> ReadSources(const std::string& root, const std::vector<std::string>& folders);

}  // namespace switchdocs
