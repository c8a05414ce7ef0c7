#pragma once

// What the tests of the value controls share: a listener that records every float value events
// carried, pointer and move event data, and a fixture with a canvas on the event system's screen.

#include <vector>

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Core/WidgetBehaviour.h"
#include "UILibrary/EventSystem/AxisEventData.h"
#include "UILibrary/EventSystem/EventSystem.h"
#include "UILibrary/EventSystem/EventSystemTestSupport.h"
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

// The player loads the UI library's assembly beside the game's: its behaviours get script records, so a
// copy of a hierarchy (Instantiate) copies them with their fields.
void LoadUIAssembly();

// An 800 x 600 screen with a canvas, the probe's record emptied before and after each test.
class ControlEngineTest : public eventsystemtests::EventSystemEngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    static VantoEngine::RectTransform* RectOf(VantoEngine::GameObject* object)
    {
        return static_cast<VantoEngine::RectTransform*>(object->get_transform());
    }
    // A rectangle spanning its parent.
    VantoEngine::GameObject* Spanning(const char* name, VantoEngine::GameObject* parent);

    VantoEngine::GameObject* m_Canvas = nullptr;
};
} // namespace controltests
