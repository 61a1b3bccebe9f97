// The game object through ITwGame with timer events fed by the test and a
// stand-in mission registered as TwMission: Start's log line and failures,
// steps per frame, the end check against the last player plane, the
// F-keys and the editor switch, the tables' lookups, and ground objects
// that are dead at exactly their endurance.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "framework/class_table.h"
#include "framework/factory.h"
#include "framework/ive_property.h"
#include "framework/ive_stream.h"
#include "framework/ref_counted.h"
#include "game/game_object/itw_game.h"
#include "game/ground/itw_ground_object.h"
#include "game/missions/itw_mission.h"
#include "game/missions/mission_goals.h"
#include "game/registration/class_registration.h"
#include "game/settings/mission_start.h"
#include "platform/input/input_event.h"
#include "tests/fixtures/log_capture.h"

namespace {

// Source identifiers carried by the events fed to the game; the timer's is also put in the start
// record as its timer device.
constexpr std::uint16_t kTimerSource = 0x0103;
constexpr std::uint16_t kKeyboardSource = 0x0101;

// Places what the test lists; counts its steps; answers its end check.
class StandInMission final : public RefCounted<ITwMission> {
public:
    static inline StandInMission* current = nullptr;
    struct Placed {
        ITwObject* object;
        std::int32_t flags;
    };
    // Objects the mission hands to the game in CreateObjects, each with the flags given there.
    std::vector<Placed> placed;
    // Counts Update calls, one per game step, so Frame can measure steps from it.
    int steps = 0;
    // What CheckEnd answers; GetResult stays 0 while this is 0.
    std::int32_t endResult = 0;
    // Returned by Load, so a test can make Start fail.
    VeResult loadResult = kVeOk;

    StandInMission() { current = this; }
    ~StandInMission() override {
        if (current == this) current = nullptr;
        // The mission holds the reference each object was created with and drops it here.
        for (Placed& p : placed) p.object->Release();
    }
    VeResult QueryInterface(std::uint32_t id, void** out) override {
        // Only the two interfaces are answered, with a reference added for each success.
        if (id != kIidUnknown && id != kIidTwMission) return kVeNoInterface;
        AddRef();
        *out = static_cast<ITwMission*>(this);
        return kVeOk;
    }
    VeResult Load(std::int32_t) override { return loadResult; }
    VeResult ReleaseAll() override { return kVeOk; }
    VeResult Update() override {
        ++steps;
        return kVeOk;
    }
    VeResult CreateObjects(ITwGame* game) override {
        // Each call places every listed object again, which is how the player plane is back after
        // Restart.
        for (Placed& p : placed) game->AddObject(p.object, 448, p.flags);
        return kVeOk;
    }
    VeResult Save(std::int32_t) override { return kVeOk; }
    VeResult DrawTime(ITwCamera*) override { return kVeOk; }
    VeResult DrawEditorOverlay(ITwCamera*) override { return kVeOk; }
    VeResult DrawText(std::int32_t, std::int32_t, const char*) override { return kVeOk; }
    VeResult EditorInput(const InputEvent*) override { return kVeOk; }
    std::int32_t CheckEnd() override { return endResult; }
    std::int32_t GetScore() override { return 0; }
};

StandInMission* gNextMission = nullptr;
VeResult CreateStandInMission(IVeUnknown* outer, IVeUnknown** out) {
    // Refuses aggregation and refuses when no mission is prepared.
    if (outer || !gNextMission) return kVeFail;
    // The game gets its own reference, so its release leaves the test's mission alive.
    gNextMission->AddRef();
    *out = gNextMission;
    return kVeOk;
}
constexpr ClassRecord kStandInMissionRecord[] = {
    {kClassTwMission, "Tarnwing - Game", "Tarnwing.Game.1.0", "Tarnwing.Game", CreateStandInMission, nullptr, kCategoryNone}};

// Init gets the record's address, so the record must outlive the object.
ITwObject* MakeObject(TwInstanceRecord* record, std::int32_t identifier, std::int32_t groups, std::int32_t typeFlags) {
    auto* object = CreateInstanceAs<ITwObject>(kClassTwObject, kIidTwObject);
    record->identifier = identifier;
    record->groups = groups;
    record->typeFlags = typeFlags;
    object->Init(record);
    return object;
}

// A settings sheet whose editing section turns the editor switch on with "1" or off with "0".
IVeProperty* EditorSettings(bool enabled) {
    auto* sheet = CreateInstanceAs<IVeProperty>(kClassProperty, kIidProperty);
    sheet->AddSection("editing");
    sheet->SetString("enabled", enabled ? "1" : "0");
    return sheet;
}

struct GameRun {
    // A deque keeps the addresses of earlier records when emplace_back adds one, unlike a vector
    // that reallocates.
    std::deque<TwInstanceRecord> records;  // objects keep pointers to theirs
    LogCapture log;
    StandInMission* mission = nullptr;
    ITwGame* game = nullptr;
    game::MissionStartRecord start;
    IVeProperty* settings = nullptr;

    GameRun() {
        RegisterGameClasses(nullptr);
        RegisterModuleTable(kStandInMissionRecord, 1);
        // The mission exists and is prepared before the game is created.
        mission = new StandInMission;
        gNextMission = mission;
        game = CreateInstanceAs<ITwGame>(kClassTwGame, kIidTwGame);
        start.width = 640;
        start.height = 480;
        // Mission number 4 shows up in the log lines checked below.
        start.mission = 4;
        start.timerDevice = kTimerSource;
    }
    ~GameRun() {
        // The game ends before it is released, and gNextMission is cleared before the test's own
        // reference to the mission goes.
        game->End();
        game->Release();
        gNextMission = nullptr;
        mission->Release();
        if (settings) settings->Release();
        RegisterGameClasses(nullptr);
    }
    ITwObject* Place(std::int32_t identifier, std::int32_t groups, std::int32_t typeFlags, std::int32_t flags = 5) {
        ITwObject* object = MakeObject(&records.emplace_back(), identifier, groups, typeFlags);
        mission->placed.push_back({object, flags});
        return object;
    }
    VeResult Start() { return game->Start(&start); }
    void Tick(std::uint32_t ms) {
        // A timer tick carrying the frame's gap in milliseconds as its value.
        const InputEvent event{kTimerSource, port::input::kTimerTick, 0, ms};
        game->HandleEvent(&event);
    }
    void Key(std::uint32_t code, bool pressed = false) {
        // Keys default to a release event; the F-key tests send releases only.
        const InputEvent event{kKeyboardSource, pressed ? port::input::kKeyPressed : port::input::kKeyReleased, 0, code};
        game->HandleEvent(&event);
    }
    // One displayed frame `ms` after the last; the steps it ran.
    int Frame(std::uint32_t ms) {
        const int before = mission->steps;
        Tick(ms);
        game->Update();
        // Steps are the mission Update calls made during one game Update after the tick.
        return mission->steps - before;
    }
    void PastFirstFrames() {
        // The 300 ms go into the first frame's zero-length step.
        Frame(300);
        Frame(16);
    }
    // A started mission with one player plane, past its variable frames,
    // that the end check then ends with `result`.
    void EndedWith(std::int32_t result) {
        // A player plane is placed so that it is the mission's end check, not the last-plane rule,
        // that ends the game.
        Place(1, 0, kTypeFlagPlane | kTypeFlagPlayer, 7);
        ASSERT_EQ(Start(), kVeOk);
        PastFirstFrames();
        mission->endResult = result;
        // The next frame's end check ends the game with the preset result.
        Frame(17);
        ASSERT_EQ(game->GetResult(), result);
    }
};

TEST(TwGame, IsOneObjectWhileItLives) {
    GameRun run;
    // While the first game lives, creating the class again yields that same object.
    ITwGame* again = CreateInstanceAs<ITwGame>(kClassTwGame, kIidTwGame);
    EXPECT_EQ(again, run.game);
    again->Release();
}

TEST(TwGame, StartWithoutARecordOrMissionFailsAndLogsItsLine) {
    GameRun run;
    // Start without a record fails yet still logs, with -1 for mission and players and a clock at
    // zero.
    EXPECT_EQ(run.game->Start(nullptr), kVeFail);
    EXPECT_TRUE(run.log.Has("TwOpGame_Start(mission -1, players -1): stepRemainder 0, timeMs 0, lastTimeMs 0"));
    // A failing Load makes Start fail after it has logged the record's mission and players.
    run.mission->loadResult = kVeFail;
    EXPECT_EQ(run.Start(), kVeFail);
    EXPECT_TRUE(run.log.Has("TwOpGame_Start(mission 4, players 1)"));
}

TEST(TwGame, StepsFollowTimerTime) {
    GameRun run;
    ASSERT_EQ(run.Start(), kVeOk);
    // Even two seconds of first frame run one step.
    EXPECT_EQ(run.Frame(2000), 1) << "first frame: one zero step";
    EXPECT_EQ(StepLength(run.game), 0.0f);
    EXPECT_EQ(run.Frame(40), 1);
    EXPECT_FLOAT_EQ(StepLength(run.game), 0.04f);
    // A frame a second late is held to 15 steps, as in the clock test.
    EXPECT_EQ(run.Frame(1000), 15) << "a frame a second late";
}

TEST(TwGame, HalfGameSpeedRunsThirtyStepsInSixtyFrames) {
    GameRun run;
    run.start.gameSpeed = 0.5f;
    ASSERT_EQ(run.Start(), kVeOk);
    run.PastFirstFrames();
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) steps += run.Frame(frame % 3 == 2 ? 16 : 17);
    // Half of 60 frames' steps, within one.
    EXPECT_NEAR(steps, 30, 1);
}

TEST(TwGame, TheLastPlayerPlaneDyingOverridesTheEndCheckOfTheSameStep) {
    GameRun run;
    ITwObject* plane = run.Place(1, 1 << 8, kTypeFlagPlane | kTypeFlagPlayer, 7);
    ASSERT_EQ(run.Start(), kVeOk);
    // The only player plane is what GetRandomPlayer picks.
    EXPECT_EQ(run.game->GetRandomPlayer(), plane);
    run.PastFirstFrames();
    EXPECT_EQ(run.game->GetResult(), 0);
    // Damage that destroys the plane; the end check of that same step answers victory, and the
    // destroyed plane wins.
    plane->Damage(2.0f, 0);
    run.mission->endResult = game::kResultVictory;
    run.Frame(17);
    EXPECT_EQ(run.game->GetResult(), game::kResultPlaneDestroyed);
    // The end is logged with the mission number and the numeric result.
    EXPECT_TRUE(run.log.Has("TwOpGame: mission 4 ends with result 33"));
}

TEST(TwGame, TheEndCheckDecidesWhileAPlayerFlies) {
    GameRun run;
    run.EndedWith(game::kResultOutOfTime);
    run.mission->endResult = game::kResultVictory;
    // Once ended, the end check is no longer asked, so the victory answer is ignored.
    run.Frame(17);
    EXPECT_EQ(run.game->GetResult(), game::kResultOutOfTime) << "asked only while running";
}

TEST(TwGame, RestartKeepsGameTimeAndStartsWithVariableFramesAgain) {
    GameRun run;
    run.EndedWith(game::kResultOutOfTime);
    // Cleared so the restarted mission does not end at once.
    run.mission->endResult = 0;
    // Timer time moves 5 s without an Update; after Restart the first frame still runs one
    // zero-length step.
    run.Tick(5000);
    EXPECT_EQ(run.game->Restart(), kVeOk);
    EXPECT_TRUE(run.log.Has("TwOpGame_Restart: stepRemainder"));
    EXPECT_EQ(run.game->GetResult(), 0);
    EXPECT_EQ(run.Frame(0), 1);
    EXPECT_EQ(StepLength(run.game), 0.0f);
    EXPECT_NE(run.game->GetRandomPlayer(), nullptr) << "the player plane was placed again";
}

TEST(TwGame, FunctionKeysNeedTheEditorSwitch) {
    struct Case {
        bool editor;
        int stepsAfterF1;  // in the editor: one zero step per frame
    };
    // Without the editor switch F1 changes nothing and the one-second frame runs 15 steps; with
    // it, the game enters the editor and runs one zero-length step.
    for (const Case c : {Case{false, 15}, Case{true, 1}}) {
        GameRun run;
        run.settings = EditorSettings(c.editor);
        run.start.settings = run.settings;
        ASSERT_EQ(run.Start(), kVeOk);
        run.PastFirstFrames();
        run.Key(129);  // F1
        EXPECT_EQ(run.Frame(1000), c.stepsAfterF1) << "editor " << c.editor;
        if (!c.editor) continue;
        EXPECT_EQ(StepLength(run.game), 0.0f);
        run.Key(133);  // F5 in the editor: nothing
        // F5 gives no free camera while in the editor, so the frame still runs its one editor
        // step.
        EXPECT_EQ(run.Frame(17), 1) << "no free camera from the editor";
        // F1 again leaves the editor, and the time spent there is not stepped afterwards.
        run.Key(129);
        EXPECT_GE(run.Frame(17), 0);
        EXPECT_LE(run.Frame(17), 2) << "back to running without a burst";
    }
}

TEST(TwGame, TablesFindLiveObjectsByIdentifierAndGroup) {
    GameRun run;
    // Two objects share group 3 and one is in group 4.
    ITwObject* a = run.Place(5, 1 << 3, 64);
    ITwObject* b = run.Place(6, 1 << 3, 64);
    run.Place(7, 1 << 4, 64);
    ASSERT_EQ(run.Start(), kVeOk);
    EXPECT_EQ(run.game->FindById(5), a);
    // Identifier 0, a negative one and one far past the placed ones find nothing.
    EXPECT_EQ(run.game->FindById(0), nullptr);
    EXPECT_EQ(run.game->FindById(-5), nullptr);
    EXPECT_EQ(run.game->FindById(6000), nullptr);
    // The alive share is a percentage of the group's members.
    EXPECT_EQ(run.game->GetGroupAlive(3), 100.0f);
    // A group without members reports 0, not 100.
    EXPECT_EQ(run.game->GetGroupAlive(2), 0.0f) << "empty group";
    // Enough damage to destroy b, halving group 3's share.
    b->Damage(5.0f, 0);
    EXPECT_EQ(run.game->GetGroupAlive(3), 50.0f);
    EXPECT_EQ(run.game->FindById(6), nullptr) << "dead";
    const gfx::V3d far{100, 0, 0};
    // A negative selector names a group by its absolute value, so -3 searches group 3, where only
    // a lives.
    EXPECT_EQ(run.game->FindNearest(-3, &far), a) << "the live member";
    const gfx::V3d onTop{0, 0, 0};
    // The search position is a's own position, and an object within 0.1 of the position is not
    // returned.
    EXPECT_EQ(run.game->FindNearest(-3, &onTop), nullptr) << "not within 0.1 of the position itself";
    EXPECT_EQ(run.game->FindNearest(5, &far), a) << "a positive selector is an identifier";
    int visited = 0;
    // The comma expression counts the visit and returns kVeOk; only the one live member of group 3
    // is visited.
    EXPECT_EQ(run.game->ForEachAlive(-3, [](ITwObject*, void* user) { return ++*static_cast<int*>(user), kVeOk; }, &visited), kVeOk);
    EXPECT_EQ(visited, 1);
    // A positive selector is refused by ForEachAlive.
    EXPECT_EQ(run.game->ForEachAlive(3, [](ITwObject*, void*) { return kVeOk; }, nullptr), kVeFail);
}

TEST(TwGame, FrameDrawListHoldsSixtyFour) {
    GameRun run;
    ITwObject* object = run.Place(1, 0, 64);
    ASSERT_EQ(run.Start(), kVeOk);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(run.game->AddFrameDraw(object), kVeOk);
    // The 65th entry in one frame is refused.
    EXPECT_EQ(run.game->AddFrameDraw(object), kVeFail);
}

TEST(TwGame, CheatsAndFactorsComeFromTheStartRecord) {
    GameRun run;
    run.start.boost = 1;
    run.start.invulnerable = 1;
    run.start.enemyEndurance = 1.5f;
    run.start.difficulty = 2.0f;
    ASSERT_EQ(run.Start(), kVeOk);
    // Cheat 1 reports boost and cheat 3 reports invulnerable; the others stay 0.
    EXPECT_EQ(run.game->GetCheat(1), 1);
    EXPECT_EQ(run.game->GetCheat(2), 0);
    EXPECT_EQ(run.game->GetCheat(3), 1);
    EXPECT_EQ(run.game->GetCheat(4), 0);
    EXPECT_EQ(run.game->GetEnemyEndurance(), 1.5f);
    EXPECT_EQ(run.game->GetDifficultyFactor(), 2.0f);
}

TEST(TwGroundObject, DeadAboveItsEnduranceForGroupsAndGoals) {
    GameRun run;
    auto* ground = CreateInstanceAs<ITwGroundObject>(kClassTwGroundObject, kIidTwGroundObject);
    ASSERT_NE(ground, nullptr);
    TwInstanceRecord* record = &run.records.emplace_back();
    record->identifier = 9;
    record->endurance = 30.0f;
    record->groups = 1 << 2;
    // The record gives identifier 9, endurance 30 and membership of group 2.
    ASSERT_EQ(ground->Init(record), kVeOk);
    run.mission->placed.push_back({ground, 5});
    ASSERT_EQ(run.Start(), kVeOk);
    // Damage returns kVeOk only for the hit that destroys.
    EXPECT_EQ(ground->Damage(29.0f, 0), kVeFail) << "a hit that does not destroy";
    EXPECT_FALSE(ground->IsDead());
    // Damage totalling exactly 30 leaves it standing, and group 2 still reports 100.
    EXPECT_EQ(ground->Damage(1.0f, 0), kVeFail) << "exactly the endurance still stands";
    EXPECT_FALSE(ground->IsDead());
    EXPECT_EQ(run.game->GetGroupAlive(2), 100.0f);
    // Half a point more takes the total past 30.
    EXPECT_EQ(ground->Damage(0.5f, 0), kVeOk) << "the destroying hit";
    EXPECT_TRUE(ground->IsDead());
    // A destroyed object reports no second destruction.
    EXPECT_EQ(ground->Damage(5.0f, 0), kVeFail) << "destroyed once";
    EXPECT_EQ(run.game->GetGroupAlive(2), 0.0f);
    game::MissionGoals goals;
    goals.group[2] = -100;
    const auto alive = [](int group, void* user) { return static_cast<ITwGame*>(user)->GetGroupAlive(group); };
    // With group 2's goal at -100 and its share at 0 after the destruction, the end check reports
    // victory.
    EXPECT_EQ(game::CheckMissionEnd(goals, 0, 0, alive, run.game), game::kResultVictory);
}

}  // namespace
