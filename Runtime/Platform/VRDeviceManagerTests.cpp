/*
 * Checks the order of the device list, the filtering of descriptions, and how a load request is
 * settled or kept. Most tests build their own manager and step it by hand; the last one goes
 * through the process-wide create and destroy functions and the player loop slot. The device
 * interface slot is expected to be null throughout.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Platform/VRDeviceManager.h"
#include "Runtime/Player/PlayerLoop.h"

namespace
{
using VRNames = std::vector<EngineString>;

// Converts to standard strings so that gtest can compare the lists and print them on failure.
std::vector<std::string> VRNameTexts(const VRNames& names)
{
    std::vector<std::string> texts;
    for (const EngineString& name : names)
        texts.emplace_back(name.c_str());
    return texts;
}

// The record starts zeroed and the copy leaves out the last byte, so the name stays terminated.
// The marker tells records of the same name apart.
VRDeviceRecord Description(const char* name, uint8_t marker)
{
    VRDeviceRecord record{};
    std::strncpy(record.deviceName, name, sizeof(record.deviceName) - 1);
    record.pluginData[0] = marker;
    return record;
}

// The second case shows that vrmode alone enables nothing, and the last that an empty entry
// between two commas stays in the list.
TEST(VRDeviceList, EnabledDevicesWithTheCommandLineNamesInFront)
{
    const struct
    {
        VRNames enabled;
        const char* vrmode;
        std::vector<std::string> list;
    } cases[] = {
        {{}, "", {"None"}},
        {{}, "a,b", {"None"}},
        {{EngineString("c")}, "a,b", {"a", "b", "c"}},
        {{EngineString("c"), EngineString("None")}, "", {"c", "None"}},
        {{EngineString("c")}, "a,,b", {"a", "", "b", "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.list, VRNameTexts(BuildVRDeviceList(c.enabled, EngineString(c.vrmode)))) << c.vrmode;
}

// The list is ["None"], yet StartUp's "None" record was refused because the enabled list itself is
// empty. The name therefore finds no description, and the request cannot be settled.
TEST(VRDeviceManager, AnEmptyListLoadsNoDeviceEvenWithVrmode)
{
    VRDeviceManager manager(VRNames{}, EngineString("a,b"));
    manager.StartUp();
    EXPECT_EQ(nullptr, GetIVRDevice());
    EXPECT_STREQ("None", manager.GetCurrentDeviceName().c_str());
    EXPECT_TRUE(manager.GetDescriptions().empty()) << "\"None\" is not an enabled device";
    // Nothing matches: the reload stays requested and is tried again at the next frame step.
    manager.SetVRDevicesToLoad(manager.BuildDeviceList(), true);
    EXPECT_FALSE(manager.FrameStep());
    EXPECT_TRUE(manager.IsReloadRequested());
    EXPECT_EQ(nullptr, GetIVRDevice());
}

// Enabling "none" admits the built-in record "None", since case is ignored. StartUp loads it
// without initialising; the request handled by FrameStep loads it again with initialising and
// clears the flag.
TEST(VRDeviceManager, TheNoneDescriptionLoadsWhenEnabled)
{
    VRDeviceManager manager(VRNames{EngineString("none")});
    manager.StartUp();
    ASSERT_NE(nullptr, manager.FindVRDeviceDescription(EngineString("NONE")));
    EXPECT_STREQ("None", manager.GetCurrentDeviceName().c_str());
    EXPECT_FALSE(manager.IsDeviceInitialized());
    manager.SetVRDevicesToLoad(VRNames{EngineString("None")}, false);
    manager.FrameStep();
    EXPECT_FALSE(manager.IsReloadRequested());
    EXPECT_TRUE(manager.IsDeviceInitialized());
    EXPECT_EQ(nullptr, GetIVRDevice());
    manager.UnloadVRDevice();
    EXPECT_FALSE(manager.IsDeviceInitialized());
}

// "X", "Y" and then "x" leave two records: the third replaces the first and moves behind "Y".
// Marker 3 at index 1 proves that the newer record was kept, and a search for "X" finds it.
TEST(VRDeviceManager, OnlyEnabledDescriptionsAreKeptAndTheNewestOfANameLast)
{
    VRDeviceManager manager(VRNames{EngineString("X"), EngineString("y")});
    manager.RegisterVRDeviceDescription(Description("other", 1));
    EXPECT_TRUE(manager.GetDescriptions().empty());
    manager.RegisterVRDeviceDescription(Description("X", 1));
    manager.RegisterVRDeviceDescription(Description("Y", 2));
    manager.RegisterVRDeviceDescription(Description("x", 3));
    ASSERT_EQ(2u, manager.GetDescriptions().size());
    EXPECT_STREQ("Y", manager.GetDescriptions()[0].deviceName);
    EXPECT_EQ(3, manager.GetDescriptions()[1].pluginData[0]);
    EXPECT_EQ(&manager.GetDescriptions()[1], manager.FindVRDeviceDescription(EngineString("X")));
    // A plug-in's description is never turned into a device here.
    manager.LoadVRDevice(VRNames{EngineString("X")}, true);
    EXPECT_EQ(nullptr, GetIVRDevice());
    EXPECT_STREQ("None", manager.GetCurrentDeviceName().c_str());
}
} // namespace

namespace
{
// Needs a process with no manager yet, hence the first check. The slot is asserted before it is
// called because calling a null function pointer would crash the test program.
TEST(VRDeviceManager, TheProcessManagerFillsTheFrameSlotForItsLifetime)
{
    ASSERT_EQ(nullptr, GetVRDeviceManager());
    CreateVRDeviceManager();
    ASSERT_NE(nullptr, GetVRDeviceManager());
    EXPECT_STREQ("None", GetVRDeviceManager()->GetCurrentDeviceName().c_str());
    ASSERT_NE(nullptr, GetPlayerLoopSlots().frame[kVRDeviceUpdate]);
    GetPlayerLoopSlots().frame[kVRDeviceUpdate]();
    EXPECT_EQ(nullptr, GetIVRDevice());
    DestroyVRDeviceManager();
    EXPECT_EQ(nullptr, GetVRDeviceManager());
    EXPECT_EQ(nullptr, GetPlayerLoopSlots().frame[kVRDeviceUpdate]);
}
} // namespace
