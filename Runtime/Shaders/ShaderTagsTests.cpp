/*
 * Exercises the tag table on local instances, then the engine's shared table, and checks the
 * shader time vectors against worked values. Most tag tests register the built-in texts first, so
 * the next new text is expected to get kBuiltinShaderTagCount as its number. The time tests call
 * ComputeShaderTimeValues directly and therefore need neither a device nor a clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Shaders/ShaderTimeValues.h"
#include "Testing/LogCapture.h"

namespace
{
TEST(ShaderTags, IdentifiersIgnoreLetterCaseAndTheBuiltinTextsComeFirst)
{
    ShaderTagTable table;
    table.RegisterBuiltinTags();
    EXPECT_EQ(kBuiltinShaderTagCount, table.GetCount());
    EXPECT_EQ(kShaderTagLightMode, table.GetID("lightmode"));
    EXPECT_EQ(kShaderTagLightMode, table.GetID("LightMode"));
    EXPECT_EQ(kShaderTagPassFlags, table.GetID("PassFlags"));
    const int32_t transparent = table.GetID("Transparent");
    // The built-in texts hold 0 to 12, so the first new text gets 13 and "Opaque" below gets 14;
    // the repeated request in capitals must not use up a number.
    EXPECT_EQ(kBuiltinShaderTagCount, transparent);
    EXPECT_EQ(transparent, table.GetID("TRANSPARENT"));
    EXPECT_EQ(kBuiltinShaderTagCount + 1, table.GetID("Opaque"));
    // The first text seen is the one kept.
    EXPECT_EQ("Transparent", table.GetName(transparent));
    EXPECT_EQ("Vertex", table.GetName(kShaderTagVertex));
    EXPECT_EQ("<unknown tag>", table.GetName(1000));
    EXPECT_EQ("<unknown tag>", table.GetName(-1));
    // Not a prefix match: "VertexLM" and "Vertex" stay apart.
    EXPECT_EQ(kShaderTagVertexLM, table.GetID("vertexlm"));
}

// The table holds at most kMaxShaderTags texts: a new text past them gets no identifier, the first refusal is
// reported, and the texts held keep theirs.
TEST(ShaderTags, PastTheMaximumANewTextIsRefusedAndReportedOnce)
{
    ShaderTagTable table;
    table.RegisterBuiltinTags();
    // Starts at 13 with "Fill13", so each number in a text equals its identifier, which the
    // "fill100" check at the end relies on.
    for (int32_t i = table.GetCount(); i < kMaxShaderTags; ++i)
        ASSERT_EQ(i, table.GetID("Fill" + std::to_string(i)));
    LogCapture log;
    EXPECT_EQ(-1, table.GetID("OneTooMany"));
    EXPECT_EQ(-1, table.GetID("SecondTooMany"));
    // A refused text must leave no entry behind, and asking for it again must not find one.
    EXPECT_EQ(-1, table.Find("OneTooMany"));
    EXPECT_EQ(kMaxShaderTags, table.GetCount());
    // Two refusals but one message: the flag set by the first silences the second.
    EXPECT_EQ(1u, log.Count());
    EXPECT_EQ(1u, log.CountOf("Maximum number (65536) of shader tags exceeded, tag OneTooMany will be ignored."));
    EXPECT_EQ(kShaderTagQueue, table.GetID("Queue"));
    EXPECT_EQ(100, table.GetID("fill100"));
}

TEST(ShaderTags, ThreadsAskingForOneNewTextShareOneIdentifier)
{
    ShaderTagTable table;
    table.RegisterBuiltinTags();
    constexpr int kThreads = 8;
    std::vector<int32_t> answers(kThreads, -1);
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back(
            [&, t]
            {
                ready.fetch_add(1);
                // Spinning until all eight threads have arrived makes their requests overlap as
                // closely as possible, so several can miss in Find and meet at the exclusive lock.
                while (ready.load() < kThreads)
                    std::this_thread::yield();
                // Even and odd threads use different letter case, so the race also covers texts
                // that differ only in case. Each thread writes its own element, and the joins come
                // before the reads.
                answers[t] = table.GetID(t % 2 == 0 ? "RenderType" : "RENDERTYPE");
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(kBuiltinShaderTagCount + 1, table.GetCount());
    for (const int32_t answer : answers)
        EXPECT_EQ(kBuiltinShaderTagCount, answer);
}

TEST(ShaderTags, TheEngineTableHoldsTheBuiltinTexts)
{
    // Nothing here fills the engine table, so its built-in texts must be registered before this
    // test runs; in an empty table "Queue" would become 0 instead of 7.
    EXPECT_EQ(kShaderTagQueue, GetShaderTagID("Queue"));
    EXPECT_EQ("SHADOWCASTER", GetShaderTagName(kShaderTagShadowCaster));
}

TEST(ShaderTimeValues, VectorsAtTwentySeconds)
{
    Vector4f values[kShaderTimeVectorCount];
    ComputeShaderTimeValues(20.0f, 0.02f, 0.03f, values);
    EXPECT_FLOAT_EQ(1.0f, values[0].x);
    EXPECT_FLOAT_EQ(20.0f, values[0].y);
    EXPECT_FLOAT_EQ(40.0f, values[0].z);
    EXPECT_FLOAT_EQ(60.0f, values[0].w);
    EXPECT_FLOAT_EQ(std::sin(2.5f), values[1].x);
    EXPECT_FLOAT_EQ(std::sin(20.0f), values[1].w);
    EXPECT_FLOAT_EQ(std::cos(5.0f), values[2].y);
    // Six whole multiples of pi fit into 20, leaving 20 - 18.8496 = 1.1504.
    EXPECT_NEAR(1.1504f, values[3].x, 1e-4f);
    EXPECT_FLOAT_EQ(std::fmod(80.0f, 3.1415927f), values[3].w);
    EXPECT_FLOAT_EQ(0.02f, values[4].x);
    EXPECT_FLOAT_EQ(50.0f, values[4].y);
    EXPECT_FLOAT_EQ(0.03f, values[4].z);
}

TEST(ShaderTimeValues, DeltaTimesAreHeldToTheirRange)
{
    struct Case
    {
        float delta;
        float x;
        float y;
    };
    // In order: below the range, above it, zero, and inside it. The zero case shows that the
    // reciprocal stays finite, at 1 / 0.005 = 200.
    const Case cases[] = {{0.001f, 0.005f, 200.0f}, {0.5f, 0.2f, 5.0f}, {0.0f, 0.005f, 200.0f}, {0.1f, 0.1f, 10.0f}};
    for (const Case& c : cases)
    {
        Vector4f values[kShaderTimeVectorCount];
        ComputeShaderTimeValues(1.0f, c.delta, c.delta, values);
        EXPECT_FLOAT_EQ(c.x, values[4].x) << c.delta;
        EXPECT_FLOAT_EQ(c.y, values[4].y) << c.delta;
        EXPECT_FLOAT_EQ(c.x, values[4].z) << c.delta;
        EXPECT_FLOAT_EQ(c.y, values[4].w) << c.delta;
    }
}
} // namespace
