/*
 * Tests the colour space lookup with and without settings in the manager table, and its round trip
 * through the object stream.
 */
#include <gtest/gtest.h>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
TEST(PlayerSettingsTest, ActiveColorSpaceComesFromTheSettingsInSlotZero)
{
    EnsureAllTypesInitialized();
    // The lookup of -1 below relies on the slot being empty at the start.
    ASSERT_EQ(nullptr, GetManagerByIndex(ManagerContext::kPlayerSettings));
    EXPECT_EQ(-1, GetActiveColorSpace());

    PlayerSettings settings(kMemTest);
    settings.SetActiveColorSpace(1);
    SetManagerByIndex(ManagerContext::kPlayerSettings, &settings);
    EXPECT_EQ(1, GetActiveColorSpace());
    // The settings object is local, so it leaves the table before it is destroyed.
    SetManagerByIndex(ManagerContext::kPlayerSettings, nullptr);
    EXPECT_EQ(-1, GetActiveColorSpace());
}

TEST(PlayerSettingsTest, ColorSpaceRoundTripsThroughTheStream)
{
    EnsureAllTypesInitialized();
    PlayerSettings written(kMemTest);
    // 1 differs from the default 0, so the check on the second object passes only if the stream
    // carried the value.
    written.SetActiveColorSpace(1);
    PlayerSettings read(kMemTest);
    ReadObjectBytes(read, WriteObjectBytes(written));
    EXPECT_EQ(1, read.GetActiveColorSpace());
    EXPECT_STREQ("PlayerSettings", read.GetName());
}
} // namespace
