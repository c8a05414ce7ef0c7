#pragma once

// The question a new member of a computer bloc leaves the player when it is losing a war against the
// player: the dialog names the nation and the bloc over the modal backdrop. Accept resets the fronts the
// nation is not winning and opens the war window on each of its wars with the player still fought;
// decline ends its wars with the player, the last first. Both answer the bloc manager's open question
// (answered already, by the day driver or another dialog, it changes nothing) and close the dialog and
// the backdrop. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class Bloc;
class BlocManager;
class WarChoice;

class BlocJoinDialog : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(BlocJoinDialog)
public:
    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* textLabel = nullptr;
    // State.
    BlocManager* manager = nullptr;
    Nation* nation = nullptr;
    Bloc* bloc = nullptr;
    WarChoice* choice = nullptr;
    bool backdropHeld = false;

    void RegisterWithPanelManager() override;
    // The question's nation and bloc with its two texts (the nation and the bloc named in the title), the
    // dialog shown and the backdrop opened once; a later question's texts replace the earlier ones.
    using GameWindowBase::Show;
    void Show(WarChoice* question, scriptrt::String* title, scriptrt::String* text);
    void OnClickAccept();
    void OnClickDecline();
    // The backdrop it holds given back.
    void OnHiding() override;
};
} // namespace Game
