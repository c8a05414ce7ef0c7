#include "ScriptingAPI/IMGUI/GUI.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<void(bool)> s_GUISetChanged("VantoEngine.GUI::set_changed(System.Boolean)");
const Binding::InternalCall<bool()> s_GUIUsePageScrollbars("VantoEngine.GUI::get_usePageScrollbars()");
const Binding::InternalCall<void()> s_GUIRepaintEditorWindow("VantoEngine.GUI::InternalRepaintEditorWindow()");

const Binding::InternalCall<int32_t()> s_GUIUtilityGetHotControl("VantoEngine.GUIUtility::Internal_GetHotControl()");
const Binding::InternalCall<void(int32_t)>
    s_GUIUtilitySetHotControl("VantoEngine.GUIUtility::Internal_SetHotControl(System.Int32)");
const Binding::InternalCall<int32_t()> s_GUIUtilityGetKeyboardControl("VantoEngine.GUIUtility::get_keyboardControl()");
const Binding::InternalCall<scriptrt::String*()>
    s_GUIUtilityGetCopyBuffer("VantoEngine.GUIUtility::get_systemCopyBuffer()");
const Binding::InternalCall<void(scriptrt::String*)>
    s_GUIUtilitySetCopyBuffer("VantoEngine.GUIUtility::set_systemCopyBuffer(System.String)");
const Binding::InternalCall<GUISkin*(int32_t)>
    s_GUIUtilityGetDefaultSkin("VantoEngine.GUIUtility::Internal_GetDefaultSkin(System.Int32)");
const Binding::InternalCall<int32_t()> s_GUIUtilityGetGUIDepth("VantoEngine.GUIUtility::Internal_GetGUIDepth()");
} // namespace

// ---- GUI ------------------------------------------------------------------------------------------

GUISkin* GUI::s_Skin = nullptr;
int32_t GUI::s_ScrollTroughSide = 0;
scriptrt::DateTime GUI::s_NextScrollStepTime{};
bool GUI::s_NextScrollStepTimeSet = false;

GUISkin* GUI::get_skin()
{
    GUIUtility::CheckInGUIPass();
    return s_Skin;
}

void GUI::set_skin(GUISkin* value)
{
    GUIUtility::CheckInGUIPass();
    DoSetSkin(value);
}

void GUI::DoSetSkin(GUISkin* newSkin)
{
    if (!IsAlive(newSkin))
        newSkin = GUIUtility::GetDefaultSkin();
    s_Skin = newSkin;
    newSkin->MakeCurrent();
}

void GUI::set_changed(bool value)
{
    s_GUISetChanged(value);
}

bool GUI::get_usePageScrollbars()
{
    return s_GUIUsePageScrollbars();
}

// The class initialiser sets it to the time the class is first used.
scriptrt::DateTime GUI::get_nextScrollStepTime()
{
    if (!s_NextScrollStepTimeSet)
        set_nextScrollStepTime(EpochClock::get_now());
    return s_NextScrollStepTime;
}

void GUI::set_nextScrollStepTime(scriptrt::DateTime value)
{
    s_NextScrollStepTime = value;
    s_NextScrollStepTimeSet = true;
}

void GUI::InternalRepaintEditorWindow()
{
    s_GUIRepaintEditorWindow();
}

// ---- GUIUtility -----------------------------------------------------------------------------------

int32_t GUIUtility::s_SkinMode = 0;

void GUIUtility::CheckInGUIPass()
{
    if (s_GUIUtilityGetGUIDepth() <= 0)
        scriptrt::RaiseCoreException("ArgumentException", "GUI functions can only be called from inside a GUI method.");
}

int32_t GUIUtility::get_hotControl()
{
    return s_GUIUtilityGetHotControl();
}
void GUIUtility::set_hotControl(int32_t value)
{
    s_GUIUtilitySetHotControl(value);
}
int32_t GUIUtility::get_keyboardControl()
{
    return s_GUIUtilityGetKeyboardControl();
}
scriptrt::String* GUIUtility::get_systemCopyBuffer()
{
    return s_GUIUtilityGetCopyBuffer();
}
void GUIUtility::set_systemCopyBuffer(scriptrt::String* value)
{
    s_GUIUtilitySetCopyBuffer(value);
}
GUISkin* GUIUtility::GetDefaultSkin()
{
    return s_GUIUtilityGetDefaultSkin(s_SkinMode);
}
scriptrt::ManagedObject* GUIUtility::GetStateObject(scriptrt::ManagedObject* type, int32_t controlID)
{
    return GUIControlStates::GetStateObject(type, controlID);
}

// ---- GUIControlStates -----------------------------------------------------------------------------

scriptrt::Dictionary<int32_t, scriptrt::ManagedObject*>* GUIControlStates::s_StateCache = nullptr;

scriptrt::ManagedObject* GUIControlStates::GetStateObject(scriptrt::ManagedObject* type, int32_t controlID)
{
    if (s_StateCache == nullptr)
        s_StateCache = scriptrt::Dictionary<int32_t, scriptrt::ManagedObject*>::New();
    auto* systemType = static_cast<scriptrt::SystemType*>(type);
    if (systemType == nullptr)
        scriptrt::RaiseCoreException("ArgumentNullException", "Value cannot be null.\nParameter name: type");
    if (void* slot = s_StateCache->FindValue(&controlID))
    {
        scriptrt::ManagedObject* kept = *static_cast<scriptrt::ManagedObject**>(slot);
        if (kept != nullptr && scriptrt::ObjectGetClass(kept) == systemType->typeClass)
            return kept;
    }
    scriptrt::ManagedObject* made = scriptrt::ObjectNew(systemType->typeClass);
    if (made == nullptr)
        scriptrt::RaiseCoreException("MissingMethodException", "Cannot create an instance of the state class.");
    scriptrt::ManagedObject* raised = nullptr;
    scriptrt::ObjectInit(made, &raised);
    if (raised != nullptr)
        scriptrt::Raise(raised);
    s_StateCache->AddEntry(&controlID, made, true);
    return made;
}

SCRIPTRT_CLASS(GUI, "VantoEngine.dll", "VantoEngine", "GUI", scriptrt::ManagedObject)
{
    using Self = GUI;
    c.AddStaticField("s_Skin", &Self::s_Skin, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::get_skin>("get_skin");
    c.AddMethod<&Self::set_skin>("set_skin");
    c.AddMethod<&Self::DoSetSkin>("DoSetSkin");
    c.AddMethod<&Self::set_changed>("set_changed");
    c.AddMethod<&Self::get_usePageScrollbars>("get_usePageScrollbars");
    c.AddMethod<&Self::get_scrollTroughSide>("get_scrollTroughSide");
    c.AddMethod<&Self::set_scrollTroughSide>("set_scrollTroughSide");
    c.AddMethod<&Self::get_nextScrollStepTime>("get_nextScrollStepTime");
    c.AddMethod<&Self::set_nextScrollStepTime>("set_nextScrollStepTime");
    c.AddMethod<&Self::InternalRepaintEditorWindow>("InternalRepaintEditorWindow");
}

SCRIPTRT_CLASS(GUIUtility, "VantoEngine.dll", "VantoEngine", "GUIUtility", scriptrt::ManagedObject)
{
    using Self = GUIUtility;
    c.AddMethod<&Self::CheckInGUIPass>("CheckInGUIPass");
    c.AddMethod<&Self::get_hotControl>("get_hotControl");
    c.AddMethod<&Self::set_hotControl>("set_hotControl");
    c.AddMethod<&Self::get_keyboardControl>("get_keyboardControl");
    c.AddMethod<&Self::get_systemCopyBuffer>("get_systemCopyBuffer");
    c.AddMethod<&Self::set_systemCopyBuffer>("set_systemCopyBuffer");
    c.AddMethod<&Self::GetDefaultSkin>("GetDefaultSkin");
    c.AddMethod<&Self::GetStateObject>("GetStateObject");
}

SCRIPTRT_CLASS(GUIControlStates, "VantoEngine.dll", "VantoEngine", "GUIControlStates", scriptrt::ManagedObject)
{
    using Self = GUIControlStates;
    c.Sealed().Abstract();
    c.AddStaticField("s_StateCache", &Self::s_StateCache, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::GetStateObject>("GetStateObject");
}
} // namespace VantoEngine
