/*
 * Reads one plane archetype's property sheet into PlaneSettings. ReadPlaneSettings selects the
 * physics, collision and armaments sections in turn and fails on the first one that is missing,
 * then reads the optional appearance and sound sections. The key tables pair each sheet key with a
 * FlightValues member, so the physics and collision loops fill the struct through member pointers.
 * Gun timing goes through GivenOr and is then checked again, so bad values fall back to the
 * constants. The result is built in a local and moved into `out` only on success, so `out` is left
 * as it was on every failure.
 */
#include "game/planes/plane_settings.h"

#include <cstdio>

#include "game/landscape/map_settings.h"

namespace game {
namespace {

// The loops in ReadPlaneSettings write `flight.*field`, so adding a key here needs only a new
// entry, not new code.
struct FloatKey {
    const char* key;
    float FlightValues::*field;
};
// Each key missing from the sheet reads as -1, the same value FlightValues starts with.
constexpr FloatKey kPhysicsKeys[] = {
    {"mass", &FlightValues::mass},           {"divespeed", &FlightValues::diveSpeed},
    {"highspeed", &FlightValues::highSpeed}, {"cruisespeed", &FlightValues::cruiseSpeed},
    {"climbspeed", &FlightValues::climbSpeed}, {"stallspeed", &FlightValues::stallSpeed},
    {"accel", &FlightValues::accel},         {"highlift", &FlightValues::highLift},
    {"lowlift", &FlightValues::lowLift},     {"highroll", &FlightValues::highRoll},
    {"lowroll", &FlightValues::lowRoll},     {"highpitch", &FlightValues::highPitch},
    {"lowpitch", &FlightValues::lowPitch},
};
// Read with the same -1 default as the physics keys.
constexpr FloatKey kCollisionKeys[] = {
    {"frontlength", &FlightValues::frontLength},         {"backlength", &FlightValues::backLength},
    {"portlength", &FlightValues::portLength},           {"starboardlength", &FlightValues::starboardLength},
    {"uplength", &FlightValues::upLength},               {"downlength", &FlightValues::downLength},
};

// `fallback` is the file used when the key is absent or empty, or when there is no sound section
// at all.
struct SoundKey {
    const char* key;
    const char* fallback;
};
// Indexed by PlaneSound, so the order must follow that enum: index kSoundBomb (7) must be "bomb"
// and index kSoundRocket (6) "rocket".
constexpr SoundKey kSoundKeys[kPlaneSoundCount] = {
    {"engine", "Engine2.wav"},           {"enginedamaged", "EngineDamaged2.wav"},
    {"machinegun", "MachineGunLoop1.wav"}, {"hitsound", "BulletWood1.wav"},
    {"althitsound", "BulletWood2.wav"},  {"explosion", "ExplosionLarge1.wav"},
    {"rocket", "Rocket.wav"},            {"bomb", "Bombhatch.wav"},
    {"spiral", "Spiral_to_ground.wav"},
};

// Longer paths are cut to this length, not rejected.
constexpr std::size_t kSoundPathLength = 31;
// Used when a gun timing value is absent or out of range.
constexpr float kDefaultFireRate = 10, kDefaultFireOn = 1, kDefaultFireOff = 0;

// -1 stands for "not given" in the armaments section.
float GivenOr(IVeProperty* sheet, const char* key, float fallback) {
    // PropertyFloat already yields `fallback` for an absent key; the next line also maps sheet
    // values of -1 or below to it, e.g. -3 becomes the default.
    const float value = PropertyFloat(sheet, key, fallback);
    return value <= -1 ? fallback : value;
}

// "Sound\" takes 6 characters, so only the first 25 of a file name survive; "Spiral_to_ground.wav"
// (20) gives a 26-character path and stays whole.
std::string SoundPath(const std::string& file) {
    std::string path = "Sound\\" + file;
    if (path.size() > kSoundPathLength) path.resize(kSoundPathLength);
    return path;
}

}  // namespace

// `missing` is cleared first, so a kVeFail with `missing` still null means a null argument rather
// than a missing section.
VeResult ReadPlaneSettings(IVeProperty* sheet, PlaneSettings* out, const char** missing) {
    if (missing) *missing = nullptr;
    if (!sheet || !out) return kVeFail;
    PlaneSettings settings;
    FlightValues& flight = settings.flight;
    // Sets `missing` only on failure. Each loop below must come after its own section's selection,
    // because the keys are read from whichever section was selected last.
    auto requireSection = [&](const char* section) {
        if (!VeFailed(sheet->SelectSection(section))) return true;
        if (missing) *missing = section;
        return false;
    };
    if (!requireSection("physics")) return kVeFail;
    for (const FloatKey& number : kPhysicsKeys) flight.*number.field = PropertyFloat(sheet, number.key, -1);
    if (!requireSection("collision")) return kVeFail;
    for (const FloatKey& number : kCollisionKeys) flight.*number.field = PropertyFloat(sheet, number.key, -1);
    if (!requireSection("armaments")) return kVeFail;
    // A far-negative default is used instead of -1, so even a negative endurance written in the
    // sheet counts as given.
    const float endurance = PropertyFloat(sheet, "endurance", -1e30f);
    settings.hasEndurance = endurance > -1e30f;
    settings.endurance = settings.hasEndurance ? endurance : 0;
    flight.fireRate = GivenOr(sheet, "firerate", kDefaultFireRate);
    // The negated test also catches 0 and NaN. For example, firerate 0 becomes 10, so fireInterval
    // is 0.1 rather than infinite.
    if (!(flight.fireRate > 0)) flight.fireRate = kDefaultFireRate;
    flight.fireInterval = 1.0f / flight.fireRate;
    flight.fireOn = GivenOr(sheet, "fireon", kDefaultFireOn);
    // GivenOr already handles -1 and below. This catches values between -1 and 0, e.g. -0.5
    // becomes 1.
    if (flight.fireOn < 0) flight.fireOn = kDefaultFireOn;
    float fireOff = GivenOr(sheet, "fireoff", kDefaultFireOff);
    if (fireOff < 0) fireOff = kDefaultFireOff;
    // fireoff is kept only inside this sum. For example, fireon 1 and fireoff 0.5 give a
    // burstCycle of 1.5.
    flight.burstCycle = flight.fireOn + fireOff;

    // Appearance is optional. Without it, model and shadow stay empty and the three lighting
    // factors stay 1.
    if (!VeFailed(sheet->SelectSection("appearance"))) {
        settings.model = PropertyText(sheet, "dff");
        settings.shadow = PropertyText(sheet, "shadow");
        settings.diffuse = PropertyFloat(sheet, "diffuse", 1);
        settings.ambient = PropertyFloat(sheet, "ambient", 1);
        settings.specular = PropertyFloat(sheet, "specular", 1);
    }
    const bool hasSoundSection = !VeFailed(sheet->SelectSection("sound"));
    for (int i = 0; i < kPlaneSoundCount; ++i) {
        // Without a sound section every slot is empty here, so each takes its fallback file.
        const std::string given = hasSoundSection ? PropertyText(sheet, kSoundKeys[i].key) : std::string();
        settings.sounds[i] = SoundPath(given.empty() ? kSoundKeys[i].fallback : given);
    }
    *out = std::move(settings);
    return kVeOk;
}

}  // namespace game
