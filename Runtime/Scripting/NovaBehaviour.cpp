/*
 * Connects an engine component or a free-standing scriptable object to its managed script instance
 * and turns engine events into calls of script methods. Assigning or reading a script acquires a
 * shared method cache and creates the instance; updates, messages, rendering and GUI then look
 * their method up in that cache by slot number and invoke it on the instance. Script code may
 * destroy the behaviour during any call, so a method that goes on afterwards keeps the instance
 * pointer from before and asks Survives first. Awake precedes OnEnable, and Start runs once,
 * either from a delayed call or just before the first callback that needs it. Coroutines hang on a
 * linked list owned by the behaviour and are stopped on deactivation and before destruction.
 */
#include "Runtime/Scripting/NovaBehaviour.h"

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Interfaces/IIMGUI.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageData.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/MessageIdentifiers.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/AsyncOperation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/NovaBehaviourPropertyBinding.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/NovaScriptCache.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingCheckedCall.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMethodCache.h"
#include "Runtime/Serialize/AllowNameConversionTable.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/StoredForms.h"
#include "Runtime/Serialize/TransferKindTraits.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace
{
constexpr int32_t kDeferredStartMode = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;
constexpr float kDueAtOnce = -10.0f;

// A loaded script asset only: name queries never load.
NovaScript* FindLoadedScript(int32_t instanceID)
{
    Object* object = FindObjectInRegistry(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeOf::NovaScript) ? static_cast<NovaScript*>(object) : nullptr;
}

// Groups the two kinds that this code treats as scriptable objects: they are refused on game
// objects, and their Awake, OnEnable and OnDisable do not depend on an active game object.
bool IsScriptableKind(int32_t kind)
{
    return kind == 1 || kind == 2;
}

// The engine events a script can ask for, each by the handler that asks for it.
struct NovaBehaviourEventInterest
{
    // Points at the identifier and does not copy its number, because messages may still be
    // unnumbered when this table is built; the number is read at each query.
    const MessageIdentifier* message;
    int32_t flag;
};
// Several handlers may share a flag: collision enter and exit have one between them, and so do the
// three 2D collision events. A script with only one of the handlers thus asks for the whole group.
const NovaBehaviourEventInterest kNovaBehaviourEventInterests[] = {
    {&kOnCollisionStay, kHasCollisionStay},      {&kOnCollisionEnter, kHasCollisionEnterExit},
    {&kOnCollisionExit, kHasCollisionEnterExit}, {&kOnWillRenderObject, kHasOnWillRenderObject},
    {&kOnAnimatorMove, kHasOnAnimatorMove},      {&kOnAnimatorIK, kHasOnAnimatorIK},
    {&kOnCollisionEnter2D, kHasCollision2D},     {&kOnCollisionExit2D, kHasCollision2D},
    {&kOnCollisionStay2D, kHasCollision2D},      {&kOnTriggerStay, kHasOnTriggerStay},
};

constexpr const char* kNovaBehaviourGUIStripped =
    "OnGUI function detected on NovaBehaviour, but not called, because IMGUI module is stripped.\n";
} // namespace

NovaBehaviour::NovaBehaviour(MemLabelIdentifier label) : Behaviour(label) {}

NovaBehaviour::~NovaBehaviour()
{
    // Only the control list is left for the destructor. Coroutines, list nodes, the audio filter
    // and the script cache are given up earlier, in CleanupBeforeDestroy.
    if (m_GUIControlIds != nullptr)
        VantoDelete(m_GUIControlIds, kMemBaseObject);
}

const TypeRecord* NovaBehaviour::GetType() const
{
    return &TypeOf::NovaBehaviour;
}

// Tells whether script code left the behaviour alive. It reads only the managed instance, whose
// native pointer becomes null on destruction, and compares the behaviour's address without
// following it, so it may be called with a pointer to a behaviour that is already gone. The
// instance has to be fetched before the script call, and a null instance counts as not surviving.
bool NovaBehaviour::Survives(const ScriptingObject* instance, const NovaBehaviour* behaviour)
{
    return instance != nullptr && ScriptingObjectToNativePtr(instance) == behaviour;
}

bool NovaBehaviour::IsStateMachineBehaviour() const
{
    return m_ScriptCache != nullptr && m_ScriptCache->isStateMachineBehaviour;
}

bool NovaBehaviour::GameObjectIsActive() const
{
    // Without a game object the answer is false, so a scriptable object never counts as active and
    // needs its own branches wherever activity is required.
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}

ScriptingMethod NovaBehaviour::Method(int slot) const
{
    // Without a cache this gives a null method, the same answer as for a script that lacks the
    // method, so callers test IsNull and need not look at the cache.
    return m_ScriptCache != nullptr ? m_ScriptCache->GetMethod(slot) : ScriptingMethod{};
}

ScriptingClass* NovaBehaviour::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr;
}

int32_t NovaBehaviour::GetExecutionOrder() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->executionOrder : 0;
}

int32_t NovaBehaviour::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
}

bool NovaBehaviour::IsScriptableObjectScript() const
{
    return m_ScriptCache != nullptr && IsScriptableKind(m_ScriptCache->scriptType);
}

const char* NovaBehaviour::GetName() const
{
    // On a game object the component has no name of its own: both getter and setter go to the game
    // object, and m_Name is used only by a free-standing object. The returned pointer belongs to
    // whichever of the two holds the name.
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : m_Name.c_str();
}

void NovaBehaviour::SetName(const char* name)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name;
}

// ---- Calls ----------------------------------------------------------------------------------------------------

bool NovaBehaviour::InvokeParameterless(ScriptingMethod method)
{
    // Everything taken from this object is read before the invoke; afterwards only a local is
    // looked at, so the script may destroy the behaviour during the call. False means that an
    // exception came out, so a void method and one that does nothing both report true.
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(GetInstance(), method);
    invocation.instanceID = GetInstanceID();
    invocation.AdjustArgumentCount();
    ScriptingObject* exception = nullptr;
    invocation.InvokeIfArgumentCountMatches(&exception);
    return exception == nullptr;
}

bool NovaBehaviour::CallMethodByName(const char* name)
{
    // Looks the method up by name in the class and not in the slot table, so it also reaches
    // methods that have no slot. The result says whether a method was found and called; an
    // exception inside it still gives true.
    const ScriptingClass* klass = GetClass();
    const ScriptingMethod method =
        klass != nullptr ? ScriptingClassFindMethod(klass, name, kScriptingMethodInstanceOnly) : ScriptingMethod{};
    if (method.IsNull() || GetInstance() == nullptr)
        return false;
    InvokeParameterless(method);
    return true;
}

bool NovaBehaviour::RunAwake()
{
    // Set before the script runs, so that an Awake which activates or enables its own object does
    // not start a second one. It stays set when Awake raises: a failed Awake is not tried again.
    m_AwakeCalled = true;
    // Held across the calls: the script may destroy this behaviour.
    ScriptingObject* instance = GetInstance();
    const ScriptingMethod internalAwake = Method(kScriptSlotInternalAwake);
    if (!internalAwake.IsNull())
        InvokeParameterless(internalAwake);
    if (!Survives(instance, this))
        return true;
    const ScriptingMethod awake = Method(kScriptSlotAwake);
    if (awake.IsNull())
        return true;
    const bool succeeded = InvokeParameterless(awake);
    // A script whose Awake raised is switched off, which the callers notice by testing GetEnabled
    // before they go on to OnEnable. The survival test comes first because disabling writes to
    // this object.
    if (!succeeded && Survives(instance, this))
        SetEnabled(false);
    return succeeded;
}

void NovaBehaviour::RunDeferredStart()
{
    if (m_StartCalled)
        return;
    // Start has two triggers, the delayed call queued by AddToManager and the first update, render
    // or GUI callback. Whichever arrives first sets the flag and the other finds nothing to do;
    // setting it before the calls also covers a Start that leads back here.
    m_StartCalled = true;
    ScriptingObject* instance = GetInstance();
    // Either may be written as an enumerator: it then runs as a coroutine.
    const ScriptingMethod main = Method(kScriptSlotCoroutineMain);
    if (!main.IsNull())
        InvokeMethodOrCoroutine(main);
    if (!Survives(instance, this))
        return;
    const ScriptingMethod start = Method(kScriptSlotCoroutineStart);
    if (!start.IsNull())
        InvokeMethodOrCoroutine(start);
}

bool NovaBehaviour::DeferredStartCallback(Object* object, void*)
{
    // The address of this function is also the key by which RemoveFromManager cancels the queued
    // call, so queueing and cancelling must name the same callback.
    static_cast<NovaBehaviour*>(object)->RunDeferredStart();
    return true;
}

void NovaBehaviour::RunUpdateSlot(int slot)
{
    if (GetInstance() == nullptr || IsStateMachineBehaviour())
        return;
    ScriptingObject* instance = GetInstance();
    // The first callback of any kind brings Start with it, so a script sees Start before its first
    // Update even if the delayed call has not fired yet. Start may destroy the behaviour or
    // deactivate its game object, hence the two tests between it and the update method.
    RunDeferredStart();
    if (!Survives(instance, this))
        return;
    const ScriptingMethod method = Method(slot);
    if (!method.IsNull() && GameObjectIsActive())
        InvokeParameterless(method);
}

void NovaBehaviour::Update()
{
    RunUpdateSlot(kScriptSlotUpdate);
}

void NovaBehaviour::FixedUpdate()
{
    RunUpdateSlot(kScriptSlotFixedUpdate);
}

void NovaBehaviour::LateUpdate()
{
    RunUpdateSlot(kScriptSlotLateUpdate);
}

// ---- Lifecycle --------------------------------------------------------------------------------------------------

void NovaBehaviour::RegisterUpdateCallbacks()
{
    // Joins only the lists for which the script has a method, so scripts without Update cost
    // nothing per frame. The order is read once here; a changed execution order takes effect when
    // the behaviour leaves the managers and joins again.
    const int32_t order = GetExecutionOrder();
    if (!Method(kScriptSlotUpdate).IsNull() && GetBehaviourManagerPtr() != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (!Method(kScriptSlotFixedUpdate).IsNull() && GetFixedBehaviourManagerPtr() != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (!Method(kScriptSlotLateUpdate).IsNull() && GetLateBehaviourManagerPtr() != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (!Method(kScriptSlotRenderObject).IsNull())
    {
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->AddOnRenderObject(m_RenderObjectNode);
    }
    const ScriptingMethod onGUI = Method(kScriptSlotGUI);
    if (!onGUI.IsNull())
    {
        if (IIMGUI* imgui = GetIIMGUI())
        {
            // The target displays are looked up before the behaviour joins the GUI list, so they
            // are in place by the time the list can be walked. Without the GUI module the script
            // keeps working and only a console line tells that OnGUI is not called.
            m_GUITargetDisplays = imgui->GetGUITargetDisplays(GetClass(), onGUI);
            imgui->AddGUIBehaviour(m_GUINode);
        }
        else
            PrintfConsole("%s", kNovaBehaviourGUIStripped);
    }
}

void NovaBehaviour::UnlinkFromAllLists()
{
    // Removes every node without asking which were added, and it can run twice, once on leaving
    // the managers and again before destruction. Removing a node that is in no list therefore has
    // to be a no-op.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
}

void NovaBehaviour::AddToManager()
{
    if (GetInstance() == nullptr || IsStateMachineBehaviour())
        return;
    ScriptingObject* instance = GetInstance();
    const bool hasStart = !Method(kScriptSlotCoroutineStart).IsNull() || !Method(kScriptSlotCoroutineMain).IsNull();
    if (hasStart)
    {
        // Queued before Awake and OnEnable run, yet Start still follows them, because the queue is
        // served later. If Awake or OnEnable disables the behaviour again, RemoveFromManager takes
        // the queued call back.
        if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
            delayed->CallDelayed(&DeferredStartCallback, GetInstanceID(), nullptr, nullptr, kDeferredStartMode,
                                 kDueAtOnce);
    }
    RegisterUpdateCallbacks();
    if (!m_AwakeCalled)
    {
        RunAwake();
        // Awake may have destroyed the behaviour, disabled it, or raised and thereby disabled it.
        // In each case OnEnable must not follow, nor may the camera and audio hooks below be
        // installed.
        if (!Survives(instance, this) || !GetEnabled())
            return;
    }
    const ScriptingMethod onEnable = Method(kScriptSlotEnable);
    if (!onEnable.IsNull())
    {
        // Tested again because Awake can deactivate the game object. On later activations
        // m_AwakeCalled is already set and only this OnEnable part runs.
        if (GameObjectIsActive())
            InvokeParameterless(onEnable);
        if (!Survives(instance, this) || !GetEnabled())
            return;
    }
    AddImageEffect();
    SetAudioFilterBypass(false);
}

void NovaBehaviour::RemoveFromManager()
{
    // The behaviour leaves all lists and the camera before OnDisable runs, so no engine callback
    // can reach it while the script is shutting down. These steps need no instance and are
    // therefore done even for a behaviour whose script is missing.
    UnlinkFromAllLists();
    RemoveImageEffect();
    if (GetInstance() == nullptr || IsStateMachineBehaviour())
        return;
    ScriptingObject* instance = GetInstance();
    // OnDisable is owed only to a script that has had its Awake. The internal method follows the
    // script's own one and is skipped if that one destroyed the behaviour.
    if (m_AwakeCalled && !Method(kScriptSlotDisable).IsNull())
        InvokeParameterless(Method(kScriptSlotDisable));
    if (Survives(instance, this) && m_AwakeCalled && !Method(kScriptSlotDisableInternal).IsNull())
        InvokeParameterless(Method(kScriptSlotDisableInternal));
    if (!Survives(instance, this))
        return;
    const bool hasStart = !Method(kScriptSlotCoroutineStart).IsNull() || !Method(kScriptSlotCoroutineMain).IsNull();
    if (hasStart)
    {
        // A Start that has not run yet must not run while the behaviour is disabled. Because
        // m_StartCalled is still false, the next AddToManager queues it anew.
        if (DelayedCallManager* delayed = GetDelayedCallManagerPtr())
            delayed->CancelCallDelayed(GetInstanceID(), &DeferredStartCallback, nullptr, nullptr);
    }
    SetAudioFilterBypass(true);
}

void NovaBehaviour::AwakeFromLoad(int32_t awakeMode)
{
    // The set of supported messages depends on the script's handlers, so the game object refreshes
    // it before any script code runs and can cause messages.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateSupportedMessages();
    if (GetInstance() == nullptr)
    {
        Behaviour::AwakeFromLoad(awakeMode);
        return;
    }
    const bool stateMachine = IsStateMachineBehaviour();
    const ScriptingMethod didApply = Method(kScriptSlotDidApplyAnimationProperties);
    // Values were written by an animation and not loaded from data, so the script is told through
    // its own callback. The rest of the method still runs afterwards unless that callback
    // destroyed the behaviour.
    if ((awakeMode & kAnimationAwakeFromLoad) != 0 && GameObjectIsActive() && !stateMachine && !didApply.IsNull())
    {
        ScriptingObject* instance = GetInstance();
        InvokeParameterless(didApply);
        if (!Survives(instance, this))
            return;
    }
    if (!stateMachine && GetEnabled() && GameObjectIsActive())
    {
        // Joining the managers runs Awake and OnEnable.
        Behaviour::AwakeFromLoad(awakeMode);
        return;
    }
    ScriptingObject* instance = GetInstance();
    // The three conditions are computed before RunAwake, which sets m_AwakeCalled and would turn
    // them false. They cover what the managers do not: a disabled component on an active game
    // object gets Awake alone, while scriptable objects and state machine behaviours get Awake and
    // then OnEnable. The disabled component receives its OnEnable when it is enabled later,
    // through AddToManager.
    const bool activeAwake = !m_AwakeCalled && !stateMachine && GameObjectIsActive();
    const bool scriptable = !m_AwakeCalled && !stateMachine && IsScriptableObjectScript();
    // A persistent state machine behaviour serves as the stored original and gets no Awake, unless
    // animators share it and so run that very object. DisableBeforeCollection uses the same rule
    // for OnDisable.
    const bool stateMachineAwake =
        !m_AwakeCalled && stateMachine && GetEnabled() && (m_ScriptCache->sharedBetweenAnimators || !IsPersistent());
    if (activeAwake || scriptable || stateMachineAwake)
    {
        RunAwake();
        if (!Survives(instance, this))
            return;
    }
    if ((scriptable || stateMachineAwake) && !Method(kScriptSlotEnable).IsNull())
    {
        InvokeParameterless(Method(kScriptSlotEnable));
        if (!Survives(instance, this))
            return;
    }
    Behaviour::AwakeFromLoad(awakeMode);
}

void NovaBehaviour::WillDestroyComponent()
{
    Behaviour::WillDestroyComponent();
    // OnDisable or OnDestroy below may ask to destroy the same object again. The flag stops the
    // inner request with an error, so the script methods are not called a second time.
    if (m_Destroying)
    {
        ErrorString("DestroyImmediate should not be called on the same game object when destroying a NovaBehaviour");
        return;
    }
    m_Destroying = true;
    ScriptingObject* instance = GetInstance();
    if (instance == nullptr || !m_AwakeCalled)
        return;
    // A scriptable object got its OnEnable from AwakeFromLoad and not from the managers, so the
    // matching OnDisable has to come from here. For a component RemoveFromManager has that task,
    // and only OnDestroy remains.
    if (IsScriptableObjectScript())
    {
        if (!Method(kScriptSlotDisable).IsNull())
            InvokeParameterless(Method(kScriptSlotDisable));
        if (Survives(instance, this) && !Method(kScriptSlotDisableInternal).IsNull())
            InvokeParameterless(Method(kScriptSlotDisableInternal));
    }
    if (Survives(instance, this) && !Method(kScriptSlotDestroy).IsNull())
        InvokeParameterless(Method(kScriptSlotDestroy));
}

void NovaBehaviour::ResetFromContext()
{
    Behaviour::ResetFromContext();
    // The script's own defaults, outside play only.
    if (!IsWorldPlaying())
        CallMethodByName("Reset");
}

void NovaBehaviour::Deactivate(DeactivateOperation operation)
{
    // Deactivation ends coroutines for good; activating the object again does not bring them back.
    // Disabling the behaviour alone is different: RemoveFromManager does not stop them, and they
    // go on.
    StopAllCoroutines();
    Behaviour::Deactivate(operation);
}

void NovaBehaviour::CleanupBeforeDestroy()
{
    // No record may outlive the behaviour it points at.
    StopAllCoroutines();
    // The nodes are members of this object, so one left in a manager's list would point into freed
    // memory.
    UnlinkFromAllLists();
    // A behaviour the GUI called leaves state behind on the scripting side, which the managed world holds
    // while it exists.
    if (m_GUIControlIds != nullptr && GetInstance() != nullptr)
    {
        if (IIMGUI* imgui = GetIIMGUI())
            imgui->ReleaseGUIBehaviour(GetInstanceID());
    }
    if (IAudio* audio = GetIAudio())
        audio->DestroyAudioCustomFilter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;
    // Comes after every step that could need a method. From here on Method returns null for any
    // slot, so what the base class does afterwards can no longer start script code. Clearing the
    // pointer also prevents a second release.
    if (m_ScriptCache != nullptr)
    {
        NovaScriptCache::Release(m_ScriptCache);
        m_ScriptCache = nullptr;
    }
    Behaviour::CleanupBeforeDestroy();
}

// ---- Render, GUI and audio hooks ----------------------------------------------------------------------------------

int32_t NovaBehaviour::GetSupportedMessages()
{
    // Turns handlers into flags: a message's slot is the first message slot plus its number, and a
    // method in that slot sets the event's flag. An unnumbered message is skipped, since its
    // placeholder number would point at some unrelated slot. With handlers for collision enter and
    // exit, both table rows set the same bit and the result holds it once.
    if (GetInstance() == nullptr)
        return 0;
    int32_t flags = 0;
    for (const NovaBehaviourEventInterest& interest : kNovaBehaviourEventInterests)
    {
        const int32_t messageID = interest.message->messageID;
        if (messageID != kUnnumberedMessageID && !Method(kScriptSlotFirstMessage + messageID).IsNull())
            flags |= interest.flag;
    }
    return flags;
}

void NovaBehaviour::CallOnRenderObject()
{
    ScriptingObject* instance = GetInstance();
    if (instance == nullptr)
        return;
    // Rendering can reach a new behaviour before its first update does, so Start is caught up here
    // too. The method is looked up only after that, since Start may have changed what the
    // behaviour is bound to.
    RunDeferredStart();
    if (!Survives(instance, this))
        return;
    const ScriptingMethod method = Method(kScriptSlotRenderObject);
    if (!method.IsNull() && GameObjectIsActive())
        InvokeParameterless(method);
}

bool NovaBehaviour::MakeImageFilter(ImageFilter& filter) const
{
    // Add and remove both build their filter here, so the camera is given the same behaviour,
    // callback and flags each time. When false is returned the filter is left unfilled and must
    // not be used.
    const ScriptingMethod method = Method(kScriptSlotRenderImage);
    if (GetInstance() == nullptr || method.IsNull())
        return false;
    const CommonScriptingClasses* classes = GetCommonScriptingClasses();
    // A missing attribute class counts as an absent attribute.
    const auto carries = [method](const ScriptingClass* attribute)
    { return attribute != nullptr && ScriptingMethodHasAttribute(method, attribute); };
    filter.behaviour = const_cast<NovaBehaviour*>(this);
    filter.callback = &NovaBehaviour::RenderImageFilter;
    // The flags come from attributes on the script's method. If the common classes are not
    // available, both are 0 and the effect is treated as an ordinary one.
    filter.transformsToLDR = classes != nullptr && carries(classes->imageEffectTransformsToLDR) ? 1 : 0;
    filter.afterOpaque = classes != nullptr && carries(classes->imageEffectOpaque) ? 1 : 0;
    return true;
}

void NovaBehaviour::AddImageEffect()
{
    ImageFilter filter;
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !MakeImageFilter(filter))
        return;
    if (Vanto::Component* camera = gameObject->QueryComponentByType(&TypeOf::Camera))
        static_cast<Camera*>(camera)->AddImageFilter(filter);
}

void NovaBehaviour::RemoveImageEffect()
{
    // The filter is rebuilt and not remembered, which works only while the instance and the method
    // cache still exist. RebuildInstance therefore leaves the managers before it releases either
    // of them.
    ImageFilter filter;
    const GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !MakeImageFilter(filter))
        return;
    if (Vanto::Component* camera = gameObject->QueryComponentByType(&TypeOf::Camera))
        static_cast<Camera*>(camera)->RemoveImageFilter(filter);
}

void NovaBehaviour::RenderImageFilter(Object* behaviour, RenderTexture* source, RenderTexture* destination)
{
    // A static function, since the camera stores a plain callback together with the object. Each
    // early return leaves the destination texture unwritten.
    NovaBehaviour& self = *static_cast<NovaBehaviour*>(behaviour);
    ScriptingObject* instance = self.GetInstance();
    if (instance == nullptr || self.IsStateMachineBehaviour())
        return;
    self.RunDeferredStart();
    if (!Survives(instance, &self))
        return;
    const ScriptingMethod method = self.Method(kScriptSlotRenderImage);
    if (method.IsNull())
        return;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(instance, method);
    invocation.instanceID = self.GetInstanceID();
    // Null textures are handed on as null arguments, so the script always gets two arguments and
    // decides itself what a missing one means.
    invocation.arguments.AddObject(source != nullptr ? GetOrCreateScriptingWrapper(source) : nullptr);
    invocation.arguments.AddObject(destination != nullptr ? GetOrCreateScriptingWrapper(destination) : nullptr);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
}

bool NovaBehaviour::CallOnGUI(int32_t firstValue, int32_t secondValue, int32_t stateIndex)
{
    ScriptingObject* instance = GetInstance();
    const ScriptingMethod onGUI = Method(kScriptSlotGUI);
    IIMGUI* imgui = GetIIMGUI();
    if (instance == nullptr || onGUI.IsNull() || imgui == nullptr)
        return false;
    // Start runs before the first OnGUI as it does before the first Update. The method was fetched
    // earlier into a local, whose address is passed on below and needs to last only for the
    // dispatch.
    RunDeferredStart();
    if (!Survives(instance, this))
        return false;
    // The method table keeps no call information beside the method itself.
    return imgui->DispatchOnGUI(stateIndex, GetOrCreateControlIdList(), firstValue, secondValue, &onGUI, nullptr,
                                GetInstanceID());
}

ControlIdList& NovaBehaviour::GetOrCreateControlIdList()
{
    // Made on the first dispatched OnGUI, so most behaviours never carry a list. That the list
    // exists is also the sign by which CleanupBeforeDestroy knows there is GUI state to release
    // for this behaviour.
    if (m_GUIControlIds == nullptr)
        m_GUIControlIds = VANTO_NEW(ControlIdList, kMemBaseObject)();
    return *m_GUIControlIds;
}

AudioDSP* NovaBehaviour::GetOrCreateAudioFilterDSP()
{
    IAudio* audio = GetIAudio();
    if (audio == nullptr)
        return nullptr;
    if (m_AudioCustomFilter == nullptr)
    {
        // These conditions guard only the making of a filter. Once made it is returned even while
        // the game object is inactive, which lets RemoveFromManager still find it and set the
        // bypass.
        if (Method(kScriptSlotAudioFilterRead).IsNull() || !GameObjectIsActive())
            return nullptr;
        m_AudioCustomFilter = audio->CreateAudioCustomFilter(this);
        if (m_AudioCustomFilter == nullptr)
            return nullptr;
    }
    return audio->GetOrCreateFilterDSP(m_AudioCustomFilter);
}

ScriptingMethod NovaBehaviour::GetAudioFilterReadMethod() const
{
    return Method(kScriptSlotAudioFilterRead);
}

AudioDSP* NovaBehaviour::GetAudioFilterDSP() const
{
    IAudio* audio = GetIAudio();
    // Unlike the creating variant this one changes nothing: it gives null until a filter has been
    // made, so it can be used for mere queries.
    return audio != nullptr && m_AudioCustomFilter != nullptr ? audio->GetFilterDSP(m_AudioCustomFilter) : nullptr;
}

void NovaBehaviour::SetAudioFilterBypass(bool bypass)
{
    if (AudioDSP* dsp = GetOrCreateAudioFilterDSP())
        GetIAudio()->SetDSPBypass(dsp, bypass);
}

// ---- Coroutines -------------------------------------------------------------------------------------------------

ScriptingObject* NovaBehaviour::InvokeWithCheckedArgument(ScriptingMethod method, ScriptingObject* argument,
                                                          ScriptingObject** exception)
{
    // The leading colons select the free function; without them the member of the same name would
    // be found first.
    return ::InvokeWithCheckedArgument(GetInstance(), method, argument, GetInstanceID(), exception);
}

Coroutine* NovaBehaviour::InvokeMethodOrCoroutine(ScriptingMethod method, ScriptingObject* argument)
{
    // Read before the call, which may destroy the behaviour.
    ScriptingObject* instance = GetInstance();
    const int32_t instanceID = GetInstanceID();
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = InvokeWithCheckedArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, instanceID);
        return nullptr;
    }
    // A null result is normal for a void method. The result is handled only if the behaviour is
    // still alive, because a coroutine record would be linked into its list. A null return from
    // here thus covers an exception, an ordinary method and a coroutine that finished at once
    // alike.
    if (result == nullptr || !Survives(instance, this))
        return nullptr;
    return StartCoroutineFromResult(method, result);
}

Coroutine* NovaBehaviour::StartCoroutineFromResult(ScriptingMethod method, ScriptingObject* result)
{
    // Any other returned value is dropped, so a handler may return something without it being
    // mistaken for a coroutine.
    if (!IsCoroutineMethod(method))
        return nullptr;
    Coroutine* coroutine = nullptr;
    CreateCoroutine(result, method, &coroutine);
    return coroutine;
}

bool NovaBehaviour::CreateCoroutine(ScriptingObject* enumerator, ScriptingMethod method, Coroutine** out)
{
    *out = nullptr;
    const ScriptingClass* enumeratorInterface = scriptrt::IEnumerator::StaticClass();
    ScriptingMethod moveNext;
    ScriptingMethod current;
    // Only an object implementing the interface is asked for its methods: the runtime's lookup
    // raises for any other.
    if (enumerator != nullptr && enumeratorInterface != nullptr &&
        ScriptingClassIsSubclassOf(ScriptingObjectGetClass(enumerator), enumeratorInterface))
    {
        // The interface methods are resolved to the enumerator's own implementations once and kept
        // in the record, so later steps need no lookup by name.
        moveNext = ScriptingObjectGetVirtualMethod(enumerator,
                                                   ScriptingClassGetMethodByName(enumeratorInterface, "MoveNext", 0));
        current = ScriptingObjectGetVirtualMethod(enumerator,
                                                  ScriptingClassGetMethodByName(enumeratorInterface, "get_Current", 0));
    }
    // Reached for a null enumerator as well as for an object of the wrong type. A coroutine
    // started from an enumerator has no method, so its message cannot give a name.
    if (moveNext.IsNull() || current.IsNull())
    {
        const EngineString message = !method.IsNull()
                                         ? Format("Coroutine '%s' couldn't be started!", ScriptingMethodGetName(method))
                                         : EngineString("Coroutine couldn't be started!");
        ErrorStringObject(message.c_str(), GetInstanceID());
        return false;
    }
    Coroutine* coroutine = Coroutine::Create();
    coroutine->enumerator = enumerator;
    // The record lives in native memory, where the managed collector does not see its pointer. The
    // handle keeps a reference to the enumerator for as long as the record needs it.
    coroutine->enumeratorHandle = ScriptingGCHandleNew(enumerator);
    coroutine->startMethod = method;
    coroutine->moveNext = moveNext;
    coroutine->current = current;
    coroutine->behaviour = this;
    // Appended at the tail before the first step runs. The script may stop its own coroutines
    // during that step, and the stop functions find only what is linked.
    coroutine->previous = m_LastCoroutine;
    if (m_LastCoroutine != nullptr)
        m_LastCoroutine->next = coroutine;
    else
        m_FirstCoroutine = coroutine;
    m_LastCoroutine = coroutine;

    bool threw = false;
    // The first step runs at once, inside the call that starts the coroutine. It may destroy this
    // behaviour, so nothing after it uses a member.
    Coroutine::Run(coroutine, &threw);
    // Gives up the creator's reference. If the record lives on, something is waiting to resume it
    // and the caller receives it. Otherwise the coroutine has already ended, and the caller gets
    // null together with true, or false if the step raised.
    if (Coroutine::Release(coroutine))
    {
        *out = coroutine;
        return true;
    }
    return !threw;
}

void NovaBehaviour::UnlinkCoroutine(Coroutine& coroutine)
{
    // With A, B and C linked, removing B sets A's next to C and C's previous to A; at an end of
    // the list the head or tail pointer moves instead. Head and tail change only if they name this
    // record, so unlinking one that is already out leaves the list intact.
    if (coroutine.previous != nullptr)
        coroutine.previous->next = coroutine.next;
    else if (m_FirstCoroutine == &coroutine)
        m_FirstCoroutine = coroutine.next;
    if (coroutine.next != nullptr)
        coroutine.next->previous = coroutine.previous;
    else if (m_LastCoroutine == &coroutine)
        m_LastCoroutine = coroutine.previous;
    coroutine.previous = nullptr;
    coroutine.next = nullptr;
}

Coroutine* NovaBehaviour::StartCoroutineByName(const char* name, ScriptingObject* argument)
{
    if (!GameObjectIsActive())
    {
        ErrorStringObject(
            Format("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name, GetName())
                .c_str(),
            GetInstanceID());
        return nullptr;
    }
    const ScriptingClass* klass = GetClass();
    // A behaviour without class or instance goes the same way as an unknown name and is reported
    // as a coroutine that could not be started, so the invoke below always has a target.
    const ScriptingMethod method =
        klass != nullptr && GetInstance() != nullptr ? FindMethodCached(klass, name) : ScriptingMethod{};
    if (method.IsNull())
    {
        ErrorStringObject(Format("Coroutine '%s' couldn't be started!", name).c_str(), GetInstanceID());
        return nullptr;
    }
    return InvokeMethodOrCoroutine(method, argument);
}

ScriptingObject* NovaBehaviour::StartCoroutineFromEnumerator(ScriptingObject* enumerator)
{
    if (!GameObjectIsActive())
    {
        ErrorStringObject(
            Format("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()).c_str(),
            GetInstanceID());
        return nullptr;
    }
    Coroutine* coroutine = nullptr;
    // The empty method leaves the record without a start method. The pointer stays null when the
    // coroutine fails to start or ends in its first step, and that null is what gets wrapped.
    CreateCoroutine(enumerator, ScriptingMethod{}, &coroutine);
    return WrapCoroutine(coroutine);
}

void NovaBehaviour::CancelContinuations(bool (*match)(void*, void*), void* argument)
{
    // Only calls queued under this behaviour's identifier are considered, and of those only the
    // ones the match function accepts. Cancelling runs their clean-up, which can drop a reference
    // to the record.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(GetInstanceID(), &Coroutine::ContinueCoroutine, match, argument);
}

void NovaBehaviour::StopCoroutineRecord(Coroutine& coroutine)
{
    // Takes the record off the list and cuts it from what it waits for. A coroutine waits on
    // another coroutine, on an operation or on a delayed call; the first two are handled here, the
    // last by the callers, which cancel the continuation beforehand.
    UnlinkCoroutine(coroutine);
    coroutine.behaviour = nullptr;
    if (Coroutine* awaited = coroutine.awaited)
    {
        awaited->waiting = nullptr;
        coroutine.awaited = nullptr;
        // The wait held a reference to the waiting record. Releasing it may free the record, so
        // both links are cleared first and the record is not touched afterwards.
        Coroutine::Release(&coroutine);
    }
    else if (AsyncOperation* operation = coroutine.awaitedOperation)
    {
        // Disarmed, so that its completion neither resumes a stopped coroutine nor releases the
        // wait's reference a second time; the clean-up releases that reference now.
        coroutine.awaitedOperation = nullptr;
        operation->CleanupDeferredObjectCallback();
        operation->Release();
    }
}

void NovaBehaviour::StopCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    // Held across the cancel, whose clean-ups may drop the last reference.
    ++coroutine->refCount;
    CancelContinuations(&Coroutine::MatchesRecord, coroutine);
    // Stopping clears the record's behaviour, so this skips one that is already stopped, perhaps
    // by the cancel just above, and one that belongs to another behaviour.
    if (coroutine->behaviour == this)
        StopCoroutineRecord(*coroutine);
    Coroutine::Release(coroutine);
}

void NovaBehaviour::StopCoroutineByEnumerator(ScriptingObject* enumerator)
{
    if (enumerator == nullptr)
        return;
    CancelContinuations(&Coroutine::MatchesEnumerator, enumerator);
    for (Coroutine* coroutine = m_FirstCoroutine; coroutine != nullptr; coroutine = coroutine->next)
    {
        if (coroutine->enumerator == enumerator)
        {
            // Returns right after the stop, since the record may have been freed and its next
            // pointer can no longer be read. The walk starts after the cancel for a similar
            // reason: clean-ups may already have changed the list.
            StopCoroutineRecord(*coroutine);
            return;
        }
    }
}

void NovaBehaviour::StopCoroutineByName(const char* name)
{
    CancelContinuations(&Coroutine::MatchesMethodName, const_cast<char*>(name));
    for (Coroutine* coroutine = m_FirstCoroutine; coroutine != nullptr; coroutine = coroutine->next)
    {
        if (Coroutine::MatchesMethodName(coroutine, const_cast<char*>(name)))
        {
            StopCoroutineRecord(*coroutine);
            return;
        }
    }
}

void NovaBehaviour::StopAllCoroutines()
{
    if (m_FirstCoroutine == nullptr)
        return;
    // Removes two kinds of queued call in one go, the ordinary continuation and the poll of a web
    // request, so that neither can resume a record stopped below.
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed2(GetInstanceID(), &Coroutine::ContinueCoroutine, GetCoroutineWebRequestHooks().poll);
    // Each stop unlinks the head, so the loop always reads a fresh one and ends when the list is
    // empty. Stepping along next pointers would read records that may be freed.
    while (m_FirstCoroutine != nullptr)
        StopCoroutineRecord(*m_FirstCoroutine);
}

// ---- Messages ---------------------------------------------------------------------------------------------------

bool NovaBehaviour::CanHandleMessage(Object* receiver, int messageID, const MessageData&)
{
    // Decides by slot only. Whether a disabled behaviour takes the message, and whether its
    // argument fits, is settled in HandleMessage.
    const auto* behaviour = static_cast<const NovaBehaviour*>(receiver);
    return behaviour->GetInstance() != nullptr && !behaviour->Method(kScriptSlotFirstMessage + messageID).IsNull();
}

void NovaBehaviour::HandleMessage(Object* receiver, int messageID, const MessageData& data)
{
    auto* behaviour = static_cast<NovaBehaviour*>(receiver);
    ScriptingObject* instance = behaviour->GetInstance();
    const ScriptingMethod method = behaviour->Method(kScriptSlotFirstMessage + messageID);
    if (instance == nullptr || behaviour->IsStateMachineBehaviour() || method.IsNull())
        return;
    const MessageRecord& message = GetMessageHandler().GetMessageRecord(messageID);
    // Disabled behaviours still receive messages in general; only those whose record carries this
    // option are held back.
    if (!behaviour->GetEnabled() && (message.options & kMessageDontSendToDisabled) != 0)
        return;

    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(instance, method);
    invocation.instanceID = behaviour->GetInstanceID();
    // The type record of the data decides how it becomes an argument. No type means a call without
    // arguments, and a type not named in this chain is taken to be an engine object and passed as
    // its wrapper, so a new plain data type needs a branch of its own.
    if (data.type == &TypeOf::Int)
        invocation.arguments.AddInt(data.GetData<int32_t>());
    else if (data.type == &TypeOf::Float)
        invocation.arguments.AddFloat(data.GetData<float>());
    else if (data.type == &TypeOf::Bool)
        invocation.arguments.AddBoolean(data.GetData<uint8_t>() != 0);
    else if (data.type == &TypeOf::Collision)
    {
        IPhysics* physics = GetIPhysics();
        // If the physics module is absent the handler is still called, with null for the
        // collision.
        invocation.arguments.AddObject(
            physics != nullptr ? physics->CreateCollisionScriptingObject(data.GetData<const void*>()) : nullptr);
    }
    else if (data.type == &TypeOf::Collision2D)
    {
        IPhysics2D* physics = GetIPhysics2D();
        invocation.arguments.AddObject(
            physics != nullptr ? physics->CreateCollision2DScriptingObject(data.GetData<const void*>()) : nullptr);
    }
    else if (data.type == &TypeOf::NovaObject)
    {
        auto* object = static_cast<ScriptingObject*>(data.scriptingObject);
        const ScriptingType* parameter =
            ScriptingMethodGetArgumentCount(method) > 0 ? ScriptingMethodGetArgumentType(method, 0) : nullptr;
        const ScriptingClass* parameterClass = parameter != nullptr ? ScriptingTypeGetClass(parameter) : nullptr;
        // Only a real mismatch is refused: the message carries an object, the method's first
        // parameter is a reference type, and the object's class does not derive from it. Sending a
        // string to a handler that expects a component logs the error and skips the call. A null
        // object, a value type parameter or a method without parameters passes this check.
        if (object != nullptr && parameterClass != nullptr && !ScriptingClassIsValueType(parameterClass) &&
            !ScriptingClassIsSubclassOf(ScriptingObjectGetClass(object), parameterClass))
        {
            ErrorStringObject(Format("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                     ScriptingMethodGetName(method), ScriptingClassGetName(parameterClass),
                                     ScriptingClassGetName(ScriptingObjectGetClass(object)))
                                  .c_str(),
                              behaviour->GetInstanceID());
            return;
        }
        invocation.arguments.AddObject(object);
    }
    else if (data.type != nullptr)
        invocation.arguments.AddObject(GetOrCreateScriptingWrapper(data.GetData<Object*>()));
    ScriptingObject* exception = nullptr;
    ScriptingObject* result = invocation.Invoke(&exception);
    // A handler written as a coroutine runs as one, unless it destroyed its behaviour.
    if (exception == nullptr && result != nullptr && Survives(instance, behaviour))
        behaviour->StartCoroutineFromResult(method, result);
}

namespace
{
void DisableCollectedBehaviour(Object* object)
{
    // Only real behaviours: the collection reports every object of the behaviour class.
    if (auto* behaviour = dynamic_cast<NovaBehaviour*>(object))
        behaviour->DisableBeforeCollection();
}

} // namespace

// Gives OnDisable to objects about to be collected that never go through the managers, namely
// scriptable objects and state machine behaviours. Components are left out, since
// RemoveFromManager does it for them. The result tells whether the behaviour still exists, so true
// also covers the cases in which nothing was called.
bool NovaBehaviour::DisableBeforeCollection()
{
    ScriptingObject* instance = GetInstance();
    if (ResolveScript(m_Script) == nullptr || instance == nullptr)
        return true;
    if (m_ScriptCache == nullptr)
        return true;
    const bool disable = m_ScriptCache->isStateMachineBehaviour
                             ? m_ScriptCache->sharedBetweenAnimators || !IsPersistent()
                             : IsScriptableKind(m_ScriptCache->scriptType);
    if (!disable)
        return true;
    for (int slot : {kScriptSlotDisable, kScriptSlotDisableInternal})
    {
        // Checked before each of the two calls, as the first may destroy the behaviour and the
        // slot lookup reads its members.
        if (!Survives(instance, this))
            return false;
        const ScriptingMethod method = Method(slot);
        if (!method.IsNull())
            InvokeParameterless(method);
    }
    return Survives(instance, this);
}

void NovaBehaviour::InitializeClass()
{
    // Tested first so that initialising the class again does not register a callback twice, which
    // would call OnDisable twice for each collected object.
    if (!GetEngineCallbacks().behaviourCollecting.Contains(&DisableCollectedBehaviour))
        GetEngineCallbacks().behaviourCollecting.Register(&DisableCollectedBehaviour);
    if (!GetEngineCallbacks().behaviourScanned.Contains(&MarkCoroutineEnumeratorsForCollection))
        GetEngineCallbacks().behaviourScanned.Register(&MarkCoroutineEnumeratorsForCollection);
    // From here on the binder is called for objects that are produced with a script, and messages
    // reach scripts through one generic pair of handlers instead of one handler per message.
    SetProducedScriptBinder(&NovaBehaviour::BindScript);
    GetMessageHandler().SetGenericMessageHandler(&TypeOf::NovaBehaviour, &NovaBehaviour::HandleMessage,
                                                 &NovaBehaviour::CanHandleMessage);
    // Fields that older data stored under other names.
    RegisterAllowNameConversion("GUISkin", "customStyles", "m_CustomStyles");
    RegisterAllowNameConversion("NovaBehaviour", "m_EditorClassIdentifier", "m_ScriptingClassIdentifier");
    RegisterNovaBehaviourPropertyBinding();
}

void NovaBehaviour::CleanupClass()
{
    CleanupNovaBehaviourPropertyBinding();
}

// ---- Script binding ------------------------------------------------------------------------------------------------

bool NovaBehaviour::CanAssignScript(int32_t scriptInstanceID) const
{
    // Keeps scripts and hosts compatible. A missing script is accepted, so that the reference is
    // kept. On a game object scriptable kinds are refused. Without one, the first resolvable
    // script may be of any kind; after that an object bound to a scriptable kind may change to
    // anything but kScriptTypeNovaBehaviourDerived, and one bound to another kind may not become
    // scriptable.
    NovaScript* script = ResolveScript(scriptInstanceID);
    if (script == nullptr)
        return true;
    const int32_t kind = script->GetScriptCache() != nullptr ? script->GetScriptType() : kScriptTypeNotInitialized;
    if (GetGameObjectPtr() == nullptr)
    {
        if (ResolveScript(m_Script) == nullptr)
            return true;
        if (m_ScriptCache != nullptr && IsScriptableKind(m_ScriptCache->scriptType))
            return kind != kScriptTypeNovaBehaviourDerived;
    }
    return !IsScriptableKind(kind);
}

void NovaBehaviour::SetScript(int32_t scriptInstanceID, ScriptingObject* existing)
{
    // The same identifier builds nothing, even if no instance exists yet. Callers that need an
    // instance for an unchanged script must call RebuildInstance themselves, as Transfer does.
    if (scriptInstanceID == m_Script)
    {
        WarnIfScriptMissing();
        return;
    }
    if (CanAssignScript(scriptInstanceID))
        m_Script = scriptInstanceID;
    else
    {
        // A refused script leaves the behaviour without any, not with its former one, and the
        // rebuild below then replaces the old instance accordingly.
        m_Script = 0;
        if (NovaScript* rejected = ResolveScript(scriptInstanceID))
            rejected->ReleaseCache();
    }
    NovaScript* script = ResolveScript(m_Script);
    RebuildInstance(script != nullptr ? script->GetClass() : nullptr, existing);
}

void NovaBehaviour::BindScript(Object& object, int32_t scriptInstanceID, Object* script)
{
    if (!object.IsDerivedFrom(&TypeOf::NovaBehaviour))
        return;
    auto& behaviour = static_cast<NovaBehaviour&>(object);
    // Stored even if nothing can be built yet. Transfer later finds the same identifier without a
    // cache and takes that as the sign to finish the binding.
    behaviour.m_Script = scriptInstanceID;
    auto* novaScript =
        script != nullptr && script->IsDerivedFrom(&TypeOf::NovaScript) ? static_cast<NovaScript*>(script) : nullptr;
    // A script still waiting for its data has no class yet: reading the behaviour binds it then.
    if (novaScript != nullptr && novaScript->GetClass() != nullptr && behaviour.CanAssignScript(scriptInstanceID))
        behaviour.CreateInstance(nullptr, nullptr, novaScript);
}

void NovaBehaviour::SetScriptClass(ScriptingClass* klass, ScriptingObject* existing)
{
    if (klass == nullptr)
    {
        WarnIfScriptMissing();
        return;
    }
    NovaManager* manager = GetNovaManagerPtr();
    // A script asset for the class is preferred, because it brings the execution order and a
    // reference that can be stored. If there is none, or it cannot be used, the instance is built
    // from the class directly; the errors below are reported and do not stop that.
    NovaScript* script = manager != nullptr ? FindScriptWithClass(manager->GetScripts(), klass) : nullptr;
    if (script != nullptr)
    {
        const bool usable = IsValidScriptType(script->GetScriptType());
        if (usable && script->GetClass() != nullptr)
        {
            SetScript(script->GetInstanceID(), existing);
            return;
        }
        const char* className = ScriptingClassGetName(klass);
        if (!usable)
            ErrorString(Format("Instance of %s couldn't be created. The the script class needs to derive from "
                               "ScriptableObject.",
                               className)
                            .c_str());
        else
            ErrorString(
                Format("Instance of %s couldn't be created. All script needs to successfully compile first!", className)
                    .c_str());
    }
    RebuildInstance(klass, existing);
}

void NovaBehaviour::CopyScriptFrom(const NovaBehaviour& source)
{
    // A source built straight from a class has no asset to refer to, so the copy then takes over
    // the class.
    if (ResolveScript(source.m_Script) != nullptr)
        SetScript(source.m_Script);
    else
        SetScriptClass(source.GetClass());
}

bool NovaBehaviour::RebuildInstance(ScriptingClass* klass, ScriptingObject* existing)
{
    // Script code run here (OnDisable, the new instance's constructor) may destroy the behaviour. Leaving
    // the managers through the enabled state drops the flag first, so a destruction from inside OnDisable
    // does not take the behaviour out, and call OnDisable, a second time.
    const int32_t instanceID = GetInstanceID();
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
    {
        UpdateEnabledState(false);
        // Asks the registry by identifier, not Survives, because the managed instance may be
        // missing before and is replaced during the rebuild. The comparison uses only the address,
        // so it holds even if this object is gone.
        if (FindObjectInRegistry(instanceID) != this)
            return false;
    }
    const bool created = CreateInstance(klass, existing, ResolveScript(m_Script));
    if (FindObjectInRegistry(instanceID) != this)
        return false;
    if (wasAdded)
    {
        // Rejoins only if the behaviour was a member before, and only while its game object is
        // active. For such a behaviour the result is true even if no instance could be made;
        // otherwise it is that of CreateInstance.
        UpdateEnabledState(GameObjectIsActive());
        return true;
    }
    return created;
}

void NovaBehaviour::ReleaseInstance()
{
    // Instance and cache go together: the cache describes the class of the instance, and keeping
    // one without the other would pair method slots with the wrong object.
    if (GetInstance() != nullptr)
        SetCachedScriptingObject(nullptr);
    if (m_ScriptCache != nullptr)
    {
        NovaScriptCache::Release(m_ScriptCache);
        m_ScriptCache = nullptr;
    }
}

void NovaBehaviour::AcquireScriptCache(ScriptingClass* klass, NovaScript* script)
{
    // A script takes precedence and the class argument is then ignored, which is why Transfer can
    // pass null for it. Without a script the execution order is 0.
    m_ScriptCache = script != nullptr ? AcquireNovaScriptCache(script->GetClass(), this, script->GetExecutionOrder())
                                      : AcquireNovaScriptCache(klass, this, 0);
}

bool NovaBehaviour::CreateInstance(ScriptingClass* klass, ScriptingObject* existing, NovaScript* script)
{
    ReleaseInstance();
    AcquireScriptCache(klass, script);
    // Read without a null test, so AcquireNovaScriptCache has to return a record even for a null
    // class, with a kind that IsValidScriptType rejects. That cache is kept after a failure, which
    // lets GetScriptType still tell why.
    const int32_t kind = m_ScriptCache->scriptType;
    const bool usable = IsValidScriptType(kind);
    if (!usable && IsWorldPlaying())
        WarningStringObject(GetScriptTypeErrorMessage(kind, GetScriptFullClassName().c_str()).c_str(), GetInstanceID());
    if (!usable)
        return false;
    // Usable, yet a scriptable object cannot live on a game object: no instance.
    if (IsScriptableKind(kind) && GetGameObjectPtr() != nullptr)
        return true;
    if (existing != nullptr)
    {
        // Adopts an object that managed code has already made, so no constructor runs. This is how
        // an instance created by the script side gets its native half.
        ConnectScriptingWrapper(existing, this);
        return true;
    }
    // The constructor may destroy the behaviour.
    const int32_t instanceID = GetInstanceID();
    ScriptingObject* exception = nullptr;
    // The exception is logged under the identifier saved above and does not change the result.
    // True therefore means that the kind of script is usable, not that an instance exists; callers
    // ask GetInstance for that.
    ScriptingObject* instance = CreateScriptingObjectForNative(m_ScriptCache->klass, this, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, instanceID);
    if (instance == nullptr && IsWorldPlaying())
        WarningStringObject(
            Format("The script behaviour '%s' could not be instantiated!", GetScriptFullClassName().c_str()).c_str(),
            GetInstanceID());
    return true;
}

void NovaBehaviour::WarnIfScriptMissing() const
{
    // Quiet when a class is bound, and outside play, where a missing script may be an ordinary
    // state of the data.
    if ((m_ScriptCache != nullptr && m_ScriptCache->klass != nullptr) || !IsWorldPlaying())
        return;
    const GameObject* gameObject = GetGameObjectPtr();
    const char* name = gameObject != nullptr && gameObject->GetName()[0] != '\0' ? gameObject->GetName() : "<null>";
    WarningStringObject(Format("The referenced script on this Behaviour (Game Object '%s') is missing!", name).c_str(),
                        GetInstanceID());
}

EngineString NovaBehaviour::GetScriptClassName() const
{
    // Prefers the name held by the asset, which is known even if its class could not be loaded,
    // and falls back to the bound class. With neither the name is empty.
    if (const NovaScript* script = FindLoadedScript(m_Script))
        return script->GetScriptClassName();
    const ScriptingClass* klass = GetClass();
    return klass != nullptr ? EngineString(ScriptingClassGetName(klass)) : EngineString();
}

EngineString NovaBehaviour::GetScriptFullClassName() const
{
    if (const NovaScript* script = FindLoadedScript(m_Script))
        return ::GetScriptFullClassName(*script);
    const ScriptingClass* klass = GetClass();
    if (klass == nullptr)
        return EngineString();
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    // A class Door in namespace Game gives "Game.Door"; in the global namespace it is plain
    // "Door", with no leading dot.
    if (nameSpace[0] == '\0')
        return EngineString(ScriptingClassGetName(klass));
    return Format("%s.%s", nameSpace, ScriptingClassGetName(klass));
}

// ---- Stored form ---------------------------------------------------------------------------------------------------

template <class TransferFunction> void NovaBehaviour::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    // Transferred through a local copy, so that the value read can be compared with m_Script.
    // SetScript does nothing for an identifier that is already stored, so reading straight into
    // the member would leave the behaviour without an instance.
    PPtr<NovaScriptReference> script(m_Script);
    transfer.Transfer(script, "m_Script");
    transfer.TransferString(m_Name, "m_Name");
    transfer.Align();
    // Reading and remapping can change the identifier and must therefore rebuild; writing only
    // looks at it. For example, with 40 stored and 52 read, SetScript(52) builds the new instance
    // before the script fields below are transferred into it.
    constexpr bool kAssigns =
        kIsReadingTransfer<TransferFunction> || std::is_same_v<TransferFunction, ReferenceRemapper>;
    if constexpr (kAssigns)
    {
        // Assigning creates the managed instance for the script read.
        if (script.GetInstanceID() != m_Script)
            SetScript(script.GetInstanceID());
        else if (m_Script != 0 && m_ScriptCache == nullptr)
        {
            // Bound when produced, before the script could give its class.
            NovaScript* bound = ResolveScript(m_Script);
            // BindScript left the identifier but no cache. A script that still has no class is
            // left alone, and its fields are then not transferred in this pass.
            if (bound != nullptr && bound->GetClass() != nullptr)
                RebuildInstance(nullptr, nullptr);
        }
    }
    // The script's serialised fields follow the native ones.
    if (m_ScriptCache != nullptr && GetInstance() != nullptr)
    {
        // A renamed script field is registered under its script's class name, not under NovaBehaviour; the
        // root closes right after these fields, so the native fields above kept the native name.
        if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
            transfer.SetCurrentTypeName(ScriptingClassGetName(m_ScriptCache->klass));
        // The command list belongs to the shared cache, so it is passed by address and serves
        // every instance of the class. Without an instance only the native fields are transferred.
        RunTransferCommands(transfer, GetInstance(), m_ScriptCache->klass, &m_ScriptCache->transferCommands);
    }
}

VANTO_IMPLEMENT_TRANSFERS(NovaBehaviour);

VANTO_REGISTER_CLASS_WITH_CALLBACKS(NovaBehaviour, NovaBehaviour, &NovaBehaviour::InitializeClass,
                                    &NovaBehaviour::CleanupClass);
