/*
 * Tests a box or a sphere against planes four at a time. BuildPlaneBlocks first regroups the
 * planes by component and pads the last block; its return value is then the paddedCount that the
 * two tests divide by 4 to get their number of blocks. The tests exist twice, with SSE2 intrinsics
 * and as plain loops, and the preprocessor picks one pair. Both stop at the first block in which
 * some plane has the whole shape behind it.
 */
#include "Runtime/Core/Math/PlaneBlocks.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Sphere.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

int BuildPlaneBlocks(const Plane* planes, int count, PlaneBlock* outBlocks)
{
    if (count < 1)
        return 0;
    for (int group = 0; group < count; group += 4)
    {
        PlaneBlock& block = outBlocks[group / 4];
        for (int lane = 0; lane < 4; ++lane)
        {
            // The index is clamped to the last plane. With 6 planes, the second block (group 4)
            // takes planes 4, 5, 5, 5.
            const Plane& plane = planes[std::min(group + lane, count - 1)];
            block.normalX[lane] = plane.m_Normal.x;
            block.normalY[lane] = plane.m_Normal.y;
            block.normalZ[lane] = plane.m_Normal.z;
            block.distance[lane] = plane.m_Distance;
        }
    }
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4: 5 gives 8, and 8 stays
    // 8.
    return (count + 3) & ~3;
}

#if defined(__SSE2__)

namespace
{
inline __m128 AbsPs(__m128 v)
{
    // Clears the sign bit of each lane, which is the absolute value of a float.
    return _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
}
} // namespace

bool IntersectAABBPlaneBlocks(const AABB& box, const PlaneBlock* blocks, int paddedCount)
{
    const __m128 cx = _mm_set1_ps(box.m_Center.x);
    const __m128 cy = _mm_set1_ps(box.m_Center.y);
    const __m128 cz = _mm_set1_ps(box.m_Center.z);
    const __m128 ex = _mm_set1_ps(box.m_Extent.x);
    const __m128 ey = _mm_set1_ps(box.m_Extent.y);
    const __m128 ez = _mm_set1_ps(box.m_Extent.z);
    for (int i = 0; i < paddedCount / 4; ++i)
    {
        const PlaneBlock& block = blocks[i];
        // _mm_load_ps needs a 16-byte aligned address. PlaneBlock's alignas(16) and its arrays of
        // 16 bytes each provide that for all four loads.
        const __m128 nx = _mm_load_ps(block.normalX);
        const __m128 ny = _mm_load_ps(block.normalY);
        const __m128 nz = _mm_load_ps(block.normalZ);
        __m128 d = _mm_load_ps(block.distance);
        d = _mm_add_ps(d, _mm_mul_ps(nx, cx));
        d = _mm_add_ps(d, _mm_mul_ps(ny, cy));
        d = _mm_add_ps(d, _mm_mul_ps(nz, cz));
        // Adding |n| * extent moves from the centre to the corner furthest along the normal. For
        // normal (1, 0, 0), distance -2 and a unit-extent box at the origin, d is -2 + 0 + 1 = -1,
        // so the box is rejected.
        d = _mm_add_ps(d, _mm_mul_ps(AbsPs(nx), ex));
        d = _mm_add_ps(d, _mm_mul_ps(AbsPs(ny), ey));
        d = _mm_add_ps(d, _mm_mul_ps(AbsPs(nz), ez));
        // The mask has one bit per lane, so nonzero means at least one plane rejects. The
        // comparison is strict: a box that just touches a plane from behind has d = 0 and is kept.
        if (_mm_movemask_ps(_mm_cmplt_ps(d, _mm_setzero_ps())) != 0)
            return false;
    }
    return true;
}

bool IntersectSpherePlaneBlocks(const Sphere& sphere, const PlaneBlock* blocks, int paddedCount)
{
    const __m128 cx = _mm_set1_ps(sphere.m_Center.x);
    const __m128 cy = _mm_set1_ps(sphere.m_Center.y);
    const __m128 cz = _mm_set1_ps(sphere.m_Center.z);
    const __m128 negRadius = _mm_set1_ps(-sphere.m_Radius);
    for (int i = 0; i < paddedCount / 4; ++i)
    {
        const PlaneBlock& block = blocks[i];
        __m128 d = _mm_load_ps(block.distance);
        d = _mm_add_ps(d, _mm_mul_ps(_mm_load_ps(block.normalX), cx));
        d = _mm_add_ps(d, _mm_mul_ps(_mm_load_ps(block.normalY), cy));
        d = _mm_add_ps(d, _mm_mul_ps(_mm_load_ps(block.normalZ), cz));
        // Rejects when the centre is more than one radius behind a plane; exactly one radius
        // behind still passes.
        if (_mm_movemask_ps(_mm_cmpgt_ps(negRadius, d)) != 0)
            return false;
    }
    return true;
}

#else

bool IntersectAABBPlaneBlocks(const AABB& box, const PlaneBlock* blocks, int paddedCount)
{
    for (int i = 0; i < paddedCount / 4; ++i)
    {
        const PlaneBlock& block = blocks[i];
        // Collects the verdict of all four lanes before deciding, like the mask in the SSE2
        // version.
        bool behind = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            const float nx = block.normalX[lane];
            const float ny = block.normalY[lane];
            const float nz = block.normalZ[lane];
            const float d = block.distance[lane] + nx * box.m_Center.x + ny * box.m_Center.y + nz * box.m_Center.z +
                            std::fabs(nx) * box.m_Extent.x + std::fabs(ny) * box.m_Extent.y +
                            std::fabs(nz) * box.m_Extent.z;
            behind |= d < 0.0f;
        }
        if (behind)
            return false;
    }
    return true;
}

bool IntersectSpherePlaneBlocks(const Sphere& sphere, const PlaneBlock* blocks, int paddedCount)
{
    for (int i = 0; i < paddedCount / 4; ++i)
    {
        const PlaneBlock& block = blocks[i];
        bool behind = false;
        for (int lane = 0; lane < 4; ++lane)
        {
            const float d = block.distance[lane] + block.normalX[lane] * sphere.m_Center.x +
                            block.normalY[lane] * sphere.m_Center.y + block.normalZ[lane] * sphere.m_Center.z;
            behind |= -sphere.m_Radius > d;
        }
        if (behind)
            return false;
    }
    return true;
}

#endif
