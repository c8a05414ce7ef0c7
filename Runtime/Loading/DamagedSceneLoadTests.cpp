#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Runtime/Loading/SceneLoadTestSupport.h"
#include "Testing/LogCapture.h"

// Crafted scene files with one class of damage each: the load must keep what can be kept, report
// the rest, and neither crash, hang nor touch freed memory (these also run under the sanitizers).
namespace
{
using namespace SceneLoadTestSupport;

constexpr int32_t kGameObject = 1;
constexpr int32_t kComponent = 2;
constexpr int32_t kTransform = 4;
constexpr int32_t kNovaBehaviour = 114;

std::vector<Transform*> ChildrenOf(const Transform& transform)
{
    return std::vector<Transform*>(transform.GetChildren().begin(), transform.GetChildren().end());
}

size_t CountWithInstanceID(const LogCapture& capture, const std::string& text, int32_t instanceID)
{
    size_t count = 0;
    for (const LogCapture::Message& message : capture.Messages())
        count += message.text == text && message.instanceID == instanceID ? 1 : 0;
    return count;
}

class DamagedSceneLoadTest : public SceneLoadTest
{
};

TEST_F(DamagedSceneLoadTest, ReferencesToObjectsOfTheWrongClassReadAsNull)
{
    LogCapture capture;
    WriteAndLoad({
        {1, kGameObject, StoredGameObject({2, 3}, "Root")},
        // A child that is a game object.
        {2, kTransform, StoredTransform(1, {1}, 0)},
        // A game object reference that names a transform.
        {3, kComponent, StoredComponent(2)},
        // A component entry that names a game object.
        {4, kGameObject, StoredGameObject({5, 1}, "Other")},
        // A parent that is a game object.
        {5, kTransform, StoredTransform(4, {}, 4)},
    });

    const struct
    {
        const char* text;
        size_t count;
    } expected[] = {
        {"The reference \"m_Children\" names an object of class GameObject where a Transform is expected; it is read "
         "as null.",
         1},
        {"The reference \"m_GameObject\" names an object of class Transform where a GameObject is expected; it is "
         "read as null.",
         1},
        {"The reference \"component\" names an object of class GameObject where a Component is expected; it is read "
         "as null.",
         1},
        {"The reference \"m_Father\" names an object of class GameObject where a Transform is expected; it is read as "
         "null.",
         1},
        {"CheckConsistency: Transform child can't be loaded", 1},
        {"Component (Component) has a broken GameObject reference. Fixing!", 1},
        {"Component could not be loaded when loading game object. Cleaning up!", 1},
    };
    size_t total = 0;
    for (const auto& e : expected)
    {
        EXPECT_EQ(e.count, capture.CountOf(e.text)) << e.text;
        total += e.count;
    }
    EXPECT_EQ(total, capture.Count());

    GameObject* root = Loaded<GameObject>(1);
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(2u, root->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(2), root->QueryTransform());
    EXPECT_TRUE(Loaded<Transform>(2)->GetChildren().empty());
    EXPECT_EQ(root, Loaded<Vanto::Component>(3)->GetGameObjectPtr());

    GameObject* other = Loaded<GameObject>(4);
    ASSERT_EQ(1u, other->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(5), other->QueryTransform());
    EXPECT_EQ(nullptr, Loaded<Transform>(5)->GetParent());
    EXPECT_EQ(2u, m_Scene->GetRootCount());
}

TEST_F(DamagedSceneLoadTest, ParentCyclesAreCutAndReported)
{
    LogCapture capture;
    WriteAndLoad({
        // Its own parent.
        {1, kGameObject, StoredGameObject({2}, "Self")},
        {2, kTransform, StoredTransform(1, {}, 2)},
        // Each the parent of the other.
        {3, kGameObject, StoredGameObject({4}, "A")},
        {4, kTransform, StoredTransform(3, {6}, 6)},
        {5, kGameObject, StoredGameObject({6}, "B")},
        {6, kTransform, StoredTransform(5, {4}, 4)},
        // Lists itself as its child.
        {7, kGameObject, StoredGameObject({8}, "Lister")},
        {8, kTransform, StoredTransform(7, {8}, 0)},
    });

    Transform* self = Loaded<Transform>(2);
    Transform* a = Loaded<Transform>(4);
    Transform* b = Loaded<Transform>(6);
    Transform* lister = Loaded<Transform>(8);
    const std::string cycle = "CheckConsistency: Transform is its own ancestor; it is detached from its parent";
    EXPECT_EQ(1u, CountWithInstanceID(capture, cycle, self->GetInstanceID()));
    EXPECT_EQ(1u, CountWithInstanceID(capture, cycle, a->GetInstanceID()));
    EXPECT_EQ(1u, CountWithInstanceID(capture, "CheckConsistency: Transform child has another parent",
                                      lister->GetInstanceID()));
    EXPECT_EQ(3u, capture.Count());

    EXPECT_EQ(nullptr, self->GetParent());
    EXPECT_TRUE(self->GetChildren().empty());
    EXPECT_EQ(nullptr, a->GetParent());
    EXPECT_EQ(std::vector<Transform*>{b}, ChildrenOf(*a));
    EXPECT_EQ(a, &b->GetRoot());
    EXPECT_TRUE(b->GetChildren().empty());
    EXPECT_TRUE(lister->GetChildren().empty());
    EXPECT_EQ(3u, m_Scene->GetRootCount());
    EXPECT_TRUE(Loaded<GameObject>(5)->IsActive());
    EXPECT_EQ(a->GetHierarchy(), b->GetHierarchy());
}

// Stored without its game object, listed as a child of a root: nothing that unloads the scene would
// ever reach it, so it is cut out and destroyed at load, whichever way it is integrated.
class TransformWithoutGameObjectTest : public SceneLoadTest, public testing::WithParamInterface<bool>
{
};

TEST_P(TransformWithoutGameObjectTest, IsDetachedAndDestroyed)
{
    LogCapture capture;
    const std::vector<Stored> objects = {
        {1, kGameObject, StoredGameObject({2}, "Root")}, {2, kTransform, StoredTransform(1, {3}, 0)},
        {3, kTransform, StoredTransform(0, {5}, 2)},     {4, kGameObject, StoredGameObject({5}, "Below")},
        {5, kTransform, StoredTransform(4, {}, 3)},
    };
    if (GetParam())
        WriteAndIntegrateOneByOne(objects);
    else
        WriteAndLoad(objects);
    EXPECT_EQ(1u, capture.CountOf("CheckConsistency: Transform has no GameObject; it is detached and destroyed"));
    EXPECT_EQ(nullptr, Loaded<Transform>(3));
    Transform* root = Loaded<Transform>(2);
    ASSERT_NE(nullptr, root);
    EXPECT_TRUE(root->GetChildren().empty());
    // What lay below it stays, as a root of its own.
    Transform* below = Loaded<Transform>(5);
    ASSERT_NE(nullptr, below);
    EXPECT_EQ(nullptr, below->GetParent());
    EXPECT_NE(root->GetHierarchy(), below->GetHierarchy());
    EXPECT_EQ(2u, m_Scene->GetRootCount());
}

INSTANTIATE_TEST_SUITE_P(LoadedAsASceneOrOneByOne, TransformWithoutGameObjectTest, testing::Bool());

// One by one, the transform's check destroys it before the game object that lists it is integrated:
// that game object must not keep the destroyed transform in its list (its own check would read the
// freed entry and report it as not loaded), and is given a transform of its own instead.
TEST_F(DamagedSceneLoadTest, ATransformDestroyedOneByOneLeavesNoEntryInTheGameObjectStillWaiting)
{
    LogCapture capture;
    WriteAndIntegrateOneByOne({
        {1, kTransform, StoredTransform(0, {}, 0)},
        {2, kGameObject, StoredGameObject({1}, "Lister")},
    });
    EXPECT_EQ(1u, capture.CountOf("CheckConsistency: Transform has no GameObject; it is detached and destroyed"));
    EXPECT_EQ(1u, capture.CountOf("Transform component could not be found on game object. Adding one!"));
    EXPECT_EQ(2u, capture.Count());
    EXPECT_EQ(nullptr, Loaded<Transform>(1));
    GameObject* lister = Loaded<GameObject>(2);
    ASSERT_NE(nullptr, lister);
    ASSERT_EQ(1u, lister->GetComponentCount());
    const Transform* own = lister->QueryTransform();
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(static_cast<const Object*>(own), lister->GetComponentContainer()[0].component);
    EXPECT_EQ(lister, own->GetGameObjectPtr());
}

// One by one, transforms still waiting may name the destroyed transform as a child or as their
// parent in links it does not share, so its own detaching cannot reach them: they must forget it.
TEST_F(DamagedSceneLoadTest, ATransformDestroyedOneByOneLeavesNoLinkInTheTransformsStillWaiting)
{
    LogCapture capture;
    WriteAndIntegrateOneByOne({
        {1, kTransform, StoredTransform(0, {}, 0)},
        {2, kGameObject, StoredGameObject({3}, "ListsItAsChild")},
        {3, kTransform, StoredTransform(2, {1}, 0)},
        {4, kGameObject, StoredGameObject({5}, "NamesItAsParent")},
        {5, kTransform, StoredTransform(4, {}, 1)},
    });
    EXPECT_EQ(1u, capture.CountOf("CheckConsistency: Transform has no GameObject; it is detached and destroyed"));
    EXPECT_EQ(1u, capture.Count());
    EXPECT_EQ(nullptr, Loaded<Transform>(1));
    Transform* lister = Loaded<Transform>(3);
    Transform* orphan = Loaded<Transform>(5);
    ASSERT_NE(nullptr, lister);
    ASSERT_NE(nullptr, orphan);
    EXPECT_TRUE(lister->GetChildren().empty());
    EXPECT_EQ(nullptr, orphan->GetParent());
    EXPECT_NE(lister->GetHierarchy(), orphan->GetHierarchy());
    EXPECT_EQ(2u, m_Scene->GetRootCount());
}

// One by one, the root is awoken first, then a transform whose parent its root does not list: the
// root's tree is built already, so the links below it are not walked before the awake, and the tree
// walked from the root misses the transform until the links up to the root are repaired. Whatever
// reads it before its parent is integrated (its position, its game object's activation) needs its tree.
TEST_F(DamagedSceneLoadTest, ATransformItsAncestorDoesNotListIsFoundOnceTheLinksUpToItsRootAreRepaired)
{
    LogCapture capture;
    Write({
        {1, kGameObject, StoredGameObject({2}, "Root")},
        {2, kTransform, StoredTransform(1, {}, 0)},
        {3, kTransform, StoredTransform(4, {}, 6)},
        {4, kGameObject, StoredGameObject({3}, "Leaf")},
        {5, kGameObject, StoredGameObject({6}, "Unlisted")},
        {6, kTransform, StoredTransform(5, {3}, 2)},
    });
    m_InstanceIDs.resize(6);
    LoadProgress progress;
    ASSERT_EQ(0, GetPersistentManager().LoadFileCompletelyThreaded(m_Path, nullptr, m_InstanceIDs.data(), -1, true,
                                                                   progress));
    GetRuntimeSceneManager().PushIntegratingScene(*m_Scene);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(GetPersistentManager().TryIntegrateThreadedObject(m_InstanceIDs[i]));
    Transform* root = Loaded<Transform>(2);
    Transform* leaf = Loaded<Transform>(3);
    ASSERT_NE(nullptr, root);
    ASSERT_NE(nullptr, leaf);
    EXPECT_NE(nullptr, leaf->GetHierarchy());
    EXPECT_EQ(root->GetHierarchy(), leaf->GetHierarchy());
    for (size_t i = 3; i < m_InstanceIDs.size(); ++i)
        EXPECT_TRUE(GetPersistentManager().TryIntegrateThreadedObject(m_InstanceIDs[i]));
    GetRuntimeSceneManager().PopIntegratingScene();

    Transform* unlisted = Loaded<Transform>(6);
    ASSERT_NE(nullptr, unlisted);
    EXPECT_EQ(0u, capture.Count());
    EXPECT_EQ(std::vector<Transform*>{unlisted}, ChildrenOf(*root));
    EXPECT_EQ(std::vector<Transform*>{leaf}, ChildrenOf(*unlisted));
    EXPECT_EQ(root->GetHierarchy(), leaf->GetHierarchy());
    EXPECT_EQ(root->GetHierarchy(), unlisted->GetHierarchy());
    EXPECT_EQ(1u, m_Scene->GetRootCount());
}

// One by one, a child is awoken inside the hierarchy of a root that names no game object; destroying
// that root frees its hierarchy, so the child must first move into a hierarchy of its own, and it
// takes the root's place in the scene.
TEST_F(DamagedSceneLoadTest, AChildAwokenBelowARootWithoutGameObjectKeepsAHierarchyOfItsOwn)
{
    LogCapture capture;
    WriteAndIntegrateOneByOne({
        {1, kGameObject, StoredGameObject({2}, "Child")},
        {2, kTransform, StoredTransform(1, {}, 3)},
        {3, kTransform, StoredTransform(0, {2}, 0)},
    });
    EXPECT_EQ(1u, capture.CountOf("CheckConsistency: Transform has no GameObject; it is detached and destroyed"));
    EXPECT_EQ(nullptr, Loaded<Transform>(3));
    Transform* child = Loaded<Transform>(2);
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(nullptr, child->GetParent());
    ASSERT_NE(nullptr, child->GetHierarchy());
    EXPECT_EQ(0, child->GetNodeIndex());
    EXPECT_EQ(child, child->GetHierarchy()->transforms[0]);
    EXPECT_EQ(1u, m_Scene->GetRootCount());
}

// One by one, a game object comes before its components, which still wait to be integrated (their
// file may be closed by then): it keeps them, and nothing is reported or added.
TEST_F(DamagedSceneLoadTest, AGameObjectIntegratedOneByOneBeforeItsComponentsKeepsThem)
{
    LogCapture capture;
    WriteAndIntegrateOneByOne({
        {1, kGameObject, StoredGameObject({2, 3}, "First")},
        {2, kTransform, StoredTransform(1, {}, 0)},
        {3, kComponent, StoredComponent(1)},
    });
    EXPECT_EQ(0u, capture.Count());
    GameObject* first = Loaded<GameObject>(1);
    ASSERT_NE(nullptr, first);
    ASSERT_EQ(2u, first->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(2), first->QueryTransform());
    EXPECT_EQ(Loaded<Vanto::Component>(3), &first->GetComponentAtIndex(1));
    EXPECT_EQ(1u, m_Scene->GetRootCount());
}

// A behaviour whose stored script names the game object read before it: checking that script inside
// the read must leave the game object queued for the batch that awakes its scene. Registered early, it
// was taken for a leftover of the previous scene, and the single-mode unload freed it with its transform
// while the batch still held the transform.
TEST_F(DamagedSceneLoadTest, AReferenceFollowedInsideAReadLeavesTheQueuedObjectToItsScenesBatch)
{
    Bytes behaviour = StoredComponent(1);
    behaviour.Put<uint8_t>(1).Put<uint8_t>(0).Put<uint8_t>(0).Put<uint8_t>(0).Reference(1).Name("");
    Write({
        {1, kGameObject, StoredGameObject({2, 3}, "Holder")},
        {2, kTransform, StoredTransform(1, {}, 0)},
        {3, kNovaBehaviour, behaviour},
    });
    m_InstanceIDs.resize(3);
    LoadProgress progress;
    ASSERT_EQ(0, GetPersistentManager().LoadFileCompletelyThreaded(m_Path, nullptr, m_InstanceIDs.data(), -1, true,
                                                                   progress));
    EXPECT_EQ(nullptr, FindObjectInRegistry(m_InstanceIDs[0]));
    EXPECT_NE(nullptr, GetPersistentManager().FindInActivationQueue(m_InstanceIDs[0], true));

    // The scene's batch: the game object awakes with its components.
    AwakeFromLoadQueue queue(kMemTempAlloc);
    GetPersistentManager().ExtractAwakeFromLoadQueue(m_InstanceIDs.data(), m_InstanceIDs.size(), queue);
    queue.RegisterInstanceIDs();
    GetRuntimeSceneManager().PushIntegratingScene(*m_Scene);
    queue.AwakeFromLoad(kDidLoadFromDisk, true);
    GetRuntimeSceneManager().PopIntegratingScene();
    GameObject* holder = Loaded<GameObject>(1);
    ASSERT_NE(nullptr, holder);
    EXPECT_EQ(Loaded<Transform>(2), holder->QueryTransform());
    EXPECT_EQ(holder, Loaded<Vanto::Component>(3)->GetGameObjectPtr());
    EXPECT_EQ(1u, m_Scene->GetRootCount());
}

class IntegratedDamageTest : public DamagedSceneLoadTest
{
protected:
    // A child that cannot be loaded and transforms listed as their own child, below a root and alone.
    static std::vector<Stored> MissingAndSelfListedChildren()
    {
        return {
            {1, kGameObject, StoredGameObject({2}, "Root")},
            // Local identifier 99 is not in the file.
            {2, kTransform, StoredTransform(1, {99, 4}, 0)},
            {3, kGameObject, StoredGameObject({4}, "Child")},
            // Lists itself as its own child, below the root.
            {4, kTransform, StoredTransform(3, {4}, 2)},
            {5, kGameObject, StoredGameObject({6}, "Lister")},
            // Lists itself as its child and is its own parent.
            {6, kTransform, StoredTransform(5, {6}, 6)},
        };
    }

    void ExpectRepaired(const LogCapture& capture)
    {
        EXPECT_EQ(1u, CountWithInstanceID(capture, "CheckConsistency: Transform child can't be loaded",
                                          Loaded<Transform>(2)->GetInstanceID()));
        Transform* root = Loaded<Transform>(2);
        Transform* child = Loaded<Transform>(4);
        Transform* lister = Loaded<Transform>(6);
        EXPECT_EQ(std::vector<Transform*>{child}, ChildrenOf(*root));
        EXPECT_TRUE(child->GetChildren().empty());
        EXPECT_EQ(root->GetHierarchy(), child->GetHierarchy());
        EXPECT_EQ(nullptr, lister->GetParent());
        EXPECT_TRUE(lister->GetChildren().empty());
    }
};

// Objects integrated one at a time (what a load operation reads on the loading thread) get the
// same checks: the damage is repaired before the first awake walks the tree.
TEST_F(IntegratedDamageTest, ObjectsIntegratedOneByOneAreCheckedBeforeTheirTreeIsWalked)
{
    LogCapture capture;
    WriteAndIntegrateOneByOne(MissingAndSelfListedChildren());
    ExpectRepaired(capture);
    EXPECT_EQ(2u, m_Scene->GetRootCount());
}

// A file read whole and integrated at once (shared assets, managers, a reference followed on the
// main thread) gets them too.
TEST_F(IntegratedDamageTest, ObjectsOfAFileLoadedCompletelyAreCheckedBeforeTheirTreeIsWalked)
{
    LogCapture capture;
    WriteAndLoadCompletely(MissingAndSelfListedChildren());
    ExpectRepaired(capture);
}

// The game object's check merges its two transforms, which builds hierarchies: a missing child and a
// parent that does not list its child must be repaired before that.
TEST_F(DamagedSceneLoadTest, BadLinksAreRepairedBeforeTransformsAreMerged)
{
    LogCapture capture;
    WriteAndLoad({
        {1, kGameObject, StoredGameObject({2, 3}, "Twin")},
        // Local identifier 99 is not in the file.
        {2, kTransform, StoredTransform(1, {99, 5}, 0)},
        // Its parent does not list it.
        {3, kTransform, StoredTransform(1, {}, 6)},
        {4, kGameObject, StoredGameObject({5}, "Child")},
        {5, kTransform, StoredTransform(4, {}, 2)},
        {6, kTransform, StoredTransform(7, {}, 0)},
        {7, kGameObject, StoredGameObject({6}, "Parent")},
    });

    Transform* kept = Loaded<Transform>(2);
    EXPECT_EQ(1u,
              CountWithInstanceID(capture, "CheckConsistency: Transform child can't be loaded", kept->GetInstanceID()));
    EXPECT_EQ(1u, capture.CountOf("GameObject has multiple Transform components! Merged into single one."));
    EXPECT_EQ(2u, capture.Count());

    GameObject* twin = Loaded<GameObject>(1);
    ASSERT_EQ(1u, twin->GetComponentCount());
    EXPECT_EQ(kept, twin->QueryTransform());
    EXPECT_EQ(nullptr, Loaded<Transform>(3));
    Transform* parent = Loaded<Transform>(6);
    EXPECT_EQ(parent, kept->GetParent());
    EXPECT_EQ(std::vector<Transform*>{kept}, ChildrenOf(*parent));
    EXPECT_EQ(std::vector<Transform*>{Loaded<Transform>(5)}, ChildrenOf(*kept));
    EXPECT_EQ(parent->GetHierarchy(), Loaded<Transform>(5)->GetHierarchy());
    EXPECT_TRUE(twin->IsActive());
    EXPECT_EQ(1u, m_Scene->GetRootCount());
}

// The merge frees the second transform while it still waits in the loading queue.
TEST_F(DamagedSceneLoadTest, ATransformMergedAwayIsNeitherCheckedNorAwoken)
{
    LogCapture capture;
    WriteAndLoad({
        {1, kGameObject, StoredGameObject({2, 3}, "Twin")},
        {2, kTransform, StoredTransform(1, {}, 0)},
        {3, kTransform, StoredTransform(1, {}, 0)},
    });

    EXPECT_EQ(1u, capture.CountOf("GameObject has multiple Transform components! Merged into single one."));
    EXPECT_EQ(1u, capture.Count());
    GameObject* twin = Loaded<GameObject>(1);
    ASSERT_EQ(1u, twin->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(2), twin->QueryTransform());
    EXPECT_EQ(nullptr, Loaded<Transform>(3));
    EXPECT_EQ(1u, m_Scene->GetRootCount());
}

// The game object's list lost its transform, so its check adds one; the stored transform, which
// its parent lists, must then take that one's place rather than become a second transform.
TEST_F(DamagedSceneLoadTest, AStoredTransformReplacesTheOneAddedForItsGameObject)
{
    LogCapture capture;
    WriteAndLoad({
        {1, kGameObject, StoredGameObject({3}, "Lost")},
        {2, kTransform, StoredTransform(1, {}, 5)},
        {3, kComponent, StoredComponent(1)},
        {4, kGameObject, StoredGameObject({5}, "Parent")},
        {5, kTransform, StoredTransform(4, {2}, 0)},
    });

    EXPECT_EQ(1u, capture.CountOf("Transform component could not be found on game object. Adding one!"));
    EXPECT_EQ(1u, capture.CountOf("CheckConsistency: GameObject does not reference component Transform. Fixing."));
    EXPECT_EQ(2u, capture.Count());

    GameObject* lost = Loaded<GameObject>(1);
    Transform* stored = Loaded<Transform>(2);
    Transform* parent = Loaded<Transform>(5);
    ASSERT_EQ(2u, lost->GetComponentCount());
    EXPECT_EQ(stored, &lost->GetComponentAtIndex(0));
    EXPECT_EQ(Loaded<Vanto::Component>(3), &lost->GetComponentAtIndex(1));
    EXPECT_EQ(parent, stored->GetParent());
    EXPECT_EQ(parent->GetHierarchy(), stored->GetHierarchy());
    EXPECT_TRUE(lost->IsActive());
    EXPECT_EQ(1u, m_Scene->GetRootCount());

    // Destroying the child and then its parent touches only live objects.
    const int32_t lostID = lost->GetInstanceID();
    DestroyObjectWithChecks(lost);
    EXPECT_EQ(nullptr, FindObjectInRegistry(lostID));
    EXPECT_TRUE(parent->GetChildren().empty());
    DestroyObjectWithChecks(Loaded<GameObject>(4));
    EXPECT_EQ(nullptr, Loaded<Transform>(5));
    EXPECT_EQ(0u, m_Scene->GetRootCount());
}

// Two stored transforms claim one game object, which lists only the first: the second is merged
// into it instead of becoming a second transform, and its place and children go to the first.
TEST_F(DamagedSceneLoadTest, ASecondStoredTransformIsMergedIntoTheListedOne)
{
    LogCapture capture;
    WriteAndLoad({
        {1, kGameObject, StoredGameObject({2}, "Claimed")},
        {2, kTransform, StoredTransform(1, {}, 0)},
        {3, kTransform, StoredTransform(1, {5}, 7)},
        {4, kGameObject, StoredGameObject({5}, "Child")},
        {5, kTransform, StoredTransform(4, {}, 3)},
        {6, kGameObject, StoredGameObject({7}, "Parent")},
        {7, kTransform, StoredTransform(6, {3}, 0)},
    });

    EXPECT_EQ(1u, capture.CountOf("GameObject has multiple Transform components! Merged into single one."));
    EXPECT_EQ(1u, capture.Count());
    GameObject* claimed = Loaded<GameObject>(1);
    Transform* listed = Loaded<Transform>(2);
    Transform* parent = Loaded<Transform>(7);
    ASSERT_EQ(1u, claimed->GetComponentCount());
    EXPECT_EQ(listed, claimed->QueryTransform());
    EXPECT_EQ(nullptr, Loaded<Transform>(3));
    EXPECT_EQ(parent, listed->GetParent());
    EXPECT_EQ(std::vector<Transform*>{listed}, ChildrenOf(*parent));
    EXPECT_EQ(listed, Loaded<Transform>(5)->GetParent());
    EXPECT_EQ(1u, m_Scene->GetRootCount());

    DestroyObjectWithChecks(Loaded<GameObject>(6));
    EXPECT_EQ(nullptr, Loaded<GameObject>(1));
    EXPECT_EQ(nullptr, Loaded<GameObject>(4));
    EXPECT_EQ(0u, m_Scene->GetRootCount());
}

// A game object that lists a transform another game object owns must let go of it before the owner's
// check merges that transform away and frees it.
TEST_F(DamagedSceneLoadTest, AForeignEntryIsDroppedBeforeItsTransformIsMergedAway)
{
    LogCapture capture;
    WriteAndLoad({
        {1, kGameObject, StoredGameObject({2, 3}, "Owner")},
        {2, kTransform, StoredTransform(1, {}, 0)},
        {3, kTransform, StoredTransform(1, {}, 0)},
        {4, kGameObject, StoredGameObject({5, 3}, "Borrower")},
        {5, kTransform, StoredTransform(4, {}, 0)},
    });

    EXPECT_EQ(1u, capture.CountOf("GameObject has multiple Transform components! Merged into single one."));
    EXPECT_EQ(1u, capture.CountOf("Failed to load component (Transform)! Removing it!"));
    EXPECT_EQ(nullptr, Loaded<Transform>(3));
    ASSERT_EQ(1u, Loaded<GameObject>(4)->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(5), Loaded<GameObject>(4)->QueryTransform());
    EXPECT_EQ(Loaded<Transform>(2), Loaded<GameObject>(1)->QueryTransform());
}

// The batch repairs every game object's list before any check runs, and no check repeats it: each damage
// of a list is reported once, also when an earlier check merged and freed a transform.
TEST_F(DamagedSceneLoadTest, EachDamageOfAListIsReportedOnceWhenAnEarlierCheckMergesTransforms)
{
    LogCapture capture;
    WriteAndLoad({
        {1, kGameObject, StoredGameObject({2, 3}, "Merger")},
        {2, kTransform, StoredTransform(1, {}, 0)},
        {3, kTransform, StoredTransform(1, {}, 0)},
        // A duplicate, a missing component, a foreign transform and a component naming no game object.
        {4, kGameObject, StoredGameObject({5, 5, 99, 3, 6}, "Damaged")},
        {5, kTransform, StoredTransform(4, {}, 0)},
        {6, kComponent, StoredComponent(0)},
    });

    const struct
    {
        const char* text;
        size_t count;
    } expected[] = {
        {"Object GameObject (named 'Damaged') has multiple entries of the same Transform component. Removing it!", 1},
        {"Component could not be loaded when loading game object. Cleaning up!", 1},
        {"Failed to load component (Transform)! Removing it!", 1},
        {"Component (Component) has a broken GameObject reference. Fixing!", 1},
        {"GameObject has multiple Transform components! Merged into single one.", 1},
    };
    size_t total = 0;
    for (const auto& e : expected)
    {
        EXPECT_EQ(e.count, capture.CountOf(e.text)) << e.text;
        total += e.count;
    }
    EXPECT_EQ(total, capture.Count());

    EXPECT_EQ(nullptr, Loaded<Transform>(3));
    ASSERT_EQ(1u, Loaded<GameObject>(1)->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(2), Loaded<GameObject>(1)->QueryTransform());
    GameObject* damaged = Loaded<GameObject>(4);
    ASSERT_EQ(2u, damaged->GetComponentCount());
    EXPECT_EQ(Loaded<Transform>(5), damaged->QueryTransform());
    EXPECT_EQ(damaged, Loaded<Vanto::Component>(6)->GetGameObjectPtr());
    EXPECT_EQ(2u, m_Scene->GetRootCount());
}

// A local identifier just small enough for one identifier range would take every identifier left.
TEST_F(DamagedSceneLoadTest, AHugeLocalIdentifierCannotExhaustInstanceIdentifiers)
{
    const std::string probe = m_Folder.GetPath() + "/probe";
    const int32_t highest = GetPersistentManager().GetInstanceIDFromPathAndFileID(probe, 1);
    const int64_t huge = (int64_t(INT32_MAX) - (int64_t(highest) + 2)) / 2;

    LogCapture capture;
    WriteAndLoad({
        {1, kGameObject, StoredGameObject({huge}, "Far")},
        {huge, kTransform, StoredTransform(1, {}, 0)},
    });
    EXPECT_EQ(1u, capture.CountOf("The local identifiers of '" + m_Path + "' (up to " + std::to_string(huge) +
                                  ") are too large for one range of instance identifiers; its objects are mapped "
                                  "one by one."));
    EXPECT_EQ(1u, capture.Count());

    // Both objects loaded, with stored-object identifiers, and the next object still gets one.
    ASSERT_EQ(2u, m_InstanceIDs.size());
    GameObject* far = Loaded<GameObject>(1);
    Transform* transform = static_cast<Transform*>(FindObjectInRegistry(m_InstanceIDs[1]));
    ASSERT_NE(nullptr, far);
    ASSERT_NE(nullptr, transform);
    EXPECT_EQ(transform, far->QueryTransform());
    for (int32_t instanceID : m_InstanceIDs)
    {
        EXPECT_GT(instanceID, highest);
        EXPECT_EQ(0, instanceID % 2);
    }
    const int32_t next = GetPersistentManager().GetInstanceIDFromPathAndFileID(probe, 2);
    EXPECT_GT(next, m_InstanceIDs[1]);
    EXPECT_EQ(0, next % 2);
    static_cast<void>(GetPersistentManager().RemoveFileFromRemapper(probe));
}
} // namespace
