/*
 * Checks the held filter array against the live audio system: its size, its reuse at the exact
 * length, the copy made at other lengths, and its replacement after the unload callback. The
 * fixture starts the script runtime and loads the audio manager before the test reads the buffers.
 */
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/TestData/AudioManagerTestSupport.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Shims/AudioKit/System.h"
#include "Shims/ScriptRuntime/ScannedTestFixture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
class AudioScriptBuffersTest : public audiotests::AudioManagerTest, public scriptrt::ScannedTestFixture
{
protected:
    void SetUp() override
    {
        // Initialize makes no arrays while the script runtime is not initialised, so the runtime
        // is started before the manager is set up and loaded.
        scriptrt::Initialize();
        AudioManagerTest::SetUp();
        Load(AudioManagerRecord());
    }
};

TEST_F(AudioScriptBuffersTest, TheFilterArrayHoldsOneBufferOfTheMostChannelsAndTheSampleArray4096)
{
    AudioScriptBuffers& buffers = m_Manager->GetScriptBuffers();
    unsigned length = 0;
    int count = 0, outputs = 0, inputs = 0;
    ASSERT_EQ(audiokit::kOk, System().getDSPBufferSize(&length, &count));
    ASSERT_EQ(audiokit::kOk, System().getSoftwareFormat(nullptr, nullptr, &outputs, &inputs, nullptr, nullptr));
    const int32_t expected = int32_t(length) * std::max(outputs, inputs);
    ASSERT_GT(expected, 0);
    EXPECT_EQ(expected, buffers.GetFilterCount());
    EXPECT_EQ(4096, buffers.GetSampleCount());

    ScriptingArray* held = buffers.GetFilterArray(size_t(expected));
    ASSERT_NE(nullptr, held);
    float* samples = GetScriptingArrayStart<float>(held);
    // Index values make a copy that is short or shifted show up as a mismatch.
    for (int32_t i = 0; i < expected; ++i)
        samples[i] = float(i);
    EXPECT_EQ(held, buffers.GetFilterArray(size_t(expected)));

    struct Case
    {
        size_t length;
        size_t copied;
    };
    // The longer request takes over the whole held content and must have 16 zeros after it; the
    // shorter one gets elements 0 to 7 and has no tail to check.
    for (const Case test : {Case{size_t(expected) + 16, size_t(expected)}, Case{8, 8}})
    {
        ScriptingArray* other = buffers.GetFilterArray(test.length);
        ASSERT_NE(nullptr, other);
        EXPECT_NE(held, other);
        EXPECT_EQ(test.length, GetScriptingArrayLength(other));
        const float* copy = GetScriptingArrayStart<float>(other);
        for (size_t i = 0; i < test.copied; ++i)
            ASSERT_EQ(float(i), copy[i]) << test.length;
        for (size_t i = test.copied; i < test.length; ++i)
            ASSERT_EQ(0.0f, copy[i]) << test.length;
    }

    // A scene load makes the arrays again.
    GetEngineCallbacks().unusedAssetsUnloaded.Invoke();
    EXPECT_NE(held, buffers.GetFilterArray(size_t(expected)));
    EXPECT_EQ(expected, buffers.GetFilterCount());
}
} // namespace
