#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Sprites/OutlineGenerator.h"
#include "Runtime/Graphics/Sprites/OutlineTestSupport.h"

namespace
{
OutlinePoint TriangulationPoint(float x, float y)
{
    OutlinePoint p = {};
    p.x = x;
    p.y = y;
    return p;
}

// Adds a path of the given points, as a caller with outlines of its own does.
void AddPath(OutlineGenerator& generator, const std::vector<Vector2f>& positions, int32_t kind)
{
    OutlinePoints points(kMemTest);
    for (const Vector2f& v : positions)
        points.push_back(TriangulationPoint(v.x, v.y));
    OutlinePath& path = generator.GetPaths().emplace_back();
    path.Build(OutlinePoints(kMemTest), 64, 64, kind, 0.0f, 0.0f);
    path.GetPoints() = points;
    path.SetImageSize(64, 64);
}

double Area(const dynamic_array<Vector2f>& vertices, const dynamic_array<uint16_t>& indices, size_t triangle)
{
    const Vector2f& a = vertices[indices[triangle * 3]];
    const Vector2f& b = vertices[indices[triangle * 3 + 1]];
    const Vector2f& c = vertices[indices[triangle * 3 + 2]];
    return 0.5 * ((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                  (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x));
}

double AreaSum(const dynamic_array<Vector2f>& vertices, const dynamic_array<uint16_t>& indices)
{
    double sum = 0.0;
    for (size_t t = 0; t < indices.size() / 3; ++t)
        sum += std::fabs(Area(vertices, indices, t));
    return sum;
}

TEST(OutlineTriangulation, SquareGivesFourVerticesAndSixIndices)
{
    OutlineGenerator generator;
    // A mid-side point goes before tessellation.
    AddPath(generator, {{0, 0}, {4, 0}, {4, 2}, {4, 4}, {0, 4}}, OutlinePath::kOuter);
    dynamic_array<Vector2f> vertices(kMemTest);
    dynamic_array<uint16_t> indices(kMemTest);
    generator.Triangulate(vertices, indices, 0);
    EXPECT_EQ(vertices.size(), 4u);
    ASSERT_EQ(indices.size(), 6u);
    EXPECT_DOUBLE_EQ(AreaSum(vertices, indices), 16.0);
    for (uint16_t index : indices)
        EXPECT_LT(index, vertices.size());
}

TEST(OutlineTriangulation, RingLeavesItsHoleOut)
{
    OutlineGenerator generator;
    AddPath(generator, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, OutlinePath::kOuter);
    AddPath(generator, {{3, 3}, {3, 7}, {7, 7}, {7, 3}}, OutlinePath::kHole);
    dynamic_array<Vector2f> vertices(kMemTest);
    dynamic_array<uint16_t> indices(kMemTest);
    generator.Triangulate(vertices, indices, 0);
    EXPECT_EQ(vertices.size(), 8u);
    EXPECT_DOUBLE_EQ(AreaSum(vertices, indices), 100.0 - 16.0);
    for (size_t t = 0; t < indices.size() / 3; ++t)
    {
        const Vector2f centre =
            (vertices[indices[t * 3]] + vertices[indices[t * 3 + 1]] + vertices[indices[t * 3 + 2]]) * (1.0f / 3.0f);
        EXPECT_FALSE(centre.x > 3 && centre.x < 7 && centre.y > 3 && centre.y < 7);
    }
}

TEST(OutlineTriangulation, TracedRingMeshCoversTheOutlinesArea)
{
    const int32_t size = 40;
    const std::vector<uint8_t> pixels = RingPixels(size, 8.0f, 17.0f);
    OutlineGenerator generator;
    generator.Generate(pixels.data(), size, size, 0, 1, 1, 1, 0.5f, 1.0f);
    ASSERT_EQ(generator.GetPathCount(), 2u);
    double expected = 0.0;
    for (const OutlinePath& path : generator.GetPaths())
    {
        const OutlinePoints& points = path.GetPoints();
        double signedArea = 0.0;
        for (size_t i = 0; i < points.size(); ++i)
        {
            const OutlinePoint& a = points[i];
            const OutlinePoint& b = points[(i + 1) % points.size()];
            signedArea += 0.5 * (static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x);
        }
        expected += signedArea;
    }
    dynamic_array<Vector2f> vertices(kMemTest);
    dynamic_array<uint16_t> indices(kMemTest);
    generator.Triangulate(vertices, indices, 1);
    ASSERT_FALSE(indices.empty());
    EXPECT_NEAR(AreaSum(vertices, indices), expected, 1e-3);
}

TEST(OutlineTriangulation, VerticesCloserThanToleranceAreShared)
{
    OutlineGenerator generator;
    // Two squares meeting at a corner, the second's corner 5e-6 away from the first's.
    AddPath(generator, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, OutlinePath::kOuter);
    AddPath(generator, {{2.000005f, 2}, {4, 2}, {4, 4}, {2, 4}}, OutlinePath::kOuter);
    dynamic_array<Vector2f> vertices(kMemTest);
    dynamic_array<uint16_t> indices(kMemTest);
    generator.Triangulate(vertices, indices, 0);
    EXPECT_EQ(vertices.size(), 7u);
    EXPECT_EQ(indices.size(), 12u);

    OutlineGenerator apart;
    AddPath(apart, {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, OutlinePath::kOuter);
    AddPath(apart, {{2.0001f, 2}, {4, 2}, {4, 4}, {2, 4}}, OutlinePath::kOuter);
    apart.Triangulate(vertices, indices, 0);
    EXPECT_EQ(vertices.size(), 8u);
}

TEST(OutlineTriangulation, RoundingMakesWholeNumbers)
{
    OutlineGenerator generator;
    AddPath(generator, {{0.3f, 0.2f}, {4.6f, 0.1f}, {4.5f, 3.7f}, {-0.5f, 4.2f}}, OutlinePath::kOuter);
    dynamic_array<Vector2f> vertices(kMemTest);
    dynamic_array<uint16_t> indices(kMemTest);
    generator.Triangulate(vertices, indices, 1);
    ASSERT_EQ(vertices.size(), 4u);
    for (const Vector2f& v : vertices)
    {
        EXPECT_EQ(v.x, std::floor(v.x));
        EXPECT_EQ(v.y, std::floor(v.y));
    }
    bool sawHalf = false;
    for (const Vector2f& v : vertices)
        sawHalf |= v.x == 5.0f || v.x == -0.0f;
    EXPECT_TRUE(sawHalf);
}

TEST(OutlineTriangulation, WithoutPathsOutputsKeepTheirContents)
{
    OutlineGenerator generator;
    dynamic_array<Vector2f> vertices(kMemTest);
    dynamic_array<uint16_t> indices(kMemTest);
    vertices.push_back(Vector2f(1, 2));
    indices.push_back(7);
    generator.Triangulate(vertices, indices, 1);
    ASSERT_EQ(vertices.size(), 1u);
    EXPECT_EQ(vertices[0], Vector2f(1, 2));
    ASSERT_EQ(indices.size(), 1u);
    EXPECT_EQ(indices[0], 7);
}

TEST(OutlineTriangulation, DegeneratePathsClearTheOutputs)
{
    OutlineGenerator generator;
    // Every point lies on one line: nothing remains to fill.
    AddPath(generator, {{0, 0}, {1, 0}, {2, 0}}, OutlinePath::kOuter);
    dynamic_array<Vector2f> vertices(kMemTest);
    dynamic_array<uint16_t> indices(kMemTest);
    vertices.push_back(Vector2f(1, 2));
    indices.push_back(7);
    generator.Triangulate(vertices, indices, 0);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
}

TEST(OutlineTriangulation, GetPathDropsCollinearPointsFromACopy)
{
    OutlineGenerator generator;
    AddPath(generator, {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, OutlinePath::kOuter);
    const OutlinePath copy = generator.GetPath(0);
    EXPECT_EQ(copy.GetPoints().size(), 4u);
    EXPECT_EQ(copy.GetKind(), '+');
    EXPECT_EQ(generator.GetPaths()[0].GetPoints().size(), 5u);
}

// A blobby 64 x 64 image with holes, meshed on several engine threads at once.
struct MeshJob
{
    const std::vector<uint8_t>* pixels;
    std::vector<float> expected;
    std::atomic<int> mismatches{0};
};

std::vector<float> Mesh(const std::vector<uint8_t>& pixels)
{
    OutlineGenerator generator;
    generator.Generate(pixels.data(), 64, 64, 0, 1, 1, 1, 0.5f, 1.0f);
    dynamic_array<Vector2f> vertices(kMemTest);
    dynamic_array<uint16_t> indices(kMemTest);
    generator.Triangulate(vertices, indices, 1);
    std::vector<float> flat;
    for (uint16_t index : indices)
    {
        flat.push_back(vertices[index].x);
        flat.push_back(vertices[index].y);
    }
    return flat;
}

void* MeshRepeatedly(void* user)
{
    MeshJob* job = static_cast<MeshJob*>(user);
    for (int i = 0; i < 10; ++i)
    {
        if (Mesh(*job->pixels) != job->expected)
            job->mismatches.fetch_add(1);
    }
    return nullptr;
}

TEST(OutlineTriangulation, SeparateGeneratorsRunOnSeparateThreads)
{
    std::vector<uint8_t> pixels(64 * 64 * 4, 0);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            const bool blob = std::hypot(x - 20.0f, y - 24.0f) < 16.0f || std::hypot(x - 44.0f, y - 40.0f) < 14.0f;
            const bool hole = std::hypot(x - 20.0f, y - 24.0f) < 6.0f || std::hypot(x - 46.0f, y - 42.0f) < 5.0f;
            pixels[(static_cast<size_t>(y) * 64 + x) * 4 + 3] = blob && !hole ? 255 : 0;
        }
    MeshJob job;
    job.pixels = &pixels;
    job.expected = Mesh(pixels);
    ASSERT_FALSE(job.expected.empty());

    constexpr int kThreads = 4;
    std::unique_ptr<Thread> threads[kThreads];
    for (auto& thread : threads)
    {
        thread = std::make_unique<Thread>();
        thread->SetName("OutlineMesh");
        thread->Launch(&MeshRepeatedly, &job);
    }
    for (auto& thread : threads)
        thread->WaitForExit(false);
    EXPECT_EQ(job.mismatches.load(), 0);
}
} // namespace
