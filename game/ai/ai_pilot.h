#pragma once
// The AI pilot of a TwAiPlane: the command list built from the plane's
// goals, run each step before the plane's own step to write its bank
// angle, pitch command and throttle; hit reactions, the battle area and
// leaving the world. See ai_pilot.cpp.

#include <cstdint>

#include "game/ai/pilot_commands.h"
#include "gfx/core/matrix.h"
#include "platform/input/input_event.h"

struct ITwGame;
struct ITwObject;

namespace game {

class PlaneCore;
struct FlightBody;
struct FlightValues;

// The event a plane sends the plane it has hit; data: the sender's groups.
constexpr std::uint16_t kEventFriendlyHit = 257;

enum PilotDeadAnswer : std::int32_t { kPilotLeft = 1, kPilotGone = 2 };

class AiPilot {
public:
    // After the plane's Init: an empty list, then the goals' commands
    // (none for a player's plane).
    void Init(PlaneCore& core);
    void End() { commands_.Clear(); }
    // Before the plane's own step.
    void Update(PlaneCore& core);
    // Off: the plane flies on the controls it has, with no pilot (what the
    // flight model alone costs).
    void SetActive(bool active) { active_ = active; }
    // Before and after the plane's Damage.
    void BeforeDamage(PlaneCore& core, float amount, std::int32_t attacker);
    void AfterDamage(PlaneCore& core);
    void HandleEvent(PlaneCore& core, const InputEvent& event);
    // kPilotGone, kPilotLeft, or the plane's own answer.
    std::int32_t IsDead(PlaneCore& core) const;
    // The battle-area message of a player's plane.
    void DrawBattleMessages(PlaneCore& core) const;

    CommandPool& Commands() { return commands_; }
    bool Retaliates() const { return retaliate_; }
    float GiveUpTime() const { return giveUpTime_; }
    float RecentDamage() const { return recentDamage_; }
    bool HasLeft() const { return left_; }
    bool IsGone() const { return gone_; }

    // What the commands change on the pilot.
    void SetRetaliate(bool on) { retaliate_ = on; }
    void SetGone() { gone_ = true; }
    // Puts a command at the front of the top list, or under `parent`;
    // a full pool drops it (logged once per plane).
    int Push(const PilotCommand& command, int parent = kNoCommand);

private:
    void RunList(PlaneCore& core, float dt);
    void AfterList(PlaneCore& core, float dt);
    void LeaveWhenOutside(PlaneCore& core);

    CommandPool commands_;
    bool retaliate_ = false;
    float giveUpTime_ = 0;
    float recentDamage_ = 0;
    float previousBank_ = 0;
    bool left_ = false;
    bool gone_ = false;
    bool overflowLogged_ = false;
    bool active_ = true;
    std::int32_t identifier_ = 0;
};

// The pilot of a TwAiPlane; null for other objects and for TwPlane.
AiPilot* PilotOf(ITwObject* object);

}  // namespace game
