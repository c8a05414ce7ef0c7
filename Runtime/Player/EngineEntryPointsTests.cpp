#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Platform/ShellPaths.h"
#include "Runtime/Player/EngineEntryPoints.h"

namespace
{
TEST(EngineEntryPointsTest, TheProgramEntrysRuntimeStartSwitchesTheOptionalInputFeaturesOff)
{
    const ShellFeatureFlags saved = GetShellFeatureFlags();
    GetShellFeatureFlags().startMotionWithSensors = true;
    GetShellFeatureFlags().preciseStylusInput = true;
    char program[] = "vanto";
    char* argv[] = {program, nullptr};
    InitPlatformRuntime(1, argv);
    EXPECT_FALSE(GetShellFeatureFlags().startMotionWithSensors);
    EXPECT_FALSE(GetShellFeatureFlags().preciseStylusInput);
    GetShellFeatureFlags() = saved;
}

TEST(EngineEntryPointsTest, PreferredRenderingApisTranslateTheBuildSettingsList)
{
    struct Case
    {
        std::vector<int32_t> listed;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{16, 8}, {kShellApiMetal, kShellApiOpenGLES2}},
        {{11, 8, 16}, {kShellApiOpenGLES3, kShellApiOpenGLES2, kShellApiMetal}},
        {{}, {kShellApiOpenGLES2}},
        {{2, 21}, {kShellApiOpenGLES2}},
        // Only the first three count, unknown ones included.
        {{1, 2, 3, 16}, {kShellApiOpenGLES2}},
        {{1, 11, 3, 16}, {kShellApiOpenGLES3}},
    };
    for (const Case& c : cases)
    {
        int apis[3] = {};
        const int count = TranslateRenderingApis(c.listed.data(), static_cast<int>(c.listed.size()), 3, apis);
        EXPECT_EQ(c.expected, std::vector<int>(apis, apis + count)) << ::testing::PrintToString(c.listed);
    }
}

TEST(EngineEntryPointsTest, DisplayLinkRateClampsTheTargetFrameRate)
{
    const std::pair<int, int> cases[] = {{0, 30}, {-1, 30}, {1, 1}, {45, 45}, {60, 60}, {120, 60}};
    for (const auto& [target, rate] : cases)
        EXPECT_EQ(rate, GetDisplayLinkFrameRateFor(target)) << target;
}
} // namespace
