// One frame of 2,047 key and mouse events through the whole input path:
// pushed as SDL events, pumped by the OS component into the input device's
// handler, sent to the Input object, moved to its read queue by Update and
// read back with ReadEvent; against copying the same 12-byte records
// through a plain ring. The ratio of the two is printed at the end.
//
// SDL runs on its offscreen video driver; no window is opened.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "framework/class_table.h"
#include "framework/factory.h"
#include "platform/input/interfaces.h"
#include "platform/os_component/interfaces.h"
#include "platform/os_component/os_component.h"

namespace {

constexpr int kFrameEvents = 2047;

// Half key presses and releases, half mouse motion.
std::vector<SDL_Event> FrameEvents() {
    std::vector<SDL_Event> events(kFrameEvents);
    for (int i = 0; i < kFrameEvents; ++i) {
        SDL_Event& event = events[static_cast<std::size_t>(i)];
        event = SDL_Event{};
        if (i % 2 == 0) {
            event.type = (i / 2) % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (i / 4) % 26);
        } else {
            event.type = SDL_MOUSEMOTION;
            event.motion.xrel = i % 7 + 1;
        }
    }
    return events;
}

template <class Interface>
Interface* Make(std::uint32_t classNumber, std::uint32_t id) {
    void* out = nullptr;
    if (VeFailed(Ve_CreateInstance(classNumber, id, &out))) std::abort();
    return static_cast<Interface*>(out);
}

void BM_InputFrame(benchmark::State& state) {
    static const ClassRecord kRecords[] = {
        {kClassInput, "Platform Inspecific Input - Vesta", "Vesta.Input.5.1", "Vesta.Input", CreateInput, nullptr,
         kCategoryNone},
        {kClassDx5Input, "DX5 Input Driver - Vesta", "Vesta.DX5 Input.5.1", "Vesta.DX5 Input", CreateInputDevice,
         nullptr, kCategoryInputDriver},
        {kClassWinOs, "Vesta - Windows OS", "Vesta.WinOS.1", "Vesta.WinOS", CreatePortOs, nullptr, kCategoryNone},
    };
    RegisterModuleTable(kRecords, std::size(kRecords));
    auto* win32 = Make<IVeWin32>(kClassWinOs, kIidWin32);
    if (VeFailed(win32->Init(0, 0, 0))) std::abort();
    auto* input = Make<IVeInput>(kClassInput, kIidInput);
    input->Init(4096);
    for (std::uint32_t type : {kInputTypeKeyboard, kInputTypeMouseUncaptured}) {
        std::uint32_t device = 0;
        if (VeFailed(input->OpenDevice(type, &device)) || VeFailed(input->Acquire(device))) std::abort();
    }
    const std::vector<SDL_Event> events = FrameEvents();
    std::size_t read = 0;
    for (auto _ : state) {
        for (SDL_Event event : events) SDL_PushEvent(&event);
        input->Update();
        InputEvent record{};
        while (input->ReadEvent(&record) == kVeOk) {
            benchmark::DoNotOptimize(record);
            ++read;
        }
    }
    state.counters["records_per_frame"] = benchmark::Counter(static_cast<double>(read), benchmark::Counter::kAvgIterations);
    input->Release();
    win32->Release();
}

void BM_PlainRing(benchmark::State& state) {
    std::vector<InputEvent> source(kFrameEvents);
    for (int i = 0; i < kFrameEvents; ++i)
        source[static_cast<std::size_t>(i)] = {0x101, 0x11, 0, static_cast<std::uint32_t>(i)};
    std::vector<InputEvent> ring(4096);
    std::size_t write = 0, readAt = 0;
    for (auto _ : state) {
        for (const InputEvent& record : source) {
            ring[write] = record;
            write = (write + 1) % ring.size();
        }
        while (readAt != write) {
            InputEvent record = ring[readAt];
            benchmark::DoNotOptimize(record);
            readAt = (readAt + 1) % ring.size();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    bench::Register("BM_InputFrame", BM_InputFrame, smoke);
    bench::Register("BM_PlainRing", BM_PlainRing, smoke);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.Time("BM_InputFrame"), ring = reporter.Time("BM_PlainRing");
    if (frame > 0 && ring > 0)
        std::printf("%d events: through SDL and the input queue %.3f ms, plain ring %.4f ms; ratio %.1f\n", kFrameEvents,
                    frame, ring, frame / ring);
    benchmark::Shutdown();
    return 0;
}
