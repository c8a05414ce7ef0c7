#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"

namespace
{
using Manager = RuntimeInitializeOnLoadManager;

void Fill(Manager& manager)
{
    manager.m_AssemblyNames = {EngineString("Assembly-CSharp"), EngineString("VantoEngine")};
    manager.m_NamespaceNames = {EngineString(""), EngineString("Game.Boot")};
    Manager::ClassInfo info;
    info.m_AssemblyNameIndex = 1;
    info.m_NamespaceIndex = 1;
    info.m_ClassName = "Loader";
    info.m_NumOfMethods = 2;
    info.m_MethodIndex = 0;
    info.m_IsVantoClass = true;
    manager.m_ClassInfos = {info};
    Manager::ClassMethodInfo first;
    first.m_MethodName = "Prepare";
    first.m_OrderNumber = -5;
    Manager::ClassMethodInfo second;
    second.m_MethodName = "Start";
    second.m_OrderNumber = 7;
    manager.m_ClassMethodInfos = {first, second};
    manager.m_BeforeVantoMethodExecutionOrders = {0};
    manager.m_AfterVantoMethodExecutionOrders = {1};
    manager.m_AfterMethodExecutionOrders = {1, 0};
}

void ExpectSameTable(const Manager& expected, const Manager& read)
{
    EXPECT_EQ(expected.m_AssemblyNames, read.m_AssemblyNames);
    EXPECT_EQ(expected.m_NamespaceNames, read.m_NamespaceNames);
    ASSERT_EQ(1u, read.m_ClassInfos.size());
    EXPECT_EQ("Loader", read.m_ClassInfos[0].m_ClassName);
    EXPECT_EQ(1, read.m_ClassInfos[0].m_NamespaceIndex);
    EXPECT_EQ(2, read.m_ClassInfos[0].m_NumOfMethods);
    EXPECT_TRUE(read.m_ClassInfos[0].m_IsVantoClass);
    ASSERT_EQ(2u, read.m_ClassMethodInfos.size());
    EXPECT_EQ("Start", read.m_ClassMethodInfos[1].m_MethodName);
    EXPECT_EQ(-5, read.m_ClassMethodInfos[0].m_OrderNumber);
    EXPECT_EQ(expected.m_BeforeVantoMethodExecutionOrders, read.m_BeforeVantoMethodExecutionOrders);
    EXPECT_EQ(expected.m_AfterVantoMethodExecutionOrders, read.m_AfterVantoMethodExecutionOrders);
    EXPECT_TRUE(read.m_BeforeMethodExecutionOrders.empty());
    EXPECT_EQ(expected.m_AfterMethodExecutionOrders, read.m_AfterMethodExecutionOrders);
}

TEST(RuntimeInitializeOnLoadManager, TableRoundTripsThroughTheStreamAndTheTypeTree)
{
    EnsureAllTypesInitialized();
    Manager written(kMemTest);
    Fill(written);

    Manager streamed(kMemTest);
    ReadObjectBytes(streamed, WriteObjectBytes(written));
    ExpectSameTable(written, streamed);

    Manager checked(kMemTest);
    ASSERT_TRUE(SafeReadObject(written, checked));
    ExpectSameTable(written, checked);
}

TEST(RuntimeInitializeOnLoadManager, StoredFormAlignsEveryStringAndTheFlag)
{
    Manager manager(kMemTest);
    manager.m_AssemblyNames = {EngineString("A")};
    Manager::ClassInfo info;
    info.m_ClassName = "B";
    info.m_IsVantoClass = true;
    manager.m_ClassInfos = {info};
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(manager);
    // 1 name (4 + 1 + 3 padding), 0 namespaces, 1 class info (4 + 4 + 8 for "B" + 4 + 4 + 4 for the
    // flag and its padding), 0 method infos, four empty order lists.
    const uint8_t expected[] = {1, 0, 0, 0, 1, 0, 0, 0, 'A', 0,   0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,
                                0, 0, 0, 0, 0, 1, 0, 0, 0,   'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(sizeof(expected), bytes.size());
    EXPECT_EQ(0, std::memcmp(expected, bytes.data(), bytes.size()));
}
} // namespace
