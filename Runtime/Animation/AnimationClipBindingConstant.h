#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Interfaces/IAnimationBinding.h"
#include "Runtime/Serialize/PPtr.h"

// What each curve of a clip's muscle constant animates, in the clip's curve order (streamed, dense,
// constant), and the objects its object-reference curves use.
struct AnimationClipBindingConstant
{
    dynamic_array<GenericBinding> genericBindings{kMemAnimation};
    dynamic_array<PPtr<Object>> pptrCurveMapping{kMemAnimation};

    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(genericBindings, "genericBindings");
        transfer.TransferSTLStyleArray(pptrCurveMapping, "pptrCurveMapping");
    }
};

// Persistent class identifiers and attributes the binding table tells apart.
constexpr uint16_t kTransformClassID = 4;
constexpr uint16_t kAnimatorClassID = 95;
enum TransformBindingAttribute : uint32_t
{
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindTransformEuler = 4,
};
// The custom kind of an animator's muscle-curve bindings.
constexpr uint8_t kBindMuscleCurve = 8;
// Muscle-curve slots up to this one are motion and root curves; the ones above drive the human rig.
constexpr uint32_t kLastRootMotionMuscleSlot = 13;

// The consecutive curves a binding covers: 3 for a transform's position, scale or Euler rotation, 4 for
// its quaternion rotation, 1 for anything else.
uint32_t GetBindingCurveCount(const GenericBinding& binding);
// The value type code of the binding's value slot (kinetra::ValueType; 10 for none).
uint32_t GetBindingValueType(const GenericBinding& binding);

struct BindingCurveRange
{
    uint64_t firstCurve;
    uint32_t curveCount;
};
// Binding `index`'s first curve is the sum of the curve counts of the bindings before it.
BindingCurveRange GetBindingCurveRange(const AnimationClipBindingConstant& constant, size_t index);

// Whether some binding drives the human rig beyond its root curves (class Animator, attribute above 13);
// a clip that has a muscle constant counts as human motion then.
bool BindingsAnimateHumanRig(const AnimationClipBindingConstant& constant);

template <typename TransferFunction> void GenericBinding::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(path, "path");
    transfer.Transfer(attribute, "attribute");
    PPtr<Object> scriptReference(script);
    transfer.Transfer(scriptReference, "script");
    script = scriptReference.GetInstanceID();
    transfer.Transfer(classID, "classID");
    transfer.Transfer(customType, "customType");
    transfer.Transfer(isPPtrCurve, "isPPtrCurve");
}
