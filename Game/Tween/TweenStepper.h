#pragma once

// Steps every live tween from one behaviour, rather than each tween from hooks of its own: the engine's
// call into a script hook costs more than a move tween's whole step, three times a frame per tween. The
// stepper is a hidden object kept across scene loads, made when the first tween joins; its update,
// fixed-step and late-update hooks run the same hooks of each tween in turn, in the order the tweens
// joined. A tween joins when it is enabled on an active object with a table and leaves when it is
// disabled, deactivated or destroyed, so a paused tween is skipped as the engine would skip it.
//
// The tweens are held in dense lists, one per stepping hook (update, or fixed step for tweens on rigid
// bodies); one that leaves leaves a hole, closed before the next walk, and one that joins during a walk
// takes its first step in the next. Nothing is allocated while tweens step. The late hook has work
// only for tweens that face a look target: once a late walk found none, the next walks are skipped
// until a dictionary is written (only then can a table gain one) or a tween joins. Main thread only.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class TweenEngine;

class TweenStepper : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TweenStepper)
public:
    // The tween steps from now on (once only: joining twice is nothing).
    static void Join(TweenEngine* tween);
    // The tween no longer steps; nothing when it had not joined.
    static void Leave(TweenEngine* tween);

    void Update();
    void FixedUpdate();
    void LateUpdate();
    void OnDestroy();
};
} // namespace Game
