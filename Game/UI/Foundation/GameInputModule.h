#pragma once

// The screens' input module: the UI library's standalone module with the game's rule for a quick pair of
// taps. The second tap of a pair clicks only when the first changed nothing under the pointer: when the
// first opened, closed or hid a window there, the second would land on what the player never saw as the
// pair began (an event's option under a message's answer). Two quick taps on two controls of an
// unchanged window both act. Main thread only, inside the event system's update.

#include <cstdint>

#include "UILibrary/EventSystem/StandaloneInputModule.h"

namespace Game
{
class GameInputModule : public VantoEngine::UI::StandaloneInputModule
{
    SCRIPTRT_MANAGED_CLASS(GameInputModule)
public:
    void FilterPress(VantoEngine::UI::PointerEventData* eventData, VantoEngine::GameObject* pressed,
                     int32_t tapCount) override;

    // The last press of any pointer: where it was and the object it went to.
    VantoEngine::GameObject* m_LastPressed = nullptr;
    VantoEngine::Vector2 m_LastPressPosition{};

private:
    // True while the last press's spot would still press the same object (the data's current hit is left
    // as it was).
    bool LastPressSpotUnchanged(VantoEngine::UI::PointerEventData* eventData);
};
} // namespace Game
