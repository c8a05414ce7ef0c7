/*
 * Supports the control tests with a recording listener, ready-made input events and a canvas to
 * build under. A probe hears an event through its registered script method and appends to a record
 * shared by all probes, so the fixture empties that record around each test.
 */
#include "UILibrary/Controls/ControlTestSupport.h"

#include <algorithm>

#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace controltests
{
FloatValueProbe* FloatValueProbe::Listen(VantoEngine::GameObject* holder, VantoEngine::CallbackEvent<float>* event)
{
    auto* probe = holder->AddComponent<FloatValueProbe>();
    // The method is found by name and parameter count, so the name must match the one registered
    // with AddMethod below.
    event->AddListener(VantoEngine::EventAction<float>::Create(
        probe, scriptrt::ClassGetMethodFromName(FloatValueProbe::StaticClass(), "OnValue", 1)));
    return probe;
}

SCRIPTRT_CLASS(FloatValueProbe, eventsystemtests::kEventSystemTestAssembly, "UITests", "FloatValueProbe",
               VantoEngine::UI::WidgetBehaviour)
{
    c.AddMethod<&FloatValueProbe::OnValue>("OnValue");
}

void LoadUIAssembly()
{
    // SetLoadedScriptingImages takes the whole list, so the images already loaded are gathered
    // first. The search keeps a second call from adding the UI image twice.
    std::vector<ScriptingImage*> images;
    for (size_t i = 0; i < GetLoadedScriptingImageCount(); ++i)
        images.push_back(GetLoadedScriptingImage(i));
    ScriptingImage* ui = ScriptingClassGetImage(VantoEngine::UI::WidgetBehaviour::StaticClass());
    if (std::find(images.begin(), images.end(), ui) == images.end())
        images.push_back(ui);
    SetLoadedScriptingImages(images.data(), images.size());
}

VantoEngine::UI::PointerEventData* PointerAt(VantoEngine::UI::EventSystem* system, VantoEngine::Vector2 screen)
{
    VantoEngine::UI::PointerEventData* data = VantoEngine::UI::PointerEventData::New(system);
    data->set_button(VantoEngine::UI::PointerButton::Left);
    data->set_position(screen);
    return data;
}

VantoEngine::UI::AxisEventData* MoveTowards(VantoEngine::UI::EventSystem* system,
                                            VantoEngine::UI::MoveDirection direction)
{
    VantoEngine::UI::AxisEventData* data = VantoEngine::UI::AxisEventData::New(system);
    data->set_moveDirection(direction);
    return data;
}

void ControlEngineTest::SetUp()
{
    EventSystemEngineTest::SetUp();
    FloatValueProbe::s_Heard.clear();
    m_Canvas = MakeCanvas("Canvas")->get_gameObject();
}

void ControlEngineTest::TearDown()
{
    EventSystemEngineTest::TearDown();
    FloatValueProbe::s_Heard.clear();
    scriptrt::CollectFull();
}

VantoEngine::GameObject* ControlEngineTest::Spanning(const char* name, VantoEngine::GameObject* parent)
{
    VantoEngine::GameObject* object = MakeRectObject(name, parent);
    VantoEngine::RectTransform* rect = RectOf(object);
    // With the anchors on the parent's opposite corners, the size delta is the difference from the
    // parent's size: zero under an 800 x 600 parent gives 800 x 600.
    rect->set_anchorMin({0.0f, 0.0f});
    rect->set_anchorMax({1.0f, 1.0f});
    rect->set_sizeDelta({0.0f, 0.0f});
    return object;
}
} // namespace controltests
