// The engine's tessellator against the GLU tessellator, and both against the winding number of sampled
// points, on random polygons with holes and random tangles, under every fill rule.
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Runtime/Graphics/Tessellator/Tessellator.h"
#include "Runtime/Graphics/Tessellator/TessellatorSweep.h"
#include "Runtime/Graphics/Tessellator/TessellatorTestSupport.h"

namespace
{
// Corners are kept in doubles, so GLU's double output and the engine's float output are both
// stored without rounding and go through the same area and coverage tests.
struct TessTriangle
{
    double x[3];
    double y[3];
};

// Deterministic on every platform, unlike the standard distributions.
struct TessReferenceRandom
{
    uint32_t state;
    double Next()
    {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. The low bits of
        // such a generator repeat with short periods, so the next line drops 8 of them and divides
        // the remaining 24 bits by 2^24, giving a value in [0, 1).
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 24);
    }
    double Range(double low, double high) { return low + (high - low) * Next(); }
};

// A star-shaped contour around (cx, cy): sorted angles, random radii, either way round.
TessContour TessRandomStar(TessReferenceRandom& random, double cx, double cy, double radius, int points)
{
    std::vector<double> angles;
    for (int i = 0; i < points; ++i)
        angles.push_back(random.Range(0.0, 2.0 * M_PI));
    std::sort(angles.begin(), angles.end());
    // About half the contours run clockwise, so a hole may cancel the outline's winding or add to
    // it; without that mix the five fill rules would differ far less.
    if (random.Next() < 0.5)
        std::reverse(angles.begin(), angles.end());
    TessContour contour;
    for (double angle : angles)
    {
        const double r = radius * random.Range(0.3, 1.0);
        contour.push_back({float(cx + r * std::cos(angle)), float(cy + r * std::sin(angle))});
    }
    return contour;
}

// Consecutive points are unrelated, so edges cross freely and regions of higher winding number
// appear. Inside the braces x is drawn before y, because a braced list is evaluated left to right.
TessContour TessRandomTangle(TessReferenceRandom& random, int points)
{
    TessContour contour;
    for (int i = 0; i < points; ++i)
        contour.push_back({float(random.Range(-10.0, 10.0)), float(random.Range(-10.0, 10.0))});
    return contour;
}

// Receives GLU's callbacks for one polygon. GLU carries a vertex as an opaque pointer, which here
// holds the vertex's index in `vertices` plus 1, so the first vertex is not a null pointer.
// `corners` holds the decoded, zero-based indices.
struct TessGluCollector
{
    std::vector<double> vertices; // x, y, z triples, combined ones appended
    std::vector<size_t> corners;
    bool failed = false;
};

void GLAPIENTRY TessGluVertex(void* vertex, void* user)
{
    static_cast<TessGluCollector*>(user)->corners.push_back(reinterpret_cast<uintptr_t>(vertex) - 1);
}

// GLU calls this where edges cross or vertices merge and needs a handle for the new vertex. The
// size is read after the append, so it already is index + 1: with 5 input vertices the array grows
// from 15 to 18 doubles, the handle is 6, and TessGluVertex decodes it to 5. The source vertices
// and weights are ignored because the position is all that is compared.
void GLAPIENTRY TessGluCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
{
    TessGluCollector* collector = static_cast<TessGluCollector*>(user);
    collector->vertices.insert(collector->vertices.end(), coords, coords + 3);
    *out = reinterpret_cast<void*>(uintptr_t(collector->vertices.size() / 3));
}

// Empty on purpose: what matters is that it is registered, see TessellateWithGlu.
void GLAPIENTRY TessGluEdgeFlag(GLboolean, void*) {}

// Only records the error, as the callback runs inside GLU; the flag is checked once the
// tessellator is deleted.
void GLAPIENTRY TessGluError(GLenum, void* user)
{
    static_cast<TessGluCollector*>(user)->failed = true;
}

// GLU registers callbacks of every signature through one generic function pointer type and calls
// each by the signature its enum value implies, so the function passed must match the enum it is
// registered under.
template <typename F> _GLUfuncptr TessGluCallback(F* function)
{
    return reinterpret_cast<_GLUfuncptr>(function);
}

std::vector<TessTriangle> TessellateWithGlu(const std::vector<TessContour>& contours, int rule)
{
    // Indexed by FillRule, so the order must follow that enum's values 0 to 4.
    static const GLdouble kRules[] = {GLU_TESS_WINDING_ODD, GLU_TESS_WINDING_NONZERO, GLU_TESS_WINDING_POSITIVE,
                                      GLU_TESS_WINDING_NEGATIVE, GLU_TESS_WINDING_ABS_GEQ_TWO};
    TessGluCollector collector;
    for (const TessContour& contour : contours)
        for (const TessPoint& p : contour)
            collector.vertices.insert(collector.vertices.end(), {double(p.x), double(p.y), 0.0});
    // GLU keeps pointers to the coordinates until the polygon ends.
    collector.vertices.reserve(collector.vertices.size() * 64 + 64);
    // The combine callback appends to `collector.vertices`, while this copy never changes size, so
    // the coordinate addresses handed to gluTessVertex stay valid through gluTessEndPolygon.
    std::vector<double> input = collector.vertices;
    GLUtesselator* glu = gluNewTess();
    gluTessCallback(glu, GLU_TESS_VERTEX_DATA, TessGluCallback(&TessGluVertex));
    gluTessCallback(glu, GLU_TESS_COMBINE_DATA, TessGluCallback(&TessGluCombine));
    // With an edge flag callback registered GLU emits separate triangles only, no fans or strips.
    // The grouping of corners by threes below depends on it.
    gluTessCallback(glu, GLU_TESS_EDGE_FLAG_DATA, TessGluCallback(&TessGluEdgeFlag));
    gluTessCallback(glu, GLU_TESS_ERROR_DATA, TessGluCallback(&TessGluError));
    gluTessProperty(glu, GLU_TESS_WINDING_RULE, kRules[rule]);
    // A zero normal makes GLU derive the plane and its orientation from the contours, matching the
    // null normal given to the engine. With a fixed normal the positive and negative rules could
    // disagree on clockwise input.
    gluTessNormal(glu, 0.0, 0.0, 0.0);
    // The collector passed here arrives as the `user` argument of the _DATA callbacks.
    gluTessBeginPolygon(glu, &collector);
    // Runs on across contours, in the order the vertices were appended above, so handle and
    // coordinates refer to the same vertex.
    size_t index = 0;
    for (const TessContour& contour : contours)
    {
        gluTessBeginContour(glu);
        for (size_t i = 0; i < contour.size(); ++i, ++index)
            gluTessVertex(glu, &input[index * 3], reinterpret_cast<void*>(uintptr_t(index + 1)));
        gluTessEndContour(glu);
    }
    gluTessEndPolygon(glu);
    gluDeleteTess(glu);
    EXPECT_FALSE(collector.failed);

    std::vector<TessTriangle> triangles;
    for (size_t i = 0; i + 2 < collector.corners.size(); i += 3)
    {
        TessTriangle triangle;
        for (int k = 0; k < 3; ++k)
        {
            triangle.x[k] = collector.vertices[collector.corners[i + k] * 3];
            triangle.y[k] = collector.vertices[collector.corners[i + k] * 3 + 1];
        }
        triangles.push_back(triangle);
    }
    return triangles;
}

std::vector<TessTriangle> TessellateWithEngine(const std::vector<TessContour>& contours, int rule)
{
    // Polygon size 3 and vertex size 2 fix the strides used below: three vertex numbers per
    // element, two floats per vertex.
    TessellatorPtr t = MakeTessellator(contours);
    EXPECT_EQ(1, t->Run(rule, kOutputPolygons, 3, 2, nullptr));
    std::vector<TessTriangle> triangles;
    for (int i = 0; i < t->OutputElementCount(); ++i)
    {
        TessTriangle triangle;
        for (int k = 0; k < 3; ++k)
        {
            const float* v = t->OutputVertices() + t->OutputElements()[i * 3 + k] * 2;
            triangle.x[k] = v[0];
            triangle.y[k] = v[1];
        }
        triangles.push_back(triangle);
    }
    return triangles;
}

// Signed: positive for counter-clockwise corners. (0,0), (4,0), (0,3) gives 0.5 * (4 * 3 - 0 * 0)
// = 6, and -6 with two corners exchanged.
double TessTriangleArea(const TessTriangle& t)
{
    return 0.5 * ((t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.y[1] - t.y[0]) * (t.x[2] - t.x[0]));
}

// Overlapping triangles are counted twice, so comparing this sum exposes overlaps that TessCovers,
// which stops at the first hit, cannot notice.
double TessFilledArea(const std::vector<TessTriangle>& triangles)
{
    double area = 0.0;
    for (const TessTriangle& t : triangles)
        area += std::fabs(TessTriangleArea(t));
    return area;
}

bool TessCovers(const std::vector<TessTriangle>& triangles, double x, double y)
{
    for (const TessTriangle& t : triangles)
    {
        // A triangle without area (degenerate input can leave some) covers nothing.
        if (TessTriangleArea(t) == 0.0)
            continue;
        // Multiplying by the sign lets the same test accept triangles of either orientation.
        const double sign = TessTriangleArea(t) > 0.0 ? 1.0 : -1.0;
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k)
        {
            const int j = (k + 1) % 3;
            const double side = (t.x[j] - t.x[k]) * (y - t.y[k]) - (t.y[j] - t.y[k]) * (x - t.x[k]);
            // The small negative tolerance keeps a point on an edge shared by two triangles from
            // falling between them through rounding.
            inside = side * sign >= -1e-9;
        }
        if (inside)
            return true;
    }
    return false;
}

// The winding number of the point, counter-clockwise contours counting +1.
int TessWindingNumber(const std::vector<TessContour>& contours, double x, double y)
{
    int winding = 0;
    for (const TessContour& contour : contours)
    {
        for (size_t i = 0; i < contour.size(); ++i)
        {
            const TessPoint& a = contour[i];
            const TessPoint& b = contour[(i + 1) % contour.size()];
            // Positive when the point lies left of a-b. Upward edges with the point on their left
            // add 1, downward edges with it on their right subtract 1. The half-open test on y
            // counts a vertex level with the point once, not twice. For the counter-clockwise unit
            // square and (0.5, 0.5), the edge (1,0)-(1,1) gives 0.5 and adds 1; the downward edge
            // (0,1)-(0,0) also gives 0.5 and adds nothing, so the result is 1.
            const double cross = (double(b.x) - a.x) * (y - a.y) - (double(b.y) - a.y) * (x - a.x);
            if (a.y <= y && b.y > y && cross > 0.0)
                ++winding;
            else if (a.y > y && b.y <= y && cross < 0.0)
                --winding;
        }
    }
    return winding;
}

double TessDistanceToContours(const std::vector<TessContour>& contours, double x, double y)
{
    double nearest = 1e30;
    for (const TessContour& contour : contours)
    {
        for (size_t i = 0; i < contour.size(); ++i)
        {
            const double ax = contour[i].x, ay = contour[i].y;
            const double bx = contour[(i + 1) % contour.size()].x, by = contour[(i + 1) % contour.size()].y;
            const double dx = bx - ax, dy = by - ay;
            const double length = dx * dx + dy * dy;
            // Clamping keeps the nearest point on the segment rather than on its infinite line.
            // Two equal consecutive points have length 0 and are measured as a single point, which
            // avoids dividing by zero.
            const double u = length > 0.0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, std::hypot(x - (ax + u * dx), y - (ay + u * dy)));
        }
    }
    return nearest;
}

// Shoelace sum over all contours: clockwise ones subtract, so the sign tells which direction
// dominates.
double TessSignedArea(const std::vector<TessContour>& contours)
{
    double area = 0.0;
    for (const TessContour& contour : contours)
        for (size_t i = 0; i < contour.size(); ++i)
        {
            const TessPoint& a = contour[i];
            const TessPoint& b = contour[(i + 1) % contour.size()];
            area += double(a.x) * b.y - double(b.x) * a.y;
        }
    return area / 2.0;
}

// Checks the total area first, then coverage at sampled points, since equal areas alone could lie
// in different places.
void ExpectTessellationsAgree(const std::vector<TessContour>& contours, int rule)
{
    const std::vector<TessTriangle> ours = TessellateWithEngine(contours, rule);
    const std::vector<TessTriangle> reference = TessellateWithGlu(contours, rule);
    const double referenceArea = TessFilledArea(reference);
    EXPECT_NEAR(referenceArea, TessFilledArea(ours), 1e-4 * std::max(1.0, referenceArea));

    // The computed orientation makes the contours' total area positive: winding numbers follow it.
    const int orientation = TessSignedArea(contours) < 0.0 ? -1 : 1;
    double low[2] = {1e30, 1e30};
    double high[2] = {-1e30, -1e30};
    for (const TessContour& contour : contours)
        for (const TessPoint& p : contour)
        {
            low[0] = std::min(low[0], double(p.x));
            low[1] = std::min(low[1], double(p.y));
            high[0] = std::max(high[0], double(p.x));
            high[1] = std::max(high[1], double(p.y));
        }
    // The seed depends only on the contour count and the rule, so a failing input meets the same
    // samples when it is run again.
    TessReferenceRandom random{uint32_t(contours.size() * 7919u + uint32_t(rule))};
    int sampled = 0;
    for (int i = 0; i < 400; ++i)
    {
        // The margin of 1 around the bounds makes some samples fall outside the shape.
        const double x = random.Range(low[0] - 1.0, high[0] + 1.0);
        const double y = random.Range(low[1] - 1.0, high[1] + 1.0);
        // Near a contour, float rounding of crossing points may put the sample on either side, so
        // neither answer would be meaningful.
        if (TessDistanceToContours(contours, x, y) < 1e-3)
            continue;
        ++sampled;
        // A lone clockwise square has winding -1 inside; with orientation -1 it becomes 1, filled
        // under the positive rule and empty under the negative one, as both tessellators see it.
        const bool expected = IsInsideByFillRule(rule, orientation * TessWindingNumber(contours, x, y));
        ASSERT_EQ(expected, TessCovers(ours, x, y)) << "rule " << rule << " at " << x << ", " << y;
        ASSERT_EQ(expected, TessCovers(reference, x, y)) << "GLU, rule " << rule << " at " << x << ", " << y;
    }
    // Guards against a pass in which nearly every sample was skipped.
    EXPECT_GT(sampled, 300);
}

TEST(TessellatorReference, RandomPolygonsWithHolesFillWhatGluFillsUnderEveryRule)
{
    TessReferenceRandom random{20240611u};
    for (int polygon = 0; polygon < 24; ++polygon)
    {
        std::vector<TessContour> contours = {TessRandomStar(random, 0.0, 0.0, 10.0, 5 + polygon % 17)};
        // One to three holes of radius up to 4, centred up to 4 off the middle on each axis, while
        // the outline may come as near as 3: holes can overlap each other and cut through the
        // outline.
        const int holes = 1 + polygon % 3;
        for (int h = 0; h < holes; ++h)
            contours.push_back(
                TessRandomStar(random, random.Range(-4.0, 4.0), random.Range(-4.0, 4.0), 4.0, 3 + (polygon + h) % 9));
        for (int rule = kFillOdd; rule <= kFillAtLeastTwo; ++rule)
        {
            SCOPED_TRACE(testing::Message() << "polygon " << polygon << " rule " << rule);
            ExpectTessellationsAgree(contours, rule);
        }
    }
}

TEST(TessellatorReference, RandomTanglesFillWhatGluFillsUnderEveryRule)
{
    TessReferenceRandom random{77u};
    for (int tangle = 0; tangle < 16; ++tangle)
    {
        // From 4 to 49 points; odd rounds add a second tangle, so crossings between contours are
        // covered as well as those within one.
        std::vector<TessContour> contours = {TessRandomTangle(random, 4 + tangle * 3)};
        if (tangle % 2 == 1)
            contours.push_back(TessRandomTangle(random, 5 + tangle));
        for (int rule = kFillOdd; rule <= kFillAtLeastTwo; ++rule)
        {
            SCOPED_TRACE(testing::Message() << "tangle " << tangle << " rule " << rule);
            ExpectTessellationsAgree(contours, rule);
        }
    }
}
// Inputs the fuzz target found, with vertices lying exactly on other contours' edges: one of them has
// left-going edges and lies on the edge above it.
TEST(TessellatorReference, TanglesWithVerticesOnEdgesFillWhatGluFills)
{
    // The coordinates are multiples of 0.25, which floats hold exactly, so the incidences survive
    // conversion. In the second case (3, 3) lies on the edge from (5, -1) to (0, 9): 9 - 2 * 3 =
    // 3.
    const std::vector<std::vector<TessContour>> cases = {
        {{{0, -3.25f}, {4, 3.75f}, {0.25f, 5}, {0.75f, 2}, {0, 9}, {0.25f, 0}, {0, 0}, {3, 8}, {4.25f, 3}, {8, 1}}},
        {{{1, 0.25f}, {5, -1}, {0, 9}, {11, 0.75f}, {3, 1}, {3, 3}, {2, 3}, {17, -29}, {1, 8}}},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        for (int rule = kFillOdd; rule <= kFillAtLeastTwo; ++rule)
        {
            SCOPED_TRACE(testing::Message() << "case " << i << " rule " << rule);
            ExpectTessellationsAgree(cases[i], rule);
        }
    }
}
} // namespace
