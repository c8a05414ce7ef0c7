#pragma once

// The scripting side of the immediate-mode GUI as its tests see it: stand-ins for the classes of
// "VantoEngine.dll" the engine calls by name (the GUI pass's begin and end, the master event, window
// functions, display masks, layout caches, mouse use), each recording what it was asked, and a behaviour
// script whose OnGUI runs a test's C++ body. The classes are defined once, in IMGUIScriptingStandInsTests.cpp.
// The world fixture runs the GUI module on a null device and makes behaviours of that script.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIModule.h"
#include "Runtime/Input/GUIEventManager.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace imguitests
{
// Every call the stand-ins took, in order ("BeginGUI 0 -12 1", "master 0", "RemoveCache -12", ...).
std::vector<std::string>& ScriptingCalls();
// The behaviours that have a layout cache on the scripting side.
std::set<int32_t>& LayoutCaches();
// What GetGUITargetAttrValue answers for the next class asked; -1 (no attribute) after a reset.
extern int32_t g_TargetDisplayMask;
// The window functions' body: (window id); null does nothing.
extern std::function<void(int32_t)> g_WindowFunction;
// Empties the records and puts the answers back.
void ResetScriptingStandIns();

class EngineObject : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EngineObject)
public:
    void* cachedPtr = nullptr;
};
class BehaviourStandIn : public EngineObject
{
    SCRIPTRT_MANAGED_CLASS(BehaviourStandIn)
};
class ContentStandIn : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ContentStandIn)
public:
    scriptrt::String* text = nullptr;
    EngineObject* image = nullptr;
    scriptrt::String* tooltip = nullptr;
};
// What a window function's delegate stands for: the body is g_WindowFunction.
class WindowFunctionStandIn : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(WindowFunctionStandIn)
};
// The GUI's own exit signal.
class GUIExitStandIn : public scriptrt::Exception
{
    SCRIPTRT_MANAGED_CLASS(GUIExitStandIn)
};

// A behaviour script whose OnGUI runs g_OnGUI with the behaviour and its tag.
class GUIProbeScript : public BehaviourStandIn
{
    SCRIPTRT_MANAGED_CLASS(GUIProbeScript)
public:
    void OnGUI();
    int32_t tag = 0;
};
extern std::function<void(NovaBehaviour&, int32_t tag)> g_OnGUI;

// Raises a managed exception of the GUI's exit signal or of an ordinary kind.
[[noreturn]] void RaiseGUIExit();
[[noreturn]] void RaiseGUIFailure(const char* message);

// The GUI module running with behaviours of the probe script on game objects of the test.
class GUIWorldTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    GUIWorldTest()
        : BehaviourWorldTest("VantoEngine.dll", behaviourtestsupport::kBehaviourWorldMessages |
                                                    behaviourtestsupport::kBehaviourWorldFrameManagers)
    {
    }

    void SetUp() override
    {
        if (m_InstallNullDevice)
            m_NullDeviceSwap.Install(m_NullDevice);
        BehaviourWorldTest::SetUp();
        // Tables an earlier test built against another domain go, as at a reload.
        InvokeScriptingBeforeUnloadCallbacks();
        MakeCommonClassesQuietly();
        m_PreviousIMGUI = GetIIMGUI();
        SetIIMGUI(nullptr);
        DestroyGUIStates();
        IMGUIModule::Initialize();
        ResetScriptingStandIns();
        g_OnGUI = nullptr;
        if (GUIEventManager* queue = GetGUIEventManager())
            queue->Clear();
    }
    void TearDown() override
    {
        DestroyGameObjects();
        IMGUIModule::Cleanup();
        SetIIMGUI(m_PreviousIMGUI);
        g_OnGUI = nullptr;
        g_WindowFunction = nullptr;
        if (GUIEventManager* queue = GetGUIEventManager())
            queue->Clear();
        InvokeScriptingBeforeUnloadCallbacks();
        BehaviourWorldTest::TearDown();
        if (m_InstallNullDevice)
            m_NullDeviceSwap.Restore();
    }

    // An enabled behaviour of the probe script; `displayMask` is what its class's GUI target answers.
    NovaBehaviour& MakeGUIBehaviour(int32_t tag, bool useLayout = true, int32_t displayMask = -1)
    {
        g_TargetDisplayMask = displayMask;
        NovaBehaviour& behaviour = Make(GUIProbeScript::StaticClass());
        static_cast<GUIProbeScript*>(behaviour.GetInstance())->tag = tag;
        behaviour.SetUseGUILayout(useLayout);
        behaviour.GetGameObject().Activate();
        g_TargetDisplayMask = -1;
        return behaviour;
    }

    GUIDispatcher& Dispatcher() { return IMGUIModule::Get()->GetDispatcher(); }
    GUIDisplayState& State(int32_t display = 0) { return *GetGUIDisplayState(display); }

    static InputEvent GUIEvent(int32_t type, Vector2f mouse, int32_t display = 0)
    {
        InputEvent event(display);
        event.type = type;
        event.mousePosition = mouse;
        return event;
    }
    // Dispatches an input event; its type as it came back.
    int32_t Dispatch(int32_t type, Vector2f mouse = Vector2f(), int32_t display = 0)
    {
        InputEvent event = GUIEvent(type, mouse, display);
        Dispatcher().DispatchEvent(event, true);
        return event.type;
    }

    IIMGUI* m_PreviousIMGUI = nullptr;
    // Repaints set device matrices; pixel tests bring a device of their own and clear the flag.
    bool m_InstallNullDevice = true;
    NullGfxDevice m_NullDevice;
    GfxDeviceTestSwap m_NullDeviceSwap;
};
} // namespace imguitests
