#pragma once

// A developer's window that fires any scenario event by its key: the HUD opens it with F9 when the game
// runs with the events debug option, never otherwise.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class InputField;
} // namespace VantoEngine::UI

namespace Game
{
class EventTestWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(EventTestWindow)
public:
    // Scene data.
    VantoEngine::UI::InputField* keyField = nullptr;

    void RegisterWithPanelManager() override;
    scriptrt::String* GetKey() const;
    // The event of the typed key, for the player's nation, at once.
    void TriggerEvent();
    // The event of the typed key started as the scenario starts it.
    void StartEvent();
};
} // namespace Game
