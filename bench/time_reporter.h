#pragma once
// The console reporter, keeping each benchmark's time per iteration as well,
// so that a benchmark's main can print the ratio against its baseline from
// the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

class TimeReporter : public benchmark::ConsoleReporter {
public:
    enum class Clock { Real, Processor };
    explicit TimeReporter(Clock clock = Clock::Real) : clock_(clock) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                times_[run.benchmark_name()] = clock_ == Clock::Real ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
    }

    // The time of the benchmark of that name, with or without the arguments
    // the library appends ("BM_X/min_time:2.000"); 0 when it did not run.
    double Time(const std::string& name) const {
        for (const auto& [full, time] : times_)
            if (full == name || full.rfind(name + "/", 0) == 0) return time;
        return 0;
    }

private:
    Clock clock_;
    std::map<std::string, double> times_;
};

}  // namespace bench
