#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "Runtime/Graphics/LightProbeTestSupport.h"
#include "Runtime/Graphics/LightProbes.h"
#include "Testing/LogCapture.h"

namespace
{
constexpr float kTolerance = 2e-4f;

Vector3f Corner(const LightProbeData& data, const Tetrahedron& cell, int i)
{
    return data.m_Positions[cell.indices[i]];
}

// Blends the cell's corners (extruded by t for an outer cell) with the weights: the position comes back.
Vector3f Reconstruct(const LightProbeData& data, const Tetrahedron& cell, const LightProbeWeights& w, float t)
{
    Vector3f sum(0, 0, 0);
    const int corners = cell.IsOuter() ? 3 : 4;
    for (int i = 0; i < corners; ++i)
    {
        Vector3f p = Corner(data, cell, i);
        if (cell.IsOuter())
            p += data.m_Tetrahedralization.m_HullRays[cell.indices[i]] * t;
        sum += p * w.w[i];
    }
    return sum;
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance, const std::string& where)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance) << where;
    EXPECT_NEAR(expected.y, actual.y, tolerance) << where;
    EXPECT_NEAR(expected.z, actual.z, tolerance) << where;
}

// The walk, checked against a search of every cell: the found cell holds the position (same cell or one
// sharing the face the position lies on), its weights are ≥ 0 and sum to 1, and they rebuild the position.
void CheckAgainstBruteForce(const LightProbeData& data, const Vector3f& p, int32_t hint, const std::string& where)
{
    LightProbeWeights brute;
    const int32_t expected = ProbeSetGenerator::FindByBruteForce(data, p, brute, kTolerance);
    ASSERT_NE(-1, expected) << where << ": the cells tile all space";
    int32_t cell = hint;
    LightProbeWeights w;
    float t = -7.0f;
    ASSERT_TRUE(data.FindTetrahedronWeights(p, cell, w, t)) << where;
    ASSERT_GE(cell, 0) << where;
    const Tetrahedron& found = data.m_Tetrahedralization.m_Tetrahedra[cell];
    LightProbeWeights again;
    EXPECT_TRUE(ProbeSetGenerator::EvaluateCell(data, found, p, again, kTolerance))
        << where << ": walk ended on " << cell << ", brute force found " << expected;
    for (int i = 0; i < 4; ++i)
        EXPECT_GE(w.w[i], -kTolerance) << where;
    EXPECT_NEAR(1.0f, w.w[0] + w.w[1] + w.w[2] + w.w[3], kTolerance) << where;
    if (found.IsOuter())
    {
        EXPECT_EQ(0.0f, w.w[3]) << where;
    }
    const float scale = std::max(1.0f, std::sqrt(Dot(p, p)));
    ExpectNear(p, Reconstruct(data, found, w, t), kTolerance * scale, where);
}
} // namespace

TEST(LightProbeInterpolationTest, WalkAgreesWithBruteForceInsideOnFacesAndFarOutside)
{
    for (const int n : {1, 2})
    {
        LightProbeData data;
        ProbeSetGenerator::Build(data, n, 2.0f / static_cast<float>(n), Vector3f(-1, -1, -1));
        const int32_t cells = static_cast<int32_t>(data.m_Tetrahedralization.m_Tetrahedra.size());
        std::mt19937 random(1234u + static_cast<unsigned>(n));
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        std::uniform_int_distribution<int32_t> anyHint(-1, cells + 2);
        for (int k = 0; k < 300; ++k)
        {
            Vector3f inside(unit(random), unit(random), unit(random));
            Vector3f onFace = inside;
            // Faces between inner cells: the cube's diagonal planes, its mid planes and the hull itself.
            switch (k % 3)
            {
            case 0:
                onFace.y = onFace.x;
                break;
            case 1:
                onFace.z = 0.0f;
                break;
            default:
                onFace.x = 1.0f;
                break;
            }
            Vector3f direction(unit(random), unit(random), unit(random));
            const float length = std::sqrt(Dot(direction, direction));
            const float distance = 2.0f + 500.0f * std::fabs(unit(random));
            const Vector3f far = direction * (distance / std::max(length, 1e-3f));
            const std::string tag = " n=" + std::to_string(n) + " k=" + std::to_string(k);
            CheckAgainstBruteForce(data, inside, anyHint(random), "inside" + tag);
            CheckAgainstBruteForce(data, onFace, anyHint(random), "on a face" + tag);
            CheckAgainstBruteForce(data, far, anyHint(random), "far outside" + tag);
        }
    }
}

TEST(LightProbeInterpolationTest, HintCases)
{
    LightProbeData data;
    ProbeSetGenerator::Build(data, 1, 2.0f, Vector3f(-1, -1, -1));
    const auto& cells = data.m_Tetrahedralization.m_Tetrahedra;
    const int32_t count = static_cast<int32_t>(cells.size());
    auto centroid = [&](int32_t c)
    {
        Vector3f sum(0, 0, 0);
        for (int i = 0; i < 4; ++i)
            sum += Corner(data, cells[c], i) * 0.25f;
        return sum;
    };
    LightProbeWeights w;
    float t = 0.0f;

    // A renderer still in its cell: found where the hint points, weights inside.
    const int32_t mine = 5;
    int32_t cell = mine;
    ASSERT_TRUE(data.FindTetrahedronWeights(centroid(mine), cell, w, t));
    EXPECT_EQ(mine, cell);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(0.25f, w.w[i], 1e-5f);

    // A hint before the first or past the last cell starts at cell 0, and reads 0 when the walk stops there.
    for (const int32_t hint : {-1, count, count + 40})
    {
        cell = hint;
        ASSERT_TRUE(data.FindTetrahedronWeights(centroid(0), cell, w, t));
        EXPECT_EQ(0, cell) << hint;
    }

    // An outer hint for a position inside the hull: the side test sends the walk to the inner cell behind.
    const int32_t outer = count - 1;
    ASSERT_TRUE(cells[outer].IsOuter());
    const Tetrahedron& hull = cells[outer];
    GetOuterCellWeights(Corner(data, hull, 0), Corner(data, hull, 1), Corner(data, hull, 2),
                        data.m_Tetrahedralization.m_HullRays.data(), Vector3f(0.1f, 0.2f, -0.1f), hull, w, t);
    EXPECT_EQ(0.0f, w.w[0]);
    EXPECT_EQ(0.0f, w.w[1]);
    EXPECT_EQ(0.0f, w.w[2]);
    EXPECT_EQ(-1.0f, w.w[3]);
    cell = outer;
    ASSERT_TRUE(data.FindTetrahedronWeights(centroid(hull.neighbors[3]), cell, w, t));
    EXPECT_EQ(hull.neighbors[3], cell);

    // No cells: the hint is clamped and nothing is found.
    LightProbeData empty;
    cell = 3;
    EXPECT_FALSE(empty.FindTetrahedronWeights(Vector3f(0, 0, 0), cell, w, t));
    EXPECT_EQ(0, cell);
}

// Two cells that each send the walk to the other: it stops on the third evaluation, on the first cell,
// well before its bound of one evaluation per cell (which would have left the hint on the second).
TEST(LightProbeInterpolationTest, BackAndForthStopsOnTheThirdEvaluation)
{
    LightProbeData data;
    data.m_Positions.push_back(Vector3f(0, 0, 0));
    data.m_Positions.push_back(Vector3f(1, 0, 0));
    data.m_Positions.push_back(Vector3f(0, 1, 0));
    data.m_Positions.push_back(Vector3f(0, 0, 1));
    Tetrahedron a;
    // Weights (x, y, z, 1 - x - y - z) about corner 3 = origin; for (-1, 0.5, 0.5) corner 0 is smallest.
    const int32_t corners[4] = {1, 2, 3, 0};
    std::copy(corners, corners + 4, a.indices);
    a.matrix.Get(0, 0) = 1;
    a.matrix.Get(1, 1) = 1;
    a.matrix.Get(2, 2) = 1;
    for (int i = 0; i < 4; ++i)
        a.neighbors[i] = 1;
    Tetrahedron b = a;
    for (int i = 0; i < 4; ++i)
        b.neighbors[i] = 0;
    data.m_Tetrahedralization.m_Tetrahedra.push_back(a);
    data.m_Tetrahedralization.m_Tetrahedra.push_back(b);
    for (int i = 0; i < 3; ++i)
        data.m_Tetrahedralization.m_Tetrahedra.push_back(a); // a bound of five evaluations, ending the hint on 1

    int32_t cell = 0;
    LightProbeWeights w;
    float t = 0.0f;
    ASSERT_TRUE(data.FindTetrahedronWeights(Vector3f(-1, 0.5f, 0.5f), cell, w, t));
    EXPECT_EQ(0, cell);
    EXPECT_EQ(-1.0f, w.w[0]);
}

// The extrusion parameter of one outer cell whose equation rows are constants: the roots the cell's form picks.
TEST(LightProbeInterpolationTest, OuterCellSolvesItsExtrusionEquation)
{
    struct Case
    {
        const char* what;
        int32_t form; // indices[3]
        float a, b, c;
        float t;
    };
    const Case cases[] = {
        {"cubic, three roots: smallest not negative", -1, -6, 11, -6, 1.0f},
        {"cubic, one real root", -1, -2, 1, -2, 2.0f},
        {"cubic, all roots negative: the largest", -1, 6, 11, 6, -1.0f},
        {"cubic, roots 0.5, 4 and -2", -1, -2.5f, -7, 4, 0.5f},
        {"quadratic", -2, 1, -3, 2, 2.0f},
        {"quadratic, no real root", -3, 1, 0, 1, 0.0f},
        {"linear: tiny A", -2, 1e-6f, 2, -4, 2.0f},
        {"tiny A and B: the hull triangle", -2, 1e-6f, -1e-6f, 3, 0.0f},
    };
    const Vector3f p0(0, 0, 0), p1(0, 1, 0), p2(1, 0, 0); // (P2 − P0) × (P1 − P0) is +z: outside is z ≥ 0
    Vector3f rays[3] = {Vector3f(0, 0, 1), Vector3f(0, 0, 1), Vector3f(0, 0, 1)};
    const Vector3f position(0.25f, 0.25f, 3.0f);
    for (const Case& c : cases)
    {
        Tetrahedron cell;
        cell.indices[0] = 0;
        cell.indices[1] = 1;
        cell.indices[2] = 2;
        cell.indices[3] = c.form;
        cell.matrix.Get(0, 3) = c.a;
        cell.matrix.Get(1, 3) = c.b;
        cell.matrix.Get(2, 3) = c.c;
        LightProbeWeights w;
        float t = 99.0f;
        GetOuterCellWeights(p0, p1, p2, rays, position, cell, w, t);
        EXPECT_NEAR(c.t, t, 1e-4f) << c.what;
        EXPECT_EQ(0.0f, w.w[3]) << c.what;
        EXPECT_NEAR(1.0f, w.w[0] + w.w[1] + w.w[2], 1e-5f) << c.what;
        EXPECT_NEAR(0.5f, w.w[0], 1e-5f) << c.what; // straight rays: the weights are those of the triangle
    }
}

// Stored cells that point outside the arrays answer "no probe" with one warning per asset, without reading
// outside the arrays.
TEST(LightProbeInterpolationTest, BrokenCellsAnswerNoProbeWithOneWarning)
{
    struct Case
    {
        const char* what;
        void (*spoil)(LightProbeData&, int32_t outer);
    };
    const Case cases[] = {
        {"corner past the probes",
         [](LightProbeData& d, int32_t) { d.m_Tetrahedralization.m_Tetrahedra[0].indices[1] = 9; }},
        {"corner 3 past the probes",
         [](LightProbeData& d, int32_t) { d.m_Tetrahedralization.m_Tetrahedra[0].indices[3] = 1000; }},
        {"negative neighbour",
         [](LightProbeData& d, int32_t) { d.m_Tetrahedralization.m_Tetrahedra[0].neighbors[2] = -5; }},
        {"neighbour past the cells",
         [](LightProbeData& d, int32_t) { d.m_Tetrahedralization.m_Tetrahedra[0].neighbors[0] = 24; }},
        {"missing hull rays", [](LightProbeData& d, int32_t) { d.m_Tetrahedralization.m_HullRays.clear(); }},
    };
    for (const Case& c : cases)
    {
        LightProbeData data;
        ProbeSetGenerator::Build(data, 1, 2.0f, Vector3f(-1, -1, -1));
        const int32_t outer = static_cast<int32_t>(data.m_Tetrahedralization.m_Tetrahedra.size()) - 1;
        c.spoil(data, outer);
        // The bad cell is where the walk starts: cell 0, or an outer cell for the rays.
        const bool rays = std::string(c.what) == "missing hull rays";
        LogCapture log;
        for (int round = 0; round < 2; ++round)
        {
            int32_t cell = rays ? outer : 0;
            LightProbeWeights w;
            float t = 0.0f;
            EXPECT_FALSE(data.FindTetrahedronWeights(Vector3f(40, 30, -20), cell, w, t)) << c.what;
            EXPECT_EQ(-1, cell) << c.what;
        }
        EXPECT_EQ(1u, log.Count()) << c.what;
    }
}

// A walk that stops without weights to blend answers "no probe": a position that is not a number (back and
// forth on weights that fail every test), and a round of three cells that spends the bound (the hint then on
// the next neighbour, the weights the last cell's).
TEST(LightProbeInterpolationTest, WalksWithoutABlendableAnswerGiveNoProbe)
{
    struct Case
    {
        const char* what;
        int32_t cells;
        Vector3f position;
        int32_t cellAfter;
    };
    const Case cases[] = {
        {"position not a number", 2, Vector3f(std::nanf(""), 0.5f, 0.5f), 0},
        {"bound spent on a round of three", 3, Vector3f(-1, 0.5f, 0.5f), 0},
    };
    for (const Case& c : cases)
    {
        LightProbeData data;
        data.m_Positions.push_back(Vector3f(0, 0, 0));
        data.m_Positions.push_back(Vector3f(1, 0, 0));
        data.m_Positions.push_back(Vector3f(0, 1, 0));
        data.m_Positions.push_back(Vector3f(0, 0, 1));
        for (int32_t k = 0; k < c.cells; ++k)
        {
            Tetrahedron cell;
            const int32_t corners[4] = {1, 2, 3, 0};
            std::copy(corners, corners + 4, cell.indices);
            cell.matrix.Get(0, 0) = 1;
            cell.matrix.Get(1, 1) = 1;
            cell.matrix.Get(2, 2) = 1;
            for (int i = 0; i < 4; ++i)
                cell.neighbors[i] = (k + 1) % c.cells;
            data.m_Tetrahedralization.m_Tetrahedra.push_back(cell);
        }
        LogCapture log;
        int32_t cell = 0;
        LightProbeWeights w;
        float t = 0.0f;
        EXPECT_FALSE(data.FindTetrahedronWeights(c.position, cell, w, t)) << c.what;
        EXPECT_EQ(c.cellAfter, cell) << c.what;
        EXPECT_EQ(0u, log.Count()) << c.what << ": the data are sound, nothing to warn about";
    }
}
