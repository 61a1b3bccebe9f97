#pragma once
// The arcade flight model of every plane: one step on the ground or in the
// air over a plane's flight body. Pure arithmetic on the body and the
// flight values plus ground queries, so the game's planes and the tests
// run the same code. See flight_model.cpp.

#include "game/planes/plane_settings.h"
#include "gfx/core/matrix.h"

struct ITwLandscape;

namespace game {

enum PlaneState : int {
    kPlaneFlying = 1,
    kPlaneSpinning = 2,  // shot down, spiralling to the ground
    kPlaneDestroyed = 3,
    kPlaneOnGround = 4,
    kPlaneStalled = 5,
};

struct FlightBody {
    gfx::Matrix flight = gfx::IdentityMatrix();   // heading and pitch; right kept horizontal
    gfx::Matrix display = gfx::IdentityMatrix();  // flight rolled by the bank angle
    float throttle = 0;  // 0 .. 1
    float speed = 0;
    float bank = 0;   // degrees
    float pitch = 0;  // degrees per second in the air, the attitude in degrees on the ground
    float slide = 0;
    gfx::V3d velocity = {0, 0, 0};
    float altitudeAhead = 0;
    int state = kPlaneOnGround;
    bool boost = false;
};

// What the air step needs from outside the body: a horizontal push that
// keeps AI planes apart, summed by the caller.
struct AirStepInput {
    gfx::V3d separation = {0, 0, 0};
};

// The ground height below (x, z) from a vertical ray; false when the ray
// meets no ground or there is no landscape.
bool GroundHeightBelow(ITwLandscape* landscape, float x, float z, float* height);

// Rates interpolated by speed between their rest and top-speed values.
float RateAtSpeed(float low, float high, float speed, float highSpeed);

void GroundStep(FlightBody& body, const FlightValues& values, ITwLandscape* landscape, float dt);
void AirStep(FlightBody& body, const FlightValues& values, const AirStepInput& input, float dt);

// The target speed of the air step for the nose's vertical part and the
// throttle, before boost and the altitude cut.
float TargetAirSpeed(const FlightValues& values, float throttle, float atY);

// Turns the matrix's orientation (not its position) about a unit axis.
void TurnMatrix(gfx::Matrix& matrix, gfx::V3d axis, float degrees);
// The display matrix: the flight matrix rolled about its at-axis.
gfx::Matrix RolledMatrix(const gfx::Matrix& flight, float bankDegrees);
// Keeps the right vector horizontal and the three vectors orthonormal.
void LevelRightVector(gfx::Matrix& matrix);

}  // namespace game
