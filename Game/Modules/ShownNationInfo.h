#pragma once

// The scene's reader of the shown nation: the player's nation, or the nation the map camera focuses
// (the player's nation again when it focuses none). The screens ask it with their own player flag; the
// last focused-or-player answer is kept. Main thread only.

#include "Game/Model/Session/SceneSingleton.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class GameSession;
class Nation;

class ShownNationInfo : public VantoEngine::NovaBehaviour, public SceneSingleton<ShownNationInfo>
{
    SCRIPTRT_MANAGED_CLASS(ShownNationInfo)
public:
    // State.
    GameSession* session = nullptr;
    Nation* lastShown = nullptr;

    void Awake() { CacheSession(); }
    void CacheSession();
    bool HasSession() const;

    Nation* GetFocusedOrPlayerNation();
    Nation* GetShownNation(bool usePlayer);
};
} // namespace Game
