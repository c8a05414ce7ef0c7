/*
 * Works out how bindings map onto a clip's flat run of curves: how many curves each one covers,
 * where they start, and what type of value they produce. Positions are not stored but summed from
 * the counts, so a changed count shifts every later binding.
 */
#include "Runtime/Animation/AnimationClipBindingConstant.h"

#include "Runtime/Animation/Kinetra/ValueArrayConstant.h"

uint32_t GetBindingCurveCount(const GenericBinding& binding)
{
    if (binding.classID != kTransformClassID)
        return 1;
    switch (binding.attribute)
    {
    case kBindTransformPosition:
    case kBindTransformScale:
    case kBindTransformEuler:
        return 3;
    case kBindTransformRotation:
        return 4;
    default:
        return 1;
    }
}

// The order of tests matters: a transform binding ignores isPPtrCurve, and an object-reference
// flag wins over the muscle-curve kind.
uint32_t GetBindingValueType(const GenericBinding& binding)
{
    if (binding.classID == kTransformClassID)
    {
        switch (binding.attribute)
        {
        case kBindTransformPosition:
            return kinetra::kPositionType;
        case kBindTransformRotation:
        // Euler bindings cover three curves yet fill a quaternion slot.
        case kBindTransformEuler:
            return kinetra::kQuaternionType;
        case kBindTransformScale:
            return kinetra::kScaleType;
        default:
            return kinetra::kLastType;
        }
    }
    if (binding.isPPtrCurve != 0)
        return kinetra::kInt32Type;
    if (binding.classID == kAnimatorClassID && binding.customType == kBindMuscleCurve)
        return kinetra::kLastType;
    return kinetra::kFloatType;
}

// Walks all earlier bindings, so cost grows with index, which must be below the binding count.
BindingCurveRange GetBindingCurveRange(const AnimationClipBindingConstant& constant, size_t index)
{
    uint64_t first = 0;
    for (size_t i = 0; i < index; ++i)
        first += GetBindingCurveCount(constant.genericBindings[i]);
    return {first, GetBindingCurveCount(constant.genericBindings[index])};
}

bool BindingsAnimateHumanRig(const AnimationClipBindingConstant& constant)
{
    for (const GenericBinding& binding : constant.genericBindings)
    {
        if (binding.classID == kAnimatorClassID && binding.attribute > kLastRootMotionMuscleSlot)
            return true;
    }
    return false;
}
