#pragma once

// A game window with nothing of its own: the base's showing, hiding, queueing and registration only,
// for a designer's window whose content is all in the scene.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class PlainGameWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(PlainGameWindow)
};
} // namespace Game
