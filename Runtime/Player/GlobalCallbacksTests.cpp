/*
 * Checks the callback registry on registries local to each test and on the process-wide one.
 * Callbacks are plain functions, so they report into two file-level vectors that the fixture
 * empties before each test. The last test takes a copy of the global registry, releases it twice,
 * and puts the copy back at its end.
 */
#include "Runtime/Player/GlobalCallbacks.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<GlobalCallbackRegistry*> s_PreInitializeCalls;
std::vector<void*> s_UserDataSeen;

void ModuleInitialize() {}

// What a module registration does: hooks its initialise function into the registry.
void RegisterModule(GlobalCallbackRegistry* registry)
{
    // Noting the registry pointer lets a test check both how often the callback ran and which
    // registry it was given.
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

    // The first call invokes preInitialize and then sets the done flag; the second returns at
    // once. RegisterModule therefore runs once and leaves one entry in initialized.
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

TEST_F(GlobalCallbacksTest, GetGlobalCallbacksReturnsOneRegistry)
{
    EXPECT_EQ(&GetGlobalCallbacks(), &GetGlobalCallbacks());
}

TEST_F(GlobalCallbacksTest, ReleaseFreesTheRegistryAndTheNextUseCreatesAnEmptyOne)
{
    // A copy, not a reference: the release below deletes the object that GetGlobalCallbacks
    // returned.
    const GlobalCallbackRegistry saved = GetGlobalCallbacks();
    GetGlobalCallbacks().cleanup.Register(&ModuleInitialize);

    ReleaseGlobalCallbacks();
    // The first release leaves the pointer null, so this one shows that releasing without a
    // registry is harmless.
    ReleaseGlobalCallbacks();

    GlobalCallbackRegistry& fresh = GetGlobalCallbacks();
    EXPECT_EQ(fresh.initialized.GetCount(), 0u);
    EXPECT_EQ(fresh.registered.GetCount(), 0u);
    EXPECT_EQ(fresh.cleanup.GetCount(), 0u);
    EXPECT_EQ(fresh.preInitialize.GetCount(), 0u);
    fresh.preInitialize.Register(&RegisterModule);
    fresh.InitializeOnce();
    EXPECT_EQ(s_PreInitializeCalls, std::vector<GlobalCallbackRegistry*>{&fresh});

    // Puts the earlier registrations back for whatever runs later in the same process.
    fresh = saved;
}
} // namespace
