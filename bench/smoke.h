#pragma once
// Registration of a benchmark program's benchmarks, with the smoke run that
// CI makes of every benchmark so that none of them rots: `--smoke` runs each
// benchmark for one iteration, whatever length it asks for otherwise.

#include <benchmark/benchmark.h>

#include <cstring>

namespace bench {

// How long a benchmark runs outside a smoke run: a minimum time in seconds
// or a fixed number of iterations (neither: the library's default).
struct Length {
    double minTime = 0;
    benchmark::IterationCount iterations = 0;
    bool realTime = false;
};

// Removes "--smoke" from the arguments; true when it was there.
inline bool TakeSmokeFlag(int& argc, char** argv) {
    bool smoke = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke") == 0) smoke = true;
        else argv[kept++] = argv[i];
    }
    argc = kept;
    return smoke;
}

inline void Register(const char* name, void (*function)(benchmark::State&), bool smoke, Length length = {}) {
    benchmark::internal::Benchmark* benchmark = benchmark::RegisterBenchmark(name, function);
    benchmark->Unit(benchmark::kMillisecond);
    if (length.realTime) benchmark->UseRealTime();
    if (smoke) benchmark->Iterations(1);
    else if (length.iterations > 0) benchmark->Iterations(length.iterations);
    else if (length.minTime > 0) benchmark->MinTime(length.minTime);
}

}  // namespace bench
