/*
 * Turns a polyline into the vertices of one triangle strip. BuildLineRibbon takes a single scratch
 * block, PrepareLineRibbon maps the points into build space and fills the lengths, sides and
 * mitres, and the build loop then walks the points once, widening each into pairs that leave
 * through WriteRibbonVertex. All widening happens in build space; the output matrix is applied
 * last, vertex by vertex. LineRibbonVertexCount mirrors the number of pairs the loop and WriteCap
 * write, so a change to one needs the same change to the other.
 */
#include "Runtime/Graphics/LineRibbon.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Math/Float4.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/LineParameters.h"

namespace
{
// Compared with squared lengths, so a segment shorter than 0.001 counts as having no direction of
// its own.
constexpr float kShortSquared = 0.000001f;
constexpr float kPi = 3.14159265358979323846f;

// Sums all four lanes. For the difference of two points the w lane adds nothing as long as the
// matrix gave both the same w, which leaves the squared 3D length.
float Dot4(float4 a, float4 b)
{
    const float4 p = a * b;
    return p[0] + p[1] + p[2] + p[3];
}

// The unit vector along (x, y); false when it has no direction.
bool Normalise(float x, float y, Vector2f& out)
{
    const float lengthSquared = x * x + y * y;
    // The negated comparison also catches NaN, and the second test catches a sum that overflowed
    // to infinity. out keeps its old value in both cases.
    if (!(lengthSquared > 1e-30f) || !std::isfinite(lengthSquared))
        return false;
    const float inverse = 1.0f / std::sqrt(lengthSquared);
    out = Vector2f(x * inverse, y * inverse);
    return true;
}

// (x, y) turned counter-clockwise by angle.
Vector2f Rotate(Vector2f v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector2f(v.x * c - v.y * s, v.x * s + v.y * c);
}

// At least 0.01 in magnitude, keeping the sign, so a point at the build-space origin still has a line of
// sight.
float AwayFromZero(float value)
{
    // Zero becomes 0.01, -0.003 becomes -0.01 and 5 stays 5.
    return value < 0.0f ? std::min(value, -0.01f) : std::max(value, 0.01f);
}

// One block holds four arrays: 3 points need 12 + 3 floats, 3 sides and 1 mitre. The count must be
// at least 2, or the unsigned count - 2 wraps round.
size_t ScratchBytes(size_t count)
{
    return count * (4 * sizeof(float) + sizeof(float) + sizeof(Vector2f)) + (count - 2) * sizeof(Vector2f);
}

// One point ready for widening: its build-space position, the colour and u shared by all its
// vertices, and h, half the ribbon's width there.
struct RibbonPoint
{
    float x, y, z;
    ColorRGBA32 color;
    float u;
    float h;
};

// Fans half a circle round the end point as q + 2 pairs of rim and centre. With q = 1 the step is
// a quarter turn and the rim stands at 0, 90 and 180 degrees from side, with v going 0, 0.5, 1.
void WriteCap(LineRibbonVertex*& cursor, const Matrix4x4f& output, const RibbonPoint& p, Vector2f side, int q,
              bool endCap)
{
    // Decides both the turning direction and the order within each pair. At z of zero or less the
    // start cap turns counter-clockwise with the rim first, the end cap clockwise with the centre
    // first.
    const bool flip = endCap != (p.z > 0.0f);
    const float step = (flip ? -kPi : kPi) / static_cast<float>(q + 1);
    for (int k = 0; k <= q + 1; ++k)
    {
        const Vector2f r = Rotate(side, static_cast<float>(k) * step);
        const float rx = p.x + p.h * r.x;
        const float ry = p.y + p.h * r.y;
        const float v = static_cast<float>(k) / static_cast<float>(q + 1);
        if (flip)
        {
            WriteRibbonVertex(cursor, output, p.x, p.y, p.z, p.color, p.u, 0.5f);
            WriteRibbonVertex(cursor, output, rx, ry, p.z, p.color, p.u, v);
        }
        else
        {
            WriteRibbonVertex(cursor, output, rx, ry, p.z, p.color, p.u, v);
            WriteRibbonVertex(cursor, output, p.x, p.y, p.z, p.color, p.u, 0.5f);
        }
    }
}
} // namespace

// An interior point with c corner vertices gets c + 1 pairs, hence the extra 2 * c for each. For 5
// points, 4 corner and 1 cap vertices: 10 + 24 + 12 = 46. Negative counts are taken as zero.
size_t LineRibbonVertexCount(size_t count, int32_t cornerVertices, int32_t capVertices)
{
    const size_t corners = static_cast<size_t>(std::max(cornerVertices, 0));
    const size_t caps = capVertices > 0 ? 2 * 2 * (static_cast<size_t>(capVertices) + 2) : 0;
    return 2 * count + 2 * (count - 2) * corners + caps;
}

Vector2f MitreOffset(Vector2f a, Vector2f b)
{
    // Each offset edge runs through the tip of its offset at right angles to it, so its slope is
    // -x / y. For a horizontal offset y is 0 and the quotient infinite; the clamp keeps the
    // arithmetic below finite.
    const float s1 = std::clamp(-a.x / a.y, -100000.0f, 100000.0f);
    const float s2 = std::clamp(-b.x / b.y, -100000.0f, 100000.0f);
    // Equal slopes mean parallel edges, which never meet; leaving here also keeps s1 - s2 from
    // being a zero divisor.
    if (std::fabs(s1 - s2) < 0.00001f)
        return a;
    const float c1 = a.y - s1 * a.x;
    const float c2 = b.y - s2 * b.x;
    const float x = (c2 - c1) / (s1 - s2);
    const float y = c1 + s1 * x;
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float sx = a.x + b.x, sy = a.y + b.y;
    // The weight is full once both a - b and a + b have a squared length of 0.02, about 8 degrees
    // away from straight or reversed. Below that it falls smoothly to 0, so the corner doesn't
    // jump as a line bends.
    const float w = std::min(std::clamp(50.0f * (dx * dx + dy * dy), 0.0f, 1.0f),
                             std::clamp(50.0f * (sx * sx + sy * sy), 0.0f, 1.0f));
    return Vector2f(a.x + (x - a.x) * w, a.y + (y - a.y) * w);
}

void PrepareLineRibbon(LineRibbonScratch& scratch, float& totalLength, const Matrix4x4f& buildMatrix,
                       const Vector3f* points)
{
    const int64_t n = scratch.count;
    VANTO_ASSERT(n >= 2);
    float* const built = scratch.points;
    const Float4Matrix m = LoadFloat4Matrix(buildMatrix);
    for (int64_t i = 0; i < n; ++i)
        Float4Store(built + 4 * i, m.c0 * points[i].x + m.c1 * points[i].y + m.c2 * points[i].z + m.c3);
    auto point = [built](int64_t i) { return Float4Load(built + 4 * i); };

    float total = 0.0f;
    // Stands in for the direction until some segment is long enough to give one.
    float4 lastGood = float4{1.0f, 0.0f, 0.0f, 0.0f};
    bool anySide = false;
    for (int64_t j = 0; j < n; ++j)
    {
        // Point 0 has no segment ending at it, so it borrows the one to point 1.
        const int64_t k = std::max<int64_t>(j, 1);
        float4 d = point(k - 1) - point(k);
        float lengthSquared = Dot4(d, d);
        if (j >= 1)
        {
            const float length = std::sqrt(lengthSquared);
            scratch.segmentLengths[j] = length;
            total += length;
        }
        else
            scratch.segmentLengths[0] = 0.0f;
        // The length is already stored, so trying the following segment changes only the
        // direction. k < n - 1 keeps point(k + 1) inside the array.
        if (lengthSquared < kShortSquared && k < n - 1)
        {
            d = point(k) - point(k + 1);
            lengthSquared = Dot4(d, d);
        }
        if (lengthSquared < kShortSquared)
            d = lastGood;
        else
            lastGood = d;

        float sx, sy;
        if (scratch.alignment == LineParameters::kFaceLocalXY)
        {
            // d points backwards along the line, so this is the left-hand normal of travel: for a
            // line along +x, d is (-1, 0) and the side (0, 1).
            sx = d[1];
            sy = -d[0];
        }
        else
        {
            const float4 p = point(j);
            const float vx = AwayFromZero(p[0]), vy = AwayFromZero(p[1]), vz = AwayFromZero(p[2]);
            // The x and y of the cross product of the line of sight with d, which is perpendicular
            // to both.
            sx = d[2] * vy - d[1] * vz;
            sy = d[0] * vz - d[2] * vx;
        }
        // A segment along the line of sight has no side: marked here, filled from a neighbour below.
        if (Normalise(sx, sy, scratch.sides[j]))
            anySide = true;
        else
            scratch.sides[j] = Vector2f(0.0f, 0.0f);
    }

    // Sides without a direction take the previous point's; those before the first good one take it.
    const Vector2f none(0.0f, 0.0f);
    int64_t firstGood = 0;
    while (firstGood < n && scratch.sides[firstGood] == none)
        ++firstGood;
    // Without any side firstGood has run to n, so the entry must not be read.
    const Vector2f fallback = anySide ? scratch.sides[firstGood] : Vector2f(0.0f, 1.0f);
    for (int64_t j = 0; j < n; ++j)
    {
        if (!(scratch.sides[j] == none))
            continue;
        // Going upwards, the entry before is already filled, so a run of missing sides copies one
        // value along.
        scratch.sides[j] = j > firstGood ? scratch.sides[j - 1] : fallback;
    }

    for (int64_t i = 1; i + 1 < n; ++i)
    {
        // Side i belongs to the segment arriving at point i, side i + 1 to the one leaving it.
        // Negating both makes the mitre point to the v 1 edge.
        const Vector2f a(-scratch.sides[i].x, -scratch.sides[i].y);
        const Vector2f b(-scratch.sides[i + 1].x, -scratch.sides[i + 1].y);
        Vector2f mitre = MitreOffset(a, b);
        const float lengthSquared = mitre.x * mitre.x + mitre.y * mitre.y;
        // Limits the mitre to 4 half-widths; 16 is that length squared.
        if (lengthSquared > 16.0f)
        {
            const float scale = 4.0f / std::sqrt(lengthSquared);
            mitre = Vector2f(mitre.x * scale, mitre.y * scale);
        }
        scratch.mitres[i - 1] = mitre;
    }
    // The floor keeps the division by the total defined when all points coincide.
    totalLength = std::max(total, 0.000001f);
}

void WriteRibbonVertex(LineRibbonVertex*& cursor, const Matrix4x4f& outputMatrix, float x, float y, float z,
                       ColorRGBA32 color, float u, float v)
{
    const Vector3f p = outputMatrix.MultiplyPoint3(Vector3f(x, y, z));
    *cursor++ = LineRibbonVertex{p.x, p.y, p.z, color, u, v};
}

void BuildLineRibbon(LineRibbonVertex*& cursor, const LineParameters& parameters, const Matrix4x4f& buildMatrix,
                     const Matrix4x4f& outputMatrix, const Vector3f* points, size_t count)
{
    VANTO_ASSERT(count >= 2);
    void* block = VANTO_MALLOC(kMemTempAlloc, ScratchBytes(count));
    LineRibbonScratch scratch;
    scratch.points = static_cast<float*>(block);
    // The offsets follow the order and sizes summed in ScratchBytes.
    scratch.segmentLengths = scratch.points + 4 * count;
    scratch.sides = reinterpret_cast<Vector2f*>(scratch.segmentLengths + count);
    scratch.mitres = scratch.sides + count;
    scratch.cornerVertices = parameters.numCornerVertices;
    scratch.capVertices = parameters.numCapVertices;
    scratch.count = static_cast<int64_t>(count);
    scratch.alignment = parameters.alignment;
    float total = 0.0f;
    PrepareLineRibbon(scratch, total, buildMatrix, points);

    const int64_t n = scratch.count;
    const int c = scratch.cornerVertices;
    const int q = scratch.capVertices;
    const bool perUnitLength = parameters.textureMode == LineParameters::kPerUnitLength;
    // The job's own cache: the curve's shared one would be written by every thread evaluating it.
    AnimationCurve::Cache curveCache;
    float distance = 0.0f;
    for (int64_t i = 0; i < n; ++i)
    {
        distance += scratch.segmentLengths[i];
        // Summing in floats may land slightly past the total, so the fraction is clamped before it
        // reaches the curve and gradient.
        const float t = std::clamp(distance / total, 0.0f, 1.0f);
        const float* P = scratch.points + 4 * i;
        RibbonPoint p;
        p.x = P[0];
        p.y = P[1];
        p.z = P[2];
        p.color = parameters.colorGradient.EvaluateSingle(t);
        p.h = parameters.widthCurve.Evaluate(t, &curveCache) * parameters.widthMultiplier * 0.5f;
        p.u = perUnitLength ? t * total : t;

        const bool endPoint = i == 0 || i == n - 1;
        if (endPoint)
        {
            if (i == 0 && q > 0)
                WriteCap(cursor, outputMatrix, p, scratch.sides[0], q, false);
            // For the start this is side 1, that of the first segment; the minimum keeps the last
            // point on side n - 1. The start cap goes before its pair and the end cap after it, so
            // the strip runs on without a break.
            const Vector2f s = scratch.sides[std::min(i + 1, n - 1)];
            WriteRibbonVertex(cursor, outputMatrix, p.x - p.h * s.x, p.y - p.h * s.y, p.z, p.color, p.u, 1.0f);
            WriteRibbonVertex(cursor, outputMatrix, p.x + p.h * s.x, p.y + p.h * s.y, p.z, p.color, p.u, 0.0f);
            if (i == n - 1 && q > 0)
                WriteCap(cursor, outputMatrix, p, scratch.sides[n - 1], q, true);
            continue;
        }

        Vector2f m = scratch.mitres[i - 1];
        if (c <= 0)
        {
            // A segment shorter than the half-width would let neighbouring mitres cross: share them.
            if (scratch.segmentLengths[i + 1] < p.h && i + 1 <= n - 2)
            {
                // mitres[i] belongs to point i + 1, which must be interior to have one. The point
                // at the other end of the short segment averages the same two in the branch below,
                // unless its own next segment is short too.
                const Vector2f next = scratch.mitres[i];
                m = Vector2f((m.x + next.x) * 0.5f, (m.y + next.y) * 0.5f);
            }
            else if (scratch.segmentLengths[i] < p.h && i - 1 >= 1)
            {
                const Vector2f previous = scratch.mitres[i - 2];
                m = Vector2f((m.x + previous.x) * 0.5f, (m.y + previous.y) * 0.5f);
            }
            WriteRibbonVertex(cursor, outputMatrix, p.x + p.h * m.x, p.y + p.h * m.y, p.z, p.color, p.u, 1.0f);
            WriteRibbonVertex(cursor, outputMatrix, p.x - p.h * m.x, p.y - p.h * m.y, p.z, p.color, p.u, 0.0f);
            continue;
        }

        const Vector2f in = scratch.sides[i];
        const Vector2f out = scratch.sides[i + 1];
        // The difference is brought into -π..π to take the shorter way round: from 170 to -170
        // degrees it is -340, which becomes 20.
        float delta = std::atan2(out.y, out.x) - std::atan2(in.y, in.x);
        if (delta > kPi)
            delta -= 2.0f * kPi;
        else if (delta < -kPi)
            delta += 2.0f * kPi;
        float g = delta >= 0.0f ? -1.0f : 1.0f;
        if (p.z > 0.0f)
            g = -g;
        // The pivot is the mitre corner on the inside of the bend. The outer vertices swing round
        // it at the full width, which is why r is twice the half-width.
        const float cx = p.x + g * p.h * m.x;
        const float cy = p.y + g * p.h * m.y;
        const float r = 2.0f * g * p.h;
        for (int k = 0; k <= c; ++k)
        {
            const Vector2f turned = Rotate(in, static_cast<float>(k) * delta / static_cast<float>(c));
            const float ox = cx + r * turned.x;
            const float oy = cy + r * turned.y;
            // The sign of r tells which edge is the outer one. Either way the v 1 vertex is
            // written first, as in the other body pairs.
            if (r < 0.0f)
            {
                WriteRibbonVertex(cursor, outputMatrix, ox, oy, p.z, p.color, p.u, 1.0f);
                WriteRibbonVertex(cursor, outputMatrix, cx, cy, p.z, p.color, p.u, 0.0f);
            }
            else
            {
                WriteRibbonVertex(cursor, outputMatrix, cx, cy, p.z, p.color, p.u, 1.0f);
                WriteRibbonVertex(cursor, outputMatrix, ox, oy, p.z, p.color, p.u, 0.0f);
            }
        }
    }
    VANTO_FREE(kMemTempAlloc, block);
}
