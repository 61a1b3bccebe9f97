// Missions from the menus against a stand-in game object and a stand-in
// stage (clock, screen, sound and input): result pages and what they do to
// the pilot, the retry handicap, the load bar with the menu texture reader,
// pause, CORVUS_RESTART_AFTER and CORVUS_MISSION.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/ref_counted.h"
#include "game/errors/error_log.h"
#include "game/menus/load_bar.h"
#include "game/menus/menu_flow.h"
#include "game/menus/menu_texture_reader.h"
#include "game/menus/mission_rules.h"
#include "game/menus/play_mission.h"
#include "game/registration/class_registration.h"
#include "game/roster/roster.h"
#include "game/settings/language.h"
#include "game/settings/menu_services.h"
#include "game/startup/window_messages.h"
#include "gfx/core/raster.h"
#include "gfx/core/texture.h"
#include "platform/images/texture_reader.h"
#include "tests/fixtures/environment.h"
#include "tests/fixtures/image_files.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/temp_folder.h"

namespace {

// Drives game::PlayMission and game::RunMissionFromSwitch with a StandInGame that ends after a set
// number of updates and a StandInStage whose clock moves only in Present and RunPause. PlayMission
// writes its outcome into shared globals (menu flow, roster, start record, window flags), so SetUp
// resets all of them and each test reads only its own results. The game records the handicap of
// every start or restart in seen. The stage records volumes, load bar redraws and result texts,
// which the tests check against worked numbers. The constant is the message posted to
// HandleGameWindowMessage when a chosen frame asks to quit.
constexpr std::uint32_t kWindowClose = 16;

// A mission that ends with `result` after `frames` updates (0: never).
class StandInGame final : public RefCounted<TwGameSlots> {
public:
    // Records the handicap before running the loading hook, so a hook that reads textures runs
    // while PlayMission is inside the mission load; startResult lets a test make the start fail.
    VeResult Start(const game::MissionStartRecord* record) override {
        ++starts;
        Seen(record);
        if (loading) loading();
        return startResult;
    }
    // Takes its handicap from the shared start record rather than from an argument, and sets
    // updates back to 0, so a restarted mission needs the full frames count again.
    VeResult Restart() override {
        ++restarts;
        Seen(&game::Services().start);
        updates = 0;
        return kVeOk;
    }
    VeResult End() override {
        ++ends;
        return kVeOk;
    }
    VeResult Update() override {
        ++updates;
        return kVeOk;
    }
    VeResult HandleEvent(const InputEvent*) override { return kVeOk; }
    // Reports 0, still running, until updates reach frames; with frames 0 the mission never ends.
    // E.g. frames 3 gives the result from the third Update on.
    std::int32_t GetResult() override { return frames != 0 && updates >= frames ? result : 0; }
    std::int32_t GetScore() override { return score; }

    // The retry handicap each start or restart saw.
    struct Handicap {
        int mission;
        float difficulty, gameSpeed;
    };
    void Seen(const game::MissionStartRecord* record) {
        seen.push_back({record->mission, record->difficulty, record->gameSpeed});
    }

    VeResult startResult = kVeOk;
    std::int32_t result = game::kResultVictory;
    int frames = 3;
    int score = 0;
    std::function<void()> loading;
    int starts = 0, restarts = 0, ends = 0, updates = 0;
    std::vector<Handicap> seen;
};

// 20 ms a frame; pause asked for on chosen frames, each answered in turn.
class StandInStage final : public game::MissionStage {
public:
    std::uint64_t NowMs() override { return now; }
    // Captures the load progress at each redraw, which is how the load bar test counts redraws.
    void ShowLoading() override { loadingShown.push_back(game::Flow().loadProgress); }
    void StartMissionMusic() override { ++missionMusic; }
    // frame keeps counting across runs unless a test resets it. Returning true on pauseAtFrame
    // asks PlayMission for the pause page, and quitAtFrame posts the close message the way the
    // window would.
    bool PassInput(ITwGame&) override {
        ++frame;
        if (frame == quitAtFrame) game::HandleGameWindowMessage(nullptr, kWindowClose, 0, 0);
        return frame == pauseAtFrame;
    }
    // Returns a link for PlayMission to act on: the tests use command:restart, command:abort and a
    // plain page, which resumes.
    std::string RunPause() override {
        now += 3000;  // the player thinks it over
        return pauseChoice;
    }
    void SetVolumes(float music, float effects) override { volumes.push_back({now, music, effects}); }
    // Each presented frame advances the clock by 20 ms, so 50 frames of play are 1 s of mission
    // time.
    void Present(ITwGame&, const char* resultText) override {
        now += 20;
        if (resultText) resultTexts.push_back(resultText);
    }
    void ReturnToMenus() override { ++returns; }

    struct Volumes {
        std::uint64_t at;
        float music, effects;
    };
    // Starts at 1000 ms, so the pause test can pick out volumes set after the pause by a time
    // above 4000.
    std::uint64_t now = 1000;
    int frame = 0, pauseAtFrame = -1, quitAtFrame = -1;
    std::string pauseChoice;
    int missionMusic = 0, returns = 0;
    std::vector<float> loadingShown;
    std::vector<Volumes> volumes;
    std::vector<std::string> resultTexts;
};

class PlayMissionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterGameClasses(nullptr);
        // The rendering layer's own reader stays the menu reader's fallback.
        port::images::InstallTextureImageReader();
        game::InstallMenuTextureReader();
    }
    void SetUp() override {
        // Every piece of shared state the tests read is reset here, because PlayMission reports
        // through globals rather than a return value.
        game::Flow() = game::MenuFlow{};
        game::GameRoster() = game::Roster{};
        game::Services().start = game::MissionStartRecord{};
        // The fixture's own game object is the one PlayMission starts, restarts and ends.
        game::Services().game = game_;
        game::ResetWindowFlags();
    }
    void TearDown() override {
        // Services stops pointing at the game before the game is released. The variable and image
        // path that single tests set are also cleared, so they cannot leak into the next test.
        game::Services().game = nullptr;
        game_->Release();
        game::ResetWindowFlags();
        fixtures::SetVariable("CORVUS_RESTART_AFTER", nullptr);
        gfx::SetImagePath("");
    }
    // Marks the slot as a used pilot on mission 1 and makes it current, so PlayMission updates and
    // saves that pilot.
    game::Pilot& PilotInSlot(int slot) {
        game::Pilot& pilot = game::GameRoster().slots[std::size_t(slot)];
        pilot.used = true;
        std::snprintf(pilot.surname, sizeof(pilot.surname), "Arden");
        pilot.mission = 1;
        game::GameRoster().current = slot;
        return pilot;
    }

    fixtures::TempFolder folder_;
    // Declared after folder_ because it is built from folder_.path(); the saved roster lands in
    // that temporary folder.
    fixtures::WorkingFolder working_{folder_.path()};
    // Made anew for each test and released in TearDown.
    StandInGame* game_ = new StandInGame;
    StandInStage stage_;
};

TEST_F(PlayMissionTest, ResultPagesAndWhatTheyDoToThePilot) {
    struct Case {
        const char* name;
        bool pilot, campaign;
        int mission, rank, score;
        std::int32_t result;
        int gameScore;
        const char* page;
        int missionAfter, rankAfter, scoreAfter;
    };
    // Each case sets a pilot's mission, rank and score, plus the game's result and score, and
    // expects a page and the pilot's state afterward. E.g. in "exactly 700", 200 + 500 reaches 700
    // from rank 0, giving rank 1 and the promotion page. In "25 to 26" the same 700 still yields
    // the congrats page. Outside the campaign the pilot's mission and score stay as they were.
    const Case cases[] = {
        {"victory without a pilot", false, true, 4, 0, 0, game::kResultVictory, 100, "Menus\\victory.html", 0, 0, 0},
        {"victory outside the campaign", true, false, 4, 0, 0, game::kResultVictory, 900, "Menus\\victory.html", 4, 0,
         0},
        {"campaign victory", true, true, 4, 0, 100, game::kResultVictory, 500, "Menus\\victory.html", 5, 0, 600},
        {"exactly 700 as a Corporal promotes once", true, true, 4, 0, 200, game::kResultVictory, 500,
         "Menus\\promotion.html", 5, 1, 700},
        {"25 to 26 congratulates even after a promotion", true, true, 25, 0, 600, game::kResultVictory, 100,
         "Menus\\congrats.html", 26, 1, 700},
        {"the top rank is not promoted", true, true, 7, game::kTopRank, 20000, game::kResultVictory, 100,
         "Menus\\victory.html", 8, game::kTopRank, 20100},
        {"plane destroyed", true, true, 4, 0, 0, game::kResultPlaneDestroyed, 300, "Menus\\defeat.html", 4, 0, 0},
        {"out of time", true, true, 4, 0, 0, game::kResultOutOfTime, 300, "Menus\\defeat.html", 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The globals are reset for each case, since the fixture's SetUp runs only once for the
        // whole loop.
        game::GameRoster() = game::Roster{};
        game::Flow() = game::MenuFlow{};
        game::Flow().campaign = c.campaign;
        game::Flow().loadedMission = c.mission;  // a further attempt
        if (c.pilot) {
            game::Pilot& pilot = PilotInSlot(1);
            // Three earlier attempts, so a defeat leaves four.
            pilot.mission = c.mission, pilot.rank = c.rank, pilot.score = c.score, pilot.attempts = 3;
        }
        game_->result = c.result;
        game_->score = c.gameScore;
        EXPECT_EQ(game::PlayMission(c.mission, stage_), c.page);
        EXPECT_EQ(game::Flow().missionResult, c.result);
        EXPECT_EQ(game::Flow().lastMissionScore, c.gameScore);
        EXPECT_FALSE(game::Flow().inMission);
        if (!c.pilot) continue;
        const game::Pilot& pilot = game::GameRoster().slots[1];
        EXPECT_EQ(pilot.mission, c.missionAfter);
        EXPECT_EQ(pilot.rank, c.rankAfter);
        EXPECT_EQ(pilot.score, c.scoreAfter);
        EXPECT_EQ(pilot.games, 1);
        // A victory clears the attempts; a defeat keeps counting them.
        EXPECT_EQ(pilot.attempts, c.result == game::kResultVictory ? 0 : 4);
        // Games and attempts last beyond the next page.
        game::Roster saved;
        // Reads the roster back from the working folder, which shows that PlayMission saved it.
        ASSERT_EQ(game::ReadRoster(saved), kVeOk);
        EXPECT_EQ(saved.slots[1].games, 1);
        EXPECT_EQ(saved.slots[1].mission, c.missionAfter);
    }
}

TEST_F(PlayMissionTest, RepeatedAttemptsRestartTheLoadedMissionWithAGrowingHandicap) {
    PilotInSlot(0);
    game::Services().start.gameSpeed = 0.8f;  // the cheat setting
    game_->result = game::kResultPlaneDestroyed;
    // Eight defeats of mission 3: only the first call starts the mission, and the rest restart it
    // because it stays loaded.
    for (int attempt = 1; attempt <= 8; ++attempt) game::PlayMission(3, stage_);
    EXPECT_EQ(game_->starts, 1);
    EXPECT_EQ(game_->restarts, 7);
    ASSERT_EQ(game_->seen.size(), 8u);
    // Attempts one and two play unchanged. From the third on, difficulty rises by 0.06 per attempt
    // and the speed factor falls by 0.014, times the cheat speed, until the seventh reaches the
    // cap of 1.30 and 0.93. E.g. the fourth attempt gets 1.12 and 0.972 × 0.8 = 0.7776.
    const float expected[8][2] = {{1.0f, 0.8f},   {1.0f, 0.8f},   {1.06f, 0.986f * 0.8f}, {1.12f, 0.972f * 0.8f},
                                  {1.18f, 0.958f * 0.8f}, {1.24f, 0.944f * 0.8f}, {1.30f, 0.93f * 0.8f},
                                  {1.30f, 0.93f * 0.8f}};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(game_->seen[std::size_t(i)].mission, 3);
        EXPECT_NEAR(game_->seen[std::size_t(i)].difficulty, expected[i][0], 1e-5);
        EXPECT_NEAR(game_->seen[std::size_t(i)].gameSpeed, expected[i][1], 1e-5);
    }
    // The settings' values are back for the menus.
    EXPECT_FLOAT_EQ(game::Services().start.gameSpeed, 0.8f);
    EXPECT_FLOAT_EQ(game::Services().start.difficulty, 1.0f);

    // Another mission ends the loaded one and starts without a handicap;
    // a replay past the campaign loads its folder's mission.
    game::PlayMission(30, stage_);
    // Mission 30 is expected to load as mission 5; this ends the restart chain and clears the
    // pilot's attempts.
    EXPECT_EQ(game_->ends, 1);
    EXPECT_EQ(game_->starts, 2);
    EXPECT_EQ(game_->seen.back().mission, 5);
    EXPECT_FLOAT_EQ(game_->seen.back().difficulty, 1.0f);
    EXPECT_EQ(game::Flow().loadedMission, 5);
    EXPECT_EQ(game::GameRoster().slots[0].lastPlayed, 5);
    EXPECT_EQ(game::GameRoster().slots[0].attempts, 0);
}

TEST_F(PlayMissionTest, FailedStartReturnsToTheMenusWithNothingLoaded) {
    game::Pilot& pilot = PilotInSlot(0);
    game_->startResult = kVeFail;
    LogCapture log;
    // The empty string means there is no page to show; the menus come back through the stage's
    // ReturnToMenus instead.
    EXPECT_EQ(game::PlayMission(2, stage_), "");
    EXPECT_EQ(log.Count("Menus: mission 2 could not be started (0x80030000)"), 1) << log.All();
    EXPECT_FALSE(game::Flow().inMission);
    EXPECT_EQ(game::Flow().loadedMission, 0);
    EXPECT_EQ(game_->ends, 1);  // what the start made goes
    EXPECT_EQ(game_->updates, 0);
    EXPECT_EQ(stage_.returns, 1);
    // A failed start is not counted as a game.
    EXPECT_EQ(pilot.games, 0);
    // The next try starts afresh rather than restarting a half-made mission.
    game_->startResult = kVeOk;
    game::PlayMission(2, stage_);
    EXPECT_EQ(game_->starts, 2);
    EXPECT_EQ(game_->restarts, 0);

    // Mission 0 is refused before the game is asked to start.
    EXPECT_EQ(game::PlayMission(0, stage_), "");
    EXPECT_EQ(log.Count("Menus: there is no mission 0"), 1);
    EXPECT_EQ(game_->starts, 2);
}

TEST_F(PlayMissionTest, EffectsRiseAfterTheStartAndEverythingFadesOverTheResultText) {
    game_->frames = 100;  // 2 s of 20 ms frames
    game::PlayMission(1, stage_);
    ASSERT_FALSE(stage_.volumes.empty());
    // The first volume call marks the start of play. Effects rise linearly over the first second
    // (e.g. 0.5 at 500 ms) while music is already full.
    const std::uint64_t start = stage_.volumes.front().at;
    for (const StandInStage::Volumes& v : stage_.volumes) {
        const std::uint64_t since = v.at - start;
        if (v.music < 1.0f) continue;  // the fade-out
        EXPECT_NEAR(v.effects, since >= 1000 ? 1.0f : float(since) / 1000.0f, 1e-4) << since;
    }
    // 2.5 s of fading frames, each with the result text, volumes falling.
    ASSERT_GE(stage_.resultTexts.size(), 120u);
    // 2.5 s of 20 ms frames is 125 frames; the range allows for where the fade begins and ends.
    EXPECT_LE(stage_.resultTexts.size(), 126u);
    EXPECT_EQ(stage_.resultTexts.front(), game::GameString("missionaccomplished"));
    EXPECT_LT(stage_.volumes.back().music, 0.02f);
    // During the fade, music and effects fall together.
    EXPECT_FLOAT_EQ(stage_.volumes.back().music, stage_.volumes.back().effects);
    EXPECT_EQ(stage_.missionMusic, 1);
    EXPECT_EQ(stage_.returns, 1);
}

TEST_F(PlayMissionTest, PausePageRestartsOrAbortsTheMission) {
    PilotInSlot(0);
    game_->frames = 50;
    // Frame 10 of 50 asks for the pause. The restart sets updates back, so the mission still ends
    // in victory.
    stage_.pauseAtFrame = 10;
    stage_.pauseChoice = "command:restart";
    EXPECT_EQ(game::PlayMission(1, stage_), "Menus\\victory.html");
    EXPECT_EQ(game_->restarts, 1);
    // The effects rise again after the pause.
    bool rampedAgain = false;
    // The pause moves the clock from about 1200 ms to past 4200 ms, so an effects value of 0 after
    // 4000 ms can only come from the second rise.
    for (const StandInStage::Volumes& v : stage_.volumes)
        rampedAgain = rampedAgain || (v.at > 4000 && v.effects == 0.0f);
    EXPECT_TRUE(rampedAgain);

    // frame is reset so that the pause fires again at frame 10 of the new run.
    stage_.frame = 0;
    stage_.pauseChoice = "Menus\\pause.html";  // any other link resumes
    game::PlayMission(1, stage_);
    EXPECT_EQ(game_->restarts, 2);  // only the replay's own restart

    stage_.frame = 0;
    stage_.pauseChoice = "command:abort";
    // An abort goes to the defeat page, with its own result code and result text.
    EXPECT_EQ(game::PlayMission(1, stage_), "Menus\\defeat.html");
    EXPECT_EQ(game::Flow().missionResult, game::kResultAborted);
    EXPECT_EQ(stage_.resultTexts.back(), game::GameString("missionaborted"));
}

TEST_F(PlayMissionTest, RestartAfterRestartsEachMissionOnce) {
    // After one second the mission restarts once, and it is not restarted again later in the same
    // run.
    fixtures::SetVariable("CORVUS_RESTART_AFTER", "1");
    game_->frames = 200;  // the restart sets the count back, so more than 4 s
    LogCapture log;
    game::PlayMission(1, stage_);
    EXPECT_EQ(game_->restarts, 1);
    EXPECT_EQ(log.Count("CORVUS_RESTART_AFTER: restarting the mission"), 1);

    // A value that is not a number is logged and ignored. Mission 2 differs from the loaded one,
    // so it starts rather than restarts, and restarts stays at 1.
    fixtures::SetVariable("CORVUS_RESTART_AFTER", "soon");
    game::PlayMission(2, stage_);
    EXPECT_EQ(game_->restarts, 1);
    EXPECT_EQ(log.Count("CORVUS_RESTART_AFTER: \"soon\" is not a number of seconds; ignored"), 1);
}

TEST_F(PlayMissionTest, TexturesMoveTheLoadBarAndRedrawItEveryTwentieth) {
    // Three JPEGs under tex/ and one PNG under other/; the black bm picture serves as a mask.
    const fixtures::RgbaPicture red = fixtures::Plain(4, 4, 200, 0, 0);
    folder_.Write("tex/a.jpg", fixtures::MakeJpeg(red));
    folder_.Write("tex/b.jpg", fixtures::MakeJpeg(red));
    folder_.Write("tex/bm.jpg", fixtures::MakeJpeg(fixtures::Plain(4, 4, 0, 0, 0)));
    folder_.Write("other/c.png", fixtures::MakePng(red));  // for the layer's own reader
    const std::string log = (folder_.path() / "TarnwingErrorLog.txt").string();
    // The message for the missing texture is expected in this log file.
    ASSERT_EQ(TwError_Open(log.c_str()), 1);

    std::vector<gfx::Texture*> textures;
    std::vector<float> afterEach;
    game_->loading = [&] {
        game::SetLoadProgress(0.05f);
        // A semicolon-separated search path; the missing folder is passed over.
        gfx::SetImagePath("missing/;tex/;other/");
        for (int i = 0; i < 20; ++i) {
            // Even reads ask for b with the bm mask, and odd ones ask for a.tga, which is expected
            // to find tex/a.jpg.
            textures.push_back(gfx::ReadTexture(i % 2 ? "a.tga" : "b", i % 2 ? nullptr : "bm"));
            afterEach.push_back(game::Flow().loadProgress);
        }
        textures.push_back(gfx::ReadTexture("c", nullptr));  // no JPEG: the fallback
        afterEach.push_back(game::Flow().loadProgress);
        EXPECT_EQ(gfx::ReadTexture("nosuch", nullptr), nullptr);
    };
    game::PlayMission(12, stage_);  // 7/850 a texture
    TwError_Close();

    ASSERT_EQ(textures.size(), 21u);
    for (gfx::Texture* texture : textures) ASSERT_NE(texture, nullptr);
    const gfx::RasterData* masked = gfx::GetRasterData(gfx::GetTextureRaster(textures[0]));
    ASSERT_NE(masked, nullptr);
    EXPECT_TRUE(masked->hasAlpha);  // the black mask made it see-through
    EXPECT_FALSE(gfx::GetRasterData(gfx::GetTextureRaster(textures[1]))->hasAlpha);
    for (gfx::Texture* texture : textures) gfx::DestroyTexture(texture);

    // 20 × 7/850 on top of 0.05 is about 0.2147.
    EXPECT_NEAR(afterEach[19], 0.05f + 20 * 7.0f / 850.0f, 1e-5);
    EXPECT_FLOAT_EQ(afterEach[20], afterEach[19]);  // only the menu reader's textures count
    // Shown at 0, at the first milestone and again at each growth of 0.05
    // (seven textures of 7/850), not for the last six.
    ASSERT_EQ(stage_.loadingShown.size(), 4u);
    EXPECT_FLOAT_EQ(stage_.loadingShown[0], 0.0f);
    EXPECT_FLOAT_EQ(stage_.loadingShown[1], 0.05f);
    for (std::size_t i = 2; i < stage_.loadingShown.size(); ++i)
        EXPECT_GE(stage_.loadingShown[i] - stage_.loadingShown[i - 1], 0.05f - 1e-6f);
    EXPECT_NE(fixtures::ReadTextFile(log).find("twmenu.cpp line 4801: Couldn't load raster nosuch\n"), std::string::npos)
        << fixtures::ReadTextFile(log);

    // Outside a load the textures leave the bar alone.
    const float after = game::Flow().loadProgress;
    gfx::SetImagePath("tex/");
    gfx::Texture* later = gfx::ReadTexture("a", nullptr);
    ASSERT_NE(later, nullptr);
    gfx::DestroyTexture(later);
    EXPECT_FLOAT_EQ(game::Flow().loadProgress, after);
    EXPECT_EQ(stage_.loadingShown.size(), 4u);
}

TEST_F(PlayMissionTest, MissionSwitchPlaysUntilTheWindowCloses) {
    LogCapture log;
    // Null, empty and non-numeric values leave the menus to run; only the non-numeric one is
    // logged.
    EXPECT_FALSE(game::RunMissionFromSwitch(nullptr, stage_));
    EXPECT_FALSE(game::RunMissionFromSwitch("", stage_));
    EXPECT_FALSE(game::RunMissionFromSwitch("4b", stage_));
    EXPECT_EQ(log.Count("CORVUS_MISSION: \"4b\" is not a mission number; the menus run"), 1);
    EXPECT_EQ(game_->starts, 0);

    // Each run lasts 20 frames, so frames 61 to 80 make up the fourth run: one start and three
    // restarts come before the close.
    game_->frames = 20;
    stage_.quitAtFrame = 70;  // in the fourth run
    EXPECT_TRUE(game::RunMissionFromSwitch("4", stage_));
    EXPECT_EQ(log.Count("CORVUS_MISSION: playing mission 4 until the window is closed"), 1);
    EXPECT_EQ(game_->starts, 1);
    EXPECT_EQ(game_->restarts, 3);
    // Closing the window is what ends the loop.
    EXPECT_TRUE(game::QuitRequested());

    // A mission that cannot start ends the run instead of trying forever.
    game::ResetWindowFlags();
    game_->startResult = kVeFail;
    // Clearing the loaded mission makes the next call start the mission, not restart it.
    game::Flow().loadedMission = 0;
    // Returns true even though nothing played: the switch was taken, and the failed start ends the
    // run.
    EXPECT_TRUE(game::RunMissionFromSwitch("6", stage_));
    EXPECT_EQ(log.Count("CORVUS_MISSION: mission 6 did not start; the run ends"), 1);
    EXPECT_EQ(game_->starts, 2);
}

}  // namespace
