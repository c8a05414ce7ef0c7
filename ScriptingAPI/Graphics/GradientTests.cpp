// The gradient through the engine's native gradient: a new gradient's default keys, evaluation between
// two colour keys, the clamped ends, and the native freed by the finaliser.

#include <gtest/gtest.h>

#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/Graphics/Gradient.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace gradientapitests
{
using VantoEngine::Color;
using VantoEngine::Gradient;
using VantoEngine::GradientColorKey;

class GradientApiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
    }
};

// The engine keeps colours as bytes: one step of 1/255.
constexpr float kGradientApiByteStep = 1.0f / 255.0f;

void GradientApiExpectColor(Color expected, Color actual, const char* where)
{
    EXPECT_NEAR(expected.r, actual.r, kGradientApiByteStep) << where;
    EXPECT_NEAR(expected.g, actual.g, kGradientApiByteStep) << where;
    EXPECT_NEAR(expected.b, actual.b, kGradientApiByteStep) << where;
    EXPECT_NEAR(expected.a, actual.a, kGradientApiByteStep) << where;
}

TEST_F(GradientApiTest, EvaluatesBetweenItsColourKeys)
{
    Gradient* gradient = Gradient::New();
    ASSERT_NE(nullptr, gradient->m_Ptr);
    GradientApiExpectColor({1.0f, 1.0f, 1.0f, 1.0f}, gradient->Evaluate(0.5f), "default keys");

    auto* keys = scriptrt::NewArray<GradientColorKey>(2);
    (*keys)[0] = GradientColorKey::New({1.0f, 0.0f, 0.0f, 1.0f}, 0.0f);
    (*keys)[1] = GradientColorKey::New({0.0f, 0.0f, 1.0f, 1.0f}, 1.0f);
    gradient->set_colorKeys(keys);
    GradientApiExpectColor({1.0f, 0.0f, 0.0f, 1.0f}, gradient->Evaluate(0.0f), "start");
    GradientApiExpectColor({0.5f, 0.0f, 0.5f, 1.0f}, gradient->Evaluate(0.5f), "middle");
    GradientApiExpectColor({0.0f, 0.0f, 1.0f, 1.0f}, gradient->Evaluate(1.0f), "end");
    GradientApiExpectColor({1.0f, 0.0f, 0.0f, 1.0f}, gradient->Evaluate(-3.0f), "clamped below");
    GradientApiExpectColor({0.0f, 0.0f, 1.0f, 1.0f}, gradient->Evaluate(7.0f), "clamped above");
}

// The finaliser frees the native gradient once; running it again finds nothing to free.
TEST_F(GradientApiTest, TheFinaliserFreesTheNativeGradient)
{
    Gradient* gradient = Gradient::New();
    ASSERT_NE(nullptr, gradient->m_Ptr);
    gradient->Finalize();
    EXPECT_EQ(nullptr, gradient->m_Ptr);
    scriptrt::GCSuppressFinalize(gradient);
}
} // namespace gradientapitests
