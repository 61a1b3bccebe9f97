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

constexpr const char* kPrefix = "TwGame: ITwGame";

VeResult Missing(unsigned slot) { return SlotNotPorted(kPrefix, slot, kVeFail); }
template <class T>
T MissingValue(unsigned slot) {
    SlotNotPorted(kPrefix, slot, kVeFail);
    return T{};
}

class TwGame final : public FrameworkObject<ITwGame, kIidTwGame> {
public:
    VeResult Reserved3() override { return kVeOk; }
    VeResult Reserved4() override { return kVeOk; }
    VeResult Start(const TwMissionStart*) override { return Missing(5); }
    VeResult Restart() override { return Missing(6); }
    VeResult End() override { return Missing(7); }
    VeResult Update() override { return Missing(8); }
    VeResult Render(TwViewCallback, void*) override { return Missing(9); }
    VeResult HandleEvent(const InputEvent*) override { return Missing(10); }
    std::int32_t GetResult() override { return MissingValue<std::int32_t>(11); }
    VeResult AddObject(ITwObject*, std::int32_t, std::int32_t) override { return Missing(12); }
    VeResult SpawnArchetype(const char*, std::int32_t, ITwObject** out) override {
        if (out) *out = nullptr;
        return Missing(13);
    }
    float* GetStepTime() override { return MissingValue<float*>(14); }
    void* GetAux() override { return MissingValue<void*>(15); }
    ITwWeapons* GetWeapons() override { return MissingValue<ITwWeapons*>(16); }
    VeResult Reserved17() override { return kVeOk; }
    VeResult Broadcast(std::int32_t, std::int32_t) override { return Missing(18); }
    VeResult Emit(std::int32_t, const void*, std::int32_t) override { return Missing(19); }
    VeResult SetLandscape(ITwLandscape*) override { return Missing(20); }
    ITwObject* GetRandomPlayer() override { return MissingValue<ITwObject*>(21); }
    ITwObject* FindById(std::int32_t) override { return MissingValue<ITwObject*>(22); }
    ITwObject* FindNearest(std::int32_t, const gfx::V3d*) override { return MissingValue<ITwObject*>(23); }
    float GetGroupAlive(std::int32_t) override { return MissingValue<float>(24); }
    VeResult ForEachAlive(std::int32_t, TwObjectVisitor, void*) override { return Missing(25); }
    std::int32_t GetScore() override { return MissingValue<std::int32_t>(26); }
    VeResult DrawText(std::int32_t, std::int32_t, const char*) override { return Missing(27); }
    VeResult DrawCentredText(std::int32_t, const char*) override { return Missing(28); }
    VeResult AddFrameDraw(ITwObject*) override { return Missing(29); }
    std::int32_t GetCheat(std::int32_t) override { return MissingValue<std::int32_t>(30); }
    float GetEnemyEndurance() override { return MissingValue<float>(31); }
    float GetDifficultyFactor() override { return MissingValue<float>(32); }
};

}  // namespace

VeResult CreateTwGame(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<TwGame>(outer, out); }
