/*
 * Carries animation data from flat clip curves to value arrays and from those to local node
 * transforms, by index tables in which -1 means nothing is bound. ClipValuesToValueArray converts
 * sampled curves, and ClipDeltaValuesToValueArrays sends the clip's stored start, stop and
 * reference values through the same kind of binding; both use EulerToQuaternion, so their
 * rotations agree in form. ClipBoundValuesMask produces a mask that the delta step can take.
 * ValuesToAvatarSkeletonPose reads a filled value array into a pose. Nothing is kept between
 * calls, and results go into arrays the caller has already sized.
 */
#include "Runtime/Animation/Kinetra/ClipValues.h"

#include <cmath>
#include <cstring>

#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/Math.h"

namespace kinetra
{
namespace
{
using namespace math;

// Per rotation order the signs of the two products of half-angle sines and cosines.
struct RotationOrderSigns
{
    // Applied to the products that contain the cosine of half the y angle; b is applied to those
    // that contain its sine.
    float4 a;
    float4 b;
};
// The row number is the rotation order stored in the binding, so moving a row changes how existing
// clips rotate.
constexpr RotationOrderSigns kRotationOrders[kRotationOrderCount] = {
    {{1, 1, 1, 1}, {-1, 1, -1, 1}}, {{1, 1, 1, 1}, {1, 1, -1, -1}}, {{1, -1, 1, 1}, {-1, 1, 1, 1}},
    {{1, 1, 1, 1}, {-1, 1, 1, -1}}, {{1, -1, 1, 1}, {1, 1, -1, 1}}, {{1, -1, 1, 1}, {1, 1, 1, -1}},
};

float3 Read3(const float* curves, int16_t index)
{
    return {curves[index], curves[index + 1], curves[index + 2]};
}
float4 Read4(const float* curves, int16_t index)
{
    return {curves[index], curves[index + 1], curves[index + 2], curves[index + 3]};
}

// The start, stop or reference member of the clip's delta values, as consecutive floats.
struct DeltaSource
{
    const ClipMuscleConstant& constant;
    enum Member
    {
        kStart,
        kStop,
        kReference,
    } member;

    // A curve past the clip's deltas or reference pose (a damaged clip) reads 0.
    float operator[](int32_t curve) const
    {
        // A clip without a reference pose falls through to the deltas, where kReference is treated
        // like kStart.
        if (member == kReference && constant.m_ValueArrayReferencePoseCount != 0)
            return uint32_t(curve) < constant.m_ValueArrayReferencePoseCount ? constant.m_ValueArrayReferencePose[curve]
                                                                             : 0.0f;
        // The unsigned cast turns a negative curve into a huge number, so this one comparison
        // rejects both ends.
        if (uint32_t(curve) >= constant.m_ValueArrayDeltaCount)
            return 0.0f;
        const ValueDelta& delta = constant.m_ValueArrayDelta[curve];
        return member == kStop ? delta.m_Stop : delta.m_Start;
    }
    // Each component is bounds-checked separately: with 5 deltas, index 3 reads deltas 3 and 4 and
    // then 0 for z.
    float3 Vector3(int16_t index) const { return {(*this)[index], (*this)[index + 1], (*this)[index + 2]}; }
    float4 Vector4(int16_t index) const
    {
        return {(*this)[index], (*this)[index + 1], (*this)[index + 2], (*this)[index + 3]};
    }
};
} // namespace

float4 EulerToQuaternion(const float3& degrees, int16_t order)
{
    // Degrees to radians, then halved: 90 degrees gives about 0.785.
    const float hx = degrees.x * 0.017453292f * 0.5f;
    const float hy = degrees.y * 0.017453292f * 0.5f;
    const float hz = degrees.z * 0.017453292f * 0.5f;
    const float sx = Sin(hx), cx = Cos(hx);
    const float sy = Sin(hy), cy = Cos(hy);
    const float sz = Sin(hz), cz = Cos(hz);
    // An order outside the table falls back to row 0 instead of indexing past it.
    const RotationOrderSigns& signs = kRotationOrders[order >= 0 && order < kRotationOrderCount ? order : 0];
    const float4 first{sx * cy * cz, sx * cy * sz, cx * cy * sz, cx * cy * cz};
    const float4 second{cx * sy * sz, cx * sy * cz, sx * sy * cz, sx * sy * sz};
    // The order shows only when two or more angles are non-zero. For 90, 90, 0 degrees, first is
    // about (0.5, 0, 0, 0.5) and second (0, 0.5, 0.5, 0): row 0 gives (0.5, 0.5, -0.5, 0.5), while
    // row 2 gives the same with z at +0.5.
    return {signs.a.x * first.x + signs.b.x * second.x, signs.a.y * first.y + signs.b.y * second.y,
            signs.a.z * first.z + signs.b.z * second.z, signs.a.w * first.w + signs.b.w * second.w};
}

// The output's counts drive the loops, so defaults, mask and the binding's index arrays need at
// least as many entries per group. Curve indexes must fit the sampled clip, which means the
// binding has to belong to it.
void ClipValuesToValueArray(const ValueArray& defaults, const ClipOutput& sampled, const ClipValueBinding& binding,
                            uint32_t mappingStride, ValueArray& output, ValueArrayMask& mask, bool defaultMask)
{
    const float* curves = sampled.m_Values;
    for (uint32_t i = 0; i < output.m_PositionCount; ++i)
    {
        const int16_t index = binding.m_PositionIndex[i];
        output.m_PositionValues[i] = index == -1 ? defaults.m_PositionValues[i] : Read3(curves, index);
        mask.m_PositionValues[i] = index == -1 ? defaultMask : true;
    }
    for (uint32_t i = 0; i < output.m_QuaternionCount; ++i)
    {
        const int16_t quaternion = binding.m_QuaternionIndex[i];
        const int16_t euler = binding.m_EulerIndex[i];
        // Quaternion curves win when a rotation has both kinds; Euler curves are converted only
        // without them.
        if (quaternion != -1)
            output.m_QuaternionValues[i] = Read4(curves, quaternion);
        else if (euler != -1)
            output.m_QuaternionValues[i] = EulerToQuaternion(Read3(curves, euler), binding.m_RotationOrder[i]);
        else
            output.m_QuaternionValues[i] = defaults.m_QuaternionValues[i];
        mask.m_QuaternionValues[i] = quaternion == -1 && euler == -1 ? defaultMask : true;
    }
    for (uint32_t i = 0; i < output.m_ScaleCount; ++i)
    {
        const int16_t index = binding.m_ScaleIndex[i];
        output.m_ScaleValues[i] = index == -1 ? defaults.m_ScaleValues[i] : Read3(curves, index);
        mask.m_ScaleValues[i] = index == -1 ? defaultMask : true;
    }
    for (uint32_t i = 0; i < output.m_FloatCount; ++i)
    {
        const int16_t index = binding.m_FloatIndex[i];
        output.m_FloatValues[i] = index == -1 ? defaults.m_FloatValues[i] : curves[index];
        mask.m_FloatValues[i] = index == -1 ? defaultMask : true;
    }
    for (uint32_t i = 0; i < output.m_IntCount; ++i)
    {
        const int16_t index = binding.m_IntIndex[i];
        const float curve = index != -1 ? curves[index] : -1.0f;
        // A curve value that names no entry (negative, not a number, past the mapping) keeps the default
        // rather than reading outside the mapping.
        if (index == -1 || !(curve >= 0.0f) || !(curve < float(binding.m_ObjectReferenceCount)))
        {
            output.m_IntValues[i] = defaults.m_IntValues[i];
            // The mask tells whether a curve is bound, not whether its value was usable, so a
            // bound int that fell back to its default is still marked.
            mask.m_IntValues[i] = index == -1 ? defaultMask : true;
            continue;
        }
        int32_t entry;
        // The curve value is truncated to an entry number: 2.9 with a stride of 12 reads the four
        // bytes at offset 24. Copying bytes lets the stride be one that does not align the
        // entries.
        std::memcpy(&entry, binding.m_ObjectReferenceMapping + size_t(uint32_t(curve)) * mappingStride, 4);
        output.m_IntValues[i] = entry;
        mask.m_IntValues[i] = true;
    }
}

void ClipBoundValuesMask(const ClipValueBinding& binding, ValueArrayMask& mask)
{
    // A group whose index array is null counts as unbound, so a partly filled binding is accepted
    // here.
    const auto bound = [](const int16_t* indices, uint32_t i) { return indices != nullptr && indices[i] != -1; };
    for (uint32_t i = 0; i < mask.m_PositionCount; ++i)
        mask.m_PositionValues[i] = bound(binding.m_PositionIndex, i);
    for (uint32_t i = 0; i < mask.m_QuaternionCount; ++i)
        mask.m_QuaternionValues[i] = bound(binding.m_QuaternionIndex, i) || bound(binding.m_EulerIndex, i);
    for (uint32_t i = 0; i < mask.m_ScaleCount; ++i)
        mask.m_ScaleValues[i] = bound(binding.m_ScaleIndex, i);
    for (uint32_t i = 0; i < mask.m_FloatCount; ++i)
        mask.m_FloatValues[i] = bound(binding.m_FloatIndex, i);
    for (uint32_t i = 0; i < mask.m_IntCount; ++i)
        mask.m_IntValues[i] = false;
}

// Values that are unmasked or unbound keep what the three arrays held before. Loops stop at the
// smaller of the start and mask counts, so stop and reference must be at least as large as start.
void ClipDeltaValuesToValueArrays(const ClipMuscleConstant& constant, const ClipValueBinding& binding,
                                  const ValueArrayMask& mask, ValueArray& start, ValueArray& stop,
                                  ValueArray& reference)
{
    const DeltaSource starts{constant, DeltaSource::kStart};
    const DeltaSource stops{constant, DeltaSource::kStop};
    const DeltaSource references{constant, DeltaSource::kReference};
    for (uint32_t i = 0; i < start.m_PositionCount && i < mask.m_PositionCount; ++i)
    {
        const int16_t index = binding.m_PositionIndex[i];
        // The mask alone is not enough: one filled with a true defaultMask also marks values that
        // have no curve, and -1 must not be used as an index.
        if (!mask.m_PositionValues[i] || index == -1)
            continue;
        start.m_PositionValues[i] = starts.Vector3(index);
        stop.m_PositionValues[i] = stops.Vector3(index);
        reference.m_PositionValues[i] = references.Vector3(index);
    }
    for (uint32_t i = 0; i < start.m_QuaternionCount && i < mask.m_QuaternionCount; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        const int16_t quaternion = binding.m_QuaternionIndex[i];
        const int16_t euler = binding.m_EulerIndex[i];
        if (quaternion != -1)
        {
            start.m_QuaternionValues[i] = starts.Vector4(quaternion);
            stop.m_QuaternionValues[i] = stops.Vector4(quaternion);
            reference.m_QuaternionValues[i] = references.Vector4(quaternion);
        }
        else if (euler != -1)
        {
            const int16_t order = binding.m_RotationOrder[i];
            // Start, stop and reference are each converted whole, with the same order as the
            // sampled rotation, so they can be compared with it as quaternions.
            start.m_QuaternionValues[i] = EulerToQuaternion(starts.Vector3(euler), order);
            stop.m_QuaternionValues[i] = EulerToQuaternion(stops.Vector3(euler), order);
            reference.m_QuaternionValues[i] = EulerToQuaternion(references.Vector3(euler), order);
        }
    }
    for (uint32_t i = 0; i < start.m_ScaleCount && i < mask.m_ScaleCount; ++i)
    {
        const int16_t index = binding.m_ScaleIndex[i];
        if (!mask.m_ScaleValues[i] || index == -1)
            continue;
        start.m_ScaleValues[i] = starts.Vector3(index);
        stop.m_ScaleValues[i] = stops.Vector3(index);
        reference.m_ScaleValues[i] = references.Vector3(index);
    }
    for (uint32_t i = 0; i < start.m_FloatCount && i < mask.m_FloatCount; ++i)
    {
        const int16_t index = binding.m_FloatIndex[i];
        if (!mask.m_FloatValues[i] || index == -1)
            continue;
        start.m_FloatValues[i] = starts[index];
        stop.m_FloatValues[i] = stops[index];
        reference.m_FloatValues[i] = references[index];
    }
}

void ValuesToAvatarSkeletonPose(const Skeleton& skeleton, const SkeletonPose& referencePose, const ValueArray& values,
                                const SkeletonNodeBinding* bindings, SkeletonPose& pose, const int32_t* avatarToHuman,
                                uint32_t firstNode)
{
    for (uint32_t n = firstNode; n < skeleton.m_Count; ++n)
    {
        // Nodes mapped to the human rig, like those before firstNode, keep the transform already
        // in the pose.
        if (avatarToHuman != nullptr && avatarToHuman[n] != -1)
            continue;
        const SkeletonNodeBinding& binding = bindings[n];
        const xform& reference = referencePose.m_X[n];
        xform& x = pose.m_X[n];
        // These indexes point into the value array's groups, not at clip curves. Each component is
        // chosen separately, so a node with only a rotation bound keeps its reference translation
        // and scale.
        x.t = binding.m_PositionIndex != -1 ? values.m_PositionValues[binding.m_PositionIndex] : reference.t;
        x.q = binding.m_RotationIndex != -1 ? values.m_QuaternionValues[binding.m_RotationIndex] : reference.q;
        x.s = binding.m_ScaleIndex != -1 ? values.m_ScaleValues[binding.m_ScaleIndex] : reference.s;
    }
}
} // namespace kinetra
