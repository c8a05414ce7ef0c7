/*
 * Turns matrices into corner points and derives slices, bounding spheres and box-clipped point
 * sets from a frustum's eight corners. The functions share no state but rely on one corner order,
 * in which corners i and i + 4 are the two ends of the same side edge. ClipFrustumToBox and
 * ExtrudeFrustumInBox both run ClipFrustumFacesToBox, which passes the faces back and forth
 * between two caller-owned FaceLists, one box plane at a time. Both then append to the output
 * array, and the extrusion also casts a ray from each clipped point to the box wall.
 */
#include "Runtime/Core/Math/Frustum.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/PolygonClipping.h"

namespace
{
constexpr float kProjectionEpsilon = 1e-7f;

// Ping-pong face list of the frustum clipping. The frustum has six quads, each clipping pass
// adds at most one cap, and a convex face grows by at most one vertex per pass.
struct FaceList
{
    // Far above the need: six quads plus a cap from each of the first five passes make at most 11
    // faces.
    static constexpr int kMaxFaces = 128;
    static constexpr int kMaxVertices = 256;

    int faceCount = 0;
    int vertexCount = 0;
    // Faces lie back to back in vertices, so a start index and a size describe one, and zeroing
    // both counts empties the list.
    int faceStart[kMaxFaces];
    int faceSize[kMaxFaces];
    Vector3f vertices[kMaxVertices];

    void AddFace(const Vector3f* points, int count)
    {
        VANTO_ASSERT(faceCount < kMaxFaces && vertexCount + count <= kMaxVertices);
        faceStart[faceCount] = vertexCount;
        faceSize[faceCount] = count;
        ++faceCount;
        for (int i = 0; i < count; ++i)
            vertices[vertexCount++] = points[i];
    }
};

// Where the ray from point along direction leaves the box, when it meets it. Slabs are
// tested z, y, x.
bool RayExitFromBox(const Vector3f& point, const Vector3f& direction, const MinMaxAABB& box, Vector3f& outExit)
{
    // Starting at 0 rejects a box that lies wholly behind the point.
    float tMin = 0.0f;
    float tMax = 1e30f;
    for (int axis = 2; axis >= 0; --axis)
    {
        const float d = direction[axis];
        const float p = point[axis];
        // Dividing by a component this small would give huge or NaN distances. A ray parallel to
        // the slab cannot leave through it, so it just has to start between the two faces.
        if (std::fabs(d) <= 1e-10f)
        {
            if (p < box.m_Min[axis] || p > box.m_Max[axis])
                return false;
            continue;
        }
        // A negative component meets the max face first, hence the swap. With p = 0.5, d = -1 and
        // a slab from -4 to 4, t1 is 4.5 and t2 is -3.5; after the swap the ray leaves at distance
        // 4.5, where the coordinate is -4.
        float t1 = (box.m_Min[axis] - p) / d;
        float t2 = (box.m_Max[axis] - p) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax)
            return false;
    }
    outExit = point + direction * tMax;
    return true;
}
} // namespace

Vector3f ProjectPoint(const Matrix4x4f& matrix, const Vector3f& point)
{
    const Vector4f p = matrix.MultiplyVector4(Vector4f(point, 1.0f));
    if (std::fabs(p.w) <= kProjectionEpsilon)
        return Vector3f::zero;
    return Vector3f(p.x / p.w, p.y / p.w, p.z / p.w);
}

void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[8])
{
    static constexpr float kQuadX[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
    static constexpr float kQuadY[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 8; ++i)
    {
        // For i = 6 the low two bits pick quad corner 2, (+1, +1), and 6 is not below 4, so z is
        // +1.
        const Vector3f clip(kQuadX[i & 3], kQuadY[i & 3], i < 4 ? -1.0f : 1.0f);
        outCorners[i] = ProjectPoint(clipToWorld, clip);
    }
}

// Interpolates positions linearly along the four side edges, so a fraction is a share of the edge
// and not of clip-space z: between depths 1 and 11, 0.5 lands at depth 6. Both ends of an edge are
// copied before either output is written, so corners and outCorners may be the same array.
void SliceFrustumCorners(const Vector3f corners[8], Vector3f outCorners[8], float a, float b)
{
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f nearCorner = corners[i];
        const Vector3f farCorner = corners[i + 4];
        outCorners[i] = nearCorner * (1.0f - a) + farCorner * a;
        outCorners[i + 4] = nearCorner * (1.0f - b) + farCorner * b;
    }
}

void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    // Two corners of each quad stand for all eight: in a frustum symmetric about its axis, a
    // centre on that axis is as far from the unlisted corners as from the listed ones of the same
    // quad.
    const Vector3f points[4] = {corners[0], corners[3], corners[5], corners[7]};

    // The sphere on one diagonal, when it holds the other diagonal's ends too.
    auto tryDiameter = [&](int endA, int endB, int otherA, int otherB)
    {
        const Vector3f center = (points[endA] + points[endB]) * 0.5f;
        const float radiusSq = SqrMagnitude(points[endA] - center);
        if (SqrMagnitude(points[otherA] - center) > radiusSq || SqrMagnitude(points[otherB] - center) > radiusSq)
            return false;
        outCenter = center;
        outRadius = std::sqrt(radiusSq);
        return true;
    };
    // Entries 2 and 3 are corners 5 and 7, the far quad's diagonal. With a far half-extent of 10
    // at depth 10 and the near quad close to the apex, the squared radius is 200 and the near
    // corners lie at about 100, so that sphere is taken. A cube of half-size 1 has 6 against 2 and
    // goes on to the circumsphere.
    if (tryDiameter(2, 3, 0, 1) || tryDiameter(0, 1, 2, 3))
        return;
    CircumsphereOfFourPoints(points, outCenter, outRadius);
}

void CircumsphereOfFourPoints(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    float sq[4];
    for (int i = 0; i < 4; ++i)
        sq[i] = SqrMagnitude(points[i]);
    const Vector3f* p = points;

    const Matrix4x4f aMatrix(p[0].x, p[0].y, p[0].z, 1.0f, p[1].x, p[1].y, p[1].z, 1.0f, p[2].x, p[2].y, p[2].z, 1.0f,
                             p[3].x, p[3].y, p[3].z, 1.0f);
    const Matrix4x4f dxMatrix(sq[0], p[0].y, p[0].z, 1.0f, sq[1], p[1].y, p[1].z, 1.0f, sq[2], p[2].y, p[2].z, 1.0f,
                              sq[3], p[3].y, p[3].z, 1.0f);
    const Matrix4x4f dyMatrix(p[0].x, sq[0], p[0].z, 1.0f, p[1].x, sq[1], p[1].z, 1.0f, p[2].x, sq[2], p[2].z, 1.0f,
                              p[3].x, sq[3], p[3].z, 1.0f);
    const Matrix4x4f dzMatrix(p[0].x, p[0].y, sq[0], 1.0f, p[1].x, p[1].y, sq[1], 1.0f, p[2].x, p[2].y, sq[2], 1.0f,
                              p[3].x, p[3].y, sq[3], 1.0f);
    // Here the squares stand in front instead of replacing the column of ones. Moving them there
    // takes three column swaps, which flips the sign, so this determinant over a is |c|² - r² and
    // is subtracted from |c|² below.
    const Matrix4x4f cMatrix(sq[0], p[0].x, p[0].y, p[0].z, sq[1], p[1].x, p[1].y, p[1].z, sq[2], p[2].x, p[2].y,
                             p[2].z, sq[3], p[3].x, p[3].y, p[3].z);

    const double a = aMatrix.GetDeterminant();
    const double scale = 0.5 / a;
    outCenter = Vector3f(static_cast<float>(dxMatrix.GetDeterminant() * scale),
                         static_cast<float>(dyMatrix.GetDeterminant() * scale),
                         static_cast<float>(dzMatrix.GetDeterminant() * scale));
    outRadius = std::sqrt(SqrMagnitude(outCenter) - static_cast<float>(cMatrix.GetDeterminant() / a));
}

void GetPyramidCorners(const Matrix4x4f& matrix, Vector3f outCorners[5], float range, float scale)
{
    const float s = range / scale;
    const Vector3f x = matrix.GetAxisX() * s;
    const Vector3f y = matrix.GetAxisY() * s;
    const Vector3f apex = matrix.GetPosition();
    const Vector3f base = apex + matrix.GetAxisZ() * range;
    outCorners[0] = apex;
    outCorners[1] = base - x - y;
    outCorners[2] = base + x - y;
    outCorners[3] = base + x + y;
    outCorners[4] = base - x + y;
}

namespace
{
// The faces of the frustum clipped to the box, each clipping pass closing the cut with a cap face. Answers the
// list holding the result.
const FaceList& ClipFrustumFacesToBox(const Vector3f corners[8], const MinMaxAABB& box, FaceList (&lists)[2])
{
    // Near, far, left, right, bottom and top, as seen in clip space. The six quads are wound the
    // same way relative to the inside, so reordering the indices of one would break that.
    static constexpr int kFaceIndices[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4},
                                               {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};
    // The normals point into the box: y - min.y and max.y - y are both positive between the two y
    // faces.
    const Plane boxPlanes[6] = {
        Plane(Vector3f(0.0f, 1.0f, 0.0f), -box.m_Min.y), Plane(Vector3f(0.0f, -1.0f, 0.0f), box.m_Max.y),
        Plane(Vector3f(1.0f, 0.0f, 0.0f), -box.m_Min.x), Plane(Vector3f(-1.0f, 0.0f, 0.0f), box.m_Max.x),
        Plane(Vector3f(0.0f, 0.0f, 1.0f), -box.m_Min.z), Plane(Vector3f(0.0f, 0.0f, -1.0f), box.m_Max.z),
    };

    lists[0].faceCount = 0;
    lists[0].vertexCount = 0;
    for (const auto& face : kFaceIndices)
    {
        const Vector3f quad[4] = {corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]};
        lists[0].AddFace(quad, 4);
    }

    int current = 0;
    for (int planeIndex = 0; planeIndex < 6; ++planeIndex)
    {
        const FaceList& source = lists[current];
        FaceList& target = lists[current ^ 1];
        target.faceCount = 0;
        target.vertexCount = 0;
        // Crossing points gathered from the faces in this pass. The caps built from them carry the
        // result when the box lies strictly inside the frustum: the six original faces are then
        // clipped away, and without caps nothing would be left.
        Vector3f capPoints[FaceList::kMaxVertices];
        int capCount = 0;
        for (int face = 0; face < source.faceCount; ++face)
        {
            const int size = source.faceSize[face];
            Vector3f clipped[FaceList::kMaxVertices + FaceList::kMaxVertices / 2];
            int clippedCount = 0;
            // The cap buffer holds at most one crossing per source vertex.
            if (ClipPolygonAgainstPlane(size, source.vertices + source.faceStart[face], boxPlanes[planeIndex],
                                        clippedCount, clipped, capCount, capPoints))
            {
                target.AddFace(clipped, clippedCount);
            }
        }
        // The last plane's cap is not needed: nothing is clipped after it, and its points are the clipped faces'.
        if (planeIndex < 5 && capCount > 0)
            target.AddFace(capPoints, capCount);
        current ^= 1;
    }
    return lists[current];
}
} // namespace

void ClipFrustumToBox(const Vector3f corners[8], const MinMaxAABB& box, dynamic_array<Vector3f>& outPoints)
{
    FaceList lists[2];
    // The result refers into lists, so lists has to outlive its use.
    const FaceList& result = ClipFrustumFacesToBox(corners, box, lists);
    if (result.faceCount == 0)
        return;
    outPoints.reserve(outPoints.size() + static_cast<size_t>(result.vertexCount));
    for (int i = 0; i < result.vertexCount; ++i)
        outPoints.push_back(result.vertices[i]);
}

void ExtrudeFrustumInBox(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                         dynamic_array<Vector3f>& outPoints)
{
    FaceList lists[2];
    const FaceList& result = ClipFrustumFacesToBox(corners, box, lists);
    if (result.faceCount == 0)
        return;

    outPoints.reserve(outPoints.size() + 2 * static_cast<size_t>(result.vertexCount));
    const Vector3f towardsLight = -direction;
    for (int i = 0; i < result.vertexCount; ++i)
    {
        // Refers into the face list and not into outPoints, so the appends below cannot invalidate
        // it.
        const Vector3f& point = result.vertices[i];
        outPoints.push_back(point);
        Vector3f exit;
        // If the ray test reports a miss, the point is appended without a partner.
        if (RayExitFromBox(point, towardsLight, box, exit))
            outPoints.push_back(exit);
    }
}
