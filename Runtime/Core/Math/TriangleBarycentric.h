#pragma once

#include "Runtime/Core/Math/Vector3f.h"

// The weights (u, v, w) of corners A, B and C (three consecutive points) for `point`, worked out in the coordinate
// plane where the triangle's normal is largest (ties keep x, then y), so that the point moved along that axis into
// the triangle's plane is u·A + v·B + w·C. A degenerate triangle is not tested for: its weights come out infinite
// or not a number.
Vector3f TriangleBarycentric(const Vector3f* corners, const Vector3f& point);
