#include <gtest/gtest.h>

#include "Runtime/Platform/InterfaceRegistry.h"

namespace
{
int s_Events = 0;
void CountEvent(int)
{
    ++s_Events;
}

TEST(InterfaceRegistryTest, ExactIdentifiersAndTheFirstRegistrationWin)
{
    // Registrations last as long as the process, so each run of this test takes identifiers of its
    // own, and tables that outlive it.
    static uint64_t s_Runs = 0;
    static int first = 0;
    static int second = 0;
    InterfaceRegistry& registry = *GetInterfaceRegistry();
    const uint64_t low = 0x5678 + 2 * s_Runs++;
    const InterfaceGUID identifier = {0x1234, low};
    const InterfaceGUID neighbour = {0x1234, low + 1};
    EXPECT_EQ(nullptr, registry.FindInterface(&identifier));
    registry.AddInterface(&identifier, &first);
    registry.AddInterface(&identifier, &second);
    EXPECT_EQ(&first, registry.FindInterface(&identifier));
    EXPECT_EQ(nullptr, registry.FindInterface(&neighbour));
}

TEST(InterfaceRegistryTest, GraphicsInterfaceReportsTheRendererAndDeviceEvents)
{
    auto* graphics = static_cast<GraphicsInterface*>(GetInterfaceRegistry()->FindInterface(&kGraphicsInterfaceGUID));
    ASSERT_NE(nullptr, graphics);
    EXPECT_EQ(4u, graphics->GetRendererKind());
    s_Events = 0;
    graphics->AddDeviceEventCallback(&CountEvent);
    SendDeviceEvent(kDeviceEventInitialize, 8);
    EXPECT_EQ(8u, graphics->GetRendererKind());
    EXPECT_EQ(1, s_Events);
    graphics->RemoveDeviceEventCallback(&CountEvent);
    SendDeviceEvent(kDeviceEventShutdown, 8);
    EXPECT_EQ(1, s_Events);
    // Back to the kind before any device, for the tests that run after this one.
    SendDeviceEvent(kDeviceEventInitialize, 4);
}
} // namespace
