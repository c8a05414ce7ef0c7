/*
 * Puts the engine's immediate-mode GUI natives behind static methods and registers the managed
 * classes that expose them. One pass runs as BeginGUI, then the GUI code, then either EndGUI or
 * EndGUIFromException; both ways of closing reach Internal_ExitGUI. BeginGUI leaves the skin mode
 * and instance id in statics, which GetDefaultSkin and EndGUI read later, so those calls depend on
 * it having run first. State that must outlive a pass sits in GUIControlStates, a dictionary keyed
 * by control id.
 */
#include "ScriptingAPI/IMGUI/GUIUtility.h"

#include "ScriptingAPI/Binding/InternalCall.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/IMGUI/Event.h"
#include "ScriptingAPI/IMGUI/GUI.h"
#include "ScriptingAPI/IMGUI/GUIContent.h"
#include "ScriptingAPI/IMGUI/GUILayoutUtility.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// The string carries the managed signature and the template argument carries the C++ one. The two
// must change together, since nothing here compares them.
const Binding::InternalCall<float()> s_GUIUtilityPixelsPerPoint("VantoEngine.GUIUtility::Internal_GetPixelsPerPoint()");
const Binding::InternalCall<int32_t(int32_t, FocusType)>
    s_GUIUtilityGetControlID("VantoEngine.GUIUtility::GetControlID(System.Int32,VantoEngine.FocusType)");
// The managed Rect& parameter is a pointer on this side, so the caller has to pass the address of
// a Rect that lives until the call returns.
const Binding::InternalCall<int32_t(int32_t, FocusType, const Rect*)> s_GUIUtilityGetNextControlID2(
    "VantoEngine.GUIUtility::INTERNAL_CALL_Internal_GetNextControlID2(System.Int32,VantoEngine.FocusType,"
    "VantoEngine.Rect&)");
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
const Binding::InternalCall<void()> s_GUIUtilityExitGUI("VantoEngine.GUIUtility::Internal_ExitGUI()");
const Binding::InternalCall<int32_t()> s_GUIUtilityGetGUIDepth("VantoEngine.GUIUtility::Internal_GetGUIDepth()");

// Looked up on the first call and kept in a function-local static, so the lookup waits until
// IsGUIExit needs it instead of running during static initialisation.
scriptrt::Class* TargetInvocationExceptionClass()
{
    static scriptrt::Class* const klass =
        scriptrt::ClassFromName(scriptrt::GetCoreLibraryImage(), "System.Reflection", "TargetInvocationException");
    return klass;
}
} // namespace

// ---- GUIExitException, GUITargetAttribute ---------------------------------------------------------

GUIExitException* GUIExitException::New()
{
    auto* made = static_cast<GUIExitException*>(scriptrt::ObjectNew(StaticClass()));
    made->message = scriptrt::StringNew("The GUI pass was abandoned.");
    return made;
}

GUITargetAttribute* GUITargetAttribute::New(int32_t displayMask)
{
    auto* made = static_cast<GUITargetAttribute*>(scriptrt::ObjectNew(StaticClass()));
    made->Construct(displayMask);
    return made;
}

// Walks from System.Type to class, to method, to attributes, and answers -1 at the first step that
// finds nothing. Only a null klass raises. With two matching attributes of masks 1 and 4, the
// result is 1, because the loop returns at the first match.
int32_t GUITargetAttribute::GetGUITargetAttrValue(scriptrt::ManagedObject* klass, scriptrt::String* methodName)
{
    if (klass == nullptr)
        RaiseNullReference();
    const scriptrt::Class* type = scriptrt::ClassFromSystemType(klass);
    if (type == nullptr)
        return -1;
    const scriptrt::Method* method = scriptrt::ClassGetInstanceMethod(type, scriptrt::StringToUTF8(methodName).c_str());
    if (method == nullptr)
        return -1;
    scriptrt::Array* attributes = scriptrt::MethodGetCustomAttributes(method, nullptr, true);
    if (attributes == nullptr)
        return -1;
    for (size_t i = 0; i < attributes->Length(); ++i)
    {
        scriptrt::ManagedObject* attribute = attributes->At<scriptrt::ManagedObject*>(i);
        // The attribute list is requested without a class filter, so other attributes can appear
        // in it. The exact class comparison is what makes the cast below valid.
        if (attribute != nullptr && scriptrt::ObjectGetClass(attribute) == StaticClass())
            return static_cast<GUITargetAttribute*>(attribute)->displayMask;
    }
    return -1;
}

// ---- GUIUtility -----------------------------------------------------------------------------------

int32_t GUIUtility::s_SkinMode = 0;
// Stored even when automatic layout is off, because EndGUI reselects the cache of this instance
// without knowing what useGUILayout was.
int32_t GUIUtility::s_PassInstanceID = 0;
bool GUIUtility::s_ExitingGUI = false;

// Sets up the state of one pass. The skin mode is stored before anything else, so a default skin
// requested from here on is the one for this pass and not for the previous one.
void GUIUtility::BeginGUI(int32_t skinMode, int32_t instanceID, int32_t useGUILayout)
{
    s_SkinMode = skinMode;
    s_PassInstanceID = instanceID;
    GUI::set_skin(nullptr);
    s_ExitingGUI = false;
    if (useGUILayout != 0)
    {
        GUILayoutUtility::SelectCache(instanceID, false);
        GUILayoutUtility::Begin(instanceID);
    }
    // Cleared last, so the GUI method starts with the flag down whatever the calls above did to
    // it.
    GUI::set_changed(false);
}

// A layoutType other than 1 or 2 computes no layout, and neither does any event but the layout
// event; the cache selection and the content cleanup still happen. For example, a repaint event
// with layoutType 2 goes straight to SelectCache.
void GUIUtility::EndGUI(int32_t layoutType)
{
    try
    {
        // Inside the try block because CurrentEventType raises when no event is current, and the
        // pass has to be closed in that case too.
        if (CurrentEventType() == Event::kLayout)
        {
            if (layoutType == 1)
                GUILayoutUtility::Layout();
            else if (layoutType == 2)
                GUILayoutUtility::LayoutWholeScreen();
        }
        GUILayoutUtility::SelectCache(s_PassInstanceID, false);
        GUIContent::ClearStaticCache();
    }
    catch (...)
    {
        // Stands in for a finally block: the engine is told before the exception travels on. The
        // call after the block covers the normal path, so each path makes it once.
        Internal_ExitGUI();
        throw;
    }
    Internal_ExitGUI();
}

// On false the pass is still open and the exception still belongs to the caller. On true
// Internal_ExitGUI has already been called, so EndGUI is not needed as well.
bool GUIUtility::EndGUIFromException(scriptrt::ManagedObject* exception)
{
    if (!IsGUIExit(exception))
        return false;
    Internal_ExitGUI();
    return true;
}

bool GUIUtility::IsGUIExit(scriptrt::ManagedObject* exception)
{
    if (exception == nullptr)
        return false;
    // Code called through reflection has its exceptions wrapped, possibly more than once. Wrapper,
    // wrapper, GUIExitException takes two turns and gives true. A wrapper with no inner exception
    // leaves the loop as itself and gives false in the comparison below.
    while (scriptrt::ObjectGetClass(exception) == TargetInvocationExceptionClass())
    {
        scriptrt::Exception* inner = static_cast<scriptrt::Exception*>(exception)->innerException;
        if (inner == nullptr)
            break;
        exception = inner;
    }
    return scriptrt::ObjectGetClass(exception) == GUIExitException::StaticClass();
}

void GUIUtility::CheckInGUIPass()
{
    // The depth is the engine's own count; zero or less means no GUI method is running.
    if (Internal_GetGUIDepth() <= 0)
        scriptrt::RaiseCoreException("ArgumentException", "GUI functions can only be called from inside a GUI method.");
}

float GUIUtility::get_pixelsPerPoint()
{
    return s_GUIUtilityPixelsPerPoint();
}
int32_t GUIUtility::GetControlID(int32_t hint, FocusType focusType)
{
    return s_GUIUtilityGetControlID(hint, focusType);
}
int32_t GUIUtility::GetControlID(int32_t hint, FocusType focusType, Rect rect)
{
    // rect is a by-value parameter, so its address stays valid for the whole native call.
    return s_GUIUtilityGetNextControlID2(hint, focusType, &rect);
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
    // Uses the mode of the last BeginGUI, or 0 when no pass has begun yet.
    return s_GUIUtilityGetDefaultSkin(s_SkinMode);
}
scriptrt::ManagedObject* GUIUtility::GetStateObject(scriptrt::ManagedObject* type, int32_t controlID)
{
    return GUIControlStates::GetStateObject(type, controlID);
}
void GUIUtility::Internal_ExitGUI()
{
    s_GUIUtilityExitGUI();
}
int32_t GUIUtility::Internal_GetGUIDepth()
{
    return s_GUIUtilityGetGUIDepth();
}

int32_t GUIUtility::CurrentEventType()
{
    Event* current = Event::get_current();
    if (current == nullptr)
        RaiseNullReference();
    return current->get_type();
}

// ---- GUIControlStates -----------------------------------------------------------------------------

scriptrt::Dictionary<int32_t, scriptrt::ManagedObject*>* GUIControlStates::s_StateCache = nullptr;

// Keeps one object per control id, whatever the type. If id 7 holds an A and a B is requested, a
// new B takes its place; asking for A again then builds a fresh A, and the values of the first one
// are gone.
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
        // The class must match exactly. An object of a derived class is not returned for its base
        // type but replaced.
        if (kept != nullptr && scriptrt::ObjectGetClass(kept) == systemType->typeClass)
            return kept;
    }
    scriptrt::ManagedObject* made = scriptrt::ObjectNew(systemType->typeClass);
    if (made == nullptr)
        scriptrt::RaiseCoreException("MissingMethodException", "Cannot create an instance of the state class.");
    scriptrt::ManagedObject* raised = nullptr;
    // Runs the constructor, which reports its exception through the second argument. It is raised
    // again before AddEntry, so a half-built object never enters the cache and an earlier entry
    // for the id stays.
    scriptrt::ObjectInit(made, &raised);
    if (raised != nullptr)
        scriptrt::Raise(raised);
    s_StateCache->AddEntry(&controlID, made, true);
    return made;
}

// ---- Registration ---------------------------------------------------------------------------------

SCRIPTRT_CLASS(GUIExitException, "VantoEngine.dll", "VantoEngine", "GUIExitException", scriptrt::Exception)
{
    c.Sealed().Serializable();
}

SCRIPTRT_CLASS(GUITargetAttribute, "VantoEngine.dll", "VantoEngine", "GUITargetAttribute", scriptrt::Attribute)
{
    using Self = GUITargetAttribute;
    c.Sealed();
    c.AddField("displayMask", &Self::displayMask);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::GetGUITargetAttrValue>("GetGUITargetAttrValue");
}

SCRIPTRT_CLASS(GUIUtility, "VantoEngine.dll", "VantoEngine", "GUIUtility", scriptrt::ManagedObject)
{
    using Self = GUIUtility;
    c.AddStaticField("s_SkinMode", &Self::s_SkinMode, scriptrt::kFieldPrivate);
    c.AddStaticField("s_PassInstanceID", &Self::s_PassInstanceID, scriptrt::kFieldPrivate);
    c.AddStaticField("s_ExitingGUI", &Self::s_ExitingGUI, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::BeginGUI>("BeginGUI");
    c.AddMethod<&Self::EndGUI>("EndGUI");
    c.AddMethod<&Self::EndGUIFromException>("EndGUIFromException");
    c.AddMethod<&Self::IsGUIExit>("IsGUIExit");
    c.AddMethod<&Self::CheckInGUIPass>("CheckInGUIPass");
    c.AddMethod<&Self::get_pixelsPerPoint>("get_pixelsPerPoint");
    // GetControlID is overloaded, so the cast chooses which function's address is taken. Both go
    // under one managed name and differ in their parameters.
    c.AddMethod<static_cast<int32_t (*)(int32_t, FocusType)>(&Self::GetControlID)>("GetControlID");
    c.AddMethod<static_cast<int32_t (*)(int32_t, FocusType, Rect)>(&Self::GetControlID)>("GetControlID");
    c.AddMethod<&Self::get_hotControl>("get_hotControl");
    c.AddMethod<&Self::set_hotControl>("set_hotControl");
    c.AddMethod<&Self::get_keyboardControl>("get_keyboardControl");
    c.AddMethod<&Self::get_systemCopyBuffer>("get_systemCopyBuffer");
    c.AddMethod<&Self::set_systemCopyBuffer>("set_systemCopyBuffer");
    c.AddMethod<&Self::GetDefaultSkin>("GetDefaultSkin");
    c.AddMethod<&Self::GetStateObject>("GetStateObject");
    c.AddMethod<&Self::set_exitingGUI>("set_exitingGUI");
    c.AddMethod<&Self::Internal_ExitGUI>("Internal_ExitGUI");
    c.AddMethod<&Self::Internal_GetGUIDepth>("Internal_GetGUIDepth");
}

SCRIPTRT_CLASS(GUIControlStates, "VantoEngine.dll", "VantoEngine", "GUIControlStates", scriptrt::ManagedObject)
{
    using Self = GUIControlStates;
    // Sealed and abstract together are how a C# static class appears in metadata.
    c.Sealed().Abstract();
    c.AddStaticField("s_StateCache", &Self::s_StateCache, scriptrt::kFieldPrivate);
    c.AddMethod<&Self::GetStateObject>("GetStateObject");
}
} // namespace VantoEngine

// Placed outside the namespace, hence the qualified first argument. The names and numbers repeat
// the C++ enum by hand, so a change to one has to be made in the other.
SCRIPTRT_ENUM(VantoEngine::FocusType, FocusType, "VantoEngine.dll", "VantoEngine", "FocusType")
{
    c.EnumValue("Native", 0);
    c.EnumValue("Keyboard", 1);
    c.EnumValue("Passive", 2);
}
