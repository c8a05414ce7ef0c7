/*
 * Steps managed enumerators as coroutines and decides from the yielded object when the next step
 * comes. Run calls MoveNext and then ProcessCurrent, which hands the coroutine to a waiter: the
 * delayed-call manager, an asynchronous operation, a web request or another coroutine. The waiter
 * takes a reference and later resumes the coroutine through ContinueCoroutine or Run. A path that
 * arranges nothing lets the coroutine end when its remaining references go; Release then unlinks
 * it from its behaviour and lets go of what it holds.
 */
#include "Runtime/Scripting/Coroutine.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Resources/UnusedAssetCollection.h"
#include "Runtime/Scripting/AsyncOperation.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace
{
constexpr int32_t kNextFrameMode = kRunDynamicFrameRate | kWaitForNextFrame;
// Raised in Create and lowered in FreeRecord, so a finished record still held by its managed
// object counts as alive.
int32_t s_LiveCoroutines = 0;
CoroutineWebRequestHooks s_WebRequestHooks;

// The engine classes a coroutine may yield, looked up once per engine image.
struct CoroutineYieldClasses
{
    // Tells an untouched cache from one filled at generation 0, which the number alone could not.
    bool filled = false;
    uint32_t generation = 0;
    ScriptingClass* waitForSeconds = nullptr;
    ScriptingClass* waitForFixedUpdate = nullptr;
    ScriptingClass* waitForEndOfFrame = nullptr;
    ScriptingClass* coroutine = nullptr;
    ScriptingClass* asyncOperation = nullptr;
    ScriptingClass* www = nullptr; // absent from engine assemblies without web requests
};
CoroutineYieldClasses s_YieldClasses;

const CoroutineYieldClasses& YieldClasses()
{
    const uint32_t generation = GetLoadedScriptingImagesGeneration();
    if (!s_YieldClasses.filled || generation != s_YieldClasses.generation)
    {
        const ScriptingImage* engine = GetEngineScriptingImage();
        s_YieldClasses.filled = true;
        s_YieldClasses.generation = generation;
        auto find = [engine](const char* name)
        { return engine != nullptr ? ScriptingClassFromName(engine, "VantoEngine", name) : nullptr; };
        s_YieldClasses.waitForSeconds = find("WaitForSeconds");
        s_YieldClasses.waitForFixedUpdate = find("WaitForFixedUpdate");
        s_YieldClasses.waitForEndOfFrame = find("WaitForEndOfFrame");
        s_YieldClasses.coroutine = find("Coroutine");
        s_YieldClasses.asyncOperation = find("AsyncOperation");
        s_YieldClasses.www = find("WWW");
    }
    return s_YieldClasses;
}

int32_t BehaviourID(const Coroutine* coroutine)
{
    return coroutine->behaviour != nullptr ? coroutine->behaviour->GetInstanceID() : 0;
}

void FreeRecord(Coroutine* coroutine)
{
    --s_LiveCoroutines;
    VantoDelete(coroutine, kMemScriptManager);
}

// A continuation holds one reference until its clean-up.
void ScheduleContinuation(Coroutine* coroutine, int32_t mode, float delay)
{
    DelayedCallManager* calls = GetDelayedCallManagerPtr();
    // Without a manager no reference is taken either, so the coroutine ends when its caller's
    // reference goes.
    if (calls == nullptr)
        return;
    ++coroutine->refCount;
    calls->CallDelayed(&Coroutine::ContinueCoroutine, BehaviourID(coroutine), coroutine, &Coroutine::CleanupCoroutine,
                       mode, delay);
}

void ContinueAfterOperation(Object* behaviour, void* coroutine)
{
    Coroutine::ContinueCoroutine(behaviour, coroutine);
}

// Stopping a coroutine by name, enumerator or record leaves its web-request wait in place (only
// stopping all cancels it); when the download then ends, the stopped record has nothing to resume.
void ContinueAfterWebRequest(Object* behaviour, void* userData)
{
    // ContinueCoroutine would log a failure for a record without a behaviour, so this expected
    // case returns first.
    if (static_cast<Coroutine*>(userData)->behaviour == nullptr)
        return;
    Coroutine::ContinueCoroutine(behaviour, userData);
}

// The request's wait holds one reference until its clean-up. Without a request behind the object
// the coroutine is not continued and ends with its last reference.
void HandleWebRequest(Coroutine* coroutine, ScriptingObject* request)
{
    // Counted before the hook is called, so that the clean-up has a reference to drop. On refusal
    // a plain decrement is enough: whoever runs the step still holds a reference, so the count
    // does not reach zero here.
    ++coroutine->refCount;
    if (!s_WebRequestHooks.callWhenDone(request, &ContinueAfterWebRequest, coroutine->behaviour, coroutine,
                                        &Coroutine::CleanupCoroutine))
        --coroutine->refCount;
}

// `waiter` waits for `awaited`, holding one reference of itself through the link.
void Link(Coroutine* waiter, Coroutine* awaited)
{
    // Both directions are stored so that either side can undo the link. The reference comes off in
    // Run when `awaited` finishes, or in Release when it ends in another way.
    ++waiter->refCount;
    awaited->waiting = waiter;
    waiter->awaited = awaited;
}

void HandleAsyncOperation(Coroutine* coroutine, AsyncOperation* operation)
{
    if (operation->IsDone())
    {
        ScheduleContinuation(coroutine, kNextFrameMode, 0.0f);
        return;
    }
    if (operation->HasDeferredObjectCallback())
    {
        ErrorStringObject("This asynchronous operation is already being yielded from another coroutine. An "
                          "asynchronous operation can only be yielded once.",
                          BehaviourID(coroutine));
        ScheduleContinuation(coroutine, kNextFrameMode, 0.0f);
        return;
    }
    // The two sides hold each other: the callback keeps the coroutine until its clean-up, and
    // `awaitedOperation` keeps the operation so that Release can still disarm it.
    ++coroutine->refCount;
    operation->SetDeferredObjectCallback(&ContinueAfterOperation, coroutine->behaviour, coroutine,
                                         &Coroutine::CleanupCoroutine);
    // Resuming does not clear the field, so an operation awaited earlier is still referenced at
    // this point.
    if (coroutine->awaitedOperation != nullptr)
        coroutine->awaitedOperation->Release();
    coroutine->awaitedOperation = operation;
    operation->AddRef();
}

// Advances the enumerator through the engine assembly's "SetupCoroutine.InvokeMoveNext", which
// stores MoveNext's answer in one byte. An engine assembly without it was reported when the common
// table was built; its coroutines still step, through the enumerator's own MoveNext.
bool MoveNext(const Coroutine& coroutine, ScriptingObject** exception)
{
    const ScriptingMethod invokeMoveNext = GetCommonScriptingClasses()->setupCoroutineInvokeMoveNext;
    if (invokeMoveNext.IsNull())
    {
        ScriptingInvocation direct =
            ScriptingInvocation::ScriptingInvocationWithTarget(coroutine.enumerator, coroutine.moveNext);
        direct.instanceID = BehaviourID(&coroutine);
        return direct.InvokeReturnBool(exception);
    }
    // Starts at 0, so a call that does not write the byte counts as the end of the enumerator.
    uint8_t result = 0;
    ScriptingInvocation invocation(invokeMoveNext);
    invocation.instanceID = BehaviourID(&coroutine);
    invocation.arguments.AddObject(coroutine.enumerator);
    invocation.arguments.AddIntPtr(&result);
    invocation.Invoke(exception);
    return *exception == nullptr && result != 0;
}

// Reads Current and arranges the next step.
void ProcessCurrent(Coroutine* coroutine)
{
    ScriptingInvocation invocation =
        ScriptingInvocation::ScriptingInvocationWithTarget(coroutine->enumerator, coroutine->current);
    invocation.instanceID = BehaviourID(coroutine);
    ScriptingObject* exception = nullptr;
    ScriptingObject* value = invocation.Invoke(&exception);
    // Reading Current runs script code, which can throw or stop this coroutine. In both cases
    // nothing is arranged, and the coroutine ends with its last reference.
    if (exception != nullptr || coroutine->behaviour == nullptr)
        return;
    if (value == nullptr)
    {
        ScheduleContinuation(coroutine, kNextFrameMode, 0.0f);
        return;
    }
    const CoroutineYieldClasses& classes = YieldClasses();
    ScriptingClass* klass = ScriptingObjectGetClass(value);
    // This and the next two tests want the exact class, while the enumerator, web-request and
    // operation tests further down accept subclasses too.
    if (klass == classes.waitForSeconds)
    {
        float seconds = 0.0f;
        // The seconds are read as the object's first field, at the offset where a wrapper object
        // has its native pointer.
        std::memcpy(&seconds, reinterpret_cast<const uint8_t*>(value) + kScriptingNativePointerOffset, sizeof seconds);
        if (std::isnan(seconds))
            ErrorStringObject("float.NaN has been passed into WaitForSeconds which will result in an infinite wait "
                              "time.",
                              BehaviourID(coroutine));
        // With frames 0.1 s apart, a wait of 0.25 s that begins at 0 is due in the third frame, at
        // 0.3 s.
        ScheduleContinuation(coroutine, kNextFrameMode, seconds);
        return;
    }
    if (klass == classes.waitForFixedUpdate)
    {
        ScheduleContinuation(coroutine, kRunFixedFrameRate, 0.0f);
        return;
    }
    if (klass == classes.waitForEndOfFrame)
    {
        ScheduleContinuation(coroutine, kEndOfFrame, -1.0f);
        return;
    }
    if (ScriptingClassIsSubclassOf(klass, scriptrt::IEnumerator::StaticClass()))
    {
        NovaBehaviour* behaviour = coroutine->behaviour;
        Coroutine* nested = nullptr;
        if (!behaviour->CreateCoroutine(value, ScriptingMethod{}, &nested))
            return;
        // Success without a record means that the nested coroutine ended within its first step, so
        // there is nothing to wait for.
        if (nested == nullptr)
        {
            ScheduleContinuation(coroutine, kNextFrameMode, 0.0f);
            return;
        }
        // The marks let a stop aimed at the outer coroutine match the nested one too. Waiting for
        // a Coroutine object, further down, does not set them.
        nested->chained = true;
        coroutine->chained = true;
        Link(coroutine, nested);
        return;
    }
    if (klass == classes.coroutine && classes.coroutine != nullptr)
    {
        Coroutine* awaited = UnwrapCoroutine(value);
        // A coroutine that waited for itself could not be resumed, so yielding itself counts as a
        // wait for the next frame.
        if (awaited == nullptr || awaited == coroutine)
        {
            ScheduleContinuation(coroutine, kNextFrameMode, 0.0f);
            return;
        }
        // Goes on within this same step, not a frame later. The managed object keeps the finished
        // record readable.
        if (awaited->finished)
        {
            Coroutine::ContinueCoroutine(coroutine->behaviour, coroutine);
            return;
        }
        // `waiting` has room for one. The refused coroutine gets no continuation, so it ends with
        // its last reference.
        if (awaited->waiting != nullptr)
        {
            ReportLogMessage("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine "
                             "can wait for another coroutine!",
                             0, __FILE__, __LINE__, kLogModeLog, BehaviourID(coroutine), 0, 0);
            return;
        }
        Link(coroutine, awaited);
        return;
    }
    // Until the hooks are registered, a WWW object falls through to the tests below and at the
    // latest to the plain next-frame wait.
    if (classes.www != nullptr && s_WebRequestHooks.callWhenDone != nullptr &&
        ScriptingClassIsSubclassOf(klass, classes.www))
    {
        HandleWebRequest(coroutine, value);
        return;
    }
    if (classes.asyncOperation != nullptr && ScriptingClassIsSubclassOf(klass, classes.asyncOperation))
    {
        if (auto* operation = static_cast<AsyncOperation*>(GetScriptingWrapperPointer(value)))
        {
            HandleAsyncOperation(coroutine, operation);
            return;
        }
    }
    ScheduleContinuation(coroutine, kNextFrameMode, 0.0f);
}
} // namespace

bool Coroutine::IsInList() const
{
    // A sole element has no neighbours, so it is recognised as the head of the list.
    return behaviour != nullptr && (previous != nullptr || next != nullptr || behaviour->GetFirstCoroutine() == this);
}

bool Coroutine::Run(Coroutine* coroutine, bool* threw)
{
    // Keeps the record valid during MoveNext, in which script code may stop this very coroutine.
    ++coroutine->refCount;
    ScriptingObject* exception = nullptr;
    const bool more = MoveNext(*coroutine, &exception);
    // Read before the step's own reference comes off. A count of 1 means nothing else holds the
    // coroutine, so the Release below ends it and the pointer must not be used again. With the
    // start's reference still there it is 2 here and 1 afterwards.
    const int32_t before = coroutine->refCount;
    Release(coroutine);
    if (before == 1)
        return false;
    // Nothing is scheduled after an exception, so the coroutine ends with its remaining
    // references, and Release then lets go of a waiter without resuming it.
    if (exception != nullptr)
    {
        if (threw != nullptr)
            *threw = true;
        return true;
    }
    if (!more)
    {
        if (Coroutine* waiting = coroutine->waiting)
        {
            // The link is cut before the waiter runs, because its next step may wait for something
            // else and set `awaited` anew.
            coroutine->waiting = nullptr;
            waiting->awaited = nullptr;
            if (waiting->behaviour != nullptr)
            {
                coroutine->finished = true;
                Run(waiting, nullptr);
            }
            // The link's reference, dropped after the step so that the waiter stays valid while it
            // runs.
            Release(waiting);
        }
        return true;
    }
    if (coroutine->behaviour != nullptr)
        ProcessCurrent(coroutine);
    return true;
}

bool Coroutine::Release(Coroutine* coroutine)
{
    if (--coroutine->refCount > 0)
        return true;
    coroutine->finished = true;
    if (Coroutine* waiting = coroutine->waiting)
    {
        coroutine->waiting = nullptr;
        waiting->awaited = nullptr;
        // The waiter is not resumed. If the link held its last reference it ends here too, and so
        // on along a chain of waiters.
        Release(waiting);
    }
    if (Coroutine* awaited = coroutine->awaited)
    {
        awaited->waiting = nullptr;
        coroutine->awaited = nullptr;
    }
    if (coroutine->behaviour != nullptr)
    {
        coroutine->behaviour->UnlinkCoroutine(*coroutine);
        // A record kept for its managed object must not point at a behaviour that may go away.
        coroutine->behaviour = nullptr;
    }
    if (AsyncOperation* operation = coroutine->awaitedOperation)
    {
        coroutine->awaitedOperation = nullptr;
        // The operation may live on with other owners, so it must not keep a callback into this
        // record.
        operation->SetDeferredObjectCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    ScriptingGCHandleFree(coroutine->enumeratorHandle);
    coroutine->enumeratorHandle = kScriptingGCHandleNone;
    coroutine->enumerator = nullptr;
    if (!coroutine->heldByScript)
        FreeRecord(coroutine);
    return false;
}

bool Coroutine::ContinueCoroutine(Object* behaviour, void* userData)
{
    auto* coroutine = static_cast<Coroutine*>(userData);
    if (coroutine->behaviour == nullptr || static_cast<Object*>(coroutine->behaviour) != behaviour)
    {
        ErrorString("Coroutine continue failure");
        return true;
    }
    Run(coroutine, nullptr);
    return true;
}

void Coroutine::CleanupCoroutine(void* coroutine)
{
    Release(static_cast<Coroutine*>(coroutine));
}

void Coroutine::ReleaseFromScripting(Coroutine* coroutine)
{
    if (coroutine == nullptr || !coroutine->heldByScript)
        return;
    // Whichever holder goes last frees the record. With references left, clearing the mark lets
    // Release free it later; at 0 the clean-up has already run and the memory goes here.
    if (coroutine->refCount != 0)
    {
        coroutine->heldByScript = false;
        return;
    }
    if (coroutine->IsInList())
        ErrorString("coroutine->IsInList()");
    FreeRecord(coroutine);
}

bool Coroutine::MatchesMethodName(void* coroutine, void* name)
{
    const ScriptingMethod method = static_cast<Coroutine*>(coroutine)->startMethod;
    // The whole name must match, so "Loo" does not stop "Loop". A coroutine started from an
    // enumerator has a null method and does not match.
    return !method.IsNull() && std::strcmp(ScriptingMethodGetName(method), static_cast<const char*>(name)) == 0;
}

bool Coroutine::MatchesEnumerator(void* coroutine, void* enumerator)
{
    const auto* record = static_cast<Coroutine*>(coroutine);
    if (record->enumerator == enumerator)
        return true;
    // Looks one link up: when Outer has yielded an enumerator, Outer's own enumerator matches the
    // nested record as well, and one stop reaches both.
    return record->chained && record->waiting != nullptr && record->waiting->enumerator == enumerator;
}

bool Coroutine::MatchesRecord(void* coroutine, void* target)
{
    const auto* record = static_cast<Coroutine*>(coroutine);
    return record == target || (record->chained && record->waiting == target);
}

int32_t Coroutine::GetLiveCount()
{
    return s_LiveCoroutines;
}

Coroutine* Coroutine::Create()
{
    ++s_LiveCoroutines;
    return VANTO_NEW(Coroutine, kMemScriptManager)();
}

void MarkCoroutineEnumeratorsForCollection(Object* object, GenericSlowGarbageCollector& collector)
{
    // Objects of the behaviour class that are not behaviours are possible in tests of the collection.
    if (auto* behaviour = dynamic_cast<NovaBehaviour*>(object))
    {
        for (const Coroutine* coroutine = behaviour->GetFirstCoroutine(); coroutine != nullptr;
             coroutine = coroutine->next)
            collector.MarkFromManagedObject(coroutine->enumerator);
    }
}

void SetCoroutineWebRequestHooks(const CoroutineWebRequestHooks& hooks)
{
    s_WebRequestHooks = hooks;
}

const CoroutineWebRequestHooks& GetCoroutineWebRequestHooks()
{
    return s_WebRequestHooks;
}

ScriptingObject* WrapCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    ScriptingClass* klass = YieldClasses().coroutine;
    ScriptingObject* object = klass != nullptr ? CreateScriptingObject(klass) : nullptr;
    // `heldByScript` stays false here, so the record is not kept for an object that does not
    // exist.
    if (object == nullptr)
        return nullptr;
    coroutine->heldByScript = true;
    SetScriptingWrapperPointer(object, coroutine);
    return object;
}

Coroutine* UnwrapCoroutine(ScriptingObject* object)
{
    return object != nullptr ? static_cast<Coroutine*>(GetScriptingWrapperPointer(object)) : nullptr;
}
