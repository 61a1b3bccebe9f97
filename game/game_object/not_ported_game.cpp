// TwGameSlots: every ITwGame slot answering "not ported", for stand-ins in
// tests that need a game object which refuses missions (Start fails, so
// the menus stay on their page) and finds nothing.

#include "game/game_object/tw_game.h"

#include "framework/not_ported.h"

namespace {

// This prefix is passed with each slot number to SlotNotPorted.
constexpr const char* kNotPortedGamePrefix = "TwGame";

// Slot positions: 3 is the first after IVeUnknown's three.
enum TwGameSlot : unsigned {
    // The values follow ITwGame's declaration order from 3 on. A slot added to or moved in ITwGame
    // must be matched here, or slot numbers stop matching the interface.
    kSlotReserved3 = 3, kSlotReserved4, kSlotStart, kSlotRestart, kSlotEnd, kSlotUpdate, kSlotRender,
    kSlotHandleEvent, kSlotGetResult, kSlotAddObject, kSlotSpawnArchetype, kSlotGetStepTime, kSlotGetAux,
    kSlotGetWeapons, kSlotReserved17, kSlotBroadcast, kSlotEmit, kSlotSetLandscape, kSlotGetRandomPlayer,
    kSlotFindById, kSlotFindNearest, kSlotGetGroupAlive, kSlotForEachAlive, kSlotGetScore, kSlotDrawText,
    kSlotDrawCentredText, kSlotAddFrameDraw, kSlotGetCheat, kSlotGetEnemyEndurance, kSlotGetDifficultyFactor,
};

// Every reporting slot goes through this function. result is the default handed to SlotNotPorted
// (kVeOk unless the slot must refuse), and the slot returns whatever SlotNotPorted answers.
VeResult NotPorted(unsigned slot, VeResult result = kVeOk) { return SlotNotPorted(kNotPortedGamePrefix, slot, result); }

}  // namespace

// The reserved slots answer kVeOk without reporting.
VeResult TwGameSlots::Reserved3() { return kVeOk; }
VeResult TwGameSlots::Reserved4() { return kVeOk; }
// Start passes kVeFail, so a caller that starts a mission sees it fail.
VeResult TwGameSlots::Start(const game::MissionStartRecord*) { return NotPorted(kSlotStart, kVeFail); }
VeResult TwGameSlots::Restart() { return NotPorted(kSlotRestart); }
VeResult TwGameSlots::End() { return NotPorted(kSlotEnd); }
VeResult TwGameSlots::Update() { return NotPorted(kSlotUpdate); }
VeResult TwGameSlots::Render(TwViewCallback, void*) { return NotPorted(kSlotRender); }
VeResult TwGameSlots::HandleEvent(const InputEvent*) { return NotPorted(kSlotHandleEvent); }
// GetResult and GetScore return NotPorted's VeResult as their integer.
std::int32_t TwGameSlots::GetResult() { return NotPorted(kSlotGetResult); }
VeResult TwGameSlots::AddObject(ITwObject*, std::int32_t, std::int32_t) { return NotPorted(kSlotAddObject); }
// out is cleared before the refusal, so a caller that reads it finds null rather than a leftover
// pointer.
VeResult TwGameSlots::SpawnArchetype(const char*, std::int32_t, ITwObject** out) {
    if (out) *out = nullptr;
    return NotPorted(kSlotSpawnArchetype, kVeFail);
}
// Slots that return pointers report and then return null. StepLength in itw_game.h therefore reads
// 0 for this object.
float* TwGameSlots::GetStepTime() {
    NotPorted(kSlotGetStepTime);
    return nullptr;
}
void* TwGameSlots::GetAux() {
    NotPorted(kSlotGetAux);
    return nullptr;
}
ITwWeapons* TwGameSlots::GetWeapons() {
    NotPorted(kSlotGetWeapons);
    return nullptr;
}
VeResult TwGameSlots::Reserved17() { return kVeOk; }
VeResult TwGameSlots::Broadcast(std::int32_t, std::int32_t) { return NotPorted(kSlotBroadcast); }
VeResult TwGameSlots::Emit(std::int32_t, const void*, std::int32_t) { return NotPorted(kSlotEmit); }
VeResult TwGameSlots::SetLandscape(ITwLandscape*) { return NotPorted(kSlotSetLandscape); }
ITwObject* TwGameSlots::GetRandomPlayer() {
    NotPorted(kSlotGetRandomPlayer);
    return nullptr;
}
ITwObject* TwGameSlots::FindById(std::int32_t) {
    NotPorted(kSlotFindById);
    return nullptr;
}
ITwObject* TwGameSlots::FindNearest(std::int32_t, const gfx::V3d*) {
    NotPorted(kSlotFindNearest);
    return nullptr;
}
// No groups exist here, so the alive share is 0.
float TwGameSlots::GetGroupAlive(std::int32_t) {
    NotPorted(kSlotGetGroupAlive);
    return 0;
}
// ForEachAlive refuses with kVeFail for every selector, unlike QuietGame, which fails only
// positive selectors.
VeResult TwGameSlots::ForEachAlive(std::int32_t, TwObjectVisitor, void*) { return NotPorted(kSlotForEachAlive, kVeFail); }
std::int32_t TwGameSlots::GetScore() { return NotPorted(kSlotGetScore); }
VeResult TwGameSlots::DrawText(std::int32_t, std::int32_t, const char*) { return NotPorted(kSlotDrawText); }
VeResult TwGameSlots::DrawCentredText(std::int32_t, const char*) { return NotPorted(kSlotDrawCentredText); }
// AddFrameDraw refuses every object, so nothing is listed for a flash draw.
VeResult TwGameSlots::AddFrameDraw(ITwObject*) { return NotPorted(kSlotAddFrameDraw, kVeFail); }
std::int32_t TwGameSlots::GetCheat(std::int32_t) { return NotPorted(kSlotGetCheat); }
// The endurance and difficulty factors answer 1.0 after reporting, as QuietGame does.
float TwGameSlots::GetEnemyEndurance() {
    NotPorted(kSlotGetEnemyEndurance);
    return 1.0f;
}
float TwGameSlots::GetDifficultyFactor() {
    NotPorted(kSlotGetDifficultyFactor);
    return 1.0f;
}
