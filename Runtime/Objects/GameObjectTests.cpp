/*
 * Exercises game objects through their public calls: activation of hierarchies, the active lists,
 * tags and layers, the repairs made by CheckConsistency, and the stored byte form. Tests either
 * make complete game objects with a Transform or bare ones as a loader would leave them, then
 * damage the state on purpose and compare the repaired result and the captured log messages. Probe
 * components record the order of callbacks. The active lists are shared by the tests and outlive
 * each of them, so tests look for one game object or at the end of a list, never at a list's whole
 * content.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Testing/LogCapture.h"

namespace
{
class GameObjectTest : public testing::Test
{
protected:
    // Creates the shared lists and managers only if they do not exist yet; TearDown leaves them in
    // place for the next test.
    void SetUp() override { EnsureGameObjectClassesInitialized(); }

    void TearDown() override
    {
        // Destroying one hierarchy can take later entries with it, as when a parent was made
        // before its child. Each ID is therefore looked up first, and a pointer is used only if
        // the registry still maps the ID to it.
        for (size_t i = 0; i < m_Created.size(); ++i)
        {
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        }
    }

    GameObject& Make(const char* name)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform"});
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // A game object made as a loader leaves it: fields set, nothing awoken or activated.
    GameObject& MakeUnawakened(const char* name)
    {
        GameObject* gameObject = VANTO_NEW(GameObject, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(gameObject);
        gameObject->SetName(name);
        m_Created.push_back(gameObject);
        m_CreatedIDs.push_back(gameObject->GetInstanceID());
        return *gameObject;
    }

    // Needs a game object that has a Transform. One from MakeUnawakened has none until a test
    // appends it or a repair adds it.
    static Transform& TransformOf(GameObject& gameObject) { return *gameObject.QueryTransform(); }

    // A failed ASSERT leaves only this helper, not the test that called it, so the test would go
    // on with the two unparented.
    static void Parent(GameObject& child, GameObject& parent)
    {
        ASSERT_TRUE(TransformOf(child).SetParent(&TransformOf(parent)));
    }

    // Nothing records the object here. A test hands it to a game object, which then destroys it in
    // TearDown.
    static Object* Produce(const TypeRecord& type)
    {
        return Object::Produce(&type, 0, kMemBaseObject, kCreateObjectDefault);
    }

    // Runs parallel to m_CreatedIDs; a game object that does not come from the two makers above
    // has to be added to both by hand.
    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
};

// Compares addresses, so a different game object with the same name or tag does not count as a
// match.
bool InList(List<GameObject>& list, const GameObject& gameObject)
{
    for (GameObject& each : list)
    {
        if (&each == &gameObject)
            return true;
    }
    return false;
}

TEST_F(GameObjectTest, ChildOfInactiveParentStaysInactiveUntilTheParentActivates)
{
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child");
    Parent(child, parent);
    parent.Deactivate(kNormalDeactivate);
    // The child is already inactive through its parent, so this takes the early way out of
    // Deactivate and only clears the child's own flag.
    child.Deactivate(kNormalDeactivate);

    // The walk recomputes the child's state, but the inactive parent makes it false again. Old and
    // new are equal, so the child counts as unchanged and does not join a list.
    child.SetActive(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_FALSE(child.IsInActiveList());

    // Now the child's state does flip from false to true, so it joins the list for game objects
    // with tag 0.
    parent.SetActive(true);
    EXPECT_TRUE(child.IsActive());
    EXPECT_TRUE(InList(GetActiveGameObjectLists()->untagged, child));
}

TEST_F(GameObjectTest, PersistentGameObjectIsNeverActive)
{
    GameObject& asset = MakeUnawakened("Asset");
    asset.SetIsPersistent(true);
    // Activate sets the own flag, but IsActive combines that flag with not being persistent. The
    // walk finds inactive before and after, so no list is touched.
    asset.Activate();
    EXPECT_TRUE(asset.IsSelfActive());
    EXPECT_FALSE(asset.IsActive());
    EXPECT_FALSE(asset.IsInActiveList());
}

TEST_F(GameObjectTest, ActivationQueuesChildComponentsFirstAndAwakesAfterTheWalk)
{
    std::vector<std::string> log;
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child");
    Parent(child, parent);
    parent.Deactivate(kNormalDeactivate);
    // Attached while the hierarchy is inactive, the probes are awoken right away with mode 0. This
    // is separate from the activation that follows, hence the cleared log.
    ProbeComponent::Attach(parent, "parent", log);
    ProbeComponent::Attach(child, "child", log);
    EXPECT_EQ((std::vector<std::string>{"parent:awake0", "child:awake0"}), log);

    log.clear();
    parent.Activate();
    // The walk leaves the child before the parent, so the child's components are queued first. The
    // queue runs once the walk is over, and 8 is the mode ActivateAwakeRecursively passes to it.
    EXPECT_EQ((std::vector<std::string>{"child:awake8", "parent:awake8"}), log);

    log.clear();
    parent.Deactivate(kNormalDeactivate);
    // Deactivation does not use the queue: the components are called during the walk itself, in
    // the same children-first order.
    EXPECT_EQ((std::vector<std::string>{"child:deactivate0", "parent:deactivate0"}), log);
    EXPECT_FALSE(child.IsInActiveList());
    EXPECT_FALSE(parent.IsInActiveList());
}

TEST_F(GameObjectTest, ActivationWalksChildrenBeforeParentsAndSiblingsInOrder)
{
    // root { a { a1, a2 }, b (inactive itself) { b1 }, c { c1 } }: every component of a game object
    // is queued (or deactivated) in list order after the whole subtree below it; b's subtree does not
    // change and is left alone.
    std::vector<std::string> log;
    GameObject& root = Make("Root");
    GameObject& a = Make("A");
    GameObject& a1 = Make("A1");
    GameObject& a2 = Make("A2");
    GameObject& b = Make("B");
    GameObject& b1 = Make("B1");
    GameObject& c = Make("C");
    GameObject& c1 = Make("C1");
    Parent(a, root);
    Parent(a1, a);
    Parent(a2, a);
    Parent(b, root);
    Parent(b1, b);
    Parent(c, root);
    Parent(c1, c);
    // Done before the root goes down, so that B's own flag is off. When the root comes back, B and
    // B1 are still visited, but their state stays false and their probes hear nothing.
    b.Deactivate(kNormalDeactivate);
    root.Deactivate(kNormalDeactivate);
    ProbeComponent::Attach(root, "root", log);
    ProbeComponent::Attach(a, "a", log);
    // A second probe on the same game object shows that components keep list order within it,
    // while the game objects themselves are ordered by the walk.
    ProbeComponent::Attach(a, "a'", log);
    ProbeComponent::Attach(a1, "a1", log);
    ProbeComponent::Attach(a2, "a2", log);
    ProbeComponent::Attach(b, "b", log);
    ProbeComponent::Attach(b1, "b1", log);
    ProbeComponent::Attach(c, "c", log);
    ProbeComponent::Attach(c1, "c1", log);

    log.clear();
    root.Activate();
    // The walk enters Root, A and A1, leaves A1, then A2, then A with its two probes. B and B1
    // pass unchanged, and C1, C and Root follow.
    EXPECT_EQ((std::vector<std::string>{"a1:awake8", "a2:awake8", "a:awake8", "a':awake8", "c1:awake8", "c:awake8",
                                        "root:awake8"}),
              log);
    EXPECT_FALSE(b1.IsActive());
    EXPECT_TRUE(c1.IsActive());

    log.clear();
    root.Deactivate(kNormalDeactivate);
    EXPECT_EQ((std::vector<std::string>{"a1:deactivate0", "a2:deactivate0", "a:deactivate0", "a':deactivate0",
                                        "c1:deactivate0", "c:deactivate0", "root:deactivate0"}),
              log);
    for (GameObject* each : {&root, &a, &a1, &a2, &b, &b1, &c, &c1})
    {
        EXPECT_FALSE(each->IsActive()) << each->GetName();
        EXPECT_FALSE(each->IsInActiveList()) << each->GetName();
        // Leaving a step puts back only the mark of a game object being destroyed, which none of
        // these has, so a finished walk leaves 0.
        EXPECT_EQ(0, each->GetActivationState()) << each->GetName();
    }
}

// Re-entering activation from a component callback is refused; the first pass completes.
class ReentrantProbe : public Vanto::Component
{
public:
    explicit ReentrantProbe(MemLabelIdentifier label) : Component(label) {}
    // Called in the middle of the deactivation walk. The cached state is already false, so
    // Activate gets past its first check and is only stopped when it tries to start a second walk
    // on the same game object.
    void Deactivate(DeactivateOperation) override { GetGameObject().Activate(); }
};

TEST_F(GameObjectTest, ReenteringActivationIsRefused)
{
    GameObject& gameObject = Make("Reentrant");
    ReentrantProbe* probe = VANTO_NEW(ReentrantProbe, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(probe);
    gameObject.AttachComponent(*probe);

    LogCapture capture;
    gameObject.Deactivate(kNormalDeactivate);
    EXPECT_EQ(1u, capture.CountOf("GameObject is already being activated or deactivated."));
    // The refused call does not recompute the cached state, so the game object stays inactive as
    // the first walk decided.
    EXPECT_FALSE(gameObject.IsActive());
    EXPECT_EQ(0, gameObject.GetActivationState());
}

TEST_F(GameObjectTest, LayerRange)
{
    GameObject& gameObject = Make("Layered");
    LogCapture capture;
    gameObject.SetLayer(31);
    EXPECT_EQ(31u, gameObject.GetLayer());
    EXPECT_EQ(0u, capture.Count());

    // 32 is the first value outside the range. It is refused as a whole, not clamped or wrapped,
    // so the layer set before stays.
    gameObject.SetLayer(32);
    EXPECT_EQ(31u, gameObject.GetLayer());
    const auto messages = capture.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("A game object can only be in one layer. The layer needs to be in the range [0...31]", messages[0].text);
    EXPECT_EQ(kLogModeError, messages[0].mode);
    // The error is logged without naming the game object, so the instance ID is 0.
    EXPECT_EQ(0, messages[0].instanceID);
}

TEST_F(GameObjectTest, TaggingMovesToTheEndOfTheTaggedList)
{
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    first.SetTag(5);
    second.SetTag(5);
    // second was tagged last, so it is at the end, and leaving the untagged list is part of the
    // same move.
    EXPECT_EQ(&second, &GetActiveGameObjectLists()->tagged.back());
    EXPECT_FALSE(InList(GetActiveGameObjectLists()->untagged, second));

    // Tag 0 means untagged, so this moves the game object back to the end of the other list.
    first.SetTag(0);
    EXPECT_EQ(&first, &GetActiveGameObjectLists()->untagged.back());
    first.SetTag(5);
    // Tagging again appends: first now stands behind second, although it was tagged before it at
    // the start.
    EXPECT_EQ(&first, &GetActiveGameObjectLists()->tagged.back());
}

TEST_F(GameObjectTest, CreateFromScriptGivesANamedActiveObjectWithOnlyATransform)
{
    // A null name is replaced by a default one. Make is not involved, so the game object is
    // recorded for TearDown by hand.
    GameObject& gameObject = CreateGameObjectFromScript(nullptr);
    m_Created.push_back(&gameObject);
    m_CreatedIDs.push_back(gameObject.GetInstanceID());
    EXPECT_STREQ("New Game Object", gameObject.GetName());
    EXPECT_TRUE(gameObject.IsActive());
    ASSERT_EQ(1u, gameObject.GetComponentCount());
    EXPECT_EQ(&TypeOf::Transform, gameObject.GetComponentAtIndex(0).GetType());
}

TEST_F(GameObjectTest, RepairDropsDuplicatesAndAddsTheMissingTransformFirst)
{
    GameObject& gameObject = MakeUnawakened("Broken");
    Vanto::Component* component = static_cast<Vanto::Component*>(Produce(TypeOf::Component));
    gameObject.AppendComponentNoNotify(*component);
    // The same component goes in twice, which the plain append does not check. There is no
    // Transform either, so one call has two things to repair.
    gameObject.AppendComponentNoNotify(*component);

    LogCapture capture;
    gameObject.CheckConsistency();
    EXPECT_EQ(1u, capture.CountOf("Object GameObject (named 'Broken') has multiple entries of the same Component "
                                  "component. Removing it!"));
    EXPECT_EQ(1u, capture.CountOf("Transform component could not be found on game object. Adding one!"));
    EXPECT_EQ(2u, capture.Count());
    for (const LogCapture::Message& message : capture.Messages())
        EXPECT_EQ(gameObject.GetInstanceID(), message.instanceID);
    // The list goes from [component, component] to [component] and then to [Transform, component]:
    // the new Transform is put in front, not appended.
    ASSERT_EQ(2u, gameObject.GetComponentCount());
    EXPECT_EQ(&TypeOf::Transform, gameObject.GetComponentAtIndex(0).GetType());
    EXPECT_EQ(component, &gameObject.GetComponentAtIndex(1));
}

TEST_F(GameObjectTest, RepairMovesTheTransformToTheFront)
{
    GameObject& gameObject = MakeUnawakened("Late");
    Vanto::Component* first = static_cast<Vanto::Component*>(Produce(TypeOf::Component));
    Vanto::Component* second = static_cast<Vanto::Component*>(Produce(TypeOf::Component));
    Transform* transform = static_cast<Transform*>(Produce(TypeOf::Transform));
    for (Vanto::Component* component : {first, second, static_cast<Vanto::Component*>(transform)})
        gameObject.AppendComponentNoNotify(*component);

    LogCapture capture;
    gameObject.CheckConsistency();
    // Reordering is not reported, unlike the repairs that add or remove a component.
    EXPECT_EQ(0u, capture.Count());
    ASSERT_EQ(3u, gameObject.GetComponentCount());
    EXPECT_EQ(transform, &gameObject.GetComponentAtIndex(0));
    // The others keep their order and move back by one. Swapping the first and last entries would
    // give second before first.
    EXPECT_EQ(first, &gameObject.GetComponentAtIndex(1));
    EXPECT_EQ(second, &gameObject.GetComponentAtIndex(2));
}

TEST_F(GameObjectTest, RepairRemovesAForeignComponentWhichKeepsItsOwner)
{
    GameObject& owner = Make("Owner");
    Vanto::Component* component = static_cast<Vanto::Component*>(Produce(TypeOf::Component));
    owner.AttachComponent(*component);
    GameObject& thief = Make("Thief");
    thief.AppendComponentNoNotify(*component);
    // Points the component back at its real owner after the append, so that the thief lists a
    // component that names another game object.
    component->SetGameObjectInternal(&owner);

    LogCapture capture;
    thief.CheckConsistency();
    EXPECT_EQ(1u, capture.CountOf("Failed to load component (Component)! Removing it!"));
    // Only the Transform that Make gave the thief is left.
    EXPECT_EQ(1u, thief.GetComponentCount());
    EXPECT_EQ(&owner, component->GetGameObjectPtr());
    EXPECT_EQ(61u, component->GetHideFlags());
    // The owner's own list is untouched: the component still comes right after the Transform.
    EXPECT_EQ(1, owner.GetComponentIndex(component));
}

TEST_F(GameObjectTest, RepairFixesAComponentWithoutGameObject)
{
    GameObject& gameObject = MakeUnawakened("Fix");
    Transform* transform = static_cast<Transform*>(Produce(TypeOf::Transform));
    gameObject.AppendComponentNoNotify(*transform);
    // The list still holds the Transform, but the link back is gone. A missing link is repaired,
    // while a link to another game object makes the check remove the component.
    transform->SetGameObjectInternal(nullptr);

    LogCapture capture;
    gameObject.CheckConsistency();
    EXPECT_EQ(1u, capture.CountOf("Component (Transform) has a broken GameObject reference. Fixing!"));
    EXPECT_EQ(&gameObject, transform->GetGameObjectPtr());
}

TEST_F(GameObjectTest, RepairMergesASecondTransformIntoTheFirst)
{
    GameObject& gameObject = Make("Twice");
    Transform& kept = TransformOf(gameObject);
    GameObject& child = Make("Child");
    Transform* extra = static_cast<Transform*>(Produce(TypeOf::Transform));
    gameObject.AppendComponentNoNotify(*extra);
    // The child hangs under the Transform that is about to go, so the test can see whether the
    // merge carries children over.
    ASSERT_TRUE(TransformOf(child).SetParent(extra));
    // Read in advance, because the merge destroys the extra Transform and the pointer may not be
    // used after it.
    const int32_t extraID = extra->GetInstanceID();

    LogCapture capture;
    gameObject.CheckConsistency();
    EXPECT_EQ(1u, capture.CountOf("GameObject has multiple Transform components! Merged into single one."));
    EXPECT_EQ(1u, gameObject.GetComponentCount());
    EXPECT_EQ(nullptr, FindObjectInRegistry(extraID));
    // The child was moved, not dropped: both directions of the link now lead to the kept
    // Transform.
    EXPECT_EQ(&kept, TransformOf(child).GetParent());
    ASSERT_EQ(1u, kept.GetChildrenCount());
    EXPECT_EQ(&TransformOf(child), &kept.GetChild(0));
}

TEST_F(GameObjectTest, ComponentNamesFollowTheGameObject)
{
    Vanto::Component* component = static_cast<Vanto::Component*>(Produce(TypeOf::Component));
    // Without a game object a component has no name to borrow and answers with its class name.
    EXPECT_STREQ("Component", component->GetName());
    GameObject& gameObject = Make("Holder");
    gameObject.AttachComponent(*component);
    EXPECT_STREQ("Holder", component->GetName());
    // Components store no name of their own, so renaming through one renames the game object.
    component->SetName("Renamed");
    EXPECT_STREQ("Renamed", gameObject.GetName());
}

TEST_F(GameObjectTest, SetEnabledOnATransformWarnsEachCall)
{
    GameObject& gameObject = Make("Switch");
    LogCapture capture;
    TransformOf(gameObject).SetEnabled(false);
    TransformOf(gameObject).SetEnabled(true);
    const auto messages = capture.Messages();
    // Two calls give two warnings, whichever value is passed; the message is not limited to once
    // per class or object.
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Component of class 'Transform' does not support SetEnabled calls. Do not call SetEnabled on this "
              "class.",
              messages[0].text);
    EXPECT_EQ(kLogModeWarning, messages[0].mode);
    EXPECT_EQ(0, messages[0].instanceID);
    EXPECT_TRUE(TransformOf(gameObject).GetEnabled());
}

TEST_F(GameObjectTest, ComponentMissingFromItsGameObjectIsAppendedAfterTheTransform)
{
    GameObject& gameObject = Make("Forgetful");
    Vanto::Component* component = static_cast<Vanto::Component*>(Produce(TypeOf::Component));
    // Only the link from the component is set. The game object's list knows nothing of it, which
    // is the half-made connection under test.
    component->SetGameObjectInternal(&gameObject);

    LogCapture capture;
    component->CheckConsistency();
    const auto messages = capture.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("CheckConsistency: GameObject does not reference component Component. Fixing.", messages[0].text);
    // The check runs on the component, but the message names the game object, whose list is the
    // part being fixed.
    EXPECT_EQ(gameObject.GetInstanceID(), messages[0].instanceID);
    EXPECT_EQ(1, gameObject.GetComponentIndex(component));
}

TEST_F(GameObjectTest, StreamFormMatchesTheStoredLayout)
{
    GameObject& gameObject = Make("Ab");
    gameObject.SetLayer(7);
    gameObject.SetTag(3);
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteObjectToVector(gameObject, bytes, 0);

    // count, one (file, path) pair without padding, layer, name length, "Ab" padded to 4, tag, active.
    ASSERT_EQ(4u + 12u + 4u + 4u + 4u + 2u + 1u, bytes.size());
    // Fields are copied out one by one at fixed offsets: count 0, file 4, path 8, layer 16, name
    // length 20, name 24, tag 28, active 30.
    int32_t count;
    int32_t fileID;
    int64_t pathID;
    uint32_t layer;
    int32_t length;
    uint16_t tag;
    std::memcpy(&count, &bytes[0], 4);
    std::memcpy(&fileID, &bytes[4], 4);
    std::memcpy(&pathID, &bytes[8], 8);
    std::memcpy(&layer, &bytes[16], 4);
    std::memcpy(&length, &bytes[20], 4);
    std::memcpy(&tag, &bytes[28], 2);
    EXPECT_EQ(1, count);
    // With no transfer flags the reference is the instance ID in the file slot and zero in the
    // path slot.
    EXPECT_EQ(TransformOf(gameObject).GetInstanceID(), fileID);
    EXPECT_EQ(0, pathID);
    EXPECT_EQ(7u, layer);
    EXPECT_EQ(2, length);
    EXPECT_EQ(0, std::memcmp(&bytes[24], "Ab\0\0", 4));
    EXPECT_EQ(3, tag);
    EXPECT_EQ(1, bytes[30]);

    GameObject& copy = MakeUnawakened("");
    ReadObjectFromVector(copy, bytes, 0);
    EXPECT_STREQ("Ab", copy.GetName());
    EXPECT_EQ(7u, copy.GetLayer());
    EXPECT_EQ(3, copy.GetTag());
    EXPECT_TRUE(copy.IsSelfActive());
    // Reading resolves the stored instance ID back to the live Transform, so for a moment it is
    // listed by both game objects.
    ASSERT_EQ(1u, copy.GetComponentCount());
    EXPECT_EQ(&TransformOf(gameObject), &copy.GetComponentAtIndex(0));
    EXPECT_EQ(static_cast<int32_t>(TypeOf::Transform.runtimeTypeIndex), copy.GetComponentTypeIndexAtIndex(0));
    // The copy only listed the transform; the transform still belongs to the original.
    EXPECT_EQ(&gameObject, TransformOf(gameObject).GetGameObjectPtr());
    // Taken out of the copy, so that destroying the copy leaves the original's Transform alone.
    // Removal clears the Transform's link to its game object, so the next line sets it again.
    copy.RemoveComponentAtIndex(0);
    TransformOf(gameObject).SetGameObjectInternal(&gameObject);
}

TEST_F(GameObjectTest, CopyingStateWithoutTheGameObjectLinkKeepsTheDestinationsGameObject)
{
    GameObject& source = Make("Source");
    GameObject& destination = Make("Destination");
    Transform& from = TransformOf(source);
    from.SetLocalPositionWithoutNotification(Vector3f(1.0f, 2.0f, 3.0f));
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteObjectToVector(from, bytes, TransferFlags::IgnoreGameObjectLink);
    // The ten floats are four for rotation and three each for position and scale. The 12-byte link
    // to the game object is left out.
    EXPECT_EQ(10u * sizeof(float), bytes.size());

    Transform& to = TransformOf(destination);
    // Has to use the same flag as the write; otherwise the first 12 bytes of values would be taken
    // for the link.
    ReadObjectFromVector(to, bytes, TransferFlags::IgnoreGameObjectLink);
    to.AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(&destination, to.GetGameObjectPtr());
    EXPECT_EQ(2.0f, to.GetLocalPosition().y);
}

TEST_F(GameObjectTest, TransformChildRepairs)
{
    GameObject& parent = Make("Parent");
    GameObject& a = Make("A");
    GameObject& b = Make("B");
    GameObject& other = Make("Other");
    Parent(a, parent);
    Parent(b, parent);
    Transform& p = TransformOf(parent);

    // Stored as [A, null, A, B, C] where C names another parent.
    Transform& c = TransformOf(other);
    Transform* const stored[] = {&TransformOf(a), nullptr, &TransformOf(a), &TransformOf(b), &c};
    dynamic_array<uint8_t> bytes(kMemTest);
    WriteObjectToVector(p, bytes, 0);
    // Rewrite the child list of the written form: 4 + 12 game object link, 40 bytes of values.
    dynamic_array<uint8_t> edited(kMemTest);
    // Keeps the first 52 bytes as written: 12 for the game object link and 40 for the ten floats.
    // The child count starts right behind them.
    edited.assign(bytes.data(), bytes.data() + 12 + 40);
    const uint32_t count = 5;
    const uint8_t* countBytes = reinterpret_cast<const uint8_t*>(&count);
    for (int i = 0; i < 4; ++i)
        edited.push_back(countBytes[i]);
    for (Transform* child : stored)
    {
        // Each entry takes 12 bytes, the instance ID and eight zero bytes for the path. An ID of 0
        // stands for the null child.
        const int32_t instanceID = child != nullptr ? child->GetInstanceID() : 0;
        const uint8_t* idBytes = reinterpret_cast<const uint8_t*>(&instanceID);
        for (int i = 0; i < 4; ++i)
            edited.push_back(idBytes[i]);
        for (int i = 0; i < 8; ++i)
            edited.push_back(0);
    }
    // The last 12 bytes of the original are the reference to the parent, which follows the child
    // list and is carried over unchanged.
    for (size_t i = bytes.size() - 12; i < bytes.size(); ++i)
        edited.push_back(bytes[i]);
    ReadObjectFromVector(p, edited, 0);
    // Reading alone repairs nothing: the null and the duplicate are still counted.
    ASSERT_EQ(5u, p.GetChildrenCount());

    LogCapture capture;
    p.CheckConsistency();
    // From [A, null, A, B, C] the check drops the null, the second A and C, whose parent is not
    // this Transform. That is one message for each dropped entry, and A and B keep their order.
    ASSERT_EQ(2u, p.GetChildrenCount());
    EXPECT_EQ(&TransformOf(a), &p.GetChild(0));
    EXPECT_EQ(&TransformOf(b), &p.GetChild(1));
    EXPECT_EQ(1u, capture.CountOf("CheckConsistency: Transform child can't be loaded"));
    EXPECT_EQ(1u, capture.CountOf("CheckConsistency: Transform child is linked multiple times to parent; removed "
                                  "extraneous links from parent"));
    EXPECT_EQ(1u, capture.CountOf("CheckConsistency: Transform child has another parent"));
    EXPECT_EQ(3u, capture.Count());
}

TEST_F(GameObjectTest, TransformValueRepairs)
{
    GameObject& gameObject = Make("Values");
    Transform& transform = TransformOf(gameObject);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        Quaternionf stored;
        float scaleX;
        Quaternionf expected;
        float expectedScaleX;
    } cases[] = {
        {Quaternionf(0, 0, 0, 0), 1.0f, Quaternionf(0, 0, 0, 1), 1.0f},
        {Quaternionf(0, 0, 0, 2), 1.0f, Quaternionf(0, 0, 0, 1), 1.0f},
        {Quaternionf(0, 0, 0, 1), nan, Quaternionf(0, 0, 0, 1), 0.0f},
    };
    // The zero rotation becomes the identity, a rotation of length 2 is scaled to length 1 (w goes
    // from 2 to 1), and a scale that is not a number becomes 0.
    for (const auto& c : cases)
    {
        transform.SetLocalRotationWithoutNotification(c.stored);
        transform.SetLocalScaleWithoutNotification(Vector3f(c.scaleX, 1.0f, 1.0f));
        // The order matters: the values are set, brought into the serialized copy, repaired there
        // and then loaded again, and only after that are the getters compared.
        transform.SyncSerializedCopy();
        transform.CheckConsistency();
        transform.AwakeFromLoad(kDefaultAwakeFromLoad);
        EXPECT_EQ(c.expected.w, transform.GetLocalRotation().w);
        EXPECT_EQ(c.expectedScaleX, transform.GetLocalScale().x);
    }
}
} // namespace
