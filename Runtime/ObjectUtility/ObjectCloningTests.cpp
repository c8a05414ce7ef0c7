#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/ObjectUtility/ObjectCloning.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Serialize/PPtr.h"
#include "Testing/LogCapture.h"

namespace
{
// A component with serialized data and one reference, which records what its awakening saw.
class CloneProbe : public Vanto::Component
{
public:
    explicit CloneProbe(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return Type(); }
    VANTO_DECLARE_TRANSFERS;

    // Poses as MeshFilter with a factory of its own.
    static TypeRecord* Type()
    {
        static TypeRecord s_Type;
        return &s_Type;
    }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode) { return VANTO_NEW(CloneProbe, label)(label); }
    static CloneProbe& Attach(GameObject& gameObject, float value, TypeRecord* type = Type())
    {
        auto* probe = static_cast<CloneProbe*>(Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault));
        probe->value = value;
        gameObject.AttachComponent(*probe);
        return *probe;
    }

    void AwakeFromLoad(int32_t mode) override
    {
        awakeMode = mode;
        s_AwokenValues.push_back(value);
        if (target != nullptr && target->GetType() == Type())
            valueSeenAtAwake = static_cast<CloneProbe*>(target)->value;
        if (s_OnNextAwake)
        {
            // As a script's Awake: it may destroy this probe, so nothing of it is touched afterwards.
            const std::function<void(CloneProbe&)> action = std::move(s_OnNextAwake);
            s_OnNextAwake = nullptr;
            action(*this);
        }
    }

    float value = 0.0f;
    Object* target = nullptr;
    int32_t awakeMode = -1;
    float valueSeenAtAwake = -1.0f;
    // The values of the probes awoken, in order.
    static inline std::vector<float> s_AwokenValues;
    // Run once by the next probe to awake.
    static inline std::function<void(CloneProbe&)> s_OnNextAwake;
    // Run once by the next probe read, after its data (as a script's deserialisation callback).
    static inline std::function<void(CloneProbe&)> s_OnNextRead;
};

template <class TransferFunction> void CloneProbe::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(value, "m_Value");
    TransferDirectReference(transfer, target, "m_Target");
    if constexpr (kIsReadingTransfer<TransferFunction>)
    {
        if (s_OnNextRead)
        {
            const std::function<void(CloneProbe&)> action = std::move(s_OnNextRead);
            s_OnNextRead = nullptr;
            action(*this);
        }
    }
}
VANTO_IMPLEMENT_TRANSFERS(CloneProbe);

// The same probe posing as Rigidbody2D, whose class's group awakes before MeshFilter's.
class EarlyCloneProbe : public CloneProbe
{
public:
    using CloneProbe::CloneProbe;
    const TypeRecord* GetType() const override { return Type(); }

    static TypeRecord* Type()
    {
        static TypeRecord s_Type;
        return &s_Type;
    }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(EarlyCloneProbe, label)(label);
    }
};

// A component with no serialized data of its own: cloning writes nothing for it.
class EmptyCloneProbe : public Vanto::Component
{
public:
    explicit EmptyCloneProbe(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return Type(); }

    static TypeRecord* Type()
    {
        static TypeRecord s_Type;
        return &s_Type;
    }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(EmptyCloneProbe, label)(label);
    }
};

class ObjectCloningTest : public TransformTestBase
{
protected:
    void SetUp() override
    {
        TransformTestBase::SetUp();
        *CloneProbe::Type() = TypeOf::MeshFilter;
        CloneProbe::Type()->factory = &CloneProbe::Produce;
    }

    void TearDown() override
    {
        for (int32_t id : m_CloneIDs)
        {
            if (Object* clone = FindObjectInRegistry(id))
                DestroyGameObjectHierarchy(*static_cast<GameObject*>(clone));
        }
        TransformTestBase::TearDown();
    }

    // The clone's game object, destroyed after the test.
    GameObject& Keep(Object* clone)
    {
        EXPECT_NE(nullptr, clone);
        GameObject* gameObject = clone->IsDerivedFrom(&TypeOf::GameObject)
                                     ? static_cast<GameObject*>(clone)
                                     : static_cast<Vanto::Component*>(clone)->GetGameObjectPtr();
        m_CloneIDs.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    static CloneProbe* ProbeOf(const GameObject& gameObject)
    {
        return static_cast<CloneProbe*>(gameObject.QueryComponentExactType(CloneProbe::Type()));
    }

    // A root with a child, each carrying a probe (values 1 and 2): the root's probe points at the
    // child's, the child's at the probe (value 3) of an object outside the tree.
    struct ProbedTree
    {
        Transform& root;
        CloneProbe& rootProbe;
        CloneProbe& childProbe;
        CloneProbe& outsideProbe;
    };
    ProbedTree MakeProbedTree()
    {
        Transform& root = Make("Root");
        Transform& child = Make("Child", &root);
        GameObject& outside = MakeObject("Outside");
        CloneProbe& rootProbe = CloneProbe::Attach(root.GetGameObject(), 1.0f);
        CloneProbe& childProbe = CloneProbe::Attach(child.GetGameObject(), 2.0f);
        CloneProbe& outsideProbe = CloneProbe::Attach(outside, 3.0f);
        rootProbe.target = &childProbe;
        childProbe.target = &outsideProbe;
        return {root, rootProbe, childProbe, outsideProbe};
    }

    std::vector<int32_t> m_CloneIDs;
};

TEST_F(ObjectCloningTest, CloningAComponentCopiesItsHierarchyAndRedirectsInnerReferencesOnly)
{
    Transform& root = Make("Enemy");
    Transform& child = Make("Gun", &root);
    Make("Muzzle", &child);
    GameObject& outside = MakeObject("Outside");
    CloneProbe& rootProbe = CloneProbe::Attach(root.GetGameObject(), 1.5f);
    CloneProbe& childProbe = CloneProbe::Attach(child.GetGameObject(), 7.0f);
    rootProbe.target = &childProbe;
    childProbe.target = &outside;
    root.SetLocalPosition(Vector3f(1, 2, 3));
    child.SetLocalScale(Vector3f(2, 2, 2));

    Object* clone = CloneObject(rootProbe);
    GameObject& copy = Keep(clone);

    // The clone of the asked component, on a full copy of the hierarchy.
    ASSERT_EQ(ProbeOf(copy), clone);
    EXPECT_NE(&rootProbe, clone);
    EXPECT_STREQ("Enemy(Clone)", copy.GetName());
    Transform& copyRoot = *copy.QueryTransform();
    EXPECT_EQ(nullptr, copyRoot.GetParent());
    ASSERT_EQ(1u, copyRoot.GetChildrenCount());
    Transform& copyChild = copyRoot.GetChild(0);
    EXPECT_STREQ("Gun", copyChild.GetName());
    ASSERT_EQ(1u, copyChild.GetChildrenCount());
    EXPECT_STREQ("Muzzle", copyChild.GetChild(0).GetName());
    EXPECT_EQ(&copyRoot, &copyChild.GetParent()->GetRoot());
    ExpectNearVector(Vector3f(1, 2, 3), copyRoot.GetLocalPosition());
    ExpectNearVector(Vector3f(2, 2, 2), copyChild.GetLocalScale());
    EXPECT_EQ(3u, copyRoot.GetHierarchy()->deepChildCounts[copyRoot.GetNodeIndex()]);
    EXPECT_NE(root.GetHierarchy(), copyRoot.GetHierarchy());

    // Data copied; the reference inside the hierarchy now names the clone, the one outside is kept.
    CloneProbe* copiedRootProbe = ProbeOf(copy);
    CloneProbe* copiedChildProbe = ProbeOf(copyChild.GetGameObject());
    ASSERT_NE(nullptr, copiedChildProbe);
    EXPECT_EQ(1.5f, copiedRootProbe->value);
    EXPECT_EQ(7.0f, copiedChildProbe->value);
    EXPECT_EQ(copiedChildProbe, copiedRootProbe->target);
    EXPECT_EQ(&outside, copiedChildProbe->target);
    // Every clone is new and was created at run time.
    EXPECT_LT(copy.GetInstanceID(), 0);
    EXPECT_EQ(4, copiedRootProbe->awakeMode);
    EXPECT_TRUE(copy.IsActive());
    // The source is untouched.
    EXPECT_EQ(&childProbe, rootProbe.target);
    EXPECT_STREQ("Enemy", root.GetName());
}

TEST_F(ObjectCloningTest, EachCloneAddsTheSuffixOnceAndDropsHideFlags)
{
    GameObject& source = MakeObject("Enemy");
    CloneProbe::Attach(source, 2.0f);
    source.SetHideFlags(1 | 4);

    GameObject& first = Keep(CloneObject(source));
    EXPECT_STREQ("Enemy(Clone)", first.GetName());
    EXPECT_EQ(0u, first.GetHideFlags());
    for (const GameObject::ComponentPair& pair : first.GetComponentContainer())
        EXPECT_EQ(0u, pair.component->GetHideFlags());

    GameObject& second = Keep(CloneObject(first));
    EXPECT_STREQ("Enemy(Clone)(Clone)", second.GetName());
    EXPECT_EQ(5u, source.GetHideFlags());
}

TEST_F(ObjectCloningTest, AwakeSeesTheCopiedDataOfTheOtherClones)
{
    GameObject& source = MakeObject("Pair");
    CloneProbe& reader = CloneProbe::Attach(source, 0.0f);
    CloneProbe& data = CloneProbe::Attach(source, 42.0f);
    reader.target = &data;

    GameObject& copy = Keep(CloneObject(source));
    const auto& components = copy.GetComponentContainer();
    ASSERT_EQ(3u, components.size());
    auto& copiedReader = static_cast<CloneProbe&>(*components[1].component);
    EXPECT_EQ(components[2].component, copiedReader.target);
    EXPECT_EQ(42.0f, copiedReader.valueSeenAtAwake);
}

// The clones awake, within their class's group, by their sources' identifiers, whatever order the
// sources were made in relative to the hierarchy's.
TEST_F(ObjectCloningTest, ClonesAwakeInTheOrderOfTheirSourcesIdentifiers)
{
    const struct
    {
        const char* name;
        int madeOrder[3]; // 0 the root, 1 and 2 its children, which the hierarchy lists in that order
    } cases[] = {
        {"made in the hierarchy's order", {0, 1, 2}},
        {"made the other way round", {2, 1, 0}},
        {"made in a mixed order", {1, 0, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* made[3] = {};
        for (int index : c.madeOrder)
        {
            made[index] = &MakeObject("Node");
            CloneProbe::Attach(*made[index], static_cast<float>(index));
        }
        for (int child : {1, 2})
            ASSERT_TRUE(made[child]->QueryTransform()->SetParent(made[0]->QueryTransform(), kLocalPositionStays));
        std::vector<std::pair<int32_t, float>> byIdentifier;
        for (GameObject* node : made)
            byIdentifier.emplace_back(ProbeOf(*node)->GetInstanceID(), ProbeOf(*node)->value);
        std::sort(byIdentifier.begin(), byIdentifier.end());
        std::vector<float> expected;
        for (const auto& entry : byIdentifier)
            expected.push_back(entry.second);

        CloneProbe::s_AwokenValues.clear();
        Keep(CloneObject(*made[0]));
        EXPECT_EQ(expected, CloneProbe::s_AwokenValues);
    }
}

// Across classes the clones awake group by group, as a loaded scene's objects do, not in the order
// the hierarchy lists them: Rigidbody2D's group first, each group by its sources' identifiers (the
// child's probes, made later, first).
TEST_F(ObjectCloningTest, ClonesAwakeByTheirClassesGroups)
{
    *EarlyCloneProbe::Type() = TypeOf::Rigidbody2D;
    EarlyCloneProbe::Type()->factory = &EarlyCloneProbe::Produce;
    GameObject& root = MakeObject("Root");
    GameObject& child = MakeObject("Child");
    ASSERT_TRUE(child.QueryTransform()->SetParent(root.QueryTransform(), kLocalPositionStays));
    CloneProbe::Attach(root, 1.0f);
    CloneProbe::Attach(root, 2.0f, EarlyCloneProbe::Type());
    CloneProbe::Attach(child, 3.0f);
    CloneProbe::Attach(child, 4.0f, EarlyCloneProbe::Type());

    CloneProbe::s_AwokenValues.clear();
    Keep(CloneObject(root));
    EXPECT_EQ((std::vector<float>{4.0f, 2.0f, 3.0f, 1.0f}), CloneProbe::s_AwokenValues);
}

// What one clone's awake does to the rest of its instantiate: a clone it destroys, or that an instantiate
// it starts destroys, is not awoken; the clones of that instantiate awake in a pass of their own; every
// other clone awakes once.
TEST_F(ObjectCloningTest, AnAwakeThatDestroysOrInstantiatesLeavesEveryOtherCloneAwokenOnce)
{
    // A root (0) with two children (1, 2), made in that order: their clones awake 2, 1, 0.
    GameObject* made[3] = {};
    for (int index = 0; index < 3; ++index)
    {
        made[index] = &MakeObject("Node");
        CloneProbe::Attach(*made[index], static_cast<float>(index));
    }
    for (int child : {1, 2})
        ASSERT_TRUE(made[child]->QueryTransform()->SetParent(made[0]->QueryTransform(), kLocalPositionStays));
    GameObject& other = MakeObject("Other");
    CloneProbe::Attach(other, 7.0f);

    // From the clone of child 2: the clone of child 1.
    const auto siblingOf = [](const CloneProbe& probe)
    {
        for (Transform* child : probe.GetGameObject().QueryTransform()->GetParent()->GetChildren())
        {
            if (ProbeOf(child->GetGameObject())->value == 1.0f)
                return child->GetGameObjectPtr();
        }
        return static_cast<GameObject*>(nullptr);
    };
    int32_t destroyedID = 0;
    const auto destroy = [&destroyedID](GameObject* gameObject)
    {
        ASSERT_NE(nullptr, gameObject);
        destroyedID = gameObject->GetInstanceID();
        DestroyObjectWithChecks(gameObject);
    };
    const struct
    {
        const char* name;
        std::function<void(CloneProbe&)> onFirstAwake;
        std::vector<float> awoken;
    } cases[] = {
        {"destroys a sibling's clone", [&](CloneProbe& probe) { destroy(siblingOf(probe)); }, {2, 0}},
        {"instantiates another object", [&](CloneProbe&) { Keep(CloneObject(other)); }, {2, 7, 1, 0}},
        {"instantiates an object whose awake destroys a sibling's clone",
         [&](CloneProbe& probe)
         {
             GameObject* sibling = siblingOf(probe);
             CloneProbe::s_OnNextAwake = [&destroy, sibling](CloneProbe&) { destroy(sibling); };
             Keep(CloneObject(other));
         },
         {2, 7, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        destroyedID = 0;
        CloneProbe::s_AwokenValues.clear();
        CloneProbe::s_OnNextAwake = c.onFirstAwake;
        Keep(CloneObject(*made[0]));
        EXPECT_EQ(c.awoken, CloneProbe::s_AwokenValues);
        EXPECT_FALSE(CloneProbe::s_OnNextAwake);
        if (destroyedID != 0)
        {
            EXPECT_EQ(nullptr, FindObjectInRegistry(destroyedID));
        }
    }
}

// References are pointed at the clones once every clone holds its data; a clone destroyed before then
// leaves the references to it null, never pointing at the freed object.
TEST_F(ObjectCloningTest, AReferenceToACloneDestroyedWhileTheClonesAreReadIsNull)
{
    auto [root, rootProbe, childProbe, outsideProbe] = MakeProbedTree();

    int32_t destroyedID = 0;
    CloneProbe::s_OnNextRead = [&destroyedID](CloneProbe& read)
    {
        GameObject& copyRoot = read.GetGameObject().QueryTransform()->GetRoot().GetGameObject();
        CloneProbe* copiedChild = ProbeOf(copyRoot.QueryTransform()->GetChild(0).GetGameObject());
        ASSERT_NE(nullptr, copiedChild);
        destroyedID = copiedChild->GetInstanceID();
        DestroyObjectWithChecks(copiedChild);
    };
    GameObject& copy = Keep(CloneObject(root.GetGameObject()));

    ASSERT_NE(0, destroyedID);
    EXPECT_EQ(nullptr, FindObjectInRegistry(destroyedID));
    EXPECT_EQ(nullptr, ProbeOf(copy.QueryTransform()->GetChild(0).GetGameObject()));
    ASSERT_NE(nullptr, ProbeOf(copy));
    EXPECT_EQ(1.0f, ProbeOf(copy)->value);
    EXPECT_EQ(nullptr, ProbeOf(copy)->target);
    // The source keeps its references.
    EXPECT_EQ(&childProbe, rootProbe.target);
    EXPECT_EQ(&outsideProbe, childProbe.target);
}

// A script's deserialisation callback may destroy a source or a clone while the clones are read, and make
// new objects: every reference of the copies ends on the object it names or on null, never on an object
// made in the freed place.
TEST_F(ObjectCloningTest, WhatAReadDestroysLeavesTheCopiesReferencesOnLiveObjects)
{
    enum class Road
    {
        kTheRootsSource,
        kTheChildsCloneThenMakesAProbe,
    };
    for (const Road road : {Road::kTheRootsSource, Road::kTheChildsCloneThenMakesAProbe})
    {
        SCOPED_TRACE(static_cast<int>(road));
        auto [root, rootProbe, childProbe, outsideProbe] = MakeProbedTree();
        const int32_t rootSourceID = rootProbe.GetInstanceID();

        CloneProbe::s_OnNextRead = [this, road, rootSourceID](CloneProbe& read)
        {
            if (road == Road::kTheRootsSource)
                DestroyObjectWithChecks(FindObjectInRegistry(rootSourceID));
            else
            {
                GameObject& copyRoot = read.GetGameObject().QueryTransform()->GetRoot().GetGameObject();
                DestroyObjectWithChecks(ProbeOf(copyRoot.QueryTransform()->GetChild(0).GetGameObject()));
                // Of the destroyed probe's class and size: the allocator may hand it the freed place.
                CloneProbe::Attach(MakeObject("Made"), 9.0f);
            }
        };
        GameObject& copy = Keep(CloneObject(root.GetGameObject()));
        EXPECT_FALSE(CloneProbe::s_OnNextRead);
        CloneProbe* copyRoot = ProbeOf(copy);
        CloneProbe* copyChild = ProbeOf(copy.QueryTransform()->GetChild(0).GetGameObject());
        ASSERT_NE(nullptr, copyRoot);

        switch (road)
        {
        case Road::kTheRootsSource:
            // The child is read first (its source is the newer), so the root's copy is left unread.
            ASSERT_NE(nullptr, copyChild);
            EXPECT_EQ(2.0f, copyChild->value);
            EXPECT_EQ(&outsideProbe, copyChild->target);
            EXPECT_EQ(nullptr, copyRoot->target);
            break;
        case Road::kTheChildsCloneThenMakesAProbe:
            EXPECT_EQ(nullptr, copyChild);
            EXPECT_EQ(nullptr, copyRoot->target);
            break;
        }
    }
}

// A clone read before a read callback destroys an outside object already keeps that object's address: the
// copy's reference ends null, and never on a new object the allocator puts in the freed place.
TEST_F(ObjectCloningTest, AnOutsideObjectDestroyedWhileTheClonesAreReadLeavesTheCopysReferenceNull)
{
    for (const bool makeOneInItsPlace : {false, true})
    {
        SCOPED_TRACE(makeOneInItsPlace);
        auto [root, rootProbe, childProbe, outsideProbe] = MakeProbedTree();
        const int32_t outsideID = outsideProbe.GetInstanceID();
        // Lambdas capture structured bindings from C++20 on, which clang before 16 does not implement.
        auto& childSource = childProbe;

        // The child is read first (its source is the newer): its copy then holds the outside probe.
        CloneProbe::s_OnNextRead = [&](CloneProbe& read)
        {
            ASSERT_EQ(outsideID, read.target != nullptr ? read.target->GetInstanceID() : 0);
            DestroyObjectWithChecks(FindObjectInRegistry(outsideID));
            // The source's own field is told, as the object model tells the links it keeps.
            childSource.target = nullptr;
            // Of the destroyed probe's class and size: the allocator may hand it the freed place.
            if (makeOneInItsPlace)
                CloneProbe::Attach(MakeObject("Made"), 9.0f);
        };
        GameObject& copy = Keep(CloneObject(root.GetGameObject()));
        EXPECT_FALSE(CloneProbe::s_OnNextRead);

        EXPECT_EQ(nullptr, FindObjectInRegistry(outsideID));
        CloneProbe* copyChild = ProbeOf(copy.QueryTransform()->GetChild(0).GetGameObject());
        ASSERT_NE(nullptr, copyChild);
        EXPECT_EQ(2.0f, copyChild->value);
        EXPECT_EQ(nullptr, copyChild->target);
        ASSERT_NE(nullptr, ProbeOf(copy));
        EXPECT_EQ(copyChild, ProbeOf(copy)->target);
    }
}

TEST_F(ObjectCloningTest, UnderAParentTheCloneKeepsLocalOrWorldValuesAsAsked)
{
    Transform& parent = Make("Parent");
    parent.SetLocalPosition(Vector3f(10, 0, 0));
    parent.SetLocalScale(Vector3f(2, 2, 2));
    Make("Existing", &parent);
    Transform& source = Make("Source");
    source.SetLocalPosition(Vector3f(1, 2, 3));
    source.SetLocalScale(Vector3f(4, 4, 4));

    struct Case
    {
        bool worldSpace;
        Vector3f localPosition;
        Vector3f localScale;
    };
    const Case cases[] = {
        {false, Vector3f(1, 2, 3), Vector3f(4, 4, 4)},
        {true, Vector3f(-4.5f, 1, 1.5f), Vector3f(2, 2, 2)},
    };
    for (const Case& c : cases)
    {
        TakeLog();
        Object* clone = CloneObjectWithParent(source.GetGameObject(), parent, c.worldSpace);
        ASSERT_NE(nullptr, clone);
        Transform& copy = *static_cast<GameObject*>(clone)->QueryTransform();
        EXPECT_EQ(&parent, copy.GetParent());
        EXPECT_EQ(&copy, &parent.GetChild(parent.GetChildrenCount() - 1));
        EXPECT_EQ(parent.GetHierarchy(), copy.GetHierarchy());
        ExpectNearVector(c.localPosition, copy.GetLocalPosition());
        ExpectNearVector(c.localScale, copy.GetLocalScale());
        if (c.worldSpace)
            ExpectNearVector(source.GetPosition(), copy.GetPosition());
    }
    EXPECT_EQ(3u, parent.GetChildrenCount());
    EXPECT_EQ(4u, parent.GetHierarchy()->deepChildCounts[parent.GetNodeIndex()]);
}

TEST_F(ObjectCloningTest, InstantiatePlacesTheCopyAtTheWorldPoseAndTellsTheParent)
{
    Transform& parent = MakeListening("Parent");
    parent.SetLocalPosition(Vector3f(5, 0, 0));
    Transform& source = Make("Bullet");
    Make("Trail", &source).SetLocalPosition(Vector3f(0, 0, 1));
    const Quaternionf turned(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    TakeLog();

    GameObject& loose = Keep(InstantiateObject(source.GetGameObject(), Vector3f(1, 1, 1), turned));
    ExpectNearVector(Vector3f(1, 1, 1), loose.QueryTransform()->GetPosition());
    ExpectNearVector(Vector3f(2, 1, 1), loose.QueryTransform()->GetChild(0).GetPosition());

    Object* child = InstantiateObjectWithParent(source.GetGameObject(), parent, Vector3f(0, 3, 0), turned);
    ASSERT_NE(nullptr, child);
    Transform& placed = *static_cast<GameObject*>(child)->QueryTransform();
    EXPECT_EQ(&parent, placed.GetParent());
    ExpectNearVector(Vector3f(0, 3, 0), placed.GetPosition());
    ExpectNearVector(Vector3f(-5, 3, 0), placed.GetLocalPosition());
    const std::vector<std::string> log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "Parent:children"), log.end());
}

TEST_F(ObjectCloningTest, CloningUnderItsOwnAncestorGrowsTheSharedBlock)
{
    Transform& root = Make("Root");
    Transform& branch = Make("Branch", &root);
    Make("Leaf", &branch);
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(nullptr, CloneObjectWithParent(branch.GetGameObject(), root, false));
    EXPECT_EQ(6u, root.GetChildrenCount());
    EXPECT_EQ(13u, root.GetHierarchy()->deepChildCounts[root.GetNodeIndex()]);
    for (size_t i = 1; i < root.GetChildrenCount(); ++i)
    {
        Transform& copy = root.GetChild(i);
        EXPECT_STREQ("Branch(Clone)", copy.GetName());
        ASSERT_EQ(1u, copy.GetChildrenCount());
        EXPECT_EQ(root.GetHierarchy(), copy.GetChild(0).GetHierarchy());
        EXPECT_EQ(&copy, copy.GetChild(0).GetParent());
    }
}

// More transforms than the hierarchy copy keeps its scratch maps for on the stack: the copy, alone and
// under a parent, is whole, in order, and redirects every inner reference.
TEST_F(ObjectCloningTest, AHierarchyLargerThanTheStackScratchIsCopiedWhole)
{
    constexpr size_t kChildren = 600;
    Transform& root = Make("Root");
    for (size_t i = 0; i < kChildren; ++i)
    {
        Transform& child = Make(("Child" + std::to_string(i)).c_str(), &root);
        CloneProbe& probe = CloneProbe::Attach(child.GetGameObject(), static_cast<float>(i));
        // Each probe names the one before it.
        probe.target = i == 0 ? nullptr : ProbeOf(root.GetChild(i - 1).GetGameObject());
    }
    Transform& holder = Make("Holder");

    const auto expectCopy = [&](Transform& copyRoot)
    {
        ASSERT_EQ(kChildren, copyRoot.GetChildrenCount());
        EXPECT_EQ(kChildren + 1, copyRoot.GetHierarchy()->deepChildCounts[copyRoot.GetNodeIndex()]);
        for (size_t i = 0; i < kChildren; ++i)
        {
            Transform& child = copyRoot.GetChild(i);
            ASSERT_EQ(&copyRoot, child.GetParent());
            EXPECT_EQ("Child" + std::to_string(i), child.GetName());
            CloneProbe* probe = ProbeOf(child.GetGameObject());
            ASSERT_NE(nullptr, probe);
            EXPECT_EQ(static_cast<float>(i), probe->value);
            EXPECT_EQ(i == 0 ? nullptr : ProbeOf(copyRoot.GetChild(i - 1).GetGameObject()), probe->target);
        }
    };

    GameObject& alone = Keep(CloneObject(root.GetGameObject()));
    expectCopy(*alone.QueryTransform());
    GameObject& underParent = Keep(CloneObjectWithParent(root.GetGameObject(), holder, false));
    ASSERT_EQ(&holder, underParent.QueryTransform()->GetParent());
    expectCopy(*underParent.QueryTransform());
    EXPECT_EQ(kChildren + 2, holder.GetHierarchy()->deepChildCounts[holder.GetNodeIndex()]);
}

// Every clone of a hierarchy, game object first and then its components in order, takes the next
// identifier, two below the one before, wherever the counter stands: a component whose class cannot be
// produced takes none, and a clone made while the copies are read takes the ones after.
TEST_F(ObjectCloningTest, AHierarchysClonesTakeTheNextIdentifiersInTheOrderTheyAreMade)
{
    // What one clone of the tree makes: the root's game object, transform and probe, then the child's
    // game object, transform and probe (its listener's class cannot be produced).
    constexpr int32_t kMade = 6;
    int32_t& counter = GetObjectRegistry().GetLowestInstanceID();
    const struct
    {
        const char* name;
        int32_t counterAtStart; // 0 leaves the counter where it is
        bool cloneWhileRead;
    } cases[] = {
        {"where the counter stands", 0, false},
        {"with room for exactly the clones above the counter's floor",
         std::numeric_limits<int32_t>::min() + 2 + 2 * kMade, false},
        {"with a clone made while the copies are read", 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& root = Make("Root");
        Transform& child = MakeListening("Child", &root);
        CloneProbe::Attach(root.GetGameObject(), 1.0f);
        CloneProbe::Attach(child.GetGameObject(), 2.0f);
        GameObject& other = MakeObject("Other");

        const int32_t saved = counter;
        if (c.counterAtStart != 0)
            counter = c.counterAtStart;
        const int32_t start = counter;
        GameObject* inner = nullptr;
        if (c.cloneWhileRead)
            CloneProbe::s_OnNextRead = [&](CloneProbe&) { inner = &Keep(CloneObject(other)); };
        LogCapture log;
        const TransformMessageListener::UnproducibleScope unproducible;
        GameObject& copy = Keep(CloneObject(root.GetGameObject()));
        const int32_t end = counter;
        if (c.counterAtStart != 0)
            counter = saved;

        EXPECT_EQ(1u, log.CountOf("Could not clone an object of class 'NavMeshAgent'."));
        std::vector<int32_t> made;
        for (const Transform* transform : {copy.QueryTransform(), &copy.QueryTransform()->GetChild(0)})
        {
            made.push_back(transform->GetGameObject().GetInstanceID());
            for (const GameObject::ComponentPair& pair : transform->GetGameObject().GetComponentContainer())
                made.push_back(pair.component->GetInstanceID());
        }
        ASSERT_EQ(static_cast<size_t>(kMade), made.size());
        for (int32_t i = 0; i < kMade; ++i)
            EXPECT_EQ(start - 2 * (i + 1), made[static_cast<size_t>(i)]);
        if (c.cloneWhileRead)
        {
            // The other object's game object and transform.
            ASSERT_NE(nullptr, inner);
            EXPECT_EQ(start - 2 * (kMade + 1), inner->GetInstanceID());
            EXPECT_EQ(start - 2 * (kMade + 2), end);
        }
        else
        {
            EXPECT_EQ(start - 2 * kMade, end);
        }
    }
}

// Hierarchies at either side of the sizes the copy keeps its scratch maps for on the stack (249
// destination slots, 499 source slots), with the source's and the destination's blocks of different
// sizes: the copy is whole and its inner reference redirected.
TEST_F(ObjectCloningTest, HierarchiesAtTheScratchMapsLimitsAreCopiedWhole)
{
    enum Where
    {
        kAlone,
        kUnderItsRoot,
        kIntoAnotherBlock,
    };
    const struct
    {
        const char* name;
        uint32_t sourceTransforms; // a root, leaves, then a branch with one leaf, in a full block
        uint32_t sourceCapacity;
        bool wholeTree; // else the branch alone
        Where where;
        uint32_t holderTransforms; // the other block, a root with leaves
        uint32_t holderCapacity;
        uint32_t targetCapacity;
    } cases[] = {
        {"the whole of 249, alone", 249, 249, true, kAlone, 0, 0, 249},
        {"the whole of 250, alone", 250, 250, true, kAlone, 0, 0, 250},
        {"the whole of 499, alone", 499, 499, true, kAlone, 0, 0, 499},
        {"the whole of 500, alone", 500, 500, true, kAlone, 0, 0, 500},
        {"the last branch of a block of 499, alone", 499, 499, false, kAlone, 0, 0, 2},
        {"the last branch of a block of 500, alone", 500, 500, false, kAlone, 0, 0, 2},
        {"a branch filling a block of 249 under its own root", 247, 249, false, kUnderItsRoot, 0, 0, 249},
        {"a branch filling a block of 250 under its own root", 248, 250, false, kUnderItsRoot, 0, 0, 250},
        {"a branch filling a block of 499 under its own root", 497, 499, false, kUnderItsRoot, 0, 0, 499},
        {"a branch filling a block of 500 under its own root", 498, 500, false, kUnderItsRoot, 0, 0, 500},
        {"a branch filling another block of 249", 4, 4, false, kIntoAnotherBlock, 247, 249, 249},
        {"a branch filling another block of 250", 4, 4, false, kIntoAnotherBlock, 248, 250, 250},
        {"the whole of 499 into another block of 3", 499, 499, true, kIntoAnotherBlock, 2, 3, 2 * 501},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Transform& root = Make("Root");
        for (uint32_t i = 0; i + 3 < c.sourceTransforms; ++i)
            Make(("Leaf" + std::to_string(i)).c_str(), &root);
        Transform& branch = Make("Branch", &root);
        Transform& twig = Make("Twig", &branch);
        CloneProbe& branchProbe = CloneProbe::Attach(branch.GetGameObject(), 1.0f);
        CloneProbe::Attach(twig.GetGameObject(), 2.0f).target = &branchProbe;
        root.SetHierarchyCapacity(c.sourceCapacity);
        ASSERT_EQ(c.sourceCapacity, root.GetHierarchy()->capacity);
        ASSERT_EQ(c.sourceTransforms, root.GetHierarchy()->deepChildCounts[root.GetNodeIndex()]);

        Transform* parent = nullptr;
        if (c.where == kUnderItsRoot)
            parent = &root;
        if (c.where == kIntoAnotherBlock)
        {
            parent = &Make("Holder");
            for (uint32_t i = 0; i + 1 < c.holderTransforms; ++i)
                Make("Held", parent);
            parent->SetHierarchyCapacity(c.holderCapacity);
            ASSERT_EQ(c.holderCapacity, parent->GetHierarchy()->capacity);
        }
        Transform& source = c.wholeTree ? root : branch;
        const uint32_t copied = source.GetHierarchy()->deepChildCounts[source.GetNodeIndex()];
        Object* clone = parent != nullptr ? CloneObjectWithParent(source.GetGameObject(), *parent, false)
                                          : CloneObject(source.GetGameObject());
        Transform& copy = *Keep(clone).QueryTransform();

        EXPECT_EQ(c.targetCapacity, copy.GetHierarchy()->capacity);
        EXPECT_EQ(parent, copy.GetParent());
        EXPECT_EQ(copied, copy.GetHierarchy()->deepChildCounts[copy.GetNodeIndex()]);
        if (parent != nullptr)
        {
            EXPECT_EQ(&copy, parent->GetChildren().back());
            EXPECT_EQ(parent->GetHierarchy(), copy.GetHierarchy());
        }
        // Each copied transform names its source's counterpart, with its parent and children in place.
        std::vector<std::pair<const Transform*, const Transform*>> pending = {{&source, &copy}};
        while (!pending.empty())
        {
            const auto [from, to] = pending.back();
            pending.pop_back();
            if (from != &source)
            {
                EXPECT_STREQ(from->GetName(), to->GetName());
            }
            ASSERT_EQ(copy.GetHierarchy(), to->GetHierarchy());
            ASSERT_EQ(to, copy.GetHierarchy()->transforms[to->GetNodeIndex()]);
            ASSERT_EQ(from->GetChildrenCount(), to->GetChildrenCount());
            for (size_t i = 0; i < from->GetChildrenCount(); ++i)
            {
                ASSERT_EQ(to, to->GetChild(i).GetParent());
                pending.emplace_back(&from->GetChild(i), &to->GetChild(i));
            }
        }
        Transform& copiedBranch = c.wholeTree ? copy.GetChild(copy.GetChildrenCount() - 1) : copy;
        CloneProbe* copiedTwigProbe = ProbeOf(copiedBranch.GetChild(0).GetGameObject());
        ASSERT_NE(nullptr, copiedTwigProbe);
        EXPECT_EQ(ProbeOf(copiedBranch.GetGameObject()), copiedTwigProbe->target);
        EXPECT_EQ(&branchProbe, ProbeOf(twig.GetGameObject())->target);
    }
}

TEST_F(ObjectCloningTest, AComponentWhoseClassCannotBeProducedIsLeftOutWithAnError)
{
    Transform& source = MakeListening("Listener");
    LogCapture log;
    const TransformMessageListener::UnproducibleScope unproducible;
    GameObject& copy = Keep(CloneObject(source.GetGameObject()));
    EXPECT_EQ(1u, copy.GetComponentCount());
    EXPECT_EQ(1u, log.CountOf("Could not clone an object of class 'NavMeshAgent'."));
}

TEST_F(ObjectCloningTest, AComponentWithoutSerializedDataOfItsOwnIsCloned)
{
    *EmptyCloneProbe::Type() = TypeOf::MeshFilter;
    EmptyCloneProbe::Type()->factory = &EmptyCloneProbe::Produce;
    GameObject& source = MakeObject("Empty");
    auto* empty = static_cast<EmptyCloneProbe*>(
        Object::Produce(EmptyCloneProbe::Type(), 0, kMemBaseObject, kCreateObjectDefault));
    source.AttachComponent(*empty);

    Object* clone = CloneObject(*empty);
    GameObject& copy = Keep(clone);
    EXPECT_EQ(EmptyCloneProbe::Type(), clone->GetType());
    EXPECT_NE(empty, clone);
    EXPECT_EQ(&copy, static_cast<Vanto::Component*>(clone)->GetGameObjectPtr());
    EXPECT_EQ(2u, copy.GetComponentCount());
}
} // namespace
