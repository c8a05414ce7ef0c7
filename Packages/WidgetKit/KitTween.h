#pragma once

// A kit tween: fades the canvas group of its object between two alphas over a duration of unscaled
// time (so it runs while the game is paused), forward or in reverse from wherever it stands. Each
// play ends with one "finished" notification, a scene-data event: a play reversed halfway ends once,
// at the end it was turned towards. It advances in its own update, never inside the call that plays it.

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Events/CallbackEvent.h"

namespace VantoEngine
{
class CanvasGroup;
} // namespace VantoEngine

namespace WidgetKit
{
class KitTweenFinishedEvent final : public VantoEngine::CallbackEvent<>
{
    SCRIPTRT_MANAGED_CLASS(KitTweenFinishedEvent)
public:
    static KitTweenFinishedEvent* New() { return VantoEngine::NewCallbackEvent<KitTweenFinishedEvent>(); }
};

class KitTween : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(KitTween)
public:
    // Scene data.
    float duration = 0.2f; // seconds; 0 or less ends at the next update
    float from = 0.0f;     // alpha at the start
    float to = 1.0f;       // alpha at the end
    KitTweenFinishedEvent* onFinished = nullptr;

    void Construct();
    void Update();

    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    // From the start again, forward: an object shown anew plays its appearance once more.
    void PlayFromStart();
    // Still, at the start: nothing to announce.
    void ResetToStart();
    // 0 at the start, 1 at the end.
    float GetFactor() const { return m_Factor; }
    bool IsPlaying() const { return m_Direction != 0; }
    KitTweenFinishedEvent* GetOnFinished() { return onFinished; }

private:
    void Apply();

    float m_Factor = 0.0f;
    int32_t m_Direction = 0; // 1 forward, -1 reverse, 0 still
    VantoEngine::CanvasGroup* m_Group = nullptr;
};
} // namespace WidgetKit
