#include "Runtime/Core/Callbacks/GlobalCallbacks.h"

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Init/StaticModules.h"

namespace
{
std::vector<GlobalCallbackRegistry*> s_PreInitializeCalls;
std::vector<void*> s_UserDataSeen;

void ModuleInitialize() {}

// A module as the engine's modules are: its static registration adds a no-op to
// `registered`, its initialise and its clean-up function, in that order.
int s_ModuleRegistrations = 0;
int s_ModuleInitializeCalls = 0;
int s_ModuleCleanupCalls = 0;
GlobalCallbackRegistry* s_RegistryAtRegistration = nullptr;

void TestModuleRegistered() {}
void TestModuleInitialize()
{
    ++s_ModuleInitializeCalls;
}
void TestModuleCleanup()
{
    ++s_ModuleCleanupCalls;
}
void RegisterTestModule()
{
    ++s_ModuleRegistrations;
    GlobalCallbackRegistry& registry = GetGlobalCallbacks();
    s_RegistryAtRegistration = &registry;
    registry.registered.Register(&TestModuleRegistered);
    registry.initialized.Register(&TestModuleInitialize);
    registry.cleanup.Register(&TestModuleCleanup);
}
const StaticModuleRegistrar s_TestModule(&RegisterTestModule, 0);

// What a module registration does: hooks its initialise function into the registry.
void RegisterModule(GlobalCallbackRegistry* registry)
{
    s_PreInitializeCalls.push_back(registry);
    registry->initialized.Register(&ModuleInitialize);
}

void PreInitializeWithUserData(void* userData, GlobalCallbackRegistry* registry)
{
    s_UserDataSeen.push_back(userData);
    s_PreInitializeCalls.push_back(registry);
}

class GlobalCallbacksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_PreInitializeCalls.clear();
        s_UserDataSeen.clear();
    }
};

TEST_F(GlobalCallbacksTest, InitializeOnceRunsPreInitializeWithTheRegistryOnlyOnce)
{
    GlobalCallbackRegistry registry;
    registry.preInitialize.Register(&RegisterModule);

    registry.InitializeOnce();
    registry.InitializeOnce();

    EXPECT_EQ(s_PreInitializeCalls, std::vector<GlobalCallbackRegistry*>{&registry});
    EXPECT_EQ(registry.initialized.GetCount(), 1u);
}

TEST_F(GlobalCallbacksTest, PreInitializeWithUserDataGetsTheUserDataFirst)
{
    GlobalCallbackRegistry registry;
    int userData = 0;
    registry.preInitialize.Register(nullptr, &PreInitializeWithUserData, &userData);

    registry.InitializeOnce();

    EXPECT_EQ(s_UserDataSeen, std::vector<void*>{&userData});
    EXPECT_EQ(s_PreInitializeCalls, std::vector<GlobalCallbackRegistry*>{&registry});
}

// Swaps a fresh process-wide registry in for one test and puts the engine's back after it.
class FreshGlobalCallbacksTest : public GlobalCallbacksTest
{
protected:
    void SetUp() override
    {
        GlobalCallbacksTest::SetUp();
        m_Saved = GetGlobalCallbacks();
        ReleaseGlobalCallbacks();
        s_ModuleRegistrations = 0;
        s_ModuleInitializeCalls = 0;
        s_ModuleCleanupCalls = 0;
        s_RegistryAtRegistration = nullptr;
    }
    void TearDown() override { GetGlobalCallbacks() = m_Saved; }

    GlobalCallbackRegistry m_Saved;
};

TEST_F(FreshGlobalCallbacksTest, StartUpRunsTheModuleRegistrationsOnceIntoTheSameRegistry)
{
    GlobalCallbackRegistry& registry = GetGlobalCallbacks();
    registry.InitializeOnce();
    // Every module linked into the program registers one no-op, this test's among them.
    const size_t registered = registry.registered.GetCount();
    registry.InitializeOnce(); // a second start-up step adds nothing

    EXPECT_EQ(s_ModuleRegistrations, 1);
    EXPECT_EQ(s_RegistryAtRegistration, &registry);
    EXPECT_EQ(&GetGlobalCallbacks(), &registry);
    EXPECT_GE(registered, 1u);
    EXPECT_EQ(registry.registered.GetCount(), registered);
    registry.initialized.Invoke();
    EXPECT_EQ(s_ModuleInitializeCalls, 1);
    // Every linked module started here (interface slots, device hooks): stopped again, so no later test
    // finds them running.
    registry.cleanup.Invoke();
}

TEST_F(FreshGlobalCallbacksTest, CleanUpWithoutStartUpCreatesInitialisesAndCleansUp)
{
    // What engine clean-up does when start-up never ran: the registry is created by the
    // first use, initialised once, and its clean-up list invoked.
    GlobalCallbackRegistry& registry = GetGlobalCallbacks();
    EXPECT_EQ(registry.cleanup.GetCount(), 0u);
    registry.InitializeOnce();
    registry.cleanup.Invoke();

    EXPECT_EQ(s_ModuleRegistrations, 1);
    EXPECT_EQ(s_ModuleCleanupCalls, 1);
    EXPECT_EQ(s_ModuleInitializeCalls, 0);
}

TEST_F(GlobalCallbacksTest, TheEnginesRegistryHeldTheTestModuleSinceStartUp)
{
    // The test program's main ran the one-time initialisation before any test.
    GlobalCallbackRegistry& registry = GetGlobalCallbacks();
    const int registrations = s_ModuleRegistrations;
    registry.InitializeOnce();
    EXPECT_EQ(s_ModuleRegistrations, registrations);
    EXPECT_GE(registry.initialized.GetCount(), 1u);
}

TEST_F(GlobalCallbacksTest, GetGlobalCallbacksReturnsOneRegistry)
{
    EXPECT_EQ(&GetGlobalCallbacks(), &GetGlobalCallbacks());
}

TEST_F(GlobalCallbacksTest, ReleaseFreesTheRegistryAndTheNextUseCreatesAnEmptyOne)
{
    const GlobalCallbackRegistry saved = GetGlobalCallbacks();
    GetGlobalCallbacks().cleanup.Register(&ModuleInitialize);

    ReleaseGlobalCallbacks();
    ReleaseGlobalCallbacks();

    GlobalCallbackRegistry& fresh = GetGlobalCallbacks();
    EXPECT_EQ(fresh.initialized.GetCount(), 0u);
    EXPECT_EQ(fresh.registered.GetCount(), 0u);
    EXPECT_EQ(fresh.cleanup.GetCount(), 0u);
    EXPECT_EQ(fresh.preInitialize.GetCount(), 0u);
    fresh.preInitialize.Register(&RegisterModule);
    fresh.InitializeOnce();
    EXPECT_EQ(s_PreInitializeCalls, std::vector<GlobalCallbackRegistry*>{&fresh});

    fresh = saved;
}
} // namespace
