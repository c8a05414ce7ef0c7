#pragma once

#include "Shims/OS/Views.h"

// Interface orientations: 1 portrait, 2 portrait upside down, 3 landscape right, 4 landscape left,
// 0 unset. Orientation n is bit n of the platform's orientation mask.

// The rotation that shows an orientation: 2 by pi, 3 by pi/2, 4 by -pi/2, anything else none.
osshim::AffineTransform OrientationRotation(int orientation);
// Undoes the rotation of `from`, then applies the one of `to`.
osshim::AffineTransform OrientationTransformBetween(int from, int to);
// Values read from outside: above 4 taken as 1.
int ClampOrientation(int orientation);
int GetInterfaceOrientation(const osshim::ViewController& controller);
// The orientation reached from `orientation` by a quarter-turn transform (any other rotation is a
// programming error). Orientations outside 1..4 are printed as unhandled and returned as they are.
int OrientationAfterTransform(int orientation, const osshim::AffineTransform& transform);
// Turns a view so it shows `orientation` inside its controller; width and height swap on a
// quarter turn.
void ApplyOrientationToView(const osshim::ViewController& controller, osshim::View& view, int orientation);
