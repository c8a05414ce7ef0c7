/*
 * Reduces a saved outline to fewer points in one of two ways. The cost mode repeatedly prices
 * points, removes the cheapest one whose removal does not cross the outline, and reprices just the
 * neighbours it queued; outer outlines are then cut to their bounds. The refinement mode starts
 * from two far-apart points and keeps adding the point farthest from a chord until its budget is
 * spent. Both work on m_Points, refilled from m_SavedPoints at every run, and neighbours are found
 * by index, so point order must survive each step. Free helpers at the end drop points that lie on
 * the line between their neighbours.
 */
#include "Runtime/Graphics/Sprites/OutlineSimplification.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace
{
// Farthest-point refinement: the points s, s + 1, ... up to but excluding t, and the one of them
// farthest from the chord p_s - p_t (-1 when there are none).
struct OutlineSpan
{
    // Indices run cyclically, so end may be smaller than start. The start point is included in
    // count, which orders the refinement heap.
    int32_t start;
    int32_t end;
    int32_t farthest;
    int32_t count;
};

// Twice the signed area of the triangle spanned by u and w: positive when w turns from the x axis
// towards the y axis relative to u, as for (1, 0) and (0, 1).
float Cross(const Vector2f& u, const Vector2f& w)
{
    return u.x * w.y - u.y * w.x;
}

// Floats ordered as integers, so that neighbouring floats differ by one.
int64_t OrderedBits(float f)
{
    // Positive floats already order like their bit patterns; negative ones run backwards and are
    // mirrored below zero, which maps -0.0 and +0.0 both to 0. The 64-bit type keeps the
    // difference of two results from overflowing.
    const int64_t bits = std::bit_cast<int32_t>(f);
    return bits < 0 ? static_cast<int64_t>(INT32_MIN) - bits : bits;
}

// The tolerance scales with magnitude: 10 steps around 1 are roughly 1e-6, but around 0 they are a
// few denormals, so there the test is nearly exact equality.
bool WithinUlps(float a, float b, int64_t ulps)
{
    return std::llabs(OrderedBits(a) - OrderedBits(b)) <= ulps;
}

double SqrDistanceToSegment(const Vector2f& point, const Vector2f& a, const Vector2f& b)
{
    const double abx = static_cast<double>(b.x) - a.x;
    const double aby = static_cast<double>(b.y) - a.y;
    const double apx = static_cast<double>(point.x) - a.x;
    const double apy = static_cast<double>(point.y) - a.y;
    const double lengthSquared = abx * abx + aby * aby;
    // Clamping the projection makes points beyond an end measure to that end: (12, 0) against (0,
    // 0)-(10, 0) gives t = 1.2, clamped to 1, and a squared distance of 4. A segment of zero
    // length measures to a.
    double t = lengthSquared > 0.0 ? (apx * abx + apy * aby) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double dx = apx - t * abx;
    const double dy = apy - t * aby;
    return dx * dx + dy * dy;
}

void ErasePoint(OutlinePoints& points, size_t index)
{
    OutlinePoint* data = points.data();
    // The ranges overlap, hence memmove. Later points move down one index, so indices and
    // references taken before the call no longer name the same points. The index must be below
    // size(), or the unsigned length wraps.
    std::memmove(static_cast<void*>(data + index), data + index + 1,
                 (points.size() - index - 1) * sizeof(OutlinePoint));
    points.resize_uninitialized(points.size() - 1);
}

OutlineSpan MakeSpan(const OutlinePoints& points, int32_t start, int32_t end)
{
    OutlineSpan span = {start, end, -1, 0};
    const int32_t n = static_cast<int32_t>(points.size());
    const Vector2f a = points[start].GetPosition();
    const Vector2f b = points[end].GetPosition();
    double largest = -1.0;
    // The start point takes part with distance 0, so farthest stays -1 just for an empty span.
    // Because ties go to the later point, a span whose points all lie on the chord yields its last
    // one, and a span holding its start alone yields that start.
    for (int32_t i = start; i != end; i = (i + 1) % n)
    {
        const double d = SqrDistanceToSegment(points[i].GetPosition(), a, b);
        if (d >= largest)
        {
            largest = d;
            span.farthest = i;
        }
        ++span.count;
    }
    return span;
}

// Puts the span with the most points on top of the heap; the distance of its farthest point plays
// no part in the order.
bool SpanHasFewerPoints(const OutlineSpan& a, const OutlineSpan& b)
{
    return a.count < b.count;
}

int32_t FarthestFrom(const OutlinePoints& points, int32_t from)
{
    const Vector2f origin = points[from].GetPosition();
    int32_t farthest = 0;
    float largest = -1.0f;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const float d = SqrMagnitude(points[i].GetPosition() - origin);
        if (d >= largest)
        {
            largest = d;
            farthest = static_cast<int32_t>(i);
        }
    }
    return farthest;
}

// Each value names one half-plane: the Min sides keep coordinates at or above the bound, the Max
// sides those at or below it.
enum ClipSide
{
    kClipMinX,
    kClipMaxX,
    kClipMinY,
    kClipMaxY,
};

// Points exactly on the bound count as inside, so an outline that merely touches its bounds is not
// cut there.
bool IsInside(const OutlinePoint& p, ClipSide side, float bound)
{
    switch (side)
    {
    case kClipMinX:
        return p.x >= bound;
    case kClipMaxX:
        return p.x <= bound;
    case kClipMinY:
        return p.y >= bound;
    case kClipMaxY:
        return p.y <= bound;
    }
    return false;
}

OutlinePoint MakeClipPoint(double x, double y)
{
    // Normals, costs and shift start at zero, so a clipped outline carries no working data from
    // simplification.
    OutlinePoint p = {};
    p.x = static_cast<float>(x);
    p.y = static_cast<float>(y);
    return p;
}

// Where the line through f and g meets the side.
OutlinePoint Crossing(const OutlinePoint& f, const OutlinePoint& g, ClipSide side, float bound)
{
    // For the x sides f and g lie on opposite sides in x, so the slope is finite; for the y sides
    // a vertical edge makes it infinite and takes its own branch. Example: (5, -1) to (11, 5)
    // against x = 8 has m = 1 and c = -6 and meets at (8, 2). The bound itself is stored as the
    // coordinate, so the new point passes later tests against that side.
    const double m = (static_cast<double>(g.y) - f.y) / (static_cast<double>(g.x) - f.x);
    const double c = f.y - f.x * m;
    if (side == kClipMinX || side == kClipMaxX)
        return MakeClipPoint(bound, c + m * bound);
    if (!std::isfinite(m))
        return MakeClipPoint(f.x, bound);
    return MakeClipPoint((bound - c) / m, bound);
}

// One half-plane pass of Sutherland-Hodgman clipping. An edge emits its end when both ends are
// inside, the crossing when it leaves, the crossing and its end when it enters, and nothing when
// it stays outside. The result therefore starts at the former second point: with nothing cut, each
// pass rotates the order by one.
void ClipAgainst(OutlinePoints& points, ClipSide side, float bound)
{
    const size_t n = points.size();
    OutlinePoints clipped(kMemTempAlloc);
    // Only entering edges emit two points, and at most n / 2 edges can enter, so this capacity is
    // never exceeded.
    clipped.reserve(n + n / 2 + 1);
    for (size_t j = 0; j < n; ++j)
    {
        const OutlinePoint& a = points[j];
        const OutlinePoint& b = points[(j + 1) % n];
        const bool aInside = IsInside(a, side, bound);
        const bool bInside = IsInside(b, side, bound);
        if (aInside && bInside)
            clipped.push_back(MakeClipPoint(b.x, b.y));
        else if (aInside)
            clipped.push_back(Crossing(a, b, side, bound));
        else if (bInside)
        {
            // The inside end goes first here as well, so an edge gives the same crossing in
            // whichever direction it is walked.
            clipped.push_back(Crossing(b, a, side, bound));
            clipped.push_back(MakeClipPoint(b.x, b.y));
        }
    }
    points = clipped;
}
} // namespace

void OutlinePath::Simplify(int32_t mode, float reduction)
{
    // Starting over from the saved points makes the result independent of earlier calls.
    m_Points = m_SavedPoints;
    const int32_t n = static_cast<int32_t>(m_Points.size());
    const float keep = reduction < 0.0f ? 1.0f : 1.0f - std::min(reduction, 1.0f);
    // The product is truncated: 40 points at reduction 0.5 give 20. Reductions above 1 count as 1
    // and lead to 0, which the floors below raise.
    const int32_t target = static_cast<int32_t>(keep * static_cast<float>(n));
    if (n >= 5)
    {
        // The floor is 5 here because the cost loop ends one point below its target, so both modes
        // leave at least four points.
        if (mode == 1)
            SimplifyByCost(std::max(target, 5));
        else
            SimplifyByRefinement(std::max(target, 4));
    }
    // Moving neighbours outwards can push an outer outline past its bounds. This also runs for
    // outlines with too few points to be reduced.
    if (mode == 1 && m_Kind == kOuter)
        ClipToBounds();
}

void OutlinePath::SimplifyByCost(int32_t target)
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    m_RecomputeQueue.clear();
    for (int32_t i = 0; i < n; ++i)
        m_RecomputeQueue.push_back(i);
    for (;;)
    {
        const int32_t count = static_cast<int32_t>(m_Points.size());
        // All queued normals must be current before any cost is computed, because a move cost
        // reads the normals of both neighbours; hence two loops.
        for (int32_t index : m_RecomputeQueue)
        {
            ComputeNormal(index);
            ComputeSide(index);
        }
        for (int32_t index : m_RecomputeQueue)
        {
            if (m_Points[index].side < 1)
                ComputeMoveCost(index);
            else
                ComputeDropCost(index);
        }
        // Cleared before the removal, which queues the points the next pass has to refresh.
        m_RecomputeQueue.clear();
        const bool removed = RemoveCheapestVertex();
        // The count from before this pass's removal decides, so outlines end one below the target.
        if (count <= target || !removed)
            break;
    }
    m_RecomputeQueue.clear();
}

void OutlinePath::SimplifyByRefinement(int32_t target)
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    // The farthest point from point 0, then the farthest from that one, give two ends that split
    // the outline into two spans. On a regular 32-gon these are 16 and 0.
    const int32_t e0 = FarthestFrom(m_Points, 0);
    const int32_t e1 = FarthestFrom(m_Points, e0);

    dynamic_array<uint8_t> keep(kMemTempAlloc);
    keep.resize_initialized(n, 0);
    keep[e0] = 1;
    keep[e1] = 1;

    dynamic_array<OutlineSpan> heap(kMemTempAlloc);
    auto push = [&](const OutlineSpan& span)
    {
        if (span.farthest < 0)
            return;
        heap.push_back(span);
        std::push_heap(heap.begin(), heap.end(), SpanHasFewerPoints);
    };
    push(MakeSpan(m_Points, e0, e1));
    push(MakeSpan(m_Points, e1, e0));

    // Both ends are already kept, and each round flags one more point: target 8 leaves six rounds,
    // the last ending at the break. Splitting at the flagged point gives two shorter spans.
    int32_t budget = target - 2;
    while (!heap.empty())
    {
        std::pop_heap(heap.begin(), heap.end(), SpanHasFewerPoints);
        const OutlineSpan span = heap.back();
        heap.pop_back();
        keep[span.farthest] = 1;
        if (budget == 1)
            break;
        push(MakeSpan(m_Points, span.start, span.farthest));
        push(MakeSpan(m_Points, span.farthest, span.end));
        --budget;
    }

    OutlinePoints kept(kMemUtility);
    // Copying by flag restores outline order, whatever order the points were chosen in.
    for (int32_t i = 0; i < n; ++i)
    {
        if (keep[i])
            kept.push_back(m_Points[i]);
    }
    m_Points = kept;
}

bool OutlinePath::ComputeSide(int32_t index)
{
    if (m_Points.size() < 3)
        return false;
    const Vector2f p = m_Points[Wrap(index - 1)].GetPosition();
    const Vector2f c = m_Points[index].GetPosition();
    const Vector2f n = m_Points[Wrap(index + 1)].GetPosition();
    const float cross = Cross(n - p, c - p);
    // A convex corner of a counter-clockwise outline lies right of the chord and gets -1: (0, 0),
    // (10, 0), (10, 10) gives a cross product of -100. A point exactly on the chord is decided by
    // chord direction: +1 when it runs towards smaller x, or towards larger y if not horizontal.
    const bool positive = cross > 0.0f || (cross == 0.0f && ((p.y == n.y && n.x < p.x) || (p.y != n.y && p.y < n.y)));
    m_Points[index].side = positive ? 1 : -1;
    return true;
}

bool OutlinePath::ComputeDropCost(int32_t index)
{
    if (m_Points.size() <= 2)
        return false;
    OutlinePoint& point = m_Points[index];
    const Vector2f p = m_Points[Wrap(index - 1)].GetPosition();
    const Vector2f n = m_Points[Wrap(index + 1)].GetPosition();
    // For (4, 0), (5, 3), (6, 0) this is 2 * 3 - 0 * 1 = 6. A negative value means that dropping
    // the point would cut into the enclosed region, so it is marked as not removable.
    const float cross = Cross(n - p, point.GetPosition() - p);
    point.shift = 0.0f;
    if (cross >= 0.0f)
    {
        // Twice the area the outline gains when the point goes.
        point.cost = cross;
        return true;
    }
    point.cost = -1.0f;
    return false;
}

bool OutlinePath::ComputeMoveCost(int32_t index)
{
    OutlinePoint& point = m_Points[index];
    // Set first so that every early exit leaves the point unremovable. Callers must read the cost,
    // since the result can be true with cost -1.
    point.cost = -1.0f;
    point.shift = 0.0f;
    // With five points, the point and its two neighbours on each side are all distinct.
    if (m_Points.size() < 5)
        return false;

    const OutlinePoint& previous = m_Points[Wrap(index - 1)];
    const OutlinePoint& next = m_Points[Wrap(index + 1)];
    const Vector2f a = previous.GetNormal();
    const Vector2f b = next.GetNormal();
    const float d = Dot(a, b);
    // Neighbours facing apart, at right angles or the same way cannot meet on a line through the point.
    if (d < 0.0f || WithinUlps(d, 0.0f, 10) || WithinUlps(d, 1.0f, 10))
        return true;

    const Vector2f P = previous.GetPosition();
    const Vector2f C = point.GetPosition();
    const Vector2f N = next.GetPosition();
    // The shift s that makes P + s a, C and N + s b collinear solves E s^2 - F s + G = 0.
    const float E = Cross(b, a);
    // Example: P = (-2, 0), C = (0, -1), N = (2, 0) with normals (-0.6, -0.8) and (0.6, -0.8) give
    // E = -0.96, F = 2, G = 4, so the roots are -3.33 and 1.25. The shift 1.25 puts both
    // neighbours on y = -1, level with C.
    const float F = (a.y * (P.x - N.x) - (P.y - N.y) * a.x) + ((b.x - a.x) * (C.y - P.y) - (b.y - a.y) * (C.x - P.x));
    const float G = (P.x - N.x) * (C.y - P.y) - (P.y - N.y) * (C.x - P.x);
    float s;
    if (std::fabs(E) < 1e-5f)
    {
        if (std::fabs(F) <= 1e-5f)
            return false;
        s = G / F;
    }
    else
    {
        const float D = F * F - 4.0f * E * G;
        if (D < 0.0f)
            return false;
        const float root = std::sqrt(D);
        const float r1 = (F + root) * 0.5f / E;
        const float r2 = (F - root) * 0.5f / E;
        // The smallest outward move wins; with at most one positive root, the larger root is the
        // only one that can be usable.
        if (r1 > 0.0f && r2 > 0.0f)
            s = std::min(r1, r2);
        else
            s = std::max(r1, r2);
    }
    // Written as a negation so that NaN is refused too.
    if (!(s >= 0.0f))
        return false;

    const Vector2f movedP = P + s * a;
    const Vector2f movedN = N + s * b;
    const Vector2f P2 = m_Points[Wrap(index - 2)].GetPosition();
    const Vector2f N2 = m_Points[Wrap(index + 2)].GetPosition();
    // Doubled areas the move adds at both neighbours and along their outer edges.
    point.cost = Cross(movedN - C, N - C) + Cross(C - movedP, P - movedP) + Cross(movedP - P2, P - P2) +
                 Cross(N2 - movedN, N - movedN);
    point.shift = s;
    return true;
}

int32_t OutlinePath::FindCheapestVertex() const
{
    int32_t cheapest = -1;
    float lowest = 0.0f;
    for (size_t i = 0; i < m_Points.size(); ++i)
    {
        const OutlinePoint& p = m_Points[i];
        // Skips the -1 marks, other negative costs and NaN. The strict comparison below gives ties
        // to the lower index.
        if (!(p.cost >= 0.0f))
            continue;
        const float key = p.cost + p.accumulatedCost;
        if (cheapest < 0 || key < lowest)
        {
            cheapest = static_cast<int32_t>(i);
            lowest = key;
        }
    }
    return cheapest;
}

bool OutlinePath::RemoveCheapestVertex()
{
    const int32_t n = static_cast<int32_t>(m_Points.size());
    if (n < 5)
        return false;
    // Every refused point gets cost -1 and drops out of the search, so the loop ends with a
    // removal or with no candidate left.
    for (int32_t attempt = 0; attempt <= n; ++attempt)
    {
        const int32_t k = FindCheapestVertex();
        if (k < 0)
            return false;
        OutlinePoint& point = m_Points[k];
        OutlinePoint& previous = m_Points[Wrap(k - 1)];
        OutlinePoint& next = m_Points[Wrap(k + 1)];
        if (point.side < 1)
        {
            const Vector2f movedP = previous.GetPosition() + point.shift * previous.GetNormal();
            const Vector2f movedN = next.GetPosition() + point.shift * next.GetNormal();
            const Vector2f P2 = m_Points[Wrap(k - 2)].GetPosition();
            const Vector2f N2 = m_Points[Wrap(k + 2)].GetPosition();
            // The move creates three new edges, tested while the outline is still unchanged.
            // Positions are written only once all of them pass.
            if (SegmentCrossesPath(P2, movedP) || SegmentCrossesPath(movedP, movedN) || SegmentCrossesPath(movedN, N2))
            {
                point.cost = -1.0f;
                continue;
            }
            previous.x = movedP.x;
            previous.y = movedP.y;
            next.x = movedN.x;
            next.y = movedN.y;
            // Both neighbours inherit the full cost, so removing points again and again in one
            // place grows steadily dearer.
            previous.accumulatedCost += point.cost;
            next.accumulatedCost += point.cost;
            // Moving the neighbours also changes the edges of the points beyond them, so four
            // points need refreshing; a plain drop changes edges at the two neighbours alone.
            m_RecomputeQueue.push_back(Wrap(k - 2));
            m_RecomputeQueue.push_back(Wrap(k - 1));
            m_RecomputeQueue.push_back(Wrap(k + 1));
            m_RecomputeQueue.push_back(Wrap(k + 2));
        }
        else
        {
            if (SegmentCrossesPath(previous.GetPosition(), next.GetPosition()))
            {
                point.cost = -1.0f;
                continue;
            }
            previous.accumulatedCost += point.cost;
            next.accumulatedCost += point.cost;
            m_RecomputeQueue.push_back(Wrap(k - 1));
            m_RecomputeQueue.push_back(Wrap(k + 1));
        }
        ErasePoint(m_Points, static_cast<size_t>(k));
        // Queued indices above k follow the erased gap. With k = 0 of 6 points, the entries 4, 5,
        // 1, 2 become 3, 4, 0, 1.
        for (int32_t& queued : m_RecomputeQueue)
        {
            if (queued > k)
                --queued;
        }
        return true;
    }
    return false;
}

bool OutlinePath::SegmentCrossesPath(const Vector2f& a, const Vector2f& b) const
{
    const size_t n = m_Points.size();
    const float minX = std::min(a.x, b.x);
    const float maxX = std::max(a.x, b.x);
    const float minY = std::min(a.y, b.y);
    const float maxY = std::max(a.y, b.y);
    for (size_t j = 1; j <= n; ++j)
    {
        const Vector2f e0 = m_Points[j - 1].GetPosition();
        const Vector2f e1 = m_Points[j % n].GetPosition();
        // Segments whose boxes are apart cannot meet; touching boxes go through the exact test.
        if (std::max(e0.x, e1.x) < minX || std::min(e0.x, e1.x) > maxX || std::max(e0.y, e1.y) < minY ||
            std::min(e0.y, e1.y) > maxY)
            continue;
        // Candidate edges start and end at outline points, so edges sharing an end always touch
        // them and must not count.
        if (a == e0 || b == e1 || b == e0 || a == e1)
            continue;
        const double ex = static_cast<double>(e1.x) - e0.x;
        const double ey = static_cast<double>(e1.y) - e0.y;
        const double sx = static_cast<double>(b.x) - a.x;
        const double sy = static_cast<double>(b.y) - a.y;
        const double den = ey * sx - ex * sy;
        // Parallel edges are skipped, so overlapping along the same line is not reported as a
        // crossing.
        if (std::fabs(den) < 1e-5)
            continue;
        const double ax = static_cast<double>(a.x) - e0.x;
        const double ay = static_cast<double>(a.y) - e0.y;
        // ua is the position along a-b and ub along the outline edge; both ranges include their
        // ends, so touching counts. For (5, -5)-(5, 5) and edge (0, 0)-(10, 0), den = -100 and
        // both are 0.5.
        const double ua = (ex * ay - ey * ax) / den;
        const double ub = (ay * sx - ax * sy) / den;
        if (ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0)
            return true;
    }
    return false;
}

void OutlinePath::ClipToBounds()
{
    // Each pass cuts the output of the one before. An outline outside a side becomes empty, which
    // later passes accept.
    ClipAgainst(m_Points, kClipMinX, m_MinX);
    ClipAgainst(m_Points, kClipMaxX, m_MaxX);
    ClipAgainst(m_Points, kClipMinY, m_MinY);
    ClipAgainst(m_Points, kClipMaxY, m_MaxY);
}

bool PointNearSegment(const Vector2f& point, const Vector2f& a, const Vector2f& b)
{
    // Compared as squares to avoid a root; a distance equal to the tolerance still counts as near.
    const double tolerance = 1e-4f;
    return SqrDistanceToSegment(point, a, b) <= tolerance * tolerance;
}

void RemoveCollinearPoints(OutlinePoints& points)
{
    size_t anchor = 0;
    // After a removal the anchor stays put, so its new successor is tested against it next. The
    // clamped distance keeps the tip of a spike that overshoots both neighbours.
    while (anchor + 2 < points.size())
    {
        if (PointNearSegment(points[anchor + 1].GetPosition(), points[anchor].GetPosition(),
                             points[anchor + 2].GetPosition()))
            ErasePoint(points, anchor + 1);
        else
            ++anchor;
    }
    // The loop never tests the first or last point, so both are checked here across the closing
    // edge. The size checks stop removal at two points.
    if (points.size() >= 3 &&
        PointNearSegment(points[0].GetPosition(), points.back().GetPosition(), points[1].GetPosition()))
        ErasePoint(points, 0);
    if (points.size() >= 3 &&
        PointNearSegment(points.back().GetPosition(), points[points.size() - 2].GetPosition(), points[0].GetPosition()))
        ErasePoint(points, points.size() - 1);
}
