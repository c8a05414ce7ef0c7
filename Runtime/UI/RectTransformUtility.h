#pragma once

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"

class Camera;
class RectTransform;
class Transform;

namespace UI
{
class Canvas;

// Whether the screen point lies on the rectangle: with a camera, whether the ray through the point hits the
// rectangle's two triangles in the world; without one, the rectangle's corners are taken as screen points and a
// point on an edge counts as inside. False without a rect transform.
bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint, const Camera* camera);

// Pixel snapping on a pixel-perfect screen-space canvas: the point of `transform`'s local space moved so that it
// falls on the pixel grid of the outermost pixel-perfect canvas above `canvas`. The input unchanged when no
// snapping applies (a world-space or not pixel-perfect canvas, a scale factor of 0, a missing transform).
Vector2f PixelAdjustPoint(const Vector2f& point, const Transform* transform, const Canvas* canvas);
// The rectangle whose edge midpoints are snapped so; the zero rectangle without a rect transform.
Rectf PixelAdjustRect(RectTransform* rect, const Canvas* canvas);
} // namespace UI
