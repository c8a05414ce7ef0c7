#pragma once

// The chance that a nation's pending drift resolution settles with a code: draws against two curves at
// the steps of the nation's three drift components. A rule of the computer-nation family (kind 15);
// until that family's base and controller exist, its parent is the nation it reaches.

#include <cstdint>

#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace VantoEngine
{
class AnimationCurve;
}

namespace Game
{
class Nation;

class CurveChanceCondition : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(CurveChanceCondition)
public:
    static constexpr int32_t kKind = 15;

    VantoEngine::AnimationCurve* firstCurve = nullptr;
    VantoEngine::AnimationCurve* secondCurve = nullptr;

    // Empty curves where none are set.
    void Awake();
    // The family's initialisation: the rule's name and kind, and the parent it reaches its nation through.
    void Initialise(Nation* parentNation);
    Nation* GetNation() const { return parent; }
    int32_t GetKind() const { return kind; }
    scriptrt::String* GetName() const { return name; }

    // True when a float draw over 0..1 is at most the curve's value at x.
    static bool Draw(VantoEngine::AnimationCurve* curve, float x);
    // Only while the nation's resolution is pending: on a stage of advance kind 2 one draw against the
    // second curve at the sum of the three steps (1 on success, else 0); on kind 1 the three components'
    // steps (C code 4, A code 2, B code 3) by weight ascending, the first whose draw against the first
    // curve succeeds giving its code (0 when none does); any other stage resolves with 0.
    void Evaluate();
    // A new scene object with a condition of this one's curves, initialised with the parent.
    CurveChanceCondition* CreateInstance(Nation* parentNation) const;

private:
    scriptrt::String* name = nullptr;
    int32_t kind = kKind;
    Nation* parent = nullptr;
};
} // namespace Game
