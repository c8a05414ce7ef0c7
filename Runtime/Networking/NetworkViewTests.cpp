#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Tools/Serialize/SerializeStream.h"

namespace
{
class NetworkViewTest : public testing::Test
{
protected:
    void SetUp() override { EnsureAllTypesInitialized(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    NetworkView& Make()
    {
        auto* view =
            static_cast<NetworkView*>(Object::Produce(&TypeOf::NetworkView, 0, kMemTest, kCreateObjectDefault));
        m_Objects.push_back(view);
        return *view;
    }

    // A view's stored form outside a file: no game object, disabled, unreliable, observing instance 33, scene
    // ID 7.
    static dynamic_array<uint8_t> Stored(bool bigEndian)
    {
        dynamic_array<uint8_t> bytes(kMemTest);
        SerializeStream stream(bigEndian, bytes);
        stream.Reference({0, 0});
        stream.Byte(0);
        stream.Align();
        stream.Int(NetworkView::kUnreliable);
        stream.Reference({33, 0});
        stream.Word(7);
        stream.Word(1);
        return bytes;
    }

    std::vector<Object*> m_Objects;
};

TEST_F(NetworkViewTest, BothByteOrdersReadTheStoredFieldsAndTheWriteGivesThemBack)
{
    NetworkView& fresh = Make();
    EXPECT_EQ(NetworkView::kReliableDeltaCompressed, fresh.GetStateSynchronization());
    for (const bool bigEndian : {false, true})
    {
        NetworkView& view = Make();
        view.SetViewID({5, 0, 0}); // the level prefix is not stored
        if (bigEndian)
            ReadSwappedObjectBytes(view, Stored(true));
        else
            ReadObjectBytes(view, Stored(false));
        EXPECT_FALSE(view.GetEnabled());
        EXPECT_EQ(NetworkView::kUnreliable, view.GetStateSynchronization());
        EXPECT_EQ(33, view.GetObserved());
        EXPECT_EQ((NetworkViewID{5, 7, 1}), view.GetViewID()) << bigEndian;
    }
    NetworkView& view = Make();
    ReadObjectBytes(view, Stored(false));
    const dynamic_array<uint8_t> written = WriteObjectBytes(view);
    const dynamic_array<uint8_t> stored = Stored(false);
    EXPECT_EQ(std::vector<uint8_t>(stored.begin(), stored.end()), std::vector<uint8_t>(written.begin(), written.end()));
}

TEST_F(NetworkViewTest, TheTypeTreeDescribesTheStoredFieldsAndReadsThemBack)
{
    NetworkView& stored = Make();
    ReadObjectBytes(stored, Stored(false));
    TypeTree tree(kMemTest);
    GenerateTypeTree(stored, tree, 0);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("NetworkView", root.GetType());
    EXPECT_FALSE(root.FindByPath("m_GameObject").IsNull());
    EXPECT_FALSE(root.FindByPath("m_Enabled").IsNull());
    EXPECT_STREQ("int", root.FindByPath("m_StateSynchronization").GetType());
    const TypeTreeIterator observed = root.FindByPath("m_Observed");
    EXPECT_STREQ("PPtr<Component>", observed.GetType());
    EXPECT_EQ(12, observed.GetNode().m_ByteSize);
    const TypeTreeIterator viewID = root.FindByPath("m_ViewID");
    EXPECT_STREQ("NetworkViewID", viewID.GetType());
    EXPECT_EQ(8, viewID.GetNode().m_ByteSize);
    EXPECT_EQ(16u, viewID.GetNode().m_MetaFlag);
    EXPECT_STREQ("unsigned int", root.FindByPath("m_ViewID.m_ID").GetType());
    EXPECT_STREQ("unsigned int", root.FindByPath("m_ViewID.m_Type").GetType());

    NetworkView& checked = Make();
    ASSERT_TRUE(SafeReadObject(stored, checked));
    EXPECT_EQ(33, checked.GetObserved());
    EXPECT_EQ((NetworkViewID{0, 7, 1}), checked.GetViewID());
    EXPECT_EQ(NetworkView::kUnreliable, checked.GetStateSynchronization());
}

class ObservedRemap final : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID == 33 ? 44 : instanceID;
    }
    std::vector<int32_t> seen;
};

TEST_F(NetworkViewTest, TheRemapReplacesTheObservedComponentAndLeavesTheViewID)
{
    NetworkView& view = Make();
    ReadObjectBytes(view, Stored(false));
    ObservedRemap remap;
    RemapObjectReferences(view, remap);
    EXPECT_EQ((std::vector<int32_t>{0, 33}), remap.seen) << "the game object, then the observed component";
    EXPECT_EQ(44, view.GetObserved());
    EXPECT_EQ((NetworkViewID{0, 7, 1}), view.GetViewID());
}
} // namespace
