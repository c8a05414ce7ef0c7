// The life of one tween: waking, the delay, the start with its conflict rule, the frame steps, the
// completion, loops and ping-pongs, and the resumption of a delay after a pause.

#include <limits>

#include "Game/Tween/TweenArguments.h"
#include "Game/Tween/TweenEngine.h"
#include "Game/Tween/TweenRegistry.h"
#include "Game/Tween/TweenStepper.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// The delay coroutine's method name, by which it is started and stopped.
scriptrt::String* TweenDelayMethodName()
{
    static scriptrt::String* const name = scriptrt::StringNew("RunDelay");
    return name;
}

bool TweenTypeIsValue(const scriptrt::String* type)
{
    static scriptrt::String* const value = scriptrt::StringNew("value");
    return scriptrt::StringEquals(type, value);
}

// Whether `other`, running with this tween's type and method, holds exactly this tween's arguments
// (the id aside): the same number of entries and an equal value under every key.
bool TweenArgumentsAgree(scriptrt::Hashtable* mine, scriptrt::Hashtable* other)
{
    if (mine->Count() != other->Count())
        return false;
    scriptrt::ManagedObject* idKey = TweenKeyString(TweenKey::Id);
    for (int32_t i = 0; i < mine->Count(); ++i)
    {
        scriptrt::ManagedObject* key = mine->keySlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i));
        scriptrt::ManagedObject* value = mine->valueSlots->At<scriptrt::ManagedObject*>(static_cast<size_t>(i));
        void* slot = other->FindValue(key);
        if (slot == nullptr)
            return false;
        if (!TweenArguments::ValuesEqual(*static_cast<scriptrt::ManagedObject**>(slot), value) &&
            !TweenArguments::ValuesEqual(key, idKey))
            return false;
    }
    return true;
}
} // namespace

// ---- Hooks ------------------------------------------------------------------------------------------------

void TweenEngine::Awake()
{
    cachedTransform = get_transform();
    ReadArguments();
    lastRealTime = VantoEngine::Time::get_realtimeSinceStartup();
}

scriptrt::ManagedObject* TweenEngine::Start()
{
    if (arguments == nullptr)
        return nullptr;
    return StartSequence().Get();
}

void TweenEngine::Update()
{
    if (!usesPhysics)
        FrameStep();
}

void TweenEngine::FixedUpdate()
{
    if (usesPhysics)
        FrameStep();
}

void TweenEngine::LateUpdate()
{
    // Most tweens face nothing: the table is asked before the object is fetched for the turn.
    if (isRunning && !isDisposed && FacesTarget())
        FaceApproach(get_gameObject(), arguments);
}

void TweenEngine::OnEnable()
{
    if (arguments != nullptr)
        TweenStepper::Join(this);
    if (!isPaused)
        return;
    isPaused = false;
    if (delay > 0.0f || delayWaiting)
    {
        delayResumed = true;
        ResumeDelay();
    }
}

void TweenEngine::PauseTween()
{
    if (delay > 0.0f)
    {
        // What is left of the delay is kept: the time since the wait began comes off it, once per pause.
        delay = delay - (VantoEngine::Time::get_time() - delayStartedAt);
        StopCoroutine(TweenDelayMethodName());
    }
    isPaused = true;
    set_enabled(false);
}

void TweenEngine::OnDisable()
{
    TweenStepper::Leave(this);
}

void TweenEngine::OnDestroy()
{
    TweenStepper::Leave(this);
    if (!isDisposed && arguments != nullptr)
        TweenRegistry::Remove(arguments);
}

scriptrt::ManagedObject* TweenEngine::RunDelay()
{
    return DelayWait().Get();
}

// ---- Coroutines ------------------------------------------------------------------------------------------

scriptrt::Enumerator TweenEngine::StartSequence()
{
    // A pause during the wait stops the delay coroutine, and with it this wait for good: the enable
    // hook then restarts the delay, which starts the tween itself, so it never starts twice.
    if (delay > 0.0f)
        co_yield StartCoroutine(TweenDelayMethodName());
    StartTween();
}

scriptrt::Enumerator TweenEngine::DelayWait()
{
    delayStartedAt = VantoEngine::Time::get_time();
    delayWaiting = true;
    co_yield VantoEngine::WaitForSeconds::New(delay);
    delayWaiting = false;
    if (delayResumed)
    {
        delayResumed = false;
        StartTween();
    }
}

scriptrt::Enumerator TweenEngine::RestartSequence()
{
    if (delay > 0.0f)
    {
        delayStartedAt = VantoEngine::Time::get_time();
        co_yield VantoEngine::WaitForSeconds::New(delay);
    }
    loopStarted = true;
    StartTween();
}

void TweenEngine::ResumeDelay()
{
    StartCoroutine(TweenDelayMethodName());
}

// ---- Start ------------------------------------------------------------------------------------------------

void TweenEngine::StartTween()
{
    if (!loopStarted)
    {
        ResolveConflicts();
        DispatchTween();
    }
    if (applyFunction == nullptr)
        return;
    isRunning = true;
    SendHandlerMessage(TweenMessage::Start);
}

void TweenEngine::ResolveConflicts()
{
    scriptrt::TypedArray<TweenEngine*>* tweens = get_gameObject()->GetComponents<TweenEngine>();
    for (size_t i = 0; i < tweens->Length(); ++i)
    {
        TweenEngine* other = (*tweens)[i];
        if (TweenTypeIsValue(other->type))
            return;
        // A tween disposed earlier (its destruction still to come) no longer counts.
        if (!other->isRunning || other->isDisposed || !scriptrt::StringEquals(other->type, type))
            continue;
        if (!scriptrt::StringEquals(other->method, method))
            return;
        if (!TweenArgumentsAgree(arguments, other->arguments))
        {
            other->DisposeTween();
            return;
        }
        DisposeTween();
    }
}

// ---- Steps ------------------------------------------------------------------------------------------------

void TweenEngine::FrameStep()
{
    if (!isRunning || isDisposed)
        return;
    if ((!reversed && percentage < 1.0f) || (reversed && percentage > 0.0f))
        StepTween();
    else
        CompleteTween();
}

bool TweenEngine::IsStillRunnable()
{
    return !isDisposed && VantoEngine::IsAlive(this) && VantoEngine::IsAlive(cachedTransform);
}

bool TweenEngine::Apply()
{
    applyFunction(*this);
    // The step may have stopped this tween, or destroyed it or its object; so may the update handler.
    return IsStillRunnable() && SendHandlerMessage(TweenMessage::Update);
}

void TweenEngine::StepTween()
{
    if (Apply())
        AdvanceProgress();
}

void TweenEngine::AdvanceProgress()
{
    const float elapsed =
        useRealTime ? VantoEngine::Time::get_realtimeSinceStartup() - lastRealTime : VantoEngine::Time::get_deltaTime();
    runningTime = runningTime + elapsed;
    // A duration of 0 is over at once, with no time passed too (0 / 0 would complete at the start). So is
    // one below 0, which would never reach its end, and one that is not a number, which would end on its
    // start.
    const float fraction = duration > 0.0f ? runningTime / duration : std::numeric_limits<float>::infinity();
    percentage = reversed ? 1.0f - fraction : fraction;
    lastRealTime = VantoEngine::Time::get_realtimeSinceStartup();
}

void TweenEngine::CompleteTween()
{
    isRunning = false;
    percentage = percentage > 0.5f ? 1.0f : 0.0f;
    if (!Apply() || !SendHandlerMessage(TweenMessage::Complete))
        return;
    if (loopKind == LoopKind::None)
        DisposeTween();
    else
        LoopTween();
}

void TweenEngine::LoopTween()
{
    switch (loopKind)
    {
    case LoopKind::Loop:
        runningTime = 0.0f;
        percentage = 0.0f;
        if (!Apply())
            return;
        StartCoroutine(RestartSequence().Get());
        return;
    case LoopKind::PingPong:
        reversed = !reversed;
        runningTime = 0.0f;
        StartCoroutine(RestartSequence().Get());
        return;
    default:
        return; // stays, not running, until it is stopped
    }
}
} // namespace Game
