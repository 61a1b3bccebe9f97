#include "render/graph/graph_reports.h"

#include <unordered_set>

#include "startup/log.h"

namespace render::graph {

namespace {

// A hostile file can mint endless distinct texts: past this many the log
// stays quiet instead of growing without end.
constexpr size_t kRememberedReports = 65536;
// Names and values come from the file; a 1 MB line must not become a 1 MB
// log line.
constexpr size_t kLongestReport = 300;

std::unordered_set<std::string>& Logged() {
    static std::unordered_set<std::string> logged;
    return logged;
}

}  // namespace

void Report(const std::string& text) {
    std::unordered_set<std::string>& logged = Logged();
    if (logged.size() >= kRememberedReports || !logged.insert(text).second) return;
    if (text.size() > kLongestReport) PortLog("pipeline: %s...", text.substr(0, kLongestReport).c_str());
    else PortLog("pipeline: %s", text.c_str());
}

void ForgetReports() { Logged().clear(); }

}  // namespace render::graph
