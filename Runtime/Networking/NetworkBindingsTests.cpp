/*
 * Calls the networking natives by their registered names and checks their answers before and
 * during a server session. The fixture registers the internal calls, then puts a fresh manager in
 * the table, which the natives read on each call. Native turns a name into a typed function
 * pointer and Text makes script strings comparable. TearDown puts the earlier manager back, so the
 * swap does not outlast a test.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>

#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Scripting/BehaviourTestSupport.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/NetKit/Peer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// The networking queries of the scripting API, reached by their registered names as a script reaches them.
namespace networkbindingstests
{
// The lookup yields a bare address, so `Function` has to repeat the native's exact signature; a
// mismatch would compile and then be undefined behaviour when called.
template <class Function> Function* Native(const char* name)
{
    return reinterpret_cast<Function*>(scriptrt::ResolveInternalCall(name));
}
// Null gets a text of its own, so that a native returning null cannot pass for one returning an
// empty string.
std::string Text(ScriptingString* string)
{
    return string != nullptr ? std::string(ScriptingStringToUTF8(string).c_str()) : "<null>";
}

class NetworkBindingsTest : public behaviourtestsupport::BehaviourWorldTest
{
protected:
    NetworkBindingsTest() : BehaviourWorldTest(nullptr, behaviourtestsupport::kBehaviourWorldBare) {}
    void SetUp() override
    {
        BehaviourWorldTest::SetUp();
        RegisterAllInternalCalls();
        // Fetched before the slot is overwritten, as TearDown needs it to restore the table.
        m_Previous = GetManagerByIndex(ManagerContext::kNetworkManager);
        m_Manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Manager);
    }
    void TearDown() override
    {
        DestroyAndFreeObject(m_Manager);
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Previous);
        BehaviourWorldTest::TearDown();
    }
    NetworkManager* m_Manager = nullptr;
    Object* m_Previous = nullptr;
};

TEST_F(NetworkBindingsTest, ViewIDNativesDescribeCompareAndFindNoOwnerOutsideASession)
{
    const NetworkViewID scene{3, 9, NetworkViewID::kScene};
    // Differs from `scene` in its kind alone, which makes the unequal comparison below depend on
    // that field.
    const NetworkViewID other{3, 9, NetworkViewID::kAllocated};
    EXPECT_EQ("SceneID: 9 Level Prefix: 3",
              Text(Native<ScriptingString*(const NetworkViewID*)>(
                  "VantoEngine.NetworkViewID::INTERNAL_CALL_Internal_GetString")(&scene)));
    auto compare = Native<bool(const NetworkViewID*, const NetworkViewID*)>(
        "VantoEngine.NetworkViewID::INTERNAL_CALL_Internal_Compare");
    EXPECT_TRUE(compare(&scene, &scene));
    EXPECT_FALSE(compare(&scene, &other));
    // Starts as a copy of a real ID, so the check fails if the native leaves it unwritten.
    NetworkViewID unassigned = scene;
    Native<void(NetworkViewID*)>("VantoEngine.NetworkViewID::INTERNAL_get_unassigned")(&unassigned);
    EXPECT_TRUE(unassigned.IsUnassigned());
    // The comparison holds `owner` by reference and reads it after the call. It therefore compares
    // the returned number with the one written through the pointer, and 5 is gone by then.
    int32_t owner = 5;
    EXPECT_EQ(owner, Native<int32_t(const NetworkViewID*, int32_t*)>(
                         "VantoEngine.NetworkViewID::INTERNAL_CALL_Internal_GetOwner")(&other, &owner));
    EXPECT_EQ(m_Manager->ViewIDOwner(other), owner);
    EXPECT_EQ(nullptr,
              Native<ScriptingObject*(const NetworkViewID*)>("VantoEngine.NetworkView::INTERNAL_CALL_Find")(&scene));
    EXPECT_EQ(nullptr, Native<ScriptingObject*()>("VantoEngine.NetworkMessageInfo::NullNetworkView")());
}

TEST_F(NetworkBindingsTest, PlayerQueriesAnswerForNoPlayerWithoutASession)
{
    // A manager is installed here, so these answers come from its own lookups, not from the
    // natives' branches for a null manager.
    EXPECT_EQ(0, Native<int32_t()>("VantoEngine.NetworkPlayer::Internal_GetLocalPort")());
    EXPECT_EQ(-1, Native<int32_t()>("VantoEngine.NetworkPlayer::Internal_GetPlayerIndex")());
    EXPECT_EQ("", Text(Native<ScriptingString*(int32_t)>("VantoEngine.NetworkPlayer::Internal_GetIPAddress")(4)));
    EXPECT_EQ(0, Native<int32_t(int32_t)>("VantoEngine.NetworkPlayer::Internal_GetPort")(4));
    EXPECT_EQ("0", Text(Native<ScriptingString*(int32_t)>("VantoEngine.NetworkPlayer::Internal_GetGUID")(4)));

    // Whatever the machine's interfaces are: a dotted IPv4 address that is not the loopback one.
    const std::string local = Text(Native<ScriptingString*()>("VantoEngine.NetworkPlayer::Internal_GetLocalIP")());
    in_addr parsed{};
    EXPECT_EQ(1, inet_pton(AF_INET, local.c_str(), &parsed)) << local;
    EXPECT_NE("127.0.0.1", local);

    // Port 0 lets the system choose a free port, so the expected number is read from the running
    // peer.
    ASSERT_EQ(0, m_Manager->InitializeServer(2, 0, "127.0.0.1"));
    EXPECT_EQ(m_Manager->GetPeer()->GetInternalId().port,
              Native<int32_t()>("VantoEngine.NetworkPlayer::Internal_GetLocalPort")());
    EXPECT_EQ(m_Manager->OwnPlayerIndex(), Native<int32_t()>("VantoEngine.NetworkPlayer::Internal_GetPlayerIndex")());
    EXPECT_EQ(m_Manager->OwnGuidText(),
              Text(Native<ScriptingString*()>("VantoEngine.NetworkPlayer::Internal_GetLocalGUID")()));
}
} // namespace networkbindingstests
