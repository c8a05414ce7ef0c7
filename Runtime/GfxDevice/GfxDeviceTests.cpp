#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
TEST(GfxDevice, CreatedDevicePassesTheGPUCheckAndGoesAway)
{
    ASSERT_FALSE(IsGfxDeviceCreated());
    ASSERT_TRUE(CreateGfxDevice());
    EXPECT_FALSE(CreateGfxDevice());
    ASSERT_TRUE(IsGfxDeviceCreated());
    EXPECT_EQ(&GetGfxDevice(), &GetRealGfxDevice());
    EXPECT_EQ(30, GetGraphicsCaps().shaderCaps);

    GfxDevice& device = GetGfxDevice();
    EXPECT_TRUE(device.IsDeviceValid());
    device.BeginFrame();
    EXPECT_TRUE(device.IsInsideFrame());
    device.EndFrame();
    EXPECT_FALSE(device.IsInsideFrame());
    device.SetSRGBWrite(true);
    EXPECT_TRUE(device.GetSRGBWrite());
    device.Finish();

    DestroyGfxDevice();
    EXPECT_FALSE(IsGfxDeviceCreated());
    EXPECT_EQ(nullptr, GetUncheckedGfxDevice());
    EXPECT_EQ(20, GetGraphicsCaps().shaderCaps);
}
} // namespace
