#pragma once

// The base of the panels a window holds for the player: the player nation and the text table, taken
// when the panel starts, an initialisation hook run once then, and a refresh hook the holding window
// runs through RefreshIfActive while the panel's object is active in the hierarchy. Main thread only.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class TextTable;

class PlayerPanelBase : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PlayerPanelBase)
public:
    // State.
    Nation* playerNation = nullptr;
    TextTable* texts = nullptr;
    bool initialised = false;

    // Engine messages.
    void Start();

    virtual void Init() {}
    virtual void Refresh() {}

    void RefreshIfActive();
    Nation* GetPlayerNation() const { return playerNation; }
};
} // namespace Game
