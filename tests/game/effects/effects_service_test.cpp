// The effects service with the real sound classes, mixed by hand (no
// audio device): playback frequency, the effects volume group, the
// listener that follows the first view, silence after ReleaseEffects; and
// the frame rules: one ageing per displayed frame, a reset in the dark.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/factory.h"
#include "game/effects/effects_frame.h"
#include "game/registration/class_registration.h"
#include "gfx/core/camera.h"
#include "gfx/core/frame.h"
#include "gfx/core/matrix.h"
#include "platform/sound/mixer.h"
#include "tests/fixtures/temp_folder.h"
#include "tests/fixtures/wav_file.h"

namespace {

// Used both as the sample rate of the test WAVs and as the frame count of a one-second mix, so a
// count of rising crossings over kMixRate frames reads directly as hertz.
constexpr int kMixRate = 44100;  // the mixer's rate without a device

// Builds a mono 16-bit sine of `hertz` lasting `frames` samples at kMixRate. The peak of 12000
// stays well inside the int16 range. For example, ToneWav(1000, 44100) is one second holding 1000
// periods.
std::string ToneWav(float hertz, int frames) {
    std::vector<std::int16_t> samples(std::size_t(frames), 0);
    for (int i = 0; i < frames; ++i)
        samples[std::size_t(i)] = std::int16_t(12000 * std::sin(2 * std::numbers::pi * hertz * i / kMixRate));
    return fixtures::MakeWav16(samples, 1, kMixRate);
}

// `stereo` is interleaved, with left at even indices and right at odd ones. Peak steps by 2 from
// `channel`, so 0 means left and 1 means right.
struct Mix {
    std::vector<float> stereo;
    float Peak(int channel) const {
        float peak = 0;
        for (std::size_t i = std::size_t(channel); i < stereo.size(); i += 2) peak = std::max(peak, std::abs(stereo[i]));
        return peak;
    }
    int RisingCrossings() const {
        int crossings = 0;
        // Only the left channel is checked. A crossing is a sample below zero followed by one at
        // or above zero, which happens once per period of a sine.
        for (std::size_t i = 2; i < stereo.size(); i += 2) crossings += stereo[i - 2] < 0 && stereo[i] >= 0;
        return crossings;
    }
};

// Hands a zeroed buffer of frames x 2 floats to MixVoiceList and wraps the result for Peak and
// RisingCrossings.
Mix MixFrames(int frames) {
    Mix mix;
    mix.stereo.assign(std::size_t(frames) * 2, 0.0f);
    port::audio::MixVoiceList(mix.stereo.data(), frames);
    return mix;
}

// A camera at the origin with the identity frame: looking along +z, up +y.
struct TestCamera {
    // The camera is attached to the frame in the constructor with a far clip of 1000. The
    // destructor destroys the camera before the frame it was attached to.
    gfx::Camera* camera = gfx::CreateCamera();
    gfx::Frame* frame = gfx::CreateFrame();
    TestCamera() {
        gfx::SetFrame(&camera->object, frame);
        gfx::SetCameraFarClip(camera, 1000);
    }
    ~TestCamera() {
        gfx::DestroyCamera(camera);
        gfx::DestroyFrame(frame);
    }
};

// SetUpTestSuite registers the game classes once, so the class ids used in SetUp can be created.
// Each test gets two identical one-second 1 kHz tones in a fresh temporary folder, a new set of
// sound objects and effects reset to detail 100.
class EffectsServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameClasses(nullptr); }
    void SetUp() override {
        folder_.Write("Sound/Tone.wav", ToneWav(1000, kMixRate));
        folder_.Write("Sound/Click.wav", ToneWav(1000, kMixRate));
        // Entered only after the files are written. Declared after folder_, so it is destroyed
        // first, and the working folder is left before the temporary folder goes.
        inside_.emplace(folder_.path());
        control_ = CreateInstanceAs<IVeSoundControl>(kClassSoundControl, kIidSoundControl);
        reader_ = CreateInstanceAs<IVeSoundRW>(kClassSoundRwWav, kIidSoundRwWav);
        storage_ = CreateInstanceAs<IVeStorage>(kClassStorage, kIidStorage);
        registry_ = CreateInstanceAs<IVeObjHash>(kClassObjHash, kIidObjHash);
        // All four sound objects are needed by SetEffectSoundSystem below; the test stops here if
        // any could not be created.
        ASSERT_TRUE(control_ && reader_ && storage_ && registry_);
        // The sound system is installed before ResetEffects and before any LoadEffect in the
        // tests.
        game::SetEffectSoundSystem({control_, storage_, reader_, registry_});
        game::ResetEffects(100);
    }
    void TearDown() override {
        // Runs while the sound objects are still installed. Only after it is the system cleared.
        game::EffectsMissionEnd();
        game::SetEffectSoundSystem({});
        // Puts groups 0 to 15 back to full volume and the listener back to a zero matrix. This
        // undoes the muting and listener placement that the tests below make.
        for (unsigned group = 0; group < 16; ++group) control_->SetGroupVolume(group, 1.0f);
        const VeSoundMatrix unset{};
        control_->SetListener(&unset);
        // The registry is emptied before the objects are released.
        registry_->RemoveAll();
        registry_->Release();
        storage_->Release();
        reader_->Release();
        control_->Release();
    }

    fixtures::TempFolder folder_;
    std::optional<fixtures::WorkingFolder> inside_;
    IVeSoundControl* control_ = nullptr;
    IVeSoundRW* reader_ = nullptr;
    IVeStorage* storage_ = nullptr;
    IVeObjHash* registry_ = nullptr;
};

TEST_F(EffectsServiceTest, WithoutSettingsATonePlaysAt22000Hertz) {
    const int tone = game::LoadEffect("Sound\\Tone.wav", 1, 0);
    ASSERT_GE(tone, 0);
    ASSERT_EQ(game::PlayEffect(tone, nullptr, 1.0f), kVeOk);
    // 1 kHz recorded at 44.1 kHz, played at 22000 Hz: 1000 x 22000 / 44100.
    const int perSecond = MixFrames(kMixRate).RisingCrossings();
    // 1000 x 22000 / 44100 is about 498.9. The tolerance of 2 covers a partial period at either
    // end of the second.
    EXPECT_NEAR(perSecond, 499, 2);
}

// With kEffectsVolumeGroup at 0, the effect loaded with flags 0 and the loop mix to exact silence.
// The click, loaded with kEffectOwnVolume, still reaches a peak above 0.05.
TEST_F(EffectsServiceTest, TheEffectsGroupSilencesMissionSoundsButNotTheClick) {
    const int mission = game::LoadEffect("Sound\\Tone.wav", 1, 0);
    const int click = game::LoadEffect("Sound\\Click.wav", 1, game::kEffectMayRestart | game::kEffectOwnVolume);
    const int loop = game::LoadLoop("Sound\\Tone.wav", 0, 0);
    ASSERT_TRUE(mission >= 0 && click >= 0 && loop >= 0);
    control_->SetGroupVolume(std::uint32_t(game::kEffectsVolumeGroup), 0.0f);
    game::PlayEffect(mission, nullptr, 1.0f);
    game::StartLoop(loop);
    EXPECT_EQ(MixFrames(512).Peak(0), 0.0f);
    game::PlayEffect(click, nullptr, 1.0f);
    // The mission effect and loop are still playing at zero volume here, so this peak comes from
    // the click.
    EXPECT_GT(MixFrames(512).Peak(0), 0.05f);
}

// Both sounds are audible before the release. Afterwards the mix is exactly zero and both loaded
// counts are back to zero.
TEST_F(EffectsServiceTest, AfterReleaseEffectsTheMixIsSilent) {
    const int effect = game::LoadEffect("Sound\\Tone.wav", 2, 0);
    const int loop = game::LoadLoop("Sound\\Tone.wav", 0, 0);
    game::PlayEffect(effect, nullptr, 1.0f);
    game::StartLoop(loop);
    EXPECT_GT(MixFrames(512).Peak(0), 0.05f);
    game::ReleaseEffects();
    EXPECT_EQ(MixFrames(512).Peak(0), 0.0f);
    EXPECT_EQ(game::LoadedEffectCount(), 0);
    EXPECT_EQ(game::LoadedLoopCount(), 0);
}

// The camera's x axis points to the left of the picture.
TEST_F(EffectsServiceTest, TheListenerFollowsTheFirstViewSoASoundOnTheRightIsLouderOnTheRight) {
    struct Case {
        float x;
        int louder;  // 0 left, 1 right
    };
    // Because the camera's x axis points left, x = -100 is on the right of the picture, so the
    // right channel (1) must be louder. x = 100 makes the left louder. The louder side must exceed
    // the other by half again.
    const Case cases[] = {{-100, 1}, {100, 0}};
    TestCamera view;
    // Drawing a frame with this camera as its first view is what places the listener. It happens
    // before the loop is placed.
    game::BeginEffectsFrame();
    game::DrawEffects(view.camera, 1.0f / 60);
    const int loop = game::LoadLoop("Sound\\Tone.wav", 0, 0);
    ASSERT_GE(loop, 0);
    game::StartLoop(loop);
    for (const Case& c : cases) {
        game::PlaceLoop(loop, {c.x, 0, 100}, {0, 0, 0});
        const Mix mix = MixFrames(2048);
        EXPECT_GT(mix.Peak(c.louder), 1.5f * mix.Peak(1 - c.louder)) << c.x;
    }

    // Turned half round, the sides swap.
    gfx::Matrix* matrix = gfx::GetFrameMatrix(view.frame);
    // Right becomes -x and at becomes -z, with up still +y. UpdateFrame applies the change, and a
    // new frame must be drawn for the listener to take it up. The sound at (-100, 0, -100) is then
    // ahead and to the left of the picture.
    matrix->right = {-1, 0, 0};
    matrix->at = {0, 0, -1};
    gfx::UpdateFrame(view.frame);
    game::BeginEffectsFrame();
    game::DrawEffects(view.camera, 1.0f / 60);
    game::PlaceLoop(loop, {-100, 0, -100}, {0, 0, 0});
    const Mix turned = MixFrames(2048);
    EXPECT_GT(turned.Peak(0), 1.5f * turned.Peak(1));
}

// Each displayed frame draws and flushes two views with 0.1 s each. Only one BeginEffectsFrame is
// called per frame, so after three frames the burst's age and the effect clock have each advanced
// 0.3, not 0.6.
TEST_F(EffectsServiceTest, TwoViewsAgeTheSmokeOncePerDisplayedFrame) {
    TestCamera first, second;
    game::SmokeBurst({0, 0, 100}, 1.0f);
    const float clockBefore = game::EffectClock();
    for (int frame = 0; frame < 3; ++frame) {
        game::BeginEffectsFrame();
        game::DrawEffects(first.camera, 0.1f);
        game::FlushEffects();
        game::DrawEffects(second.camera, 0.1f);
        game::FlushEffects();
    }
    ASSERT_EQ(game::SmokeState().bursts().liveCount(), 1);
    EXPECT_FLOAT_EQ(game::SmokeState().bursts().live(0).age, 0.3f);
    EXPECT_FLOAT_EQ(game::EffectClock() - clockBefore, 0.3f);
}

// Adds an explosion light, a light owned by the fixture and keyed by `this`, a wreck column (which
// supplies the glow) and a burst. The explosion with a NaN position adds nothing.
TEST_F(EffectsServiceTest, AResetStartsDarkAndSmokeless) {
    TestCamera view;
    game::ExplosionLight({0, 0, 0}, 1.0f);
    game::OwnerLight(this, {0, 0, 0});
    game::WreckSmoke({0, 0, 50}, 1.0f);
    game::SmokeBurst({0, 0, 50}, 1.0f);
    game::ExplosionLight({NAN, 0, 0}, 1.0f);  // dropped
    game::BeginEffectsFrame();
    game::DrawEffects(view.camera, 0.1f);
    EXPECT_EQ(game::FrameLights().count, 3) << "two lights and a glow";
    EXPECT_GT(game::PendingSmokeSprites().vertexCount(), 0);
    game::FlushEffects();
    EXPECT_EQ(game::PendingSmokeSprites().vertexCount(), 0) << "a flush empties the list";

    // A mission restart clears lights, bursts and columns. The next frame drawn from the same
    // camera then gets no lights at all.
    game::EffectsMissionRestart(100);
    EXPECT_EQ(game::LightState().count(), 0);
    EXPECT_EQ(game::SmokeState().bursts().liveCount(), 0);
    EXPECT_EQ(game::SmokeState().columns().liveCount(), 0);
    game::BeginEffectsFrame();
    game::DrawEffects(view.camera, 0.1f);
    EXPECT_EQ(game::FrameLights().count, 0);
}

}  // namespace
