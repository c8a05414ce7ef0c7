/*
 * Checks the probe order in two ways: a table of hand-picked pairs, each compared in both
 * directions, and a sort of 200 generated candidates whose result is tested pair by pair. Both
 * share one context, with the object at the origin and four fixed boxes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Math/Random.h"
#include "Runtime/Graphics/ReflectionProbeCandidates.h"

namespace
{
// Probe 0 is nearer the object at the origin than probe 1; probes 2 and 3 are equally far.
const AABB kProbeCandidateBoxes[4] = {
    AABB(Vector3f(1, 0, 0), Vector3f(5, 5, 5)), AABB(Vector3f(4, 0, 0), Vector3f(5, 5, 5)),
    AABB(Vector3f(0, 3, 0), Vector3f(2, 2, 2)), AABB(Vector3f(0, -3, 0), Vector3f(9, 9, 9))};

ProbeContext MakeProbeContext()
{
    ProbeContext context;
    context.objectCenter = Vector3f(0, 0, 0);
    context.probeBoxes = kProbeCandidateBoxes;
    return context;
}
} // namespace

TEST(ReflectionProbeCandidatesTest, ImportanceThenWeightThenDistance)
{
    const ProbeContext context = MakeProbeContext();
    struct Case
    {
        const char* name;
        ProbeCandidate a;
        ProbeCandidate b;
        bool aFirst;
        bool bFirst;
    };
    // Just above the threshold, 0.504 - 0.5 squares to 0.000016, so the heavier but farther probe
    // 1 wins. Probes 2 and 3 are both 3 units from the origin, which leaves neither first.
    const Case cases[] = {
        {"importance beats weight", {1, 0.1f, 2}, {0, 0.9f, 1}, true, false},
        {"higher weight first", {1, 0.6f, 1}, {0, 0.5f, 1}, true, false},
        // (0.502 - 0.5)² = 0.000004 is below 0.00001: the nearer probe goes first.
        {"near-equal weights by distance", {0, 0.5f, 1}, {1, 0.502f, 1}, true, false},
        {"just above the threshold", {0, 0.5f, 1}, {1, 0.504f, 1}, false, true},
        {"equal everything", {2, 0.5f, 1}, {3, 0.5f, 1}, false, false},
        {"itself", {1, 0.5f, 1}, {1, 0.5f, 1}, false, false},
    };
    for (const Case& test : cases)
    {
        EXPECT_EQ(test.aFirst, CompareProbeCandidates(context, test.a, test.b)) << test.name;
        EXPECT_EQ(test.bFirst, CompareProbeCandidates(context, test.b, test.a)) << test.name;
    }
}

TEST(ReflectionProbeCandidatesTest, SortingOrdersEveryPairConsistently)
{
    const ProbeContext context = MakeProbeContext();
    Rand random;
    SeedRandom(random, 99u);
    // Only 4 * 8 * 3 = 96 different candidates are possible, so 200 of them must contain
    // duplicates. Unequal weights lie about 0.1 or more apart.
    std::vector<ProbeCandidate> candidates;
    for (int i = 0; i < 200; ++i)
        candidates.push_back({static_cast<int64_t>(random.Get() % 4),
                              0.1f + 0.1f * static_cast<float>(random.Get() % 8),
                              static_cast<int32_t>(random.Get() % 3)});
    SortProbeCandidates(context, candidates.data(), static_cast<int>(candidates.size()));
    // A later candidate must not go before an earlier one; equal ones pass, being unordered.
    for (size_t i = 0; i < candidates.size(); ++i)
        for (size_t j = i + 1; j < candidates.size(); ++j)
            EXPECT_FALSE(CompareProbeCandidates(context, candidates[j], candidates[i])) << i << " " << j;
    // Null with a positive count returns before the pointer is used.
    SortProbeCandidates(context, nullptr, 5);
    SortProbeCandidates(context, candidates.data(), 0);
}
