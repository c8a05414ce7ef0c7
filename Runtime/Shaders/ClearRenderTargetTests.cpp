/*
 * Checks the flag values made from two booleans and, through a device that counts its clears, when
 * ClearRenderTarget asks the device to clear and when it leaves the work to a quad.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/ClearRenderTarget.h"

namespace
{
// A 64 x 64 target that counts the clears the device is asked for.
class ClearCountingDevice : public NullGfxDevice
{
public:
    void Clear(unsigned, const ColorRGBAf*, float, int) override { ++clears; }
    int GetActiveRenderTargetWidth() const override { return 64; }
    int GetActiveRenderTargetHeight() const override { return 64; }
    int clears = 0;
};
} // namespace

TEST(ClearRenderTarget, ScriptingClearFlags)
{
    // The second argument alone gives 1 and the first alone gives 6; the two share no bit, so both
    // together give 1 + 6 = 7.
    EXPECT_EQ(1u, ScriptingClearFlags(false, true));
    EXPECT_EQ(6u, ScriptingClearFlags(true, false));
    EXPECT_EQ(7u, ScriptingClearFlags(true, true));
    EXPECT_EQ(0u, ScriptingClearFlags(false, false));
}

TEST(ClearRenderTarget, DeviceClearOnlyWhereTheCapabilitiesAllowIt)
{
    ClearCountingDevice device;
    GfxDeviceTestSwap swap;
    swap.Install(device);
    // Side 64 covers the whole target. At 63 the device may clear only if its clears honour the
    // viewport, and both rows with alwaysQuad set expect no device clear.
    const struct
    {
        bool honoursViewport;
        bool alwaysQuad;
        int side;
        int deviceClears;
    } cases[] = {
        {false, false, 64, 1}, {false, false, 63, 0}, {true, false, 63, 1}, {false, true, 64, 0}, {true, true, 63, 0}};
    for (const auto& c : cases)
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.clearsHonourViewport = c.honoursViewport;
        caps.clearsAlwaysWithQuad = c.alwaysQuad;
        device.SetViewport({0, 0, c.side, c.side});
        device.clears = 0;
        // Without a clear shader the quad path draws nothing, so only device clears are counted.
        ClearRenderTarget(kClearTargetColor, ColorRGBAf(1, 0, 0, 1), 1.0f, 0, nullptr);
        EXPECT_EQ(c.deviceClears, device.clears) << c.honoursViewport << c.alwaysQuad << c.side;
    }
    swap.Restore();
}
