#pragma once

// The base of panels over the player's nation: at start it takes the session's player nation and the
// text table, then runs its set-up hook; whenever it is enabled while active in the hierarchy it runs
// its refresh hook. Subclasses fill the hooks and call the base first.

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class Nation;
class TextTable;

class PlayerNationPanel : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(PlayerNationPanel)
public:
    // State.
    Nation* nation = nullptr;
    TextTable* texts = nullptr;

    // Engine messages.
    void Start() { Initialise(); }
    void OnEnable();

    // Takes the player's nation and the text table, then the set-up hook.
    void Initialise();
    virtual void SetUpPanel() {}
    virtual void RefreshPanel() {}

    Nation* GetNation() const { return nation; }
    void SetNation(Nation* value) { nation = value; }
    TextTable* GetTexts() const { return texts; }
    void SetTexts(TextTable* value) { texts = value; }
};
} // namespace Game
