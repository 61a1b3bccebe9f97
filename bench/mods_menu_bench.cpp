// The Mods menu's pages: generating the text against opening it in the
// menu browser (parse, prepare, lay out) with OpenPageFromStream, for the
// pack page with 200 packs and the options page with five sliders, in one
// run. The generation reads the pack list from disk as the game does (200
// pipeline.ini files in a temporary folder) once and keeps the list while
// the folder is unchanged; BM_ListPacks times that listing. The first display of a run,
// which scales the active pack's thumbnail (512 x 288) and writes its PNG,
// is timed against later displays, which take it from the cache. The last
// lines give the ratios.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/menu_browser.h"
#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "framework/factory.h"
#include "packs/mods_menu.h"
#include "packs/shader_packs.h"
#include "tests/fixtures/browser_classes.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/memory_storage.h"
#include "tests/fixtures/temp_folder.h"
#include "ui/html/interfaces.h"
#include "ui/text/classes.h"

namespace {

constexpr char kPackPage[] = "Menus\\shaderpack.html";
constexpr char kOptionsPage[] = "Menus\\packoptions.html";

struct Rig {
    fixtures::TempFolder folder;
    fixtures::WorkingFolder working{folder.path()};
    fixtures::MemoryStorage* storage = fixtures::NewMemoryStorage();
    IPortImageFactory* images = nullptr;
    IPortImageParams* rasterParams = nullptr;
    IPortImage* surface = nullptr;
    IVeHtmlBlitBrowser* browser = nullptr;

    Rig() {
        for (int i = 0; i < 200; ++i)
            folder.Write("shaders/pack" + std::to_string(i) + "/pipeline.ini",
                         "[pack]\nname = Pack number " + std::to_string(i) + "\nauthor = Someone\n"
                         "description = A look for the benchmark, with a sentence of some length.\n");
        std::string active = "[pack]\nname = Active\nauthor = Someone\ndescription = The pack on show.\n";
        for (int i = 0; i < 5; ++i)
            active += "[option.slider" + std::to_string(i) + "]\nlabel = Slider " + std::to_string(i) +
                      "\nmin = 0\nmax = 2\nstep = 0.25\ndefault = 1\n";
        folder.Write("shaders/active/pipeline.ini", active);
        folder.Write("shaders/active/thumbnail.png", fixtures::MakePng(fixtures::TestPattern(512, 288)));
        packs::SetPacksRoot((folder.path() / "shaders").string());
        packs::SetActivePack("active", false);

        fixtures::RegisterBrowserClasses(CreateFontReader);
        IVeUnknown* made = nullptr;
        CreateImageFactory(nullptr, &made);
        images = static_cast<IPortImageFactory*>(made);
        images->CreateParams(&rasterParams);
        rasterParams->SetValue(kImageKeyFormat, kImageFormat8888);
        surface = bench::NewImage(images, 640, 480);
        browser = bench::NewMenuBrowser(storage, surface, rasterParams);

        // Every picture the pages ask for, under the name they ask by, so
        // that opening prepares real pictures.
        for (const char* page : {kPackPage, kOptionsPage}) Open(Generated(page));
        const std::string picture = fixtures::MakeJpeg(fixtures::TestPattern(16, 16));
        for (const auto& [name, count] : storage->opens) fixtures::AddFile(storage, name, picture);
        browser->FlushCaches();
        // The packs were made a while ago, as in a game folder: the listing
        // is kept while the folder stays as it is.
        std::filesystem::last_write_time(folder.path() / "shaders",
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    }
    ~Rig() {
        browser->Release();
        surface->Release();
        rasterParams->Release();
        images->Release();
        storage->Release();
        packs::ResetShaderPacksForTests();
        packs::ResetModsMenuForTests();
    }

    static std::string Generated(const char* page) {
        std::string text;
        packs::ModsGeneratePage(page, text);
        return text;
    }
    void Open(const std::string& text) {
        void* made = nullptr;
        Ve_CreateInstance(kClassMemoryStream, kIidStream, &made);
        auto* stream = static_cast<IVeStream*>(made);
        stream->Write(text.data(), std::uint32_t(text.size()), nullptr);
        stream->Seek(0, kSeekFromStart, nullptr);
        IVeBrowserPage* page = nullptr;
        browser->OpenPageFromStream(stream, &page);
        if (page) page->Release();
        stream->Release();
    }
};

Rig& TheRig() {
    static Rig* rig = new Rig;
    return *rig;
}

void Generate(benchmark::State& state, const char* page) {
    TheRig();
    for (auto _ : state) benchmark::DoNotOptimize(Rig::Generated(page));
}

void Open(benchmark::State& state, const char* page) {
    Rig& rig = TheRig();
    const std::string text = Rig::Generated(page);
    for (auto _ : state) rig.Open(text);
}

void BM_GeneratePackPage(benchmark::State& state) { Generate(state, kPackPage); }
void BM_OpenPackPage(benchmark::State& state) { Open(state, kPackPage); }
void BM_GenerateOptionsPage(benchmark::State& state) { Generate(state, kOptionsPage); }
void BM_OpenOptionsPage(benchmark::State& state) { Open(state, kOptionsPage); }

// What the pack page costs whenever the "shaders" folder has changed.
void BM_ListPacks(benchmark::State& state) {
    TheRig();
    for (auto _ : state) benchmark::DoNotOptimize(packs::ListPacks());
}

// The first display of a run: the thumbnail is decoded, scaled and written.
void BM_FirstPackPage(benchmark::State& state) {
    TheRig();
    for (auto _ : state) {
        state.PauseTiming();
        packs::ResetModsMenuForTests();
        state.ResumeTiming();
        benchmark::DoNotOptimize(Rig::Generated(kPackPage));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    const bench::Length length{.minTime = 1.0};
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        {"BM_GeneratePackPage", BM_GeneratePackPage},       {"BM_OpenPackPage", BM_OpenPackPage},
        {"BM_GenerateOptionsPage", BM_GenerateOptionsPage}, {"BM_OpenOptionsPage", BM_OpenOptionsPage},
        {"BM_ListPacks", BM_ListPacks},                     {"BM_FirstPackPage", BM_FirstPackPage}};
    for (auto [name, function] : benchmarks) bench::Register(name, function, smoke, length);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* what, const char* measured, const char* baseline) {
        const double a = reporter.Time(measured), b = reporter.Time(baseline);
        if (a > 0 && b > 0) std::printf("%s: %.1f%% of %s\n", what, 100 * a / b, baseline);
    };
    ratio("generating the pack page (200 packs)", "BM_GeneratePackPage", "BM_OpenPackPage");
    ratio("generating the options page (five sliders)", "BM_GenerateOptionsPage", "BM_OpenOptionsPage");
    ratio("listing 200 packs (the pack page after the folder changed)", "BM_ListPacks", "BM_OpenPackPage");
    const double first = reporter.Time("BM_FirstPackPage"), later = reporter.Time("BM_GeneratePackPage");
    if (first > 0 && later > 0)
        std::printf("the first display of the pack page (thumbnail made, packs listed): %.0fx a later one\n",
                    first / later);
    benchmark::Shutdown();
    delete &TheRig();
    return 0;
}
