#pragma once

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"

class Camera;
struct Plane;

// Whole pixels: x and y round half up, the width and height follow the rounded right and top edges.
Rectf RoundPixelRect(const Rectf& rect);
// Left, right, bottom, top, near, far, each with a unit normal pointing into the volume.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[6]);
// The orthographic projection over a pixel rectangle, depth -1 to 100.
Matrix4x4f CalculatePixelOrthoMatrix(const Rectf& rect);
// The camera's float pixel rectangle, or the whole screen without a camera.
Rectf CameraOrScreenPixelRect(const Camera* camera);
