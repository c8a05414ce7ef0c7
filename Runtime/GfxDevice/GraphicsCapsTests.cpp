#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
int s_GraphicsCapsFinishedCalls = 0;
void GraphicsCapsTestFinished()
{
    ++s_GraphicsCapsFinishedCalls;
}

TEST(GraphicsCaps, StartsWithTheRecordsInitialValues)
{
    const GraphicsCaps caps;
    EXPECT_EQ(20, caps.shaderCaps);
    EXPECT_EQ(2, caps.activeTier);
    EXPECT_EQ(16.0f, caps.videoMemoryMB);
    EXPECT_EQ(8, caps.maxTexParams);
    EXPECT_TRUE(caps.rendererString.empty());
    EXPECT_EQ(&GetGraphicsCaps(), &GetGraphicsCaps());
}

TEST(GraphicsCaps, RequirementsAnswerTheFirstFailingRule)
{
    struct Case
    {
        uint32_t kind;
        int level;
        int major, minor;
        bool linear;
        int colorSpace;
        const char* reason;
    };
    const Case cases[] = {
        {11, 2, 3, 0, true, 0, ""},
        {11, 2, 2, 0, true, 0,
         "OpenGL ES 3.0 is required. Your GPU (Chip) or OpenGL ES drivers only supports OpenGL 2.0"},
        {11, 2, 0, 0, true, 0, "Your GPU (Chip) or driver doesn't support OpenGL ES 3"},
        {8, 3, 3, 0, true, 0,
         "OpenGL ES 3.1 is required. Your GPU (Chip) or OpenGL ES drivers only supports OpenGL 3.0"},
        {8, 4, 3, 2, true, 0, ""},
        {8, 1, 1, 9, true, 0,
         "OpenGL ES 2.0 is required. Your GPU (Chip) or OpenGL ES drivers only supports OpenGL 1.9"},
        {8, 1, 2, 0, true, 0, ""},
        {11, 2, 3, 0, false, 1, "Your GPU (Chip) or driver doesn't support linear rendering"},
        {11, 2, 0, 0, false, 1, "Your GPU (Chip) or driver doesn't support linear rendering"},
        {4, 2, 0, 0, false, 1, ""},
        {17, 0, 3, 1, true, 0, "OpenGL 3.2 is required. Your GPU (Chip) or OpenGL drivers only supports OpenGL 3.1"},
        {17, 0, 3, 2, true, 0, ""},
        {16, 0, 0, 0, true, 0, ""},
        {11, 7, 0, 0, true, 0, ""},
    };
    for (const Case& c : cases)
    {
        GraphicsCaps caps;
        caps.rendererString = "Chip";
        caps.glesLevel = c.level;
        caps.glMajorVersion = c.major;
        caps.glMinorVersion = c.minor;
        caps.supportsLinearRendering = c.linear;
        EXPECT_EQ(c.reason, CheckGraphicsRequirements(caps, c.kind, c.colorSpace)) << c.kind << " " << c.level;
    }
}

TEST(GraphicsCaps, RenderingPath2NeedsLevel30TheFlagAndMemory)
{
    struct Case
    {
        int shaderCaps;
        bool flag;
        uint32_t memoryMB;
        bool expected;
    };
    for (const Case c : {Case{30, true, 0, true}, Case{30, true, 449, false}, Case{30, true, 450, true},
                         Case{20, true, 0, false}, Case{50, false, 4096, false}})
    {
        GraphicsCaps caps;
        caps.shaderCaps = c.shaderCaps;
        caps.canUseRenderingPath2 = c.flag;
        caps.renderingPath3Supported = true;
        s_GraphicsCapsFinishedCalls = 0;
        GetGraphicsCapsFinishedCallbacks().Register(&GraphicsCapsTestFinished);
        GraphicsCaps::FinishDeviceInit(caps, c.memoryMB);
        GetGraphicsCapsFinishedCallbacks().Unregister(&GraphicsCapsTestFinished);
        EXPECT_EQ(1, s_GraphicsCapsFinishedCalls); // the listeners hear of the final record
        EXPECT_EQ(c.expected, caps.renderingPath2Supported) << c.shaderCaps << " " << c.memoryMB;
        EXPECT_FALSE(caps.renderingPath3Supported);
    }
}

TEST(GraphicsCaps, ReleaseStringsKeepsTheRest)
{
    GraphicsCaps caps;
    caps.rendererString = caps.vendorString = caps.extraString = caps.versionString = caps.driverVersionString =
        "a text longer than any small-string buffer holds";
    caps.shaderCaps = 40;
    caps.ReleaseStrings();
    EXPECT_TRUE(caps.rendererString.empty() && caps.vendorString.empty() && caps.extraString.empty() &&
                caps.versionString.empty() && caps.driverVersionString.empty());
    EXPECT_EQ(40, caps.shaderCaps);
}
} // namespace
