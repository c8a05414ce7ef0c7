#include "UILibrary/Controls/TouchControlTestSupport.h"

#include "Runtime/Scripting/NovaBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UILibrary/EventSystem/GraphicRaycaster.h"

namespace controltests
{
SCRIPTRT_CLASS(TouchOnlySource, eventsystemtests::kEventSystemTestAssembly, "UITests", "TouchOnlySource",
               VantoEngine::UI::InputSource)
{
}

void TouchControlTest::SetUp()
{
    ControlEngineTest::SetUp();
    LoadUIAssembly();
    ResetTouchTable();
    m_Touch.id = 3;
    m_View.size = Vector2f(800.0f, 600.0f);
    GetTouchTable().SetEngineView(&m_View);
    m_Time.SetMaximumTimestep(1.0f);
    m_Module->set_enabled(false);
    VantoEngine::GameObject* holder = m_EventSystem->get_gameObject();
    m_Standalone = AddBehaviour<VantoEngine::UI::StandaloneInputModule>(holder);
    m_Standalone->set_inputOverride(AddBehaviour<TouchOnlySource>(holder));
    m_Standalone->set_forceModuleActive(true);
    AddBehaviour<VantoEngine::UI::GraphicRaycaster>(m_Canvas);
    m_Updated.push_back(static_cast<::NovaBehaviour*>(m_EventSystem->GetNativePtr()));
}

void TouchControlTest::TearDown()
{
    m_Updated.clear();
    GetTouchTable().SetEngineView(nullptr);
    ResetTouchTable();
    ControlEngineTest::TearDown();
}

void TouchControlTest::TouchFrame(double seconds)
{
    EndTouchFrame();
    Frame(seconds);
}

void TouchControlTest::Finger(int32_t phase, VantoEngine::Vector2 screen)
{
    m_Touch.view = &m_View;
    m_Touch.phase = phase;
    m_Touch.previousLocation = m_Touch.location;
    m_Touch.location = Vector2f(screen.x, 600.0f - screen.y);
    m_Touch.timestamp += 1.0 / 120.0;
    if (phase == kTouchBegan)
        OnTouchesBegan({m_Touch}, {m_Touch});
    else if (phase == kTouchMoved)
        OnTouchesMoved({m_Touch}, {m_Touch});
    else
        OnTouchesEnded({m_Touch}, {m_Touch});
}

void TouchControlTest::Tap(VantoEngine::Vector2 screen)
{
    Finger(kTouchBegan, screen);
    Finger(kTouchEnded, screen);
    TouchFrame();
    TouchFrame();
}

void TouchControlTest::Drag(VantoEngine::Vector2 from, VantoEngine::Vector2 to, int steps)
{
    Finger(kTouchBegan, from);
    TouchFrame();
    for (int i = 1; i <= steps; ++i)
    {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        Finger(kTouchMoved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        TouchFrame();
    }
    Finger(kTouchEnded, to);
    TouchFrame();
    TouchFrame();
}

void TouchControlTest::Settle()
{
    DrawCanvases();
    TouchFrame();
}

VantoEngine::Vector2 TouchControlTest::ScreenCentreOf(VantoEngine::RectTransform* rect)
{
    scriptrt::TypedArray<VantoEngine::Vector3>* corners = scriptrt::NewArray<VantoEngine::Vector3>(4);
    rect->GetWorldCorners(corners);
    const VantoEngine::Vector3 a = (*corners)[0];
    const VantoEngine::Vector3 c = (*corners)[2];
    return {(a.x + c.x) * 0.5f, (a.y + c.y) * 0.5f};
}
} // namespace controltests
