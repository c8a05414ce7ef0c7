#pragma once

#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector3f.h"

class Matrix3x3f;
class Matrix4x4f;

// Euler rotation orders, named by the axes in the order their rotations are applied. Order k composes
// the per-axis quaternions as: 0 qz*qy*qx, 1 qy*qz*qx, 2 qx*qz*qy, 3 qz*qx*qy, 4 qy*qx*qz, 5 qx*qy*qz.
enum RotationOrder
{
    kOrderXYZ = 0,
    kOrderXZY = 1,
    kOrderYZX = 2,
    kOrderYXZ = 3,
    kOrderZXY = 4, // the default order of curves
    kOrderZYX = 5,
    kRotationOrderCount = 6
};

// Rotation matrix of the unit quaternion q; the 4x4 form has no translation and bottom row 0, 0, 0, 1.
void QuaternionToMatrix(const Quaternionf& q, Matrix4x4f& out);
void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out);
// The unit quaternion of a rotation matrix (of the upper-left block for the 4x4 form).
void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& out);
void Matrix4x4fToQuaternion(const Matrix4x4f& m, Quaternionf& out);

// False, with `out` untouched, when forward is zero, parallel to up, or yields no orthonormal frame.
[[nodiscard]] bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out);
// The rotation taking unit vector `from` onto unit vector `to`.
Quaternionf FromToRotationQuaternion(const Vector3f& from, const Vector3f& to);
// Rotation by `angle` radians about the unit `axis`.
Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle);

// Spherical interpolation along the shorter arc; close rotations fall back to normalised lerp.
Quaternionf QuaternionSlerp(const Quaternionf& a, const Quaternionf& b, float t);
// The angle between two rotations, in radians.
float QuaternionAngle(const Quaternionf& a, const Quaternionf& b);

// Angles in radians; an order outside kOrderXYZ..kOrderZYX gives (0, 0, 0, 0).
Quaternionf EulerToQuaternion(const Vector3f& angles, int order);
// Angles in radians. Near gimbal lock the first-applied angle of the order is 0 and the last carries
// the combined rotation. An order outside kOrderXYZ..kOrderZYX gives (0, 0, 0).
Vector3f QuaternionToEuler(const Quaternionf& q, int order);
