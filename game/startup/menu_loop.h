#pragma once
// The menu loop the game's main routine hands over to once the menu
// services run. Defined with the menus; until then only programs that bring
// their own (tests) link GameMain.

#include "framework/result.h"

// Shows the menus until the player quits or the window is closed.
VeResult RunMenus();
