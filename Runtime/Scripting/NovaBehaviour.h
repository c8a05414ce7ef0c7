#pragma once

// The native component that carries one of the game's scripts: it binds the script's managed
// instance and calls the script's well-known methods in their order (Awake, OnEnable, the deferred
// Main/Start, the update methods, OnDisable, OnDestroy). Script code may destroy the behaviour during
// any call, so every step re-tests that the managed instance still points back at it. Main thread.

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Scripting/ScriptingObject.h"

class AudioCustomFilter;
class AudioDSP;
class NovaScript;
class RenderTexture;
struct ImageFilter;
struct Coroutine;
struct ControlIdList;
struct MessageData;
struct NovaScriptCache;

class NovaBehaviour final : public Behaviour
{
public:
    explicit NovaBehaviour(MemLabelIdentifier label);
    ~NovaBehaviour() override;
    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(int32_t awakeMode) override;
    // Runs the script's "Reset" while the world is not playing. The script may destroy the behaviour.
    void ResetFromContext() override;
    void WillDestroyComponent() override;
    // Set once its destruction has told the script (OnDestroy); the behaviour may not be destroyed again.
    bool IsDestroying() const { return m_Destroying; }
    const char* GetName() const override;
    void SetName(const char* name) override;

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // The event-interest flags: which optional engine events (collisions, triggers, animator moves,
    // OnWillRenderObject) the script has handlers for; 0 without a managed instance.
    int32_t GetSupportedMessages() override;

    // ---- Render, GUI and audio hooks -----------------------------------------------------------
    // The render manager's walk of its behaviours with OnRenderObject.
    void CallOnRenderObject();
    // Files the script's OnRenderImage with the game object's camera as one of its image filters; nothing
    // without either. Enabling does it, and so does a cloned camera's awake.
    void AddImageEffect();
    // The filter's callback: the script's OnRenderImage (source, destination), after a pending Start.
    static void RenderImageFilter(Object* behaviour, RenderTexture* source, RenderTexture* destination);
    // The immediate-mode GUI module's call of OnGUI (layout type, skin mode, display). False without a
    // managed instance, without OnGUI or without the module; else what the module's dispatch answers.
    bool CallOnGUI(int32_t firstValue, int32_t secondValue, int32_t stateIndex);
    // The identifiers of the script's GUI controls, lent to each of its GUI calls.
    ControlIdList& GetOrCreateControlIdList();
    // While enabled with an OnGUI and the GUI module running.
    bool IsInGUIList() const { return m_GUINode.IsInList(); }
    // The display mask of OnGUI that the GUI module computed for the script class.
    int32_t GetGUITargetDisplays() const { return m_GUITargetDisplays; }
    // The effect unit of the script's audio filter (OnAudioFilterRead), created on demand while the
    // game object is active; null without the audio module or such a script.
    AudioDSP* GetOrCreateAudioFilterDSP();
    // Never creates.
    AudioDSP* GetAudioFilterDSP() const;
    void SetAudioFilterBypass(bool bypass);
    // The script filter the audio module made for the behaviour, or null.
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    // OnAudioFilterRead(float[] data, int channels) of the script, or a null method.
    ScriptingMethod GetAudioFilterReadMethod() const;

    // ---- Script binding -----------------------------------------------------------------------
    // Assigns the script asset (by instance ID; 0 clears) and rebuilds the managed instance, binding
    // `existing` when given instead of creating one.
    void SetScript(int32_t scriptInstanceID, ScriptingObject* existing = nullptr);
    int32_t GetScriptInstanceID() const { return m_Script; }
    // For objects made for a class rather than a script asset.
    void SetScriptClass(ScriptingClass* klass, ScriptingObject* existing = nullptr);
    // Whether the script's immediate-mode GUI keeps a layout pass; read by the GUI, set by script.
    bool GetUseGUILayout() const { return m_UseGUILayout; }
    void SetUseGUILayout(bool value) { m_UseGUILayout = value; }
    // Cloning: the source's script when it resolves, else its class.
    void CopyScriptFrom(const NovaBehaviour& source);
    bool CanAssignScript(int32_t scriptInstanceID) const;
    // The persistent manager's binder: a produced behaviour gets its script, and its managed instance
    // when the script is at hand, before its data is read.
    static void BindScript(Object& object, int32_t scriptInstanceID, Object* script);
    void WarnIfScriptMissing() const;
    EngineString GetScriptClassName() const;
    EngineString GetScriptFullClassName() const;

    ScriptingObject* GetInstance() const { return GetCachedScriptingObject(); }
    ScriptingClass* GetClass() const;
    int32_t GetExecutionOrder() const;
    int32_t GetScriptType() const; // -1 without a cache
    bool IsScriptableObjectScript() const;
    bool IsAwakeCalled() const { return m_AwakeCalled; }
    bool IsStartCalled() const { return m_StartCalled; }

    // ---- Calls ----------------------------------------------------------------------------------
    // Calls a method without parameters on the instance (a method that declares parameters is skipped);
    // an exception is logged against the behaviour. True when nothing was thrown.
    bool InvokeParameterless(ScriptingMethod method);
    // The instance method of that name in the script class or its bases, called without arguments.
    bool CallMethodByName(const char* name);
    // The unused-asset collection is about to destroy this behaviour: a scriptable object (or a
    // state-machine behaviour that is shared or not persistent) hears "OnDisable". False when that
    // call destroyed it.
    bool DisableBeforeCollection();
    // Main, then Start, once.
    void RunDeferredStart();

    // ---- Coroutines ---------------------------------------------------------------------------------
    // Failures are logged against the behaviour and give none; nothing throws into the caller.
    // The record while it still runs, none when it finished within its first step or did not start.
    Coroutine* StartCoroutineByName(const char* name, ScriptingObject* argument = nullptr);
    // The managed Coroutine object, or null.
    ScriptingObject* StartCoroutineFromEnumerator(ScriptingObject* enumerator);
    // A coroutine for what `method` returned when it is declared to return an enumerator; else none.
    Coroutine* StartCoroutineFromResult(ScriptingMethod method, ScriptingObject* result);
    // Appends a record for the enumerator and runs its first step. `out` is the record while it is
    // still referenced. False when it could not start or its first step threw.
    bool CreateCoroutine(ScriptingObject* enumerator, ScriptingMethod method, Coroutine** out);
    // Exceptions are handed back, not logged; refusals of the argument count are logged.
    ScriptingObject* InvokeWithCheckedArgument(ScriptingMethod method, ScriptingObject* argument,
                                               ScriptingObject** exception);
    // The call, then a coroutine of its result; an exception is logged against the behaviour.
    Coroutine* InvokeMethodOrCoroutine(ScriptingMethod method, ScriptingObject* argument = nullptr);
    void StopCoroutineByName(const char* name);
    void StopCoroutineByEnumerator(ScriptingObject* enumerator);
    void StopCoroutine(Coroutine* coroutine);
    void StopAllCoroutines();
    Coroutine* GetFirstCoroutine() const { return m_FirstCoroutine; }
    // For the record itself, when its last reference goes.
    void UnlinkCoroutine(Coroutine& coroutine);

    void Deactivate(DeactivateOperation operation) override;

    // ---- Messages ----------------------------------------------------------------------------------
    // The class's entries in the message handler: a message reaches the script method of its name
    // with the message data as its argument.
    static void HandleMessage(Object* receiver, int messageID, const MessageData& data);
    static bool CanHandleMessage(Object* receiver, int messageID, const MessageData& data);
    // Registers the two with the message handler (class initialisation).
    static void InitializeClass();
    static void CleanupClass();

    VANTO_DECLARE_TRANSFERS;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    // Whether the behaviour outlived script calls made while `instance` was its managed instance.
    // Reads only the managed object, which the caller's reference keeps, never the behaviour, which
    // the script may have destroyed.
    static bool Survives(const ScriptingObject* instance, const NovaBehaviour* behaviour);
    bool IsStateMachineBehaviour() const;
    bool GameObjectIsActive() const;
    ScriptingMethod Method(int slot) const;
    bool RunAwake();
    void RunUpdateSlot(int slot);
    void RegisterUpdateCallbacks();
    void UnlinkFromAllLists();
    // False without a managed instance or OnRenderImage.
    bool MakeImageFilter(ImageFilter& filter) const;
    void RemoveImageEffect();
    bool RebuildInstance(ScriptingClass* klass, ScriptingObject* existing);
    bool CreateInstance(ScriptingClass* klass, ScriptingObject* existing, NovaScript* script);
    void AcquireScriptCache(ScriptingClass* klass, NovaScript* script);
    void ReleaseInstance();
    static bool DeferredStartCallback(Object* object, void* userData);

    void StopCoroutineRecord(Coroutine& coroutine);
    void CancelContinuations(bool (*match)(void*, void*), void* argument);

    int32_t m_Script = 0;
    Coroutine* m_FirstCoroutine = nullptr;
    Coroutine* m_LastCoroutine = nullptr;
    EngineString m_Name;
    NovaScriptCache* m_ScriptCache = nullptr;
    BehaviourListNode m_UpdateNode{this};
    BehaviourListNode m_FixedUpdateNode{this};
    BehaviourListNode m_LateUpdateNode{this};
    ListNode<NovaBehaviour> m_GUINode{this};
    ListNode<NovaBehaviour> m_RenderObjectNode{this};
    ControlIdList* m_GUIControlIds = nullptr;
    AudioCustomFilter* m_AudioCustomFilter = nullptr;
    int32_t m_GUITargetDisplays = 1;
    bool m_AwakeCalled = false;
    bool m_StartCalled = false;
    bool m_Destroying = false;
    bool m_UseGUILayout = true;
};
