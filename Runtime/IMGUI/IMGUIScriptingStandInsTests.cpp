// The stand-ins of the GUI's scripting side that the immediate-mode GUI tests share, and the check that the
// module's scripting-class table finds every method the module calls among them.

#include <gtest/gtest.h>

#include "Runtime/IMGUI/IMGUIScriptingTestSupport.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/UI/UIScriptingClasses.h"
#include "Testing/LogCapture.h"

namespace imguitests
{
// Built on first use, so it does not depend on the order in which static objects are initialised.
// Tests share the one list, which is why the fixture resets it in SetUp.
std::vector<std::string>& ScriptingCalls()
{
    static std::vector<std::string> s_Calls;
    return s_Calls;
}

std::set<int32_t>& LayoutCaches()
{
    static std::set<int32_t> s_Caches;
    return s_Caches;
}

// Stays in force for each class asked until it is changed; MakeGUIBehaviour sets it just before
// making a behaviour and puts -1 back afterwards.
int32_t g_TargetDisplayMask = -1;
std::function<void(int32_t)> g_WindowFunction;
std::function<void(NovaBehaviour&, int32_t)> g_OnGUI;

// Leaves g_OnGUI alone: the fixture clears that one itself, in SetUp and again in TearDown.
void ResetScriptingStandIns()
{
    ScriptingCalls().clear();
    LayoutCaches().clear();
    g_TargetDisplayMask = -1;
    g_WindowFunction = nullptr;
}

// The script is the managed half; the test's body receives the native behaviour behind it, and the
// tag tells several probes apart. With no body set the call does nothing.
void GUIProbeScript::OnGUI()
{
    if (g_OnGUI)
        g_OnGUI(*static_cast<NovaBehaviour*>(ScriptingObjectToNativePtr(this)), tag);
}

// The class of the raised object is what counts: EndGUIFromException recognises the exit by it,
// and the module then logs nothing.
void RaiseGUIExit()
{
    scriptrt::Raise(scriptrt::ObjectNew(GUIExitStandIn::StaticClass()));
}

// Raises the plain base exception class, which EndGUIFromException answers with false, so
// CallOnGUIBehaviour logs it and reports the event as not used.
void RaiseGUIFailure(const char* message)
{
    auto* exception = static_cast<scriptrt::Exception*>(scriptrt::ObjectNew(scriptrt::Exception::StaticClass()));
    exception->message = scriptrt::StringNew(message);
    scriptrt::Raise(exception);
}

namespace
{
void Record(std::string call)
{
    ScriptingCalls().push_back(std::move(call));
}

// The behaviour of the latest BeginGUI. EndGUI is given only the layout type, so it needs this to
// know whose cache to select.
int32_t s_PassInstanceID = 0;
} // namespace

// The static sides of the classes the engine calls.
struct GUIUtilityStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIUtilityStandIn)
public:
    // BeginGUI(0, -12, 1) records "BeginGUI 0 -12 1" and gives -12 a layout cache; with useLayout
    // 0 the call is recorded but no cache is added here.
    static void BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useLayout)
    {
        Record("BeginGUI " + std::to_string(skinMode) + " " + std::to_string(instanceID) + " " +
               std::to_string(useLayout));
        s_PassInstanceID = instanceID;
        if (useLayout != 0)
            LayoutCaches().insert(instanceID);
    }
    // As the engine assembly's: the pass's cache is selected again at the end.
    static void EndGUI(int32_t layoutType)
    {
        Record("EndGUI " + std::to_string(layoutType));
        // The insert happens whatever the layout type. If a behaviour -12 is destroyed in its own
        // OnGUI, RemoveCache takes -12 out and this line puts it back, which is the case
        // DispatchOnGUI's registry check after the call has to clear up.
        LayoutCaches().insert(s_PassInstanceID);
    }
    static bool EndGUIFromException(scriptrt::ManagedObject* exception)
    {
        // Compares the exact class, so a class derived from the exit signal would count as an
        // ordinary failure, as does null. Unlike EndGUI, this path leaves the layout caches as
        // they are.
        const bool exit = exception != nullptr && scriptrt::ObjectGetClass(exception) == GUIExitStandIn::StaticClass();
        Record(exit ? "EndGUIFromException exit" : "EndGUIFromException other");
        return exit;
    }
};
struct GUILayoutUtilityStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUILayoutUtilityStandIn)
public:
    // Erasing an ID that has no cache is harmless, but the call is still recorded, so a repeated
    // removal shows up in the list.
    static void RemoveCache(int32_t instanceID)
    {
        Record("RemoveCache " + std::to_string(instanceID));
        LayoutCaches().erase(instanceID);
    }
};
struct GUIStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIStandIn)
public:
    // Recorded before the body runs, so whatever the body causes comes later in the list. Sizes
    // are cut to whole numbers: id 3, forceRect 1, 120.7 by 80 gives "window 3 1 120x80". The body
    // needs both a delegate and g_WindowFunction; the two unnamed arguments are ignored.
    static void CallWindowDelegate(scriptrt::ManagedObject* function, int32_t id, scriptrt::ManagedObject*,
                                   int32_t forceRect, float width, float height, scriptrt::ManagedObject*)
    {
        Record("window " + std::to_string(id) + " " + std::to_string(forceRect) + " " + std::to_string(int32_t(width)) +
               "x" + std::to_string(int32_t(height)));
        if (function != nullptr && g_WindowFunction)
            g_WindowFunction(id);
    }
};
struct EventStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventStandIn)
public:
    static void Internal_MakeMasterEventCurrent(int32_t display) { Record("master " + std::to_string(display)); }
};
struct GUITargetAttributeStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUITargetAttributeStandIn)
public:
    // The type arrives as a system type object and is turned back into its class for the name:
    // GUIProbeScript with method OnGUI records "target GUIProbeScript OnGUI". The answer is the
    // same whatever class is asked about.
    static int32_t GetGUITargetAttrValue(scriptrt::ManagedObject* type, scriptrt::String* method)
    {
        Record(std::string("target ") + scriptrt::ClassFromSystemType(type)->name + " " +
               ScriptingStringToUTF8(method).c_str());
        return g_TargetDisplayMask;
    }
};
struct SendMouseEventsStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SendMouseEventsStandIn)
public:
    static void SetMouseMoved() { Record("SetMouseMoved"); }
    // Leaves no record, so mouse sending does not appear among the calls a test compares.
    static void DoSendMouseEvents(int32_t) {}
};
// Named only, so that the table's lookups find them.
struct GUISkinStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUISkinStandIn)
};
struct GUIStyleStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(GUIStyleStandIn)
};
struct SliderStateStandIn : scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SliderStateStandIn)
};
} // namespace imguitests

using imguitests::BehaviourStandIn;
using imguitests::ContentStandIn;
using imguitests::EngineObject;
using imguitests::EventStandIn;
using imguitests::GUIExitStandIn;
using imguitests::GUILayoutUtilityStandIn;
using imguitests::GUIProbeScript;
using imguitests::GUISkinStandIn;
using imguitests::GUIStandIn;
using imguitests::GUIStyleStandIn;
using imguitests::GUITargetAttributeStandIn;
using imguitests::GUIUtilityStandIn;
using imguitests::SendMouseEventsStandIn;
using imguitests::SliderStateStandIn;
using imguitests::WindowFunctionStandIn;

// The strings are the names under which the engine side looks a class up, so they follow the
// engine's spelling and not the C++ type's. The same holds for the field and method names bound in
// the blocks below.
SCRIPTRT_CLASS(EngineObject, "VantoEngine.dll", "VantoEngine", "Object", ManagedObject)
{
    c.AddField("m_CachedPtr", &EngineObject::cachedPtr, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(BehaviourStandIn, "VantoEngine.dll", "VantoEngine", "NovaBehaviour", EngineObject) {}
SCRIPTRT_CLASS(ContentStandIn, "VantoEngine.dll", "VantoEngine", "GUIContent", ManagedObject)
{
    c.AddField("m_Text", &ContentStandIn::text, scriptrt::kFieldPrivate);
    c.AddField("m_Image", &ContentStandIn::image, scriptrt::kFieldPrivate);
    c.AddField("m_Tooltip", &ContentStandIn::tooltip, scriptrt::kFieldPrivate);
}
SCRIPTRT_CLASS(WindowFunctionStandIn, "VantoEngine.dll", "ImguiTests", "WindowFunction", ManagedObject) {}
// Deriving from the runtime's exception class lets the signal be raised and caught like any other
// exception.
SCRIPTRT_CLASS(GUIExitStandIn, "VantoEngine.dll", "VantoEngine", "ExitGUIException", scriptrt::Exception) {}
SCRIPTRT_CLASS(GUIProbeScript, "VantoEngine.dll", "Game", "GUIProbeScript", BehaviourStandIn)
{
    c.AddField("tag", &GUIProbeScript::tag);
    // Binds the C++ member under the name OnGUI, which makes the probe a behaviour with a GUI
    // method.
    c.AddMethod<&GUIProbeScript::OnGUI>("OnGUI");
}
// All three methods of the pass are bound: the module calls BeginGUI first, then closes with
// EndGUI or, after an exception, EndGUIFromException.
SCRIPTRT_CLASS(GUIUtilityStandIn, "VantoEngine.dll", "VantoEngine", "GUIUtility", ManagedObject)
{
    c.AddMethod<&GUIUtilityStandIn::BeginGUI>("BeginGUI");
    c.AddMethod<&GUIUtilityStandIn::EndGUI>("EndGUI");
    c.AddMethod<&GUIUtilityStandIn::EndGUIFromException>("EndGUIFromException");
}
SCRIPTRT_CLASS(GUILayoutUtilityStandIn, "VantoEngine.dll", "VantoEngine", "GUILayoutUtility", ManagedObject)
{
    c.AddMethod<&GUILayoutUtilityStandIn::RemoveCache>("RemoveCache");
}
SCRIPTRT_CLASS(GUIStandIn, "VantoEngine.dll", "VantoEngine", "GUI", ManagedObject)
{
    c.AddMethod<&GUIStandIn::CallWindowDelegate>("CallWindowDelegate");
}
SCRIPTRT_CLASS(EventStandIn, "VantoEngine.dll", "VantoEngine", "Event", ManagedObject)
{
    c.AddMethod<&EventStandIn::Internal_MakeMasterEventCurrent>("Internal_MakeMasterEventCurrent");
}
SCRIPTRT_CLASS(GUITargetAttributeStandIn, "VantoEngine.dll", "VantoEngine", "GUITargetAttribute", ManagedObject)
{
    c.AddMethod<&GUITargetAttributeStandIn::GetGUITargetAttrValue>("GetGUITargetAttrValue");
}
SCRIPTRT_CLASS(SendMouseEventsStandIn, "VantoEngine.dll", "VantoEngine", "SendMouseEvents", ManagedObject)
{
    c.AddMethod<&SendMouseEventsStandIn::SetMouseMoved>("SetMouseMoved");
    // Bound although its body is empty, because the table's lookup needs the method to exist.
    c.AddMethod<&SendMouseEventsStandIn::DoSendMouseEvents>("DoSendMouseEvents");
}
SCRIPTRT_CLASS(GUISkinStandIn, "VantoEngine.dll", "VantoEngine", "GUISkin", ManagedObject) {}
SCRIPTRT_CLASS(GUIStyleStandIn, "VantoEngine.dll", "VantoEngine", "GUIStyle", ManagedObject) {}
SCRIPTRT_CLASS(SliderStateStandIn, "VantoEngine.dll", "VantoEngine", "SliderState", ManagedObject) {}

namespace
{
// Adds nothing to the world fixture; it gives the test a suite name of its own.
class IMGUIScriptingStandInsTest : public imguitests::GUIWorldTest
{
};
} // namespace

TEST_F(IMGUIScriptingStandInsTest, TheModuleFindsEveryMethodItCallsQuietly)
{
    // SetUp has already started the module, so a class table may exist by now. Dropping it makes
    // the lookup below build a fresh one while the log is being captured; otherwise a missing
    // method could have been reported too early to be seen.
    InvokeScriptingBeforeUnloadCallbacks();
    LogCapture log;
    // Every class and method the table requires is found, or it would have said so.
    ASSERT_NE(nullptr, GetIMGUIScriptingClasses());
    EXPECT_EQ(0u, log.Count());
    // Goes through the running module, which checks that its accessor hands out the class
    // registered as GUIStyle.
    EXPECT_EQ(GUIStyleStandIn::StaticClass(), IMGUIModule::Get()->GetGUIStyleClass());
}
