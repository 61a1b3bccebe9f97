// Text through the text renderer: 2,000 characters a frame (40 strings of 50,
// two fonts) with the glyph cache warm, against the same quads drawn from
// prebuilt vertex arrays through the renderer component's DrawIndexed (the
// batches the text renderer sent in one frame, recorded and replayed); and
// the cold first frame, whose glyphs are rasterised and uploaded, against a
// warm one. Each frame draws into a 640 x 480 camera surface and ends with
// glFinish. The face is DejaVu Sans (fonts-dejavu-core). The last lines give
// the ratios.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/smoke.h"
#include "bench/time_reporter.h"
#include "framework/ref_counted.h"
#include "platform/os/fonts.h"
#include "render/gl/functions.h"
#include "render/gl/renderer.h"
#include "tests/fixtures/gl_context.h"
#include "ui/renderer/classes.h"
#include "ui/renderer/interfaces.h"
#include "ui/text/classes.h"
#include "ui/text/interfaces.h"

namespace {

// Each frame draws kStrings * kLength = 40 * 50 = 2,000 characters, the figure reported as the
// "chars" counter; kStrings also sets the number of pen rows DrawText lays out, 12 units apart.
constexpr int kStrings = 40, kLength = 50;
constexpr char kFontFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Forwards to the renderer component and, while recording, keeps each batch.
class BatchRecorder final : public RefCounted<IVeRwRenderer> {
public:
    // One recorded DrawIndexed call: the texture last set through kRendererTexture before it, with
    // its own copies of the vertex and index arrays, so a replay does not depend on the text
    // renderer's buffers.
    struct Batch {
        std::intptr_t texture;
        std::vector<gfx::Im2DVertex> vertices;
        std::vector<std::uint16_t> indices;
    };
    // Does not own the renderer: renderer_ is a plain pointer that nothing here releases, and
    // Scene keeps the renderer alive.
    explicit BatchRecorder(IVeRwRenderer* renderer) : renderer_(renderer) {}
    // Only DrawIndexed calls made while this is true are kept; BM_PrebuiltQuads sets it around a
    // single frame.
    bool recording = false;
    std::vector<Batch> batches;

    VeResult CreateCamera(IPortImage* s) override { return renderer_->CreateCamera(s); }
    VeResult Slot5() override { return renderer_->Slot5(); }
    VeResult CreateRasterParams(IVeRwSurfaceParams** out) override { return renderer_->CreateRasterParams(out); }
    VeResult SetRaster(IPortImage* s) override { return renderer_->SetRaster(s); }
    VeResult GetRaster(IPortImage** s) override { return renderer_->GetRaster(s); }
    VeResult BeginUpdate() override { return renderer_->BeginUpdate(); }
    VeResult EndUpdate() override { return renderer_->EndUpdate(); }
    // Remembers the texture state so that each recorded batch carries the texture bound when it
    // was drawn; the call is still forwarded unchanged.
    VeResult SetRenderState(std::uint32_t state, std::intptr_t value) override {
        if (state == kRendererTexture) texture_ = value;
        return renderer_->SetRenderState(state, value);
    }
    VeResult GetRenderState(std::uint32_t state, std::intptr_t* value) override {
        return renderer_->GetRenderState(state, value);
    }
    // The copying happens only while recording; the timed replay calls the renderer itself, not
    // this recorder, so copying never counts in its time.
    VeResult DrawIndexed(std::int32_t type, const gfx::Im2DVertex* v, std::int32_t count, const std::uint16_t* i,
                         std::int32_t indexCount) override {
        if (recording) batches.push_back({texture_, {v, v + count}, {i, i + indexCount}});
        return renderer_->DrawIndexed(type, v, count, i, indexCount);
    }
    VeResult Draw(std::int32_t type, const gfx::Im2DVertex* v, std::int32_t count) override {
        return renderer_->Draw(type, v, count);
    }

private:
    IVeRwRenderer* renderer_;
    std::intptr_t texture_ = 0;
};

// Built once and shared by all three benchmarks; ok is set only when the constructor reaches its
// end, and the benchmarks skip on false.
struct Scene {
    fixtures::GLContext context{64, 64};
    IVeRwRenderer* renderer = nullptr;
    IPortImage* screen = nullptr;
    BatchRecorder* recorder = nullptr;
    IVeTextRenderer* text = nullptr;
    IVeFontReader* fonts[2] = {};
    std::vector<std::vector<std::uint16_t>> strings;
    bool ok = false;

    // The text renderer is handed the recorder, not the renderer, so every batch it draws passes
    // the recorder and BM_PrebuiltQuads can capture them without changing the draw path; an early
    // return leaves ok false.
    Scene() {
        if (!context.ok() || !render::StartRenderer() || !port::AddPrivateFont(kFontFile)) return;
        IVeUnknown* made = nullptr;
        if (CreateRwRenderer(nullptr, &made) < 0) return;
        renderer = static_cast<IVeRwRenderer*>(made);
        IVeRwSurfaceParams* params = nullptr;
        renderer->CreateRasterParams(&params);
        params->SetValue(kSurfaceType, kSurfaceCamera);
        params->SetValue(kSurfaceWidth, 640);
        params->SetValue(kSurfaceHeight, 480);
        if (params->CreateSurface(&screen) < 0) return;
        params->Release();
        renderer->CreateCamera(screen);
        recorder = new BatchRecorder(renderer);
        if (CreateTextRenderer(nullptr, &made) < 0) return;
        text = static_cast<IVeTextRenderer*>(made);
        if (text->SetRenderer(recorder) < 0) return;
        // fonts[0] is 14 and fonts[1] 18; DrawText alternates them by string, so even strings use
        // 14 and odd ones 18.
        const int sizes[2] = {14, 18};
        for (int i = 0; i < 2; ++i) {
            CreateFontReader(nullptr, &made);
            fonts[i] = static_cast<IVeFontReader*>(made);
            fonts[i]->SetProperty(kFontFaceName, reinterpret_cast<std::intptr_t>("DejaVu Sans"));
            fonts[i]->SetProperty(kFontSize, sizes[i]);
            text->SetFont(fonts[i]);
        }
        const std::string words =
            "The squadron crossed the lines at dawn; two Albatros scouts dived out of the sun, "
            "and Lt. Harding's Camel turned to meet them (fuel 62%, ammunition 400 rounds). ";
        // String s starts s * 7 characters into words and wraps around, e.g. string 2 starts at
        // character 14; going through uint8_t keeps bytes above 127 from widening to negative
        // values, and a 0 ends each string.
        for (int s = 0; s < kStrings; ++s) {
            std::vector<std::uint16_t> line;
            for (int c = 0; c < kLength; ++c) line.push_back(std::uint8_t(words[std::size_t(s * 7 + c) % words.size()]));
            line.push_back(0);
            strings.push_back(line);
        }
        ok = true;
    }

    // Rows sit at y = s * 12, from 0 to 468 for the 40 strings, inside the 480-high surface;
    // Finish waits until the frame is drawn, so the time covers rendering as well as submission.
    void DrawText() {
        renderer->BeginUpdate();
        text->Begin();
        for (int s = 0; s < kStrings; ++s) {
            text->SetFont(fonts[s % 2]);
            text->SetProperty(kTextPenX, FloatProperty(8));
            text->SetProperty(kTextPenY, FloatProperty(float(s * 12)));
            text->DrawText(strings[std::size_t(s)].data());
        }
        text->End();
        renderer->EndUpdate();
        render::gl.Finish();
    }

    // The glyph cache is exposed only as an integer property, turned back into a pointer here;
    // BM_TextCold flushes it.
    IVeFontCache* Cache() {
        std::intptr_t value = 0;
        text->GetProperty(kTextGlyphCache, &value);
        return reinterpret_cast<IVeFontCache*>(value);
    }
};

// Built on first use and never destroyed, so the GL context and everything made through it outlive
// all benchmarks and are not torn down at exit.
Scene& TheScene() {
    static Scene* scene = new Scene;
    return *scene;
}

// One untimed frame first fills the glyph cache, so that every timed frame is warm.
void BM_TextWarm(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) return state.SkipWithError("no OpenGL context or no DejaVu Sans");
    scene.DrawText();
    for (auto _ : state) scene.DrawText();
    state.counters["chars"] = kStrings * kLength;
}

void BM_PrebuiltQuads(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) return state.SkipWithError("no OpenGL context or no DejaVu Sans");
    // The warm-up frame comes first so that the recorded frame holds a warm frame's batches, with
    // no glyph uploads among them.
    scene.DrawText();
    scene.recorder->batches.clear();
    scene.recorder->recording = true;
    scene.DrawText();
    scene.recorder->recording = false;
    for (auto _ : state) {
        scene.renderer->BeginUpdate();
        for (const BatchRecorder::Batch& batch : scene.recorder->batches) {
            scene.renderer->SetRenderState(kRendererTexture, batch.texture);
            scene.renderer->DrawIndexed(kRendererTriangleList, batch.vertices.data(), std::int32_t(batch.vertices.size()),
                                        batch.indices.data(), std::int32_t(batch.indices.size()));
        }
        scene.renderer->EndUpdate();
        render::gl.Finish();
    }
    // The number of DrawIndexed calls one warm frame makes.
    state.counters["batches"] = double(scene.recorder->batches.size());
}

void BM_TextCold(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.ok) return state.SkipWithError("no OpenGL context or no DejaVu Sans");
    for (auto _ : state) {
        // Flushing is untimed, so each timed frame rasterises and uploads every glyph again.
        state.PauseTiming();
        scene.Cache()->FlushAll();
        state.ResumeTiming();
        scene.DrawText();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool smoke = bench::TakeSmokeFlag(argc, argv);
    // Wall-clock time, so the waiting inside glFinish counts.
    bench::Register("BM_TextWarm", BM_TextWarm, smoke, {.minTime = 2.0, .realTime = true});
    bench::Register("BM_PrebuiltQuads", BM_PrebuiltQuads, smoke, {.minTime = 2.0, .realTime = true});
    bench::Register("BM_TextCold", BM_TextCold, smoke, {.minTime = 2.0, .realTime = true});
    benchmark::Initialize(&argc, argv);
    bench::TimeReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double warm = reporter.Time("BM_TextWarm"), prebuilt = reporter.Time("BM_PrebuiltQuads");
    const double cold = reporter.Time("BM_TextCold");
    // Time returns 0 for a benchmark that failed or did not run, so a ratio is printed only when
    // both took part.
    if (warm > 0 && prebuilt > 0)
        std::printf("text: a warm frame takes %.2fx the prebuilt quads' time\n", warm / prebuilt);
    if (warm > 0 && cold > 0) std::printf("text: a cold frame takes %.2fx a warm frame's time\n", cold / warm);
    benchmark::Shutdown();
    return 0;
}
