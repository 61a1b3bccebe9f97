// The game object (module twopgame) as far as the menus need it today: an
// object the menu services can hold, so the menus run; it answers only its
// identity, and the menu flow refuses missions until the game loop gives it
// its operations.

#include "game/game_object/tw_game.h"

#include "framework/framework_object.h"

namespace {

class TwGame final : public FrameworkObject<IVeUnknown, kIidTwGame> {};

}  // namespace

VeResult CreateTwGame(IVeUnknown* outer, IVeUnknown** out) { return CreateFrameworkObject<TwGame>(outer, out); }
