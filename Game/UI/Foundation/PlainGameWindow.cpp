/*
 * Registers PlainGameWindow under GameWindowBase, adding no fields or methods.
 */
#include "Game/UI/Foundation/PlainGameWindow.h"

namespace Game
{
SCRIPTRT_CLASS(PlainGameWindow, "Game.dll", "Game", "PlainGameWindow", GameWindowBase) {}
} // namespace Game
