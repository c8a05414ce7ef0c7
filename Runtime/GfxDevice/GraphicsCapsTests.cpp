/*
 * Runs CheckGPUSupport over pairs of shader level and texture size and compares the reason it
 * gives, which is empty for a supported device.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
TEST(GraphicsCaps, GPUCheckNamesWhatIsMissing)
{
    struct Case
    {
        int shaderLevel;
        int textureSize;
        const char* reason;
    };
    // Exactly 30 and 2048 still pass; at 0 and 0 both limits fail, yet only the shader level is
    // named.
    const Case cases[] = {
        {30, 2048, ""},
        {45, 16384, ""},
        {20, 4096, "the device supports shader level 20, at least 30 is needed"},
        {0, 0, "the device supports shader level 0, at least 30 is needed"},
        {30, 1024, "the device supports textures of 1024 pixels, at least 2048 are needed"},
    };
    for (const Case& c : cases)
    {
        GraphicsCaps caps;
        caps.shaderCapsLevel = c.shaderLevel;
        caps.maxTextureSize = c.textureSize;
        EXPECT_EQ(c.reason, CheckGPUSupport(caps)) << c.shaderLevel << " " << c.textureSize;
    }
}
} // namespace
