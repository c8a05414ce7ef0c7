/*
 * Checks how the player's start-up code turns outside input into engine settings: the runtime
 * start, the rendering API list, the display link rate and the graphics command line options. The
 * list and rate tests compare plain return values, while the other two change shared state, the
 * shell feature flags and the player settings manager slot. Those two therefore keep the former
 * value and put it back, so that the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Platform/ShellPaths.h"
#include "Runtime/Player/EngineEntryPoints.h"

#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Testing/ScopedCommandLine.h"

namespace
{
TEST(EngineEntryPointsTest, TheProgramEntrysRuntimeStartSwitchesTheOptionalInputFeaturesOff)
{
    // The accessor hands out a reference to shared flags, so a copy is kept for the last line.
    // Both flags are set to true first, otherwise the later false could simply be the value they
    // already had.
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
    // The output keeps the order of the list, and a list without a known value falls back to
    // OpenGL ES 2. In the last row 16 stands fourth and is ignored, so 11 alone gives one result.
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
        // The array has room for the limit of three passed in the call, and only the first count
        // entries are compared.
        int apis[3] = {};
        const int count = TranslateRenderingApis(c.listed.data(), static_cast<int>(c.listed.size()), 3, apis);
        EXPECT_EQ(c.expected, std::vector<int>(apis, apis + count)) << ::testing::PrintToString(c.listed);
    }
}

TEST(EngineEntryPointsTest, DisplayLinkRateClampsTheTargetFrameRate)
{
    // Zero and negative targets give 30 rather than the lower bound of 1, and 120 is cut to 60.
    const std::pair<int, int> cases[] = {{0, 30}, {-1, 30}, {1, 1}, {45, 45}, {60, 60}, {120, 60}};
    for (const auto& [target, rate] : cases)
        EXPECT_EQ(rate, GetDisplayLinkFrameRateFor(target)) << target;
}
TEST(EngineEntryPointsTest, GraphicsJobsOptionRewritesThePlayerSettings)
{
    struct Case
    {
        std::vector<const char*> words;
        bool jobs;
        int32_t mode;
    };
    const Case cases[] = {
        {{}, false, 1},
        {{"-force-gfx-jobs", "native"}, true, 0},
        {{"-FORCE-GFX-JOBS", "legacy"}, true, 1},
        {{"-force-gfx-jobs", "NATIVE"}, true, 1}, // values compare with case
        {{"-force-gfx-jobs", "off"}, false, 1},
    };
    // Each pass puts a settings object from its own stack into the table, so the former pointer
    // has to return before that object goes out of scope.
    Object* previous = GetManagerByIndex(ManagerContext::kPlayerSettings);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::PrintToString(test.words));
        PlayerSettings settings(kMemTest);
        // Known start values make a change visible: the "native" row has to flip both fields,
        // while the empty row has to leave both alone.
        settings.graphicsJobs = false;
        settings.graphicsJobMode = 1;
        SetManagerByIndex(ManagerContext::kPlayerSettings, &settings);
        {
            ScopedCommandLine commandLine(test.words);
            ApplyGraphicsCommandLineOptions();
        }
        EXPECT_EQ(test.jobs, settings.graphicsJobs);
        EXPECT_EQ(test.mode, settings.graphicsJobMode);
        SetManagerByIndex(ManagerContext::kPlayerSettings, previous);
    }
}
} // namespace
