#pragma once

// The screens' input module: the UI library's standalone module with the game's rule for a quick pair of
// taps. The second tap of a pair clicks only when the first changed nothing under the pointer: when the
// first opened, closed or hid a window there, the second would land on what the player never saw as the
// pair began (an event's option under a message's answer). Two quick taps on two controls of an
// unchanged window both act. Where the event system sends no navigation (the game's scenes), a tapped
// control keeps no selection: nothing would move it or show it, and the keys would act on it unseen; a
// text field keeps its selection, which is its focus. Main thread only, inside the event system's update.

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
    // The press's selection dropped unless navigation is on or the selected object edits text.
    void DropSelectionWithoutNavigation(VantoEngine::UI::PointerEventData* eventData);
};
} // namespace Game
