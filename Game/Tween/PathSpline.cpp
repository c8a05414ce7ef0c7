// The path curve and the class-wide spline functions: control points with mirrored (or, for a closed
// path, wrapped) ends, the Catmull-Rom evaluation, the sampled length and placement on a path. Each
// public call makes its control points afresh; nothing is kept between calls.

#include "Game/Tween/PathSpline.h"

#include <cstdint>
#include <cstring>

#include "Game/Model/Base/Checked.h"
#include "Game/Tween/TweenEngine.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using VantoEngine::Vector3;
using SplinePoints = scriptrt::TypedArray<Vector3>;
using SplineTransforms = scriptrt::TypedArray<VantoEngine::Transform*>;

SplinePoints& SplineArray(SplinePoints* points)
{
    if (points == nullptr)
        VantoEngine::RaiseNullReference();
    return *points;
}

// The curve through c[1] … c[m − 2] at t, each of the m − 3 sections an equal share of t. The section
// index is checked, so a t below 0 or too few points end in the index-out-of-range error.
Vector3 CatmullRomPoint(SplinePoints& c, float t)
{
    const auto sections = static_cast<int32_t>(c.Length()) - 3;
    const int32_t i =
        VantoEngine::Mathf::Min(VantoEngine::Mathf::FloorToInt(t * static_cast<float>(sections)), sections - 1);
    const float u = t * static_cast<float>(sections) - static_cast<float>(i);
    const Vector3 a = Checked::At(c, i);
    const Vector3 b = Checked::At(c, int64_t{i} + 1);
    const Vector3 d = Checked::At(c, int64_t{i} + 2);
    const Vector3 e = Checked::At(c, int64_t{i} + 3);
    return 0.5f * (((-a + 3.0f * b) - 3.0f * d + e) * (u * u * u) + (((2.0f * a - 5.0f * b) + 4.0f * d) - e) * (u * u) +
                   (-a + d) * u + 2.0f * b);
}

Vector3 SplinePathPoint(SplinePoints* path, float t)
{
    return CatmullRomPoint(*TweenEngine::BuildSplinePoints(path), t);
}

void SplinePlace(VantoEngine::Transform* transform, SplinePoints* path, float t)
{
    if (transform == nullptr)
        VantoEngine::RaiseNullReference();
    transform->set_position(SplinePathPoint(path, t));
}

VantoEngine::Transform* SplineObjectTransform(VantoEngine::GameObject* target)
{
    if (target == nullptr)
        VantoEngine::RaiseNullReference();
    return target->get_transform();
}
} // namespace

SplinePoints* PathPositions(SplineTransforms* path)
{
    if (path == nullptr)
        VantoEngine::RaiseNullReference();
    SplinePoints* points = scriptrt::NewArray<Vector3>(path->Length());
    for (size_t i = 0; i < path->Length(); ++i)
    {
        VantoEngine::Transform* transform = (*path)[i];
        if (transform == nullptr)
            VantoEngine::RaiseNullReference();
        (*points)[i] = transform->get_position();
    }
    return points;
}

PathSpline* PathSpline::New(scriptrt::TypedArray<Vector3>* controlPoints)
{
    SplinePoints& given = SplineArray(controlPoints);
    auto* spline = static_cast<PathSpline*>(scriptrt::ObjectNew(StaticClass()));
    spline->points = scriptrt::NewArray<Vector3>(given.Length());
    std::memcpy(spline->points->Data(), given.Data(), given.Length() * sizeof(Vector3));
    return spline;
}

Vector3 PathSpline::PointAt(float t)
{
    return CatmullRomPoint(SplineArray(points), t);
}

SplinePoints* TweenEngine::BuildSplinePoints(SplinePoints* path)
{
    SplinePoints& given = SplineArray(path);
    const auto n = static_cast<int64_t>(given.Length());
    SplinePoints* made = scriptrt::NewArray<Vector3>(given.Length() + 2);
    SplinePoints& c = *made;
    std::memcpy(&c[1], given.Data(), given.Length() * sizeof(Vector3));
    Checked::At(c, 0) = Checked::At(c, 1) + (Checked::At(c, 1) - Checked::At(c, 2));
    Checked::At(c, n + 1) = Checked::At(c, n) + (Checked::At(c, n) - Checked::At(c, n - 1));
    // A closed path: each end takes the point beyond the joint on the other side of the loop, so the
    // curve runs smoothly through it.
    if (c[1] == c[static_cast<size_t>(n)])
    {
        c[0] = c[static_cast<size_t>(n - 1)];
        c[static_cast<size_t>(n + 1)] = c[2];
    }
    return made;
}

Vector3 TweenEngine::SplinePoint(SplinePoints* controlPoints, float t)
{
    return CatmullRomPoint(SplineArray(controlPoints), t);
}

float TweenEngine::MeasurePath(SplinePoints* points)
{
    SplinePoints& c = *BuildSplinePoints(points);
    const int32_t steps = static_cast<int32_t>(points->Length()) * kPathSamplesPerPoint;
    Vector3 previous = CatmullRomPoint(c, 0.0f);
    float length = 0.0f;
    for (int32_t k = 1; k <= steps; ++k)
    {
        const Vector3 point = CatmullRomPoint(c, static_cast<float>(k) / static_cast<float>(steps));
        length += Vector3::Distance(previous, point);
        previous = point;
    }
    return length;
}

float TweenEngine::MeasurePath(SplineTransforms* path)
{
    return MeasurePath(PathPositions(path));
}

Vector3 TweenEngine::PathPointAt(SplinePoints* path, float t)
{
    return SplinePathPoint(path, t);
}

Vector3 TweenEngine::PathPointAt(SplineTransforms* path, float t)
{
    return SplinePathPoint(PathPositions(path), t);
}

void TweenEngine::PlaceOnPath(VantoEngine::GameObject* target, SplinePoints* path, float t)
{
    SplinePlace(SplineObjectTransform(target), path, t);
}

void TweenEngine::PlaceOnPath(VantoEngine::GameObject* target, SplineTransforms* path, float t)
{
    VantoEngine::Transform* transform = SplineObjectTransform(target);
    SplinePlace(transform, PathPositions(path), t);
}

void TweenEngine::PlaceOnPath(VantoEngine::Transform* target, SplinePoints* path, float t)
{
    SplinePlace(target, path, t);
}

void TweenEngine::PlaceOnPath(VantoEngine::Transform* target, SplineTransforms* path, float t)
{
    SplinePlace(target, PathPositions(path), t);
}

SCRIPTRT_CLASS(PathSpline, "Game.dll", "Game", "PathSpline", scriptrt::ManagedObject)
{
    c.AddField("points", &PathSpline::points);
    c.AddMethod<&PathSpline::PointAt>("PointAt");
}
} // namespace Game
