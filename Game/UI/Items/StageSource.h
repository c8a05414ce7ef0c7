#pragma once

// The stages the item tree window's overview keeps its cards in step with: the ladder of the game in
// play. It sits on the window's object, which the overview's card list finds by name. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class KeyedEntry;

class StageSource : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(StageSource)
public:
    // The session's ladder of stages in level order; null without a game in play or its ladder.
    scriptrt::List<KeyedEntry*>* GetStages() const;
};
} // namespace Game
