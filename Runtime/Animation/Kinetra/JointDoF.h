#pragma once

#include <cstdint>

#include "Runtime/Animation/Kinetra/Skeleton.h"
#include "Runtime/Animation/Kinetra/Xform.h"

// A humanoid joint driven by three values instead of a quaternion. Its axes record orients the joint's
// frame in the parent (pre-rotation) and the bone in that frame (post-rotation), flips the sense of an axis
// (sign), scales values to angles (limits) and picks how the three angles combine (type).
namespace kinetra
{
enum JointAxesType : int32_t
{
    // The three angles as one rotation vector of half-angle tangents.
    kJointSwingTwist = 0,
    // Twist about x first, then the swing in y and z.
    kJointTwistThenSwing = 1,
    // Swing first, then the twist about x.
    kJointSwingThenTwist = 2,
    // Euler angles in radians, z * y * x (x first), without limits or signs.
    kJointEuler = 3,
};

struct SkeletonAxes
{
    float4 m_PreQ{0.0f, 0.0f, 0.0f, 1.0f};
    float4 m_PostQ{0.0f, 0.0f, 0.0f, 1.0f};
    // Only the sign bit of x, y and z counts: set, the axis turns the other way.
    float4 m_Sgn{1.0f, 1.0f, 1.0f, 1.0f};
    // Radians per axis: the minimum normally <= 0, the maximum >= 0.
    float4 m_LimitMin;
    float4 m_LimitMax;
    // The bone's length.
    float m_Length = 0.0f;
    // A JointAxesType; any other value behaves as kJointSwingTwist.
    int32_t m_Type = kJointSwingTwist;
};

// The node's axes record, null when it has none.
const SkeletonAxes* GetSkeletonAxes(const Skeleton& skeleton, int32_t node);

// The joint rotation for values x, y, z (0 rest, +-1 the limits, beyond not clamped; angles for
// kJointEuler) within the axes' frame: p * c * conjugate(r). Without axes, normalise(x, y, z, 1).
float4 JointRotationFromDoF(const SkeletonAxes* axes, const float4& values);
// The values x, y, z of a joint rotation; w is 0 with axes and 1 without. A value whose angle falls on a
// side whose limit is 0 reads 0 rather than dividing by it.
float4 JointDoFFromRotation(const SkeletonAxes* axes, const float4& rotation);

// The local rotation of `node` in `pose` from the values; translation and scale untouched.
void SetJointDoF(const Skeleton& skeleton, SkeletonPose& pose, const float4* values, int32_t node);
// The values of the node's local rotation in `pose`.
float4 GetJointDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node);
} // namespace kinetra
