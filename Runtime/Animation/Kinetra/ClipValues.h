#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/ClipSampling.h"
#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/ValueArray.h"

// A sampled clip is a flat list of curve values; the rest of the evaluation works on value arrays. This is
// where the one becomes the other (Euler-angle curves becoming quaternions), and where a value array
// becomes the local pose of the avatar nodes the human rig does not drive.
namespace kinetra
{
struct ClipMuscleConstant;

// The Euler rotation orders a binding can name.
constexpr int16_t kRotationOrderCount = 6;

// Which clip curve feeds each value, per value group, -1 none. A vector value reads three (position, scale,
// Euler angles) or four (quaternion x, y, z, w) consecutive curves from its index. Int values are object
// references: their curve value picks an entry of the clip's object-reference mapping.
struct ClipValueBinding
{
    const int16_t* m_PositionIndex = nullptr;
    const int16_t* m_QuaternionIndex = nullptr;
    const int16_t* m_EulerIndex = nullptr;
    // Per rotation value, its row of the rotation-order table.
    const int16_t* m_RotationOrder = nullptr;
    const int16_t* m_ScaleIndex = nullptr;
    const int16_t* m_FloatIndex = nullptr;
    const int16_t* m_IntIndex = nullptr;
    // 32-bit entries, one every stride bytes; a curve value outside them takes the default.
    const uint8_t* m_ObjectReferenceMapping = nullptr;
    uint32_t m_ObjectReferenceCount = 0;
};

// Degrees about x, y and z into a quaternion by a row of the rotation-order table (row 0: x, then y,
// then z), through the polynomial sine and cosine.
float4 EulerToQuaternion(const float3& degrees, int16_t order);

// Fills every value of `output` and its mask: a bound value from its curves (a quaternion as read, not
// normalised) with mask 1, an unbound one from the defaults with `defaultMask`.
void ClipValuesToValueArray(const ValueArray& defaults, const ClipOutput& sampled, const ClipValueBinding& binding,
                            uint32_t mappingStride, ValueArray& output, ValueArrayMask& mask, bool defaultMask);
// Marks the positions, rotations, scales and floats a curve feeds; ints, which no delta or reference covers,
// stay clear.
void ClipBoundValuesMask(const ClipValueBinding& binding, ValueArrayMask& mask);
// The clip's start and stop values of the masked, bound positions, rotations, scales and floats, and its
// reference values (the start values when the clip has no reference pose). Ints are left alone.
void ClipDeltaValuesToValueArrays(const ClipMuscleConstant& constant, const ClipValueBinding& binding,
                                  const ValueArrayMask& mask, ValueArray& start, ValueArray& stop,
                                  ValueArray& reference);
// The local transform of every node from `firstNode` on that the human rig does not drive (the map is
// null for a generic rig): each bound component from the values, the rest from the reference pose.
void ValuesToAvatarSkeletonPose(const Skeleton& skeleton, const SkeletonPose& referencePose, const ValueArray& values,
                                const SkeletonNodeBinding* bindings, SkeletonPose& pose, const int32_t* avatarToHuman,
                                uint32_t firstNode);
} // namespace kinetra
