#pragma once

// What the tests of the value controls share: a listener that records every float value events
// carried, and pointer and move event data made for a screen point.

#include <vector>

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/PointerEventData.h"

namespace controltests
{
class FloatValueProbe final : public VantoEngine::UI::WidgetBehaviour
{
    SCRIPTRT_MANAGED_CLASS(FloatValueProbe)
public:
    void OnValue(float value) { s_Heard.push_back(value); }
    // Every probe's values in the order they came (engine memory: a probe's own fields are managed).
    static inline std::vector<float> s_Heard;

    // A probe on the object listening to the event.
    static FloatValueProbe* Listen(VantoEngine::GameObject* holder, VantoEngine::CallbackEvent<float>* event);
};

// A left-button pointer at the screen point (y up).
VantoEngine::UI::PointerEventData* PointerAt(VantoEngine::UI::EventSystem* system, VantoEngine::Vector2 screen);
VantoEngine::UI::AxisEventData* MoveTowards(VantoEngine::UI::EventSystem* system,
                                            VantoEngine::UI::MoveDirection direction);
} // namespace controltests
