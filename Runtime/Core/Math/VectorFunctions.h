#pragma once

#include "Runtime/Core/Math/Vector3f.h"

// Makes normal unit length (or (1, 0, 0) when it is about zero) and tangent a unit vector
// perpendicular to it, both in place.
void OrthoNormalize(Vector3f& normal, Vector3f& tangent);
// A unit vector perpendicular to n.
Vector3f OrthoNormalVector(const Vector3f& n);
// v at unit length without overflow for huge components; components within 1e-5 of zero
// count as zero, and the all-zero vector gives (0, 1, 0) with an inverse length of 0.
Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength);
// Spherical interpolation of the directions with linear interpolation of the lengths.
Vector3f Vector3Slerp(const Vector3f& from, const Vector3f& to, float t);
float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
