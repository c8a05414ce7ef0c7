/*
 * Checks how references are remapped, observed and collected, using a small graph node that has an
 * owner link, a weak link, a nested list and a raw pointer. Each test links nodes, runs a remapper
 * or the collector over them and compares the resulting identifiers. Nodes built in place on the
 * stack serve where only identifier values matter, while the fixture produces and later destroys
 * those that must be found as objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/IDCollectorFunctor.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/ReferenceRemapper.h"
#include "Runtime/Serialize/TransferFlags.h"

namespace
{
constexpr uint32_t kStrong = TransferMetaFlags::StrongReference;

// A node of an object graph: a strong owner link (as "m_GameObject", 0x41), a weak link, and a
// strong list held inside a structure whose flags apply to its members.
class GraphNode : public EditorExtension
{
public:
    // The base class's fields are not transferred, so a remapper sees only the references declared
    // here.
    explicit GraphNode(MemLabelIdentifier label) : EditorExtension(label) {}

    struct Children
    {
        dynamic_array<PPtr<Object>> list{kMemTest};
        template <typename TransferFunction> void Transfer(TransferFunction& transfer)
        {
            // No flags are given here, so whatever flags the elements are seen with come from the
            // field that holds the structure.
            transfer.TransferSTLStyleArray(list, "list");
        }
    };

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        // A plain number gives the functor nothing to see; it stands first to show that values are
        // skipped.
        transfer.Transfer(m_Number, "m_Number");
        transfer.Transfer(m_Owner, "m_GameObject", 0x41);
        transfer.Transfer(m_Weak, "m_Weak");
        transfer.Transfer(m_Children, "m_Children", kStrong);
        // A raw pointer has no identifier of its own to rewrite, so this helper has to present the
        // object's identifier and then store the address that the answer names.
        TransferDirectReference(transfer, m_Direct, "m_Direct");
    }
    void TransferRemap(ReferenceRemapper& transfer) override { Transfer(transfer); }

    int32_t m_Number = 0;
    PPtr<Object> m_Owner;
    PPtr<Object> m_Weak;
    Children m_Children;
    Object* m_Direct = nullptr;
};

Object* ProduceNode(MemLabelIdentifier label, ObjectCreationMode)
{
    return VANTO_NEW(GraphNode, label)(label);
}

// Notes each identifier with the flags in force at that moment, in visiting order. It answers with
// the same identifier, so a visit changes nothing.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        seen.push_back({instanceID, metaFlags});
        return instanceID;
    }
    std::vector<std::pair<int32_t, uint32_t>> seen;
};

class ReferenceRemapperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        // The record is copied, so swapping the factory makes this fixture produce GraphNode
        // objects while the shared TextAsset record keeps its own factory.
        m_Type = TypeOf::TextAsset;
        m_Type.factory = &ProduceNode;
    }
    void TearDown() override
    {
        // Goes by the list of produced nodes and not by their links, so cycles between nodes do no
        // harm and each is destroyed once.
        for (GraphNode* node : m_Nodes)
            DestroyAndFreeObject(node);
    }
    GraphNode* Make()
    {
        m_Nodes.push_back(static_cast<GraphNode*>(Object::Produce(&m_Type, 0, kMemTest, kCreateObjectDefault)));
        return m_Nodes.back();
    }

    TypeRecord m_Type;
    std::vector<GraphNode*> m_Nodes;
};

// Covers a hit and both kinds of miss: 10 is found and becomes 42, 12 lies past the last source,
// and 0 stops at source 4 without matching it. The two misses come back unchanged, so a null
// reference stays null.
TEST_F(ReferenceRemapperTest, TempRemapTableRewritesListedIdentifiersOnly)
{
    GraphNode node(kMemTest);
    node.m_Owner.SetInstanceID(10);
    node.m_Weak.SetInstanceID(12);
    node.m_Children.list.push_back(PPtr<Object>(10));
    node.m_Children.list.push_back(PPtr<Object>(0));

    dynamic_array<TempRemapEntry> table(kMemTest);
    // Entries must go in by ascending source, since the functor searches the table by halves.
    table.push_back({4, 6});
    table.push_back({10, 42});
    RemapFunctorTempRemapTable functor(table);
    ReferenceRemapper remapper(TransferFlags::IgnoreGameObjectLink, true);
    remapper.SetGenerateIDFunctor(&functor);
    node.TransferRemap(remapper);
    EXPECT_EQ(42, node.m_Owner.GetInstanceID());
    EXPECT_EQ(12, node.m_Weak.GetInstanceID());
    EXPECT_EQ(42, node.m_Children.list[0].GetInstanceID());
    EXPECT_EQ(0, node.m_Children.list[1].GetInstanceID());

    // Without write back the answers are only observed.
    ReferenceRemapper observing(0, false);
    observing.SetGenerateIDFunctor(&functor);
    // The table would answer 42 for this identifier, so finding 10 afterwards proves that the
    // answer was dropped.
    node.m_Weak.SetInstanceID(10);
    node.TransferRemap(observing);
    EXPECT_EQ(10, node.m_Weak.GetInstanceID());
}

TEST_F(ReferenceRemapperTest, FieldMetaFlagsReachTheReferencesInside)
{
    GraphNode node(kMemTest);
    node.m_Owner.SetInstanceID(2);
    node.m_Weak.SetInstanceID(4);
    node.m_Children.list.push_back(PPtr<Object>(6));
    RecordingFunctor functor;
    ReferenceRemapper remapper(0, false);
    remapper.SetGenerateIDFunctor(&functor);
    node.TransferRemap(remapper);
    // The order is that of GraphNode::Transfer. The list element carries the flags of m_Children,
    // the weak link between them shows that the owner's 0x41 was popped again, and the last pair
    // is the null m_Direct, visited as 0.
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{2, 0x41}, {4, 0}, {6, kStrong}, {0, 0}};
    EXPECT_EQ(expected, functor.seen);
    EXPECT_EQ(0u, remapper.GetMetaFlags());

    // Nested pushes accumulate: 0x10 and then 0x40 give 0x50, and one pop returns to 0x10.
    remapper.PushMetaFlag(0x10);
    remapper.PushMetaFlag(0x40);
    EXPECT_EQ(0x50u, remapper.GetMetaFlags());
    remapper.PopMetaFlag();
    EXPECT_EQ(0x10u, remapper.GetMetaFlags());
}

// Both nodes come from Make because the new identifier has to lead back to a live object before
// its address can be stored in m_Direct.
TEST_F(ReferenceRemapperTest, DirectReferencesFollowTheWrittenBackIdentifier)
{
    GraphNode* target = Make();
    GraphNode node(kMemTest);
    node.m_Direct = Make();
    dynamic_array<TempRemapEntry> table(kMemTest);
    table.push_back({node.m_Direct->GetInstanceID(), target->GetInstanceID()});
    RemapFunctorTempRemapTable functor(table);
    ReferenceRemapper remapper(0, true);
    remapper.SetGenerateIDFunctor(&functor);
    node.TransferRemap(remapper);
    EXPECT_EQ(target, node.m_Direct);
}

// The strong path runs from root to owner to child to grandChild, with two links leading back up
// it, so the collector must stop at objects it has already met. The weakly referenced node and the
// identifier without an object must both stay out of the result.
TEST_F(ReferenceRemapperTest, CollectorFollowsStrongReferencesThroughCycles)
{
    GraphNode* root = Make();
    GraphNode* owner = Make();
    GraphNode* child = Make();
    GraphNode* weaklyReferenced = Make();
    GraphNode* grandChild = Make();
    root->m_Owner = PPtr<Object>(owner);
    root->m_Weak = PPtr<Object>(weaklyReferenced);
    owner->m_Children.list.push_back(PPtr<Object>(child));
    owner->m_Children.list.push_back(PPtr<Object>(root)); // back to the start
    child->m_Owner = PPtr<Object>(owner);                 // and back up
    child->m_Children.list.push_back(PPtr<Object>(grandChild));
    child->m_Children.list.push_back(PPtr<Object>(-999998)); // no such object

    InstanceIDSet collected;
    CollectReferencedObjects(*root, collected);
    const InstanceIDSet expected = {root->GetInstanceID(), owner->GetInstanceID(), child->GetInstanceID(),
                                    grandChild->GetInstanceID()};
    EXPECT_EQ(expected, collected);
}
} // namespace
