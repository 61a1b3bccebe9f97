#pragma once
// ITwMission (interface 40): the mission's operations in their slot order,
// as the game object reaches them.

#include <cstdint>

#include "framework/unknown.h"
#include "platform/input/input_event.h"

struct ITwGame;
struct ITwCamera;

struct ITwMission : IVeUnknown {
    // Reads missions\<number>\mission.ini, makes the landscape and the
    // archetypes; kVeFail without the file, its map section or its map.
    virtual VeResult Load(std::int32_t number) = 0;
    virtual VeResult ReleaseAll() = 0;
    // The mission clock advances by the game's step length.
    virtual VeResult Update() = 0;
    // Places the mission's objects in the game (again on a restart).
    virtual VeResult CreateObjects(ITwGame* game) = 0;
    virtual VeResult Save(std::int32_t number) = 0;
    virtual VeResult DrawTime(ITwCamera* view) = 0;
    virtual VeResult DrawEditorOverlay(ITwCamera* view) = 0;
    virtual VeResult DrawText(std::int32_t x, std::int32_t y, const char* text) = 0;
    virtual VeResult EditorInput(const InputEvent* event) = 0;
    virtual std::int32_t CheckEnd() = 0;
    virtual std::int32_t GetScore() = 0;
};
