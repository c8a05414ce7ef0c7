#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Utilities/MurmurHash.h"
#include "Runtime/Scripting/ScriptingMethodCache.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"

namespace
{
using scriptingtests::HandImage;

uint32_t NameHash(const std::string& name)
{
    return MurmurHash2A(name.data(), static_cast<uint32_t>(name.size()), 0xD00DD00D);
}

// Another name with the same 32-bit hash as one of the generated names, and that name.
std::pair<std::string, std::string> FindCollidingNames()
{
    std::unordered_map<uint32_t, std::string> seen;
    char name[32];
    for (uint32_t i = 0; i < (1u << 22); ++i)
    {
        std::snprintf(name, sizeof(name), "Method%u", i);
        const auto [it, inserted] = seen.emplace(NameHash(name), name);
        if (!inserted)
            return {it->second, name};
    }
    return {};
}

class ScriptingMethodCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        ClearScriptingMethodCache();
        m_Base = &m_Image.Class("Game", "Base");
        m_Child = &m_Image.Class("Game", "Child");
        m_Child->parent = m_Base;
        m_Ping = &m_Image.Method(*m_Base, "Ping");
        m_Image.Method(*m_Child, "Tick").flags |= scriptrt::kMethodStatic;
    }
    // Hand-made classes go with the test; their entries must go first.
    void TearDown() override { ClearScriptingMethodCache(); }

    HandImage m_Image{"MethodCacheTests.dll"};
    scriptrt::Class* m_Base = nullptr;
    scriptrt::Class* m_Child = nullptr;
    scriptrt::Method* m_Ping = nullptr;
};

TEST_F(ScriptingMethodCacheTest, FindsInstanceMethodsOfBasesAndRemembersMisses)
{
    EXPECT_EQ(m_Ping, FindMethodCached(m_Child, "Ping").method);
    EXPECT_TRUE(FindMethodCached(m_Child, "Tick").IsNull()); // static methods do not count
    EXPECT_TRUE(FindMethodCached(m_Child, "Missing").IsNull());
    EXPECT_TRUE(FindMethodCached(nullptr, "Ping").IsNull());
    EXPECT_EQ(3u, GetScriptingMethodCacheSize());

    // Hits: the same answers, no new entries.
    EXPECT_EQ(m_Ping, FindMethodCached(m_Child, "Ping").method);
    EXPECT_TRUE(FindMethodCached(m_Child, "Missing").IsNull());
    EXPECT_EQ(3u, GetScriptingMethodCacheSize());
    // The class is part of the key.
    EXPECT_EQ(m_Ping, FindMethodCached(m_Base, "Ping").method);
    EXPECT_EQ(4u, GetScriptingMethodCacheSize());

    ClearScriptingMethodCache();
    EXPECT_EQ(0u, GetScriptingMethodCacheSize());
}

// Registered at engine start: a single-scene load that unloaded the previous scene empties it.
TEST_F(ScriptingMethodCacheTest, UnloadingALevelEmptiesTheCacheWhileItIsRegistered)
{
    InitializeScriptingMethodCache();
    EXPECT_EQ(m_Ping, FindMethodCached(m_Child, "Ping").method);
    EXPECT_EQ(1u, GetScriptingMethodCacheSize());
    GetEngineCallbacks().levelUnloaded.Invoke();
    EXPECT_EQ(0u, GetScriptingMethodCacheSize());

    CleanupScriptingMethodCache();
    EXPECT_FALSE(GetEngineCallbacks().levelUnloaded.Contains(&ClearScriptingMethodCache));
    EXPECT_EQ(m_Ping, FindMethodCached(m_Child, "Ping").method);
    GetEngineCallbacks().levelUnloaded.Invoke();
    EXPECT_EQ(1u, GetScriptingMethodCacheSize());
}

// Two names of one class with the same hash: each lookup answers for its own name.
TEST_F(ScriptingMethodCacheTest, NamesSharingAHashDoNotShareAnEntry)
{
    const auto [first, second] = FindCollidingNames();
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(NameHash(first), NameHash(second));
    scriptrt::Method* method = &m_Image.Method(*m_Base, first.c_str());

    EXPECT_EQ(method, FindMethodCached(m_Base, first.c_str()).method);
    EXPECT_TRUE(FindMethodCached(m_Base, second.c_str()).IsNull());
    EXPECT_EQ(method, FindMethodCached(m_Base, first.c_str()).method);
    EXPECT_TRUE(FindMethodCached(m_Base, second.c_str()).IsNull());
}
} // namespace
