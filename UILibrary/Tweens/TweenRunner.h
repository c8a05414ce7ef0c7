#pragma once

// VantoEngine.UI.TweenRunner<T>: runs one tween at a time (T a ColorTween or a FloatTween) on the
// coroutines of its host behaviour, advancing it by each frame's time, scaled or unscaled as the tween
// asks. Starting a tween stops the one before, which keeps the last value it reported. On a host whose
// game object is inactive the end value is reported at once and nothing is scheduled; without a host a
// warning is logged and nothing happens. Main thread only.
//
// Each started tween is a coroutine over a copy of the tween: its first step runs inside StartTween and
// already advances by one frame time; the step that reaches the duration reports progress 1, and the
// coroutine then runs once more, reports 1 again and ends, so the end value is reported twice. A tween
// whose duration is 0 or less (or not a number) reports 1 once; one without a listener reports nothing.
//
// One body serves every tween type: TweenRunnerBase holds the host and the running enumerator
// ("TweenRunner`1" over T); TweenRunner<T> adds the typed start.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/Coroutine.h"
#include "UILibrary/Core/UIGenerics.h"

namespace VantoEngine::UI
{
scriptrt::Class* TweenRunnerDefinition(); // "TweenRunner`1"

// The warning of a start without a host.
inline constexpr const char* kTweenRunnerNoHost =
    "A tween runner has no host behaviour to run its tween on; bind one with BindHost first.";

class TweenRunnerBase : public scriptrt::ManagedObject
{
public:
    void BindHost(NovaBehaviour* host) { m_Host = host; }
    // The host stops the running enumerator (a finished one too); nothing without one.
    void StopTween();

    NovaBehaviour* m_Host = nullptr;
    scriptrt::ManagedObject* m_Running = nullptr; // the enumerator of the tween started last

protected:
    // False, after the warning, without a live host.
    bool HasHost();
    // True when the host's object is active: the caller schedules; false: it reports the end at once.
    bool HostIsActive();
    void Schedule(scriptrt::ManagedObject* enumerator);
};

template <class T> class TweenRunner final : public TweenRunnerBase
{
public:
    static scriptrt::Class* StaticClass()
    {
        static scriptrt::Class* const s_Class = []
        {
            scriptrt::Class* klass = MakeUIGenericClass(TweenRunnerDefinition(), scriptrt::ClassFor<T>(),
                                                        &scriptrt::ConstructObject<TweenRunner>);
            // The members over T itself, which one body over references cannot give.
            scriptrt::ClassBuilder c(klass);
            c.AddMethod<&TweenRunner::StartTween>("StartTween");
            c.AddMethod<&TweenRunner::Run>("Run");
            return klass;
        }();
        return s_Class;
    }
    static TweenRunner* New()
    {
        auto* runner = static_cast<TweenRunner*>(scriptrt::ObjectNew(StaticClass()));
        if (runner == nullptr)
            scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a tween runner.");
        return runner;
    }

    void StartTween(T tween)
    {
        if (!HasHost())
            return;
        StopTween();
        if (!HostIsActive())
        {
            tween.ApplyProgress(1.0f);
            return;
        }
        Schedule(Run(tween));
    }

    // The enumerator that advances a copy of the tween, not yet started.
    static scriptrt::ManagedObject* Run(T tween) { return Advance(tween); }

private:
    static scriptrt::Enumerator Advance(T tween)
    {
        if (!tween.HasTarget())
            co_return;
        float elapsed = 0.0f;
        while (elapsed < tween.get_duration())
        {
            elapsed += tween.get_ignoreTimeScale() ? Time::get_unscaledDeltaTime() : Time::get_deltaTime();
            tween.ApplyProgress(Mathf::Clamp01(elapsed / tween.get_duration()));
            co_yield nullptr;
        }
        tween.ApplyProgress(1.0f);
    }
};
} // namespace VantoEngine::UI
