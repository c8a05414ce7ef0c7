#pragma once

#include "Runtime/Graphics/Sprites/OutlinePath.h"

// True when `point` lies within 1e-4 of the segment a-b (of its nearer end when the projection
// falls outside the segment).
bool PointNearSegment(const Vector2f& point, const Vector2f& a, const Vector2f& b);

// Removes the points of a closed outline that lie within 1e-4 of the segment between their neighbours.
void RemoveCollinearPoints(OutlinePoints& points);
