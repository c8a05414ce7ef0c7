/*
 * Connects the GUI dispatcher to the frame loop and the IIMGUI slot, and runs a single OnGUI call
 * against a display's state. The frame-loop hooks look the module up on each call, so they do
 * nothing while none is running. A call enters through DispatchOnGUI, which hands it to
 * CallOnGUIBehaviour; there the behaviour is resolved from its instance ID and the pass is closed
 * along either a normal or an exception path. ReleaseGUIBehaviour can arrive in the middle of such
 * a pass, so both it and DispatchOnGUI drop the layout cache. Cleanup undoes what Initialize
 * installed.
 */
#include "Runtime/IMGUI/IMGUIModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Init/StaticModules.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIScriptCalls.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/UI/UIScriptingClasses.h"

namespace
{
void ProcessGUIEvents()
{
    if (IMGUIModule* module = IMGUIModule::Get())
        module->GetDispatcher().ProcessEvents();
}

void RepaintDisplayGUI(int display)
{
    if (IMGUIModule* module = IMGUIModule::Get())
        module->GetDispatcher().RepaintDisplay(display);
}

// Fills the registered callback, a start-up stage at which this module has nothing to do.
void NoOp() {}

// Owned here: Initialize creates the module, and Cleanup clears this pointer before deleting the
// object, so Get does not return a module under destruction.
IMGUIModule* s_RunningIMGUIModule = nullptr;

const StaticModuleRegistrar s_IMGUIModule(&IMGUIModule::RegisterModuleCallbacks, 0);
} // namespace

bool CallOnGUIBehaviour(int32_t display, ControlIdList& controlIds, int32_t layoutType, int32_t mode,
                        const ScriptingMethod& onGUI, int32_t instanceID)
{
    GUIDisplayState* state = GetGUIDisplayState(display);
    Object* behaviour = ResolvePPtr(instanceID);
    ScriptingObject* instance = behaviour != nullptr ? behaviour->GetCachedScriptingObject() : nullptr;
    // Tested before the clip pass and the GUI call begin, so this early return has nothing to
    // close.
    if (state == nullptr || instance == nullptr || onGUI.IsNull())
        return false;
    state->clipStack.Begin(*state->event);
    state->BeginGUICall(controlIds, instanceID);
    ScriptingObject* exception = CallGUIUtilityBeginGUI(mode, instanceID, layoutType);
    // When BeginGUI raised, OnGUI is skipped and the exception goes straight to the shared
    // handling below.
    if (exception == nullptr)
    {
        ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(instance, onGUI);
        invocation.instanceID = instanceID;
        // The exception must come back unlogged, because only EndGUIFromException can tell the
        // GUI's exit signal from a real failure.
        invocation.logExceptions = false;
        invocation.Invoke(&exception);
    }
    // An exception raised by EndGUI itself takes the same path as one from OnGUI.
    if (exception == nullptr)
        exception = CallGUIUtilityEndGUI(layoutType);
    if (exception != nullptr)
    {
        const bool exitedGUI = CallGUIUtilityEndGUIFromException(exception);
        // The next behaviour sees the mouse where it is, not in the clips this one left behind.
        state->clipStack.Abandon(*state->event);
        state->EndGUICall();
        // An exit signal falls through to the used check at the end, while a real failure is
        // logged and reports false even if the event was used.
        if (!exitedGUI)
        {
            LogScriptingException(exception, instanceID);
            return false;
        }
    }
    else
    {
        state->EndGUICall();
        state->clipStack.End(*state->event);
    }
    return state->event->type == kGUIEventUsed;
}

IMGUIModule::IMGUIModule() : m_Dispatcher(VANTO_NEW(GUIDispatcher, kMemGUI)()) {}

IMGUIModule::~IMGUIModule()
{
    VantoDelete(m_Dispatcher, kMemGUI);
}

scriptrt::Class* IMGUIModule::GetGUIStyleClass()
{
    const IMGUIScriptingClasses* classes = GetIMGUIScriptingClasses();
    return classes != nullptr ? classes->guiStyle : nullptr;
}

bool IMGUIModule::DispatchOnGUI(int32_t stateIndex, ControlIdList& controlIds, int32_t layoutType, int32_t mode,
                                const ScriptingMethod* onGUI, const void* /*callInfo*/, int32_t instanceID)
{
    // The method is dereferenced below, so null is answered here as an event not used.
    if (onGUI == nullptr)
        return false;
    const bool used = CallOnGUIBehaviour(stateIndex, controlIds, layoutType, mode, *onGUI, instanceID);
    // A behaviour destroyed in its own OnGUI had its layout cache selected again by the end of the pass.
    if (FindObjectInRegistry(instanceID) == nullptr)
        RemoveGUILayoutCache(instanceID);
    return used;
}

int32_t IMGUIModule::GetGUITargetDisplays(scriptrt::Class* klass, const ScriptingMethod& /*onGUI*/)
{
    return GetGUITargetDisplayMask(klass);
}

void IMGUIModule::AddGUIBehaviour(ListNode<NovaBehaviour>& node)
{
    m_Dispatcher->AddBehaviour(node);
}

void IMGUIModule::ReleaseGUIBehaviour(int32_t instanceID)
{
    // A behaviour destroyed in its own OnGUI frees the control identifiers its call still hands out: the call
    // goes on with a copy.
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
    {
        // The instance ID does not say which display is calling the behaviour, so each existing
        // state is asked to detach.
        if (GUIDisplayState* state = GetGUIDisplayState(display))
            state->DetachIdList(instanceID);
    }
    RemoveGUILayoutCache(instanceID);
}

void IMGUIModule::RegisterModuleCallbacks()
{
    GlobalCallbackRegistry& callbacks = GetGlobalCallbacks();
    callbacks.initialized.Register(&IMGUIModule::Initialize);
    callbacks.registered.Register(&NoOp);
    callbacks.cleanup.Register(&IMGUIModule::Cleanup);
}

void IMGUIModule::Initialize()
{
    // A second call keeps the running module with its dispatcher and behaviours.
    if (Get() != nullptr)
        return;
    s_RunningIMGUIModule = VANTO_NEW(IMGUIModule, kMemGUI)();
    SetIIMGUI(s_RunningIMGUIModule);
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    slots.imguiRenderDisplay = &RepaintDisplayGUI;
    slots.frame[kIMGUIUpdate] = &ProcessGUIEvents;
    CreateGUIStates();
}

void IMGUIModule::Cleanup()
{
    IMGUIModule* module = Get();
    if (module == nullptr)
        return;
    PlayerLoopSlots& slots = GetPlayerLoopSlots();
    // Hooks and the interface slot are cleared only while they still hold this module's entries,
    // so a replacement installed by others survives.
    if (slots.imguiRenderDisplay == &RepaintDisplayGUI)
        slots.imguiRenderDisplay = nullptr;
    if (slots.frame[kIMGUIUpdate] == &ProcessGUIEvents)
        slots.frame[kIMGUIUpdate] = nullptr;
    // The states go while Get still returns the module.
    DestroyGUIStates();
    if (GetIIMGUI() == module)
        SetIIMGUI(nullptr);
    s_RunningIMGUIModule = nullptr;
    VantoDelete(module, kMemGUI);
}

IMGUIModule* IMGUIModule::Get()
{
    return s_RunningIMGUIModule;
}
