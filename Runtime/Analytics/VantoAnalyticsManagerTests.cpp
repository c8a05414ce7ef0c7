/*
 * Checks when the manager creates its service and when events reach the event file. The fixture
 * puts a real settings object and a real manager into the manager table, because GetAnalytics
 * finds the settings through a global lookup. Tests that need a fresh service destroy the manager
 * and put a new one in the same slot, and TearDown destroys whatever the slots hold at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Runtime/Analytics/VantoAnalytics.h"
#include "Runtime/Analytics/VantoAnalyticsManager.h"
#include "Runtime/Analytics/VantoConnectService.h"
#include "Runtime/Analytics/VantoConnectSettings.h"
#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
using namespace VantoEngine::Analytics;

// Managers 21 and 22 in their slots; the test process has its own persistent data folder.
class VantoAnalyticsManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Types must be ready before the managers below are constructed.
        EnsureAllTypesInitialized();
        m_Settings = Make<VantoConnectSettings>(ManagerContext::kVantoConnectSettings);
        m_Manager = Make<VantoAnalyticsManager>(ManagerContext::kVantoAnalyticsManager);
        m_EventFile = std::string(GetPersistentDataPath().c_str()) + "/" + kAnalyticsEventFileName;
        // A file left by an earlier run would break both the check that none exists and the exact
        // comparison of its text.
        std::filesystem::remove(m_EventFile);
    }
    void TearDown() override
    {
        for (int slot : {ManagerContext::kVantoAnalyticsManager, ManagerContext::kVantoConnectSettings})
        {
            Object* manager = GetManagerByIndex(slot);
            // The slot is emptied first, so that no lookup can find the manager while it is being
            // destroyed.
            SetManagerByIndex(slot, nullptr);
            DestroyAndFreeObject(manager);
        }
        std::filesystem::remove(m_EventFile);
    }
    template <class T> static T* Make(int slot)
    {
        // Does by hand what the tests need of object creation: labelled memory, an instance ID,
        // then the table slot.
        T* manager = VANTO_NEW(T, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(manager);
        SetManagerByIndex(slot, manager);
        return manager;
    }

    VantoConnectSettings* m_Settings = nullptr;
    // Must be set again whenever a test replaces the manager; TearDown goes by the slot, not by
    // this pointer.
    VantoAnalyticsManager* m_Manager = nullptr;
    std::string m_EventFile;
};

TEST_F(VantoAnalyticsManagerTest, EventsReachTheFileOnlyWhenTheSettingsEnableAnalytics)
{
    // Guards the premise that analytics is off in freshly made settings.
    ASSERT_FALSE(m_Settings->m_VantoAnalyticsSettings.m_Enabled);
    // Accepted even so: the setting decides about the file, not about whether the service takes
    // events.
    EXPECT_EQ(ResultOk, m_Manager->GetAnalytics().SendCustomEventName("kept_in_memory"));
    EXPECT_EQ(nullptr, m_Manager->GetAnalytics().GetLocalSink().GetFile());
    EXPECT_FALSE(std::filesystem::exists(m_EventFile));

    // The switch is read when the service is made: a new manager over enabled settings.
    SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, nullptr);
    DestroyAndFreeObject(m_Manager);
    m_Settings->m_VantoAnalyticsSettings.m_Enabled = true;
    m_Manager = Make<VantoAnalyticsManager>(ManagerContext::kVantoAnalyticsManager);
    EXPECT_EQ(ResultOk, m_Manager->GetAnalytics().SendCustomEventName("kept_in_the_file"));
    std::string text;
    ASSERT_TRUE(ReadStringFromFile(text, m_EventFile.c_str()));
    // The exact text also shows that the event sent to the first service was not written later.
    EXPECT_EQ("{\"type\":\"custom\",\"name\":\"kept_in_the_file\"}\n", text);
    // One event, not two: the new service starts with a ring of its own.
    EXPECT_EQ(1u, m_Manager->GetAnalytics().GetLocalSink().GetRing().GetEvents().size());
}
// The session service's announcements: a pause or resume before any start makes nothing, a start makes
// the service, and a service a script made first is not replaced by a later start.
TEST_F(VantoAnalyticsManagerTest, AStartedSessionMakesTheServiceOnce)
{
    EngineCallbacks& callbacks = GetEngineCallbacks();
    for (const SessionState state : {kSessionPaused, kSessionResumed, kSessionEnded})
        callbacks.sessionStateChanged.Invoke(state, 1, 0);
    // GetAnalyticsIfCreated is used because GetAnalytics would make the service and spoil the
    // check.
    EXPECT_EQ(nullptr, m_Manager->GetAnalyticsIfCreated());
    callbacks.sessionStateChanged.Invoke(kSessionStarted, 1, 0);
    VantoAnalytics* service = m_Manager->GetAnalyticsIfCreated();
    ASSERT_NE(nullptr, service);
    // A second session start, with another session number, must leave the same pointer in place.
    callbacks.sessionStateChanged.Invoke(kSessionStarted, 2, 0);
    EXPECT_EQ(service, m_Manager->GetAnalyticsIfCreated());

    SetManagerByIndex(ManagerContext::kVantoAnalyticsManager, nullptr);
    DestroyAndFreeObject(m_Manager);
    callbacks.sessionStateChanged.Invoke(kSessionStarted, 3, 0); // the destroyed manager no longer listens
    m_Manager = Make<VantoAnalyticsManager>(ManagerContext::kVantoAnalyticsManager);
    // Here the service is made by direct request, before the new manager hears of any session.
    VantoAnalytics& scripted = m_Manager->GetAnalytics();
    callbacks.sessionStateChanged.Invoke(kSessionStarted, 4, 0);
    EXPECT_EQ(&scripted, m_Manager->GetAnalyticsIfCreated());
}
} // namespace
