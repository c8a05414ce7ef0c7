/*
 * Checks who hears of plug-in events, in which order, and which device hooks surround them. Two
 * listeners write to one shared list, and a device that logs its calls supplies the other half of
 * the picture. The linked table is tested as empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/NativePluginCallbacks.h"

namespace
{
std::vector<std::string> s_PluginEvents;

void FirstPluginListener(int eventType)
{
    s_PluginEvents.push_back("first " + std::to_string(eventType));
}

void SecondPluginListener(void* userData, int eventType)
{
    s_PluginEvents.push_back(std::string(static_cast<const char*>(userData)) + " " + std::to_string(eventType));
}

class NativePluginCallbacksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_PluginEvents.clear();
        GetPluginDeviceEventCallbacks().Register(&FirstPluginListener);
        // Registered second and with user data, so the expected lists prove both the order and
        // that the pointer arrives.
        GetPluginDeviceEventCallbacks().Register(nullptr, &SecondPluginListener, m_Name);
    }
    void TearDown() override
    {
        // The callback list outlives the fixture, and the second entry points into it through
        // `m_Name`, so both must be removed. The user data is given again to identify the entry.
        GetPluginDeviceEventCallbacks().Unregister(&FirstPluginListener);
        GetPluginDeviceEventCallbacks().Unregister(&SecondPluginListener, m_Name);
    }

private:
    // A writable array because user data is a plain `void*`; six letters and the terminator make
    // 7.
    char m_Name[7] = "second";
};

TEST_F(NativePluginCallbacksTest, DeviceEventsReachCallbacksInRegistrationOrder)
{
    PluginsSetGraphicsDevice(nullptr, 16, kGfxDeviceEventInitialize);
    EXPECT_EQ(16, GetCurrentPluginRenderer());
    PluginsSetGraphicsDevice(nullptr, 8, kGfxDeviceEventShutdown);
    EXPECT_EQ(16, GetCurrentPluginRenderer()); // a shutdown names no new renderer
    PluginsSetGraphicsDevice(nullptr, 11, kGfxDeviceEventInitialize);
    EXPECT_EQ(11, GetCurrentPluginRenderer());
    EXPECT_EQ((std::vector<std::string>{"first 0", "second 0", "first 1", "second 1", "first 0", "second 0"}),
              s_PluginEvents);
}

TEST_F(NativePluginCallbacksTest, DeviceSlotBracketsTheCallbacksOnTheRealDevice)
{
    LoggingGfxDevice device;
    device.InvokePluginDeviceEvent(2); // no device is current: nothing
    EXPECT_TRUE(s_PluginEvents.empty());
    EXPECT_TRUE(device.CallTexts({kGfxSlotBeforePluginEvent}).empty());

    SetGfxDevice(&device);
    // Drops whatever making the device current may have logged, so the list compared below starts
    // with the event.
    device.ClearCalls();
    device.InvokePluginDeviceEvent(2);
    // The device is a local variable and must not stay current after the test returns.
    SetGfxDevice(nullptr);
    EXPECT_EQ((std::vector<std::string>{"first 2", "second 2"}), s_PluginEvents);
    EXPECT_EQ((std::vector<std::string>{"InvokePluginDeviceEvent(2)", "BeforePluginEvent()", "InvalidateState()",
                                        "AfterPluginEvent()", "InvalidateState()"}),
              device.CallTexts());
}

TEST(NativePluginTable, IsEmpty)
{
    EXPECT_EQ(0, GetNativePluginCount());
    // A recognisable value that is never followed; it shows that refused calls leave the output
    // alone.
    void** definitions = reinterpret_cast<void**>(0x1234);
    EXPECT_EQ(0, GetNativePluginAudioEffects(0, &definitions));
    EXPECT_EQ(reinterpret_cast<void**>(0x1234), definitions);
    EXPECT_EQ(0, GetNativePluginAudioEffects(-1, &definitions));
    PluginsIssueRenderEvent(5); // no device: nothing, and no table entry either
}

void RenderEventOfTest(int eventId)
{
    s_PluginEvents.push_back("render " + std::to_string(eventId));
}

TEST(NativePluginTable, PluginCallbackRunsBetweenTheEventHooks)
{
    // This test does not use the fixture, so it has to empty the shared list itself.
    s_PluginEvents.clear();
    LoggingGfxDevice device;
    device.InvokePluginCallback(&RenderEventOfTest, 9);
    // A null callback is skipped together with its hooks: two calls leave only one pair in the
    // log.
    device.InvokePluginCallback(nullptr, 9);
    EXPECT_EQ((std::vector<std::string>{"render 9"}), s_PluginEvents);
    EXPECT_EQ((std::vector<std::string>{"BeforePluginEvent()", "AfterPluginEvent()"}),
              device.CallTexts({kGfxSlotBeforePluginEvent, kGfxSlotAfterPluginEvent}));
}
} // namespace
