#pragma once

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Shims/PhysicsKit/Math.h"

// The engine's vectors and quaternions and the kit's share their layout (x, y, z, w floats).
inline physkit::Vec3 ToKit(const Vector3f& v)
{
    return physkit::Vec3(v.x, v.y, v.z);
}
inline physkit::Quat ToKit(const Quaternionf& q)
{
    return physkit::Quat(q.x, q.y, q.z, q.w);
}
inline physkit::Transform ToKit(const Vector3f& position, const Quaternionf& rotation)
{
    return physkit::Transform(ToKit(position), ToKit(rotation));
}
inline Vector3f FromKit(const physkit::Vec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}
inline Quaternionf FromKit(const physkit::Quat& q)
{
    return Quaternionf(q.x, q.y, q.z, q.w);
}
