#pragma once

// The curve of a path move: a uniform Catmull-Rom spline over its own copy of the control points (the
// path's points with one made-up point at each end), evaluated by the path step. The class-wide spline
// functions of TweenEngine (BuildSplinePoints, SplinePoint, MeasurePath, PathPointAt, PlaceOnPath) live
// in PathSpline.cpp beside it and share its evaluation; the debug drawing of paths in PathDrawing.cpp.

#include <cstdint>

#include "ScriptingAPI/Math/Vector3.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class Transform;
}

namespace Game
{
// Curve samples per point of a path: its length is measured, and it is drawn, in this many chords per
// point.
constexpr int32_t kPathSamplesPerPoint = 20;

// The world positions of a path of transforms, in order, in a new array. A null path or element: the
// null-reference error.
scriptrt::TypedArray<VantoEngine::Vector3>* PathPositions(scriptrt::TypedArray<VantoEngine::Transform*>* path);

class PathSpline : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(PathSpline)
public:
    // A curve over a copy of the control points (at least four for the curve to be evaluated).
    static PathSpline* New(scriptrt::TypedArray<VantoEngine::Vector3>* controlPoints);

    // The point at fraction t of the curve: control point 1 at 0, the second-last at 1. Fewer than four
    // control points or a t below 0: the index-out-of-range error.
    VantoEngine::Vector3 PointAt(float t);

    scriptrt::TypedArray<VantoEngine::Vector3>* points = nullptr;
};
} // namespace Game
