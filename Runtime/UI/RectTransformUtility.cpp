/*
 * Tests screen points against rectangles and snaps points and rectangles to a canvas's pixel grid.
 * The containment test carries the four corners into world space, then runs either a flat
 * quadrilateral test or a ray against two triangles. Snapping first picks a reference canvas, then
 * carries each point into that canvas's space, rounds it there and carries it back. Nothing is
 * kept between calls, so a result reflects the transforms as they stand at the call.
 */
#include "Runtime/UI/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Ray.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/UI/Canvas.h"

namespace UI
{
namespace
{
constexpr float kSnapMinimumW = 0.0000001f;

// Rectangle corners in rectangle space: bottom left, top left, top right, bottom right.
void RectangleCorners(const Rectf& rect, Vector3f (&corners)[4])
{
    // The order runs round the perimeter. The edge loops join neighbouring indices and the ray
    // test splits along the 0-2 diagonal, so swapping two corners would break both.
    corners[0] = Vector3f(rect.x, rect.y, 0.0f);
    corners[1] = Vector3f(rect.x, rect.y + rect.height, 0.0f);
    corners[2] = Vector3f(rect.x + rect.width, rect.y + rect.height, 0.0f);
    corners[3] = Vector3f(rect.x + rect.width, rect.y, 0.0f);
}

// Squared: only whether it is zero matters, and a square root is zero exactly when its argument is.
float SquaredDistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const Vector2f ab(b.x - a.x, b.y - a.y);
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    float t = 0.0f;
    // A zero-length edge leaves t at 0, which avoids dividing by zero and measures to the point a.
    // With p (5,3), a (0,0), b (4,0), t is 20/16 clamped to 1 and the result 1 + 9 = 10.
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / lengthSquared, 0.0f, 1.0f);
    const float dx = p.x - (a.x + ab.x * t);
    const float dy = p.y - (a.y + ab.y * t);
    return dx * dx + dy * dy;
}

// Even-odd crossings over the quadrilateral's four edges, then the edges themselves. A point outside the
// corners' bounding box is neither (the common case when one point is tested against many rectangles).
bool QuadContainsPoint(const Vector3f (&corners)[4], const Vector2f& p)
{
    // Given a braced list, std::minmax returns values rather than references, so the bounds
    // outlive the list.
    const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY)
        return false;
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const Vector3f& a = corners[i];
        const Vector3f& b = corners[j];
        // The first comparison is true only if the edge's ends differ in y, so the division cannot
        // be by zero. For a square from 0 to 10 and p (5,5), only the edge at x = 10 flips the
        // flag.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    if (inside)
        return true;
    // The strict comparison above misses some borders: (10,5) on that square flips nothing, but
    // its distance to the right edge is exactly 0.
    for (int i = 0, j = 3; i < 4; j = i++)
        if (SquaredDistanceToSegment(p, Vector2f(corners[j].x, corners[j].y), Vector2f(corners[i].x, corners[i].y)) ==
            0.0f)
            return true;
    return false;
}

Vector3f MultiplyPointProjected(const Matrix4x4f& m, const Vector3f& p)
{
    const Vector4f h = m.MultiplyVector4(Vector4f(p.x, p.y, p.z, 1.0f));
    // A w this close to zero yields the origin instead of a huge or infinite quotient.
    if (std::fabs(h.w) <= kSnapMinimumW)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(h.x / h.w, h.y / h.w, h.z / h.w);
}

// The outermost of the unbroken run of pixel-perfect canvases from `canvas` up.
const Canvas& PixelPerfectReference(const Canvas& canvas)
{
    const Canvas* reference = &canvas;
    // The walk stops at the first parent that is not pixel-perfect, even if one further up is. The
    // starting canvas is not checked here; SnappingReference does that.
    while (reference->GetParentCanvas() != nullptr && reference->GetParentCanvas()->GetPixelPerfect())
        reference = reference->GetParentCanvas();
    return *reference;
}

// The reference canvas's rect transform when snapping applies, else null.
RectTransform* SnappingReference(const Transform* transform, const Canvas* canvas)
{
    // The zero test also protects SnapPoint, which divides by this scale.
    if (transform == nullptr || canvas == nullptr || canvas->GetRenderMode() == kWorldSpace ||
        canvas->GetScaleFactor() == 0.0f || !canvas->GetPixelPerfect())
        return nullptr;
    return PixelPerfectReference(*canvas).GetRectTransform();
}

Vector2f SnapPoint(const Vector2f& point, const Transform& transform, RectTransform& reference, float scale)
{
    // The product applies right to left: local space to world, then world to the reference's
    // space.
    Matrix4x4f toReference = reference.GetWorldToLocalMatrix();
    toReference *= transform.GetLocalToWorldMatrix();
    // A singular matrix inverts to zeros: the point then snaps back to the origin.
    Matrix4x4f fromReference;
    static_cast<void>(toReference.Invert(fromReference));
    const Rectf origin = reference.GetRect();
    Vector3f p = MultiplyPointProjected(toReference, Vector3f(point.x, point.y, 0.0f));
    // Rounding is relative to the reference rectangle's x and y, in steps of 1/scale. With scale
    // 2, origin -100 and p.x -49.7, 100.6 rounds to 101 and gives -49.5.
    p.x = origin.x + std::floor(scale * (p.x - origin.x) + 0.5f) / scale;
    p.y = origin.y + std::floor(scale * (p.y - origin.y) + 0.5f) / scale;
    const Vector3f back = MultiplyPointProjected(fromReference, p);
    return Vector2f(back.x, back.y);
}
} // namespace

bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2f& screenPoint, const Camera* camera)
{
    if (rect == nullptr)
        return false;
    Vector3f corners[4];
    RectangleCorners(rect->GetRect(), corners);
    const Matrix4x4f toWorld = rect->GetLocalToWorldMatrix();
    for (Vector3f& corner : corners)
        corner = toWorld.MultiplyPoint3(corner);
    // Without a camera the corners' world x and y are compared directly with the screen point, and
    // z is ignored.
    if (camera == nullptr)
        return QuadContainsPoint(corners, screenPoint);
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    return IntersectRayTriangle(ray, corners[0], corners[1], corners[2]) ||
           IntersectRayTriangle(ray, corners[0], corners[2], corners[3]);
}

Vector2f PixelAdjustPoint(const Vector2f& point, const Transform* transform, const Canvas* canvas)
{
    RectTransform* reference = SnappingReference(transform, canvas);
    if (reference == nullptr)
        return point;
    return SnapPoint(point, *transform, *reference, canvas->GetScaleFactor());
}

Rectf PixelAdjustRect(RectTransform* rect, const Canvas* canvas)
{
    if (rect == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const Rectf r = rect->GetRect();
    RectTransform* reference = SnappingReference(rect, canvas);
    if (reference == nullptr)
        return r;
    const float scale = canvas->GetScaleFactor();
    // Each midpoint supplies one coordinate, and the size comes from the snapped edges instead of
    // being rounded itself. With aligned spaces, origin 0 and scale 1, x 0.4 and width 10.2 give
    // edges 0 and 11, so the width becomes 11.
    const Vector2f left = SnapPoint(Vector2f(r.x, r.y + r.height * 0.5f), *rect, *reference, scale);
    const Vector2f bottom = SnapPoint(Vector2f(r.x + r.width * 0.5f, r.y), *rect, *reference, scale);
    const Vector2f right = SnapPoint(Vector2f(r.x + r.width, r.y + r.height * 0.5f), *rect, *reference, scale);
    const Vector2f top = SnapPoint(Vector2f(r.x + r.width * 0.5f, r.y + r.height), *rect, *reference, scale);
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}
} // namespace UI
