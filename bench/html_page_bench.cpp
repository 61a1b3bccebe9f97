// The menu browser on a menu-like page: a 640 x 480 table grid of 30 cells,
// each with a link, 12 pictures from 6 files and three fonts, read from an
// in-memory storage with the real font reader.
//
// Opening (parse, prepare, lay out) is timed cold, with the browser's caches
// emptied first (pictures decoded and font readers made again), and warm,
// under a new page name with the caches kept; its baseline is reading the
// file's bytes through the storage and copying them. Drawing is timed at
// scale 1 and at 2.5 (a 1600 x 1200 surface through its display
// transform); its baseline is one blit of a finished 640 x 480 picture of
// the same page onto the same surface. The last lines give the ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/menu_browser.h"
#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "framework/factory.h"
#include "platform/images/side_tables.h"
#include "tests/fixtures/browser_classes.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/memory_storage.h"
#include "ui/html/interfaces.h"
#include "ui/text/classes.h"

namespace {

// Builds a 6 x 5 table of 30 cells, numbered across the rows from 0; each cell gets a link to
// page<n>.html and a font picked by cell % 3, and cells 0 to 11 also get pic(cell % 6).png, so
// each of the six files is used twice (cell 7 uses pic1.png).
std::string MenuPage() {
    static const char* const kFonts[] = {"<font face=\"arial\" size=2>", "<font face=\"arial\" size=3><b>",
                                         "<font face=\"DejaVu Sans\" size=4>"};
    // Indexed by the same cell % 3 as kFonts, so each closing run matches its opening tags, the
    // second one closing the bold as well.
    static const char* const kFontEnds[] = {"</font>", "</b></font>", "</font>"};
    std::string page =
        "<html><head><state>bench</state></head>\n"
        "<body bgcolor=#102030 link=#C0C000 vlink=#808080 alink=#FFFFFF>\n<table width=640 height=480>\n";
    int cell = 0;
    for (int row = 0; row < 6; ++row) {
        page += "<tr>\n";
        for (int column = 0; column < 5; ++column, ++cell) {
            page += "<td width=128 height=80 align=center bgcolor=#" + std::string(column % 2 ? "203040" : "304050") + ">";
            page += kFonts[cell % 3];
            page += "<a href=\"page" + std::to_string(cell) + ".html\">Mission " + std::to_string(cell) + " briefing</a>";
            page += kFontEnds[cell % 3];
            if (cell < 12) page += "<br><img src=\"pic" + std::to_string(cell % 6) + ".png\" width=40 height=30>";
            page += "</td>\n";
        }
        page += "</tr>\n";
    }
    return page + "</table>\n</body>\n";
}

struct Rig {
    fixtures::MemoryStorage* storage = fixtures::NewMemoryStorage();
    IPortImageFactory* images = nullptr;
    IPortImageParams* rasterParams = nullptr;
    IPortImage* surface = nullptr;
    IPortImage* finished = nullptr;  // the page drawn once, 640 x 480
    IVeHtmlBlitBrowser* browser = nullptr;
    IVeBrowserPage* page = nullptr;
    std::string text = MenuPage();
    // Counts warm opens and is never reset, so each warm page name is new for the life of the
    // process.
    int opened = 0;

    // Everything one scale needs: a storage holding the page and pictures, the drawing surface,
    // the browser, the page opened once for the draw benchmarks, and a finished picture for the
    // blit baseline.
    explicit Rig(float scale) {
        fixtures::RegisterBrowserClasses(CreateFontReader);
        fixtures::AddFile(storage, "menu.html", text);
        // Picture i is 40 + i pixels wide and 30 high, so the six files differ in size and
        // content.
        for (int i = 0; i < 6; ++i)
            fixtures::AddFile(storage, "pic" + std::to_string(i) + ".png", fixtures::MakePng(fixtures::TestPattern(40 + i, 30)));
        IVeUnknown* made = nullptr;
        CreateImageFactory(nullptr, &made);
        images = static_cast<IPortImageFactory*>(made);
        images->CreateParams(&rasterParams);
        rasterParams->SetValue(kImageKeyFormat, kImageFormat8888);
        // At scale 2.5 the surface is 1600 x 1200, with the display transform set on the next
        // line.
        surface = bench::NewImage(images, int(640 * scale), int(480 * scale));
        if (scale != 1) port::images::SetDisplayTransform(surface, {scale, scale, 0, 0});
        browser = bench::NewMenuBrowser(storage, surface, rasterParams);
        // The page opened here stays open for the Draw benchmarks.
        browser->OpenPage("menu.html", &page);

        // The finished picture: the page drawn at scale 1 and kept.
        finished = bench::NewImage(images, 640, 480);
        if (scale == 1) {
            page->Draw(0, 0);
            finished->CopyFrom(nullptr, surface, nullptr);
        } else {
            // A scale-1 rig is built only for its picture, which is copied here; the rig is
            // destroyed at the end of this block, so both rigs blit the same 640 x 480 image.
            Rig once(1);
            finished->CopyFrom(nullptr, once.finished, nullptr);
        }
    }
    ~Rig() {
        // Released in reverse order of creation, the page before the browser that opened it.
        page->Release();
        browser->Release();
        finished->Release();
        surface->Release();
        rasterParams->Release();
        images->Release();
        storage->Release();
    }
};

// Each rig is built on first use and kept for the program's life; every scale other than 1 shares
// the second slot, so only the first such scale is ever built (here always 2.5).
Rig& RigAt(float scale) {
    static Rig* one = nullptr;
    static Rig* enlarged = nullptr;
    Rig*& rig = scale == 1 ? one : enlarged;
    if (!rig) rig = new Rig(scale);
    return *rig;
}

void BM_ReadPageFile(benchmark::State& state) {
    Rig& rig = RigAt(1);
    for (auto _ : state) {
        IVeStream* stream = nullptr;
        // The baseline opens the file through the storage, reads its bytes into a string sized
        // from the page text, and then copies them once more.
        fixtures::AsStorage(rig.storage)->OpenFile("menu.html", kStorageRead, kStorageBinary, &stream);
        std::string copy(rig.text.size(), 0);
        std::uint32_t read = 0;
        stream->Read(copy.data(), std::uint32_t(copy.size()), &read);
        std::string kept = copy;
        benchmark::DoNotOptimize(kept.data());
        stream->Release();
    }
}

void BM_OpenPageCold(benchmark::State& state) {
    Rig& rig = RigAt(1);
    for (auto _ : state) {
        // The flush runs inside the timed loop, so its own cost is counted in every cold open.
        rig.browser->FlushCaches();
        IVeBrowserPage* page = nullptr;
        rig.browser->OpenPage("menu.html", &page);
        page->Release();
    }
}

void BM_OpenPageWarm(benchmark::State& state) {
    Rig& rig = RigAt(1);
    for (auto _ : state) {
        // The name has not been opened before, so the page is opened afresh while decoded pictures
        // and font readers stay cached; adding the file is timed, removing it is not.
        const std::string name = "warm" + std::to_string(rig.opened++) + ".html";
        fixtures::AddFile(rig.storage, name, rig.text);
        IVeBrowserPage* page = nullptr;
        rig.browser->OpenPage(name.c_str(), &page);
        page->Release();
        state.PauseTiming();
        rig.storage->files.erase(name);
        state.ResumeTiming();
    }
    // Empties what the warm opens cached before later benchmarks use this shared rig.
    rig.browser->FlushCaches();
}

void Draw(benchmark::State& state, float scale) {
    Rig& rig = RigAt(scale);
    // Redraws the page kept from the constructor; on the 2.5 rig every draw goes through the
    // surface's display transform.
    for (auto _ : state) benchmark::DoNotOptimize(rig.page->Draw(0, 0));
}

void Blit(benchmark::State& state, float scale) {
    Rig& rig = RigAt(scale);
    // The whole finished picture, copied to the surface's origin; on the 2.5 rig this copy also
    // goes through the display transform.
    const VeRect whole{0, 0, 640, 480};
    for (auto _ : state) benchmark::DoNotOptimize(rig.surface->CopyFrom(&whole, rig.finished, nullptr));
}

void BM_DrawPage1(benchmark::State& state) { Draw(state, 1); }
void BM_BlitPicture1(benchmark::State& state) { Blit(state, 1); }
void BM_DrawPage25(benchmark::State& state) { Draw(state, 2.5f); }
void BM_BlitPicture25(benchmark::State& state) { Blit(state, 2.5f); }

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    const bench::Length length{.minTime = 1.0};
    using Function = void (*)(benchmark::State&);
    const std::pair<const char*, Function> benchmarks[] = {
        {"BM_ReadPageFile", BM_ReadPageFile}, {"BM_OpenPageCold", BM_OpenPageCold}, {"BM_OpenPageWarm", BM_OpenPageWarm},
        {"BM_DrawPage1", BM_DrawPage1},       {"BM_BlitPicture1", BM_BlitPicture1}, {"BM_DrawPage25", BM_DrawPage25},
        {"BM_BlitPicture25", BM_BlitPicture25}};
    for (auto [name, function] : benchmarks) bench::Register(name, function, smoke, length);
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints a measured time as a multiple of its baseline, only when both times are positive;
    // with 3.0 and 0.02 it prints the label followed by "150.0x BM_ReadPageFile".
    auto ratio = [&](const char* what, const char* measured, const char* baseline) {
        const double a = reporter.Time(measured), b = reporter.Time(baseline);
        if (a > 0 && b > 0) std::printf("%s: %.1fx %s\n", what, a / b, baseline);
    };
    ratio("opening the menu page cold (caches emptied)", "BM_OpenPageCold", "BM_ReadPageFile");
    ratio("opening the menu page warm (caches kept)", "BM_OpenPageWarm", "BM_ReadPageFile");
    ratio("drawing the menu page at scale 1", "BM_DrawPage1", "BM_BlitPicture1");
    ratio("drawing the menu page at scale 2.5", "BM_DrawPage25", "BM_BlitPicture25");
    benchmark::Shutdown();
    return 0;
}
