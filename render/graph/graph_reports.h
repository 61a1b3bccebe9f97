#pragma once
// The render graph's messages: each distinct text is logged once per run as
// "pipeline: TEXT", so a broken pack that repeats a fault every frame leaves
// one line, not thousands.

#include <string>

namespace render::graph {

// Logs "pipeline: TEXT" unless that exact text was logged before.
void Report(const std::string& text);

// Forgets which texts were logged (tests start each case afresh).
void ForgetReports();

}  // namespace render::graph
