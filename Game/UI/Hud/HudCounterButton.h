#pragma once

// The HUD's counter button: one integer of the shown nation in its label, over a button that the modal
// backdrop switches off while it is shown. One instance.

#include <cstdint>

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Button;
} // namespace VantoEngine::UI

namespace Game
{
class HudCounterButton : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(HudCounterButton)
public:
    // Scene data.
    VantoEngine::UI::Button* button = nullptr;

    static HudCounterButton* GetInstance();

    void SetUp() override;
    // Needs the button.
    void SetInteractable(bool interactable);

private:
    static inline HudCounterButton* s_Instance = nullptr;
};
} // namespace Game
