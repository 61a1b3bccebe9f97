// Vehicles against the stand-in game: which targets the gun bears on (the
// cone and the rise, a table), the target group and its default, the
// bursts of kind-3 bullets from the gun's world position along the aim,
// the turret turned to the led aim point, a model without child frames,
// targets dropped beyond 200, and the table without vehicle ordnance.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/ground/vehicle_aim.h"
#include "tests/game/ground/ground_scene.h"

namespace {

using fixtures::AimTargetObject;
using fixtures::GroundScene;

// Multiplying by this turns degrees into radians for std::sin and std::cos in Bearing.
constexpr float kDegree = std::numbers::pi_v<float> / 180;

// Unless told otherwise, it writes a gun archetype with endurance 20, firerate 10, fireon 1 and
// fireoff 2, and a model with turret and gun frames, loaded as the AI ground class. archetype is
// null if that load fails, which each test checks.
struct VehicleScene : GroundScene {
    ITwGroundObject* archetype = nullptr;

    explicit VehicleScene(const std::string& armaments = "[armaments]\nfirerate=10\nfireon=1\nfireoff=2\n",
                          bool withTurret = true) {
        WriteObject("gun", "[appearance]\ndff=gun.dff\n[physics]\nendurance=20\n" + armaments, {"gun.dff"}, withTurret);
        archetype = Archetype("gun", kClassTwAiGround);
    }
    // Place copies these fields into the record and then sets archetype, position, endurance and
    // identifier itself, so only the turning angle, range and target group set here survive.
    ITwGroundObject* Vehicle(gfx::V3d at, float angle = 1.57f, float range = 300, std::int32_t targetGroup = 8) {
        TwVehicleInstanceRecord fields;
        fields.turningAngle = angle;
        fields.range = range;
        fields.targetGroup = targetGroup;
        return Place(archetype, at, kClassTwAiGround, &fields);
    }
    // Each Update is one step of the vehicle; the burst test counts 60 of them as a second of
    // fire.
    void Steps(ITwGroundObject* vehicle, int count) {
        for (int i = 0; i < count; ++i) vehicle->Update();
    }
};

// A target `distance` away, `side` degrees off the vehicle's at-vector
// (+z) and `rise` degrees above its horizon.
gfx::V3d Bearing(const gfx::V3d& from, float distance, float side, float rise) {
    // x = d·sin(side)·cos(rise), y = d·sin(rise), z = d·cos(side)·cos(rise). For example, side 0,
    // rise 30 and distance 150 give an offset of about (0, 75, 129.9).
    return {from.x + distance * std::sin(side * kDegree) * std::cos(rise * kDegree), from.y + distance * std::sin(rise * kDegree),
            from.z + distance * std::cos(side * kDegree) * std::cos(rise * kDegree)};
}

TEST(Vehicle, FiresOnlyInsideItsConeAndAboveItsHorizon) {
    struct Case {
        float side, rise, distance;
        bool fires;
    };
    // The gun fires at 40 degrees aside but not 46, and at 12 degrees up and above but not 11; 60
    // up is refused. At a distance of 320 and 12 up, the horizontal distance is 320·cos 12 ≈ 313,
    // beyond the 300 range. A target behind (180) is never fired on.
    const Case cases[] = {
        {40, 12, 100, true},  {46, 12, 100, false}, {0, 11, 100, false}, {0, 12, 100, true},
        {-40, 12, 100, true}, {0, 40, 100, true}, {0, 60, 100, false},   {0, 12, 320, false},  // horizontally out of range
        {180, 30, 100, false},
    };
    for (const Case& c : cases) {
        VehicleScene scene;
        ASSERT_NE(scene.archetype, nullptr);
        ITwGroundObject* vehicle = scene.Vehicle({500, 0, 500});
        ASSERT_NE(vehicle, nullptr);
        // The bearing is measured from the vehicle's matrix after Init, not from the point that
        // was asked for.
        AimTargetObject target(Bearing(ObjectMatrix(vehicle)->pos, c.distance, c.side, c.rise));
        scene.game.groups[8].push_back(&target);
        // 30 steps leave the vehicle time to find the target and start a burst.
        scene.Steps(vehicle, 30);
        EXPECT_EQ(!scene.game.weapons.shots.empty(), c.fires) << c.side << " deg aside, " << c.rise << " up, " << c.distance;
    }
}

// Groups are selected by negative numbers: group 7 is asked for as -7, and GroundGame looks up
// groups[-selector].
TEST(Vehicle, AimsAtItsTargetGroupAndAtGroupEightWithoutOne) {
    VehicleScene scene;
    ITwGroundObject* seven = scene.Vehicle({500, 0, 500}, 1.57f, 300, 7);
    ASSERT_NE(seven, nullptr);
    seven->Update();
    ASSERT_FALSE(scene.game.nearestAsked.empty());
    EXPECT_EQ(scene.game.nearestAsked.back(), -7);

    // A record without fields, and no record at all, both fall back to group 8.
    ITwGroundObject* plain = scene.Place(scene.archetype, {400, 0, 400}, kClassTwAiGround);  // the mission's defaults
    ASSERT_NE(plain, nullptr);
    plain->Update();
    EXPECT_EQ(scene.game.nearestAsked.back(), -8);
    ITwGroundObject* bare = scene.Make(kClassTwAiGround);
    ASSERT_EQ(bare->Init(nullptr), kVeOk);
    bare->Update();
    EXPECT_EQ(scene.game.nearestAsked.back(), -8) << "no record at all";
}

TEST(Vehicle, FiresItsBurstsOfKindThreeBulletsFromTheGunAlongTheAim) {
    VehicleScene scene;  // firerate 10, fireon 1, fireoff 2
    ITwGroundObject* vehicle = scene.Vehicle({500, 0, 500});
    ASSERT_NE(vehicle, nullptr);
    AimTargetObject target(Bearing(ObjectMatrix(vehicle)->pos, 150, 0, 30));
    scene.game.groups[8].push_back(&target);
    auto& shots = scene.game.weapons.shots;

    // At rate 10 with fireon 1 and fireoff 2, 60 steps give 10 shots, the next 120 give none, and
    // the next 60 give 10 more.
    scene.Steps(vehicle, 60);
    ASSERT_EQ(shots.size(), 10u) << "the first second";
    scene.Steps(vehicle, 120);
    EXPECT_EQ(shots.size(), 10u) << "two seconds of pause";
    scene.Steps(vehicle, 60);
    EXPECT_EQ(shots.size(), 20u) << "the next burst";

    // GroundModel puts the turret as the root frame's child and the gun as the turret's child, so
    // the gun is child->child.
    const gfx::Matrix* gun = gfx::GetFrameWorldMatrix(ObjectModel(vehicle)->object.frame->child->child);
    for (const auto& shot : shots) {
        EXPECT_EQ(shot.kind, 3);
        EXPECT_FALSE(shot.withVelocity);
        EXPECT_EQ(shot.owner, vehicle);
    }
    const auto& last = shots.back();
    EXPECT_NEAR(last.launch.pos.x, gun->pos.x, 1e-4);
    EXPECT_NEAR(last.launch.pos.y, gun->pos.y, 1e-4);
    EXPECT_NEAR(last.launch.pos.z, gun->pos.z, 1e-4);
    gfx::V3d toTarget = gfx::Sub(target.matrix.pos, ObjectMatrix(vehicle)->pos);
    gfx::NormalizeVector(&toTarget, &toTarget);
    // The target does not move, so there is no lead: the launch direction matches the unit vector
    // from the vehicle to the target.
    EXPECT_NEAR(gfx::Dot(last.launch.at, toTarget), 1, 1e-5) << "a resting target: the aim is the target";
    // Each bullet plays one sound, 20 in all; the two gun sound files were each loaded with 4
    // instances through EffectRecorder::Load.
    EXPECT_EQ(scene.effects.Count("sound"), 20) << "a gun sound per bullet";
    EXPECT_EQ(scene.effects.instances["Sound\\MachineGunShot2.wav"], 4);
    EXPECT_EQ(scene.effects.instances["Sound\\MachineGunShot1.wav"], 4);
}

TEST(Vehicle, TurnsItsTurretToTheLedAimPoint) {
    VehicleScene scene;
    ITwGroundObject* vehicle = scene.Vehicle({500, 0, 500});
    ASSERT_NE(vehicle, nullptr);
    // Turn the vehicle a quarter: its at-vector is +x.
    gfx::Matrix turned = *ObjectMatrix(vehicle);
    turned.at = {1, 0, 0};
    turned.right = {0, 0, -1};
    vehicle->SetProperty(kPropMatrix, &turned);
    const gfx::V3d from = ObjectMatrix(vehicle)->pos;
    AimTargetObject target({from.x + 120, from.y + 60, from.z + 20});
    target.matrix.at = {0, 0, 1};
    target.speed = 50;
    scene.game.groups[8].push_back(&target);
    vehicle->Update();

    // d = √(120² + 60² + 20²) = √18400 ≈ 135.6, so the lead is 135.6 × 50 × 0.005 ≈ 33.9 along the
    // target's +z at-vector.
    const gfx::V3d offset = gfx::Sub(target.matrix.pos, from);
    const float d = std::sqrt(gfx::Dot(offset, offset));
    gfx::V3d led = gfx::Add(target.matrix.pos, gfx::Scale(target.matrix.at, d * 50 * 0.005f));
    gfx::V3d aim = gfx::Sub(led, from);
    gfx::NormalizeVector(&aim, &aim);
    gfx::Frame* turret = ObjectModel(vehicle)->object.frame->child;
    const gfx::Matrix* world = gfx::GetFrameWorldMatrix(turret);
    EXPECT_NEAR(gfx::Dot(world->at, aim), 1, 1e-4);
    // The turret only turns: its local right stays level and its local position keeps the y of 2
    // set by GroundModel.
    EXPECT_NEAR(gfx::GetFrameMatrix(turret)->right.y, 0, 1e-5) << "right kept horizontal in the vehicle's frame";
    EXPECT_NEAR(gfx::GetFrameMatrix(turret)->pos.y, 2, 1e-5) << "the turret stays where it sits";
}

TEST(Vehicle, AModelWithoutChildFramesFiresFromItsOwnFrame) {
    // With no child frames, shots start at the vehicle's own position, and the aim does not rotate
    // the vehicle.
    VehicleScene scene("[armaments]\nfirerate=60\n", false);
    ITwGroundObject* vehicle = scene.Vehicle({500, 0, 500});
    ASSERT_NE(vehicle, nullptr);
    const gfx::Matrix before = *ObjectMatrix(vehicle);
    AimTargetObject target(Bearing(before.pos, 100, 20, 30));
    scene.game.groups[8].push_back(&target);
    scene.Steps(vehicle, 5);
    ASSERT_FALSE(scene.game.weapons.shots.empty());
    EXPECT_FLOAT_EQ(scene.game.weapons.shots[0].launch.pos.y, before.pos.y);
    EXPECT_FLOAT_EQ(scene.game.weapons.shots[0].launch.pos.x, before.pos.x);
    EXPECT_FLOAT_EQ(ObjectMatrix(vehicle)->at.z, before.at.z) << "the vehicle itself does not turn";
}

TEST(Vehicle, DropsATargetBeyondTwoHundredForTheNearest) {
    VehicleScene scene("[armaments]\nfirerate=60\n");
    ITwGroundObject* vehicle = scene.Vehicle({500, 0, 500});
    ASSERT_NE(vehicle, nullptr);
    const gfx::V3d from = ObjectMatrix(vehicle)->pos;
    // Both targets are inside the 200 limit at first, and the nearest, first, is taken.
    AimTargetObject first(Bearing(from, 150, 0, 30));
    AimTargetObject second(Bearing(from, 190, 20, 30));
    scene.game.groups[8] = {&first, &second};
    vehicle->Update();
    const std::size_t asked = scene.game.nearestAsked.size();
    // The horizontal distance is 250·cos 30 ≈ 216.5, within the 300 range but beyond 200, so the
    // vehicle must ask FindNearest again and turn to second.
    first.matrix.pos = Bearing(from, 250, 0, 30);  // still in range, now farther than 200
    scene.Steps(vehicle, 3);
    EXPECT_GT(scene.game.nearestAsked.size(), asked);
    gfx::V3d toSecond = gfx::Sub(second.matrix.pos, from);
    gfx::NormalizeVector(&toSecond, &toSecond);
    ASSERT_FALSE(scene.game.weapons.shots.empty());
    EXPECT_NEAR(gfx::Dot(scene.game.weapons.shots.back().launch.at, toSecond), 1, 1e-4);

    // GroundGame's FindNearest skips dead objects, so once second is dead the search returns
    // first, which is back at 150.
    second.dead = true;
    first.matrix.pos = Bearing(from, 150, 0, 30);
    const std::size_t shots = scene.game.weapons.shots.size();
    scene.Steps(vehicle, 3);
    ASSERT_GT(scene.game.weapons.shots.size(), shots) << "a dead target is replaced";
    gfx::V3d toFirst = gfx::Sub(first.matrix.pos, from);
    gfx::NormalizeVector(&toFirst, &toFirst);
    EXPECT_NEAR(gfx::Dot(scene.game.weapons.shots.back().launch.at, toFirst), 1, 1e-4);
}

TEST(Vehicle, ADeadVehicleHoldsFire) {
    VehicleScene scene("[armaments]\nfirerate=60\n");
    ITwGroundObject* vehicle = scene.Vehicle({500, 0, 500});
    ASSERT_NE(vehicle, nullptr);
    AimTargetObject target(Bearing(ObjectMatrix(vehicle)->pos, 100, 0, 30));
    scene.game.groups[8].push_back(&target);
    // 21 damage is more than the archetype's endurance of 20, so the vehicle must not fire at all
    // afterwards.
    EXPECT_EQ(vehicle->Damage(21, 0), kVeOk);
    scene.Steps(vehicle, 10);
    EXPECT_TRUE(scene.game.weapons.shots.empty());
}

TEST(Vehicle, WithoutVehicleOrdnanceItReportsOncePerMission) {
    VehicleScene scene("[armaments]\nfirerate=60\n");
    // With Fire failing, neither vehicle's bullets go out, but only one "vehicles cannot fire"
    // line may appear across both vehicles and 20 steps each.
    scene.game.weapons.fireResult = kVeFail;
    ITwGroundObject* one = scene.Vehicle({500, 0, 500});
    ITwGroundObject* two = scene.Vehicle({520, 0, 500});
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    AimTargetObject target(Bearing(ObjectMatrix(one)->pos, 100, 0, 30));
    scene.game.groups[8].push_back(&target);
    for (int i = 0; i < 20; ++i) {
        one->Update();
        two->Update();
    }
    const std::string log = scene.ErrorLog();
    const auto first = log.find("vehicles cannot fire");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("vehicles cannot fire", first + 1), std::string::npos) << log;
}

}  // namespace
