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
    InterfaceRegistry& registry = *GetInterfaceRegistry();
    int first = 0;
    int second = 0;
    const InterfaceGUID identifier = {0x1234, 0x5678};
    const InterfaceGUID neighbour = {0x1234, 0x5679};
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
}
} // namespace
