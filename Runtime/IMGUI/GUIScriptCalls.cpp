/*
 * Wraps calls into the managed GUI classes as plain C++ functions. A wrapper takes its method from
 * a scripting-class table, adds the arguments in the order the managed method takes them, and
 * invokes it. Most go through InvokeGUIScripting, which returns a raised exception as its result.
 * Functions that need a bool or int answer, and the one that uses the common class table, test for
 * the method themselves. No state is kept between calls.
 */
#include "Runtime/IMGUI/GUIScriptCalls.h"

#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/UI/UIScriptingClasses.h"

namespace
{
constexpr int32_t kGUITargetAllDisplaysAnswer = -1;
constexpr int32_t kGUIFirstDisplayMask = 1;

ScriptingMethod IMGUIMethod(ScriptingMethod IMGUIScriptingClasses::*member)
{
    // Without the table the result is a null method, so one IsNull test later covers both a
    // missing table and a missing method.
    const IMGUIScriptingClasses* classes = GetIMGUIScriptingClasses();
    return classes != nullptr ? classes->*member : ScriptingMethod{};
}

ScriptingObject* InvokeGUIScripting(ScriptingInvocation& invocation)
{
    // Null therefore means either that nothing was raised or that no method ran; callers cannot
    // tell the two apart.
    if (invocation.method.IsNull())
        return nullptr;
    // The exception goes back to the caller, which may log it itself, so logging during the
    // invocation would report it twice.
    invocation.logExceptions = false;
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    return exception;
}
} // namespace

void MakeGUIMasterEventCurrent(int32_t display)
{
    ScriptingInvocation invocation(IMGUIMethod(&IMGUIScriptingClasses::eventInternalMakeMasterEventCurrent));
    invocation.arguments.AddInt(display);
    if (ScriptingObject* exception = InvokeGUIScripting(invocation))
        LogScriptingException(exception, 0);
}

ScriptingObject* CallGUIUtilityBeginGUI(int32_t skinMode, int32_t instanceID, int32_t layoutType)
{
    ScriptingInvocation invocation(IMGUIMethod(&IMGUIScriptingClasses::guiUtilityBeginGUI));
    invocation.arguments.AddInt(skinMode);
    invocation.arguments.AddInt(instanceID);
    invocation.arguments.AddInt(layoutType);
    return InvokeGUIScripting(invocation);
}

ScriptingObject* CallGUIUtilityEndGUI(int32_t layoutType)
{
    ScriptingInvocation invocation(IMGUIMethod(&IMGUIScriptingClasses::guiUtilityEndGUI));
    invocation.arguments.AddInt(layoutType);
    return InvokeGUIScripting(invocation);
}

bool CallGUIUtilityEndGUIFromException(ScriptingObject* exception)
{
    ScriptingInvocation invocation(IMGUIMethod(&IMGUIScriptingClasses::guiUtilityEndGUIFromException));
    // InvokeGUIScripting can only return an exception, so this bool call repeats its null test and
    // switches logging off itself.
    if (invocation.method.IsNull())
        return false;
    invocation.arguments.AddObject(exception);
    invocation.logExceptions = false;
    ScriptingObject* raised = nullptr;
    return invocation.InvokeReturnBool(&raised);
}

ScriptingObject* CallGUIWindowDelegate(ScriptingObject* function, int32_t id, ScriptingObject* skin, bool forceRect,
                                       float width, float height, ScriptingObject* style)
{
    ScriptingInvocation invocation(IMGUIMethod(&IMGUIScriptingClasses::guiCallWindowDelegate));
    invocation.arguments.AddObject(function);
    invocation.arguments.AddInt(id);
    invocation.arguments.AddObject(skin);
    invocation.arguments.AddInt(forceRect ? 1 : 0);
    invocation.arguments.AddFloat(width);
    invocation.arguments.AddFloat(height);
    invocation.arguments.AddObject(style);
    return InvokeGUIScripting(invocation);
}

int32_t GetGUITargetDisplayMask(ScriptingClass* klass)
{
    ScriptingInvocation invocation(IMGUIMethod(&IMGUIScriptingClasses::guiTargetAttributeGetGUITargetAttrValue));
    // Both tests come before the class is turned into its system type, which needs a non-null
    // class.
    if (klass == nullptr || invocation.method.IsNull())
        return kGUIFirstDisplayMask;
    invocation.arguments.AddObject(ScriptingClassGetSystemType(klass));
    invocation.arguments.AddString("OnGUI");
    invocation.logExceptions = false;
    ScriptingObject* exception = nullptr;
    const int32_t mask = invocation.InvokeReturnInt(&exception);
    // Read as a mask, -1 would have every bit set; here it becomes 1, as does a raised exception.
    // An answer of 5 (bits 0 and 2) is returned unchanged.
    return exception != nullptr || mask == kGUITargetAllDisplaysAnswer ? kGUIFirstDisplayMask : mask;
}

void CallSendMouseEventsSetMouseMoved()
{
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    // This method lives in the common table, which IMGUIMethod does not read, so table and method
    // are both tested here.
    if (common == nullptr || common->sendMouseEventsSetMouseMoved.IsNull())
        return;
    ScriptingInvocation invocation(common->sendMouseEventsSetMouseMoved);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

void RemoveGUILayoutCache(int32_t instanceID)
{
    ScriptingInvocation invocation(IMGUIMethod(&IMGUIScriptingClasses::guiLayoutUtilityRemoveCache));
    invocation.arguments.AddInt(instanceID);
    if (ScriptingObject* exception = InvokeGUIScripting(invocation))
        LogScriptingException(exception, instanceID);
}
