#pragma once

#include "Runtime/Animation/AnimationPlayable.h"

// The weighted sum of its animation inputs. Values are not divided by their weight sums: weights below 1
// are topped up with the defaults unless the evaluation asks for none.
class AnimationMixerPlayable : public AnimationPlayable
{
public:
    AnimationMixerPlayable() = default;
    const char* GetTypeName() const override { return "AnimationMixerPlayable"; }
    void ProcessAnimation(const AnimationEvaluationConstant& constant, const AnimationEvaluationInput& input,
                          AnimationNodeState& output) override;

protected:
    ScriptingClass* GetAnimationScriptingClass() const override;
};
