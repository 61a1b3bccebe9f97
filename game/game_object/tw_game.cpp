// The game object (module twopgame) as far as the menus need it today: an
// object the menu services can hold, so the menus run. It answers its
// identity and the ITwGame slots in their order; until the game loop gives
// them their work each logs "not ported" and fails (or answers nothing),
// and the menu flow refuses missions. Objects made outside a mission (the
// viewer's, the tests') see no step length and no game lists through it.

#include "game/game_object/tw_game.h"

#include "framework/framework_object.h"
#include "framework/not_ported.h"
#include "game/game_object/itw_game.h"

namespace {

constexpr const char* kGameSlotPrefix = "TwGame: ITwGame";

VeResult GameSlotMissing(unsigned slot) { return SlotNotPorted(kGameSlotPrefix, slot, kVeFail); }
template <class T>
T GameSlotValueMissing(unsigned slot) {
    SlotNotPorted(kGameSlotPrefix, slot, kVeFail);
    return T{};
}

class TwGame final : public FrameworkObject<ITwGame, kIidTwGame> {
public:
    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }
    VeResult Start(const TwMissionStart*) override { return GameSlotMissing(5); }
    VeResult Restart() override { return GameSlotMissing(6); }
    VeResult End() override { return GameSlotMissing(7); }
    VeResult Update() override { return GameSlotMissing(8); }
    VeResult Render(TwViewCallback, void*) override { return GameSlotMissing(9); }
    VeResult HandleEvent(const InputEvent*) override { return GameSlotMissing(10); }
    std::int32_t GetResult() override { return GameSlotValueMissing<std::int32_t>(11); }
    VeResult AddObject(ITwObject*, std::int32_t, std::int32_t) override { return GameSlotMissing(12); }
    VeResult SpawnArchetype(const char*, std::int32_t, ITwObject** out) override {
        if (out) *out = nullptr;
        return GameSlotMissing(13);
    }
    float* GetStepTime() override { return GameSlotValueMissing<float*>(14); }
    void* GetAux() override { return GameSlotValueMissing<void*>(15); }
    ITwWeapons* GetWeapons() override { return GameSlotValueMissing<ITwWeapons*>(16); }
    VeResult Reserved17() override { return kVeOk; }
    VeResult Broadcast(std::int32_t, std::int32_t) override { return GameSlotMissing(18); }
    VeResult Emit(std::int32_t, const void*, std::int32_t) override { return GameSlotMissing(19); }
    VeResult SetLandscape(ITwLandscape*) override { return GameSlotMissing(20); }
    ITwObject* GetRandomPlayer() override { return GameSlotValueMissing<ITwObject*>(21); }
    ITwObject* FindById(std::int32_t) override { return GameSlotValueMissing<ITwObject*>(22); }
    ITwObject* FindNearest(std::int32_t, const gfx::V3d*) override { return GameSlotValueMissing<ITwObject*>(23); }
    float GetGroupAlive(std::int32_t) override { return GameSlotValueMissing<float>(24); }
    VeResult ForEachAlive(std::int32_t, TwObjectVisitor, void*) override { return GameSlotMissing(25); }
    std::int32_t GetScore() override { return GameSlotValueMissing<std::int32_t>(26); }
    VeResult DrawText(std::int32_t, std::int32_t, const char*) override { return GameSlotMissing(27); }
    VeResult DrawCentredText(std::int32_t, const char*) override { return GameSlotMissing(28); }
    VeResult AddFrameDraw(ITwObject*) override { return GameSlotMissing(29); }
    std::int32_t GetCheat(std::int32_t) override { return GameSlotValueMissing<std::int32_t>(30); }
    float GetEnemyEndurance() override { return GameSlotValueMissing<float>(31); }
    float GetDifficultyFactor() override { return GameSlotValueMissing<float>(32); }
};

}  // namespace

VeResult CreateTwGame(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<TwGame>(outer, out); }
