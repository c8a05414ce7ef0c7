#include <cmath>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/ObjectUtility/BatchDelete.h"
#include "Runtime/ObjectUtility/ComponentQueries.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformTestSupport.h"
#include "Runtime/Time/DelayedCallManager.h"
#include "Testing/LogCapture.h"

namespace
{
// Stands in for a native component class whose own unit does not exist yet.
template <TypeRecord& Type> class StandIn : public Vanto::Component
{
public:
    explicit StandIn(MemLabelIdentifier label) : Component(label) {}
    const TypeRecord* GetType() const override { return &Type; }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode) { return VANTO_NEW(StandIn, label)(label); }
};

// Derives from Transform rather than Component because the Canvas test needs it to take a plain
// Transform's place: QueryTransform() has to return it, and it has to carry the parent link.
class RectTransformStandIn : public Transform
{
public:
    explicit RectTransformStandIn(MemLabelIdentifier label) : Transform(label) {}
    const TypeRecord* GetType() const override { return &TypeOf::RectTransform; }
    static Object* Produce(MemLabelIdentifier label, ObjectCreationMode)
    {
        return VANTO_NEW(RectTransformStandIn, label)(label);
    }
};

// Pairs a type record with the factory that replaces the record's own while a test runs. The
// record pointer is not const because SetUp writes through it.
struct StandInFactory
{
    TypeRecord* type;
    ObjectFactoryFunction factory;
};

// SetUp and TearDown both walk this table by position, so its order must not change while a test
// runs. Transform has no entry and keeps the factory its record already has.
const StandInFactory kStandIns[] = {
    {&TypeOf::MeshFilter, &StandIn<TypeOf::MeshFilter>::Produce},
    {&TypeOf::MeshRenderer, &StandIn<TypeOf::MeshRenderer>::Produce},
    {&TypeOf::SpriteRenderer, &StandIn<TypeOf::SpriteRenderer>::Produce},
    {&TypeOf::TextMesh, &StandIn<TypeOf::TextMesh>::Produce},
    {&TypeOf::Camera, &StandIn<TypeOf::Camera>::Produce},
    {&TypeOf::GUILayer, &StandIn<TypeOf::GUILayer>::Produce},
    {&TypeOf::FlareLayer, &StandIn<TypeOf::FlareLayer>::Produce},
    {&TypeOf::BoxCollider, &StandIn<TypeOf::BoxCollider>::Produce},
    {&TypeOf::Rigidbody2D, &StandIn<TypeOf::Rigidbody2D>::Produce},
    {&TypeOf::AudioEchoFilter, &StandIn<TypeOf::AudioEchoFilter>::Produce},
    {&TypeOf::Canvas, &StandIn<TypeOf::Canvas>::Produce},
    {&TypeOf::RectTransform, &RectTransformStandIn::Produce},
};

// Owns the game objects made through Make and the swapped factories. A test may destroy its
// objects itself; TearDown destroys just those that are still registered.
class GameObjectUtilityTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // Hierarchies go through the delete thread, as in the player.
        m_StartedDeleteThread = !IsBatchDeleteThreadRunning();
        // A thread that was already running is left alone here and in TearDown; only one started
        // by this fixture is stopped by it.
        if (m_StartedDeleteThread)
            StartBatchDeleteThread();
        for (const StandInFactory& standIn : kStandIns)
        {
            // Saved in table order, so that entry i of m_PreviousFactories belongs to kStandIns[i]
            // when TearDown restores it.
            m_PreviousFactories.push_back(standIn.type->factory);
            standIn.type->factory = standIn.factory;
        }
    }

    void TearDown() override
    {
        for (size_t i = 0; i < m_Created.size(); ++i)
        {
            // The stored pointer is compared with the registry's answer before it is dereferenced,
            // so objects destroyed by the test, or along with an ancestor earlier in this loop,
            // are skipped. DestroyGameObjectHierarchy is called directly because
            // DestroyObjectWithChecks refuses a game object already marked as being destroyed,
            // which is how RefusesObjectsBeingDestroyed leaves its own.
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        }
        // Stopping waits until the stand-ins are destroyed, before their factories go.
        if (m_StartedDeleteThread)
            StopBatchDeleteThread();
        for (size_t i = 0; i < std::size(kStandIns); ++i)
            kStandIns[i].type->factory = m_PreviousFactories[i];
    }

    // Records the pointer and the ID together, so that index i means the same object in both
    // vectors. Tests also rely on creation order: the first object made is m_Created[0].
    GameObject& Make(const char* name, std::initializer_list<const char*> classes = {"Transform"})
    {
        GameObject& gameObject = CreateGameObject(name, classes);
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    // Lists class names in component order, so a comparison checks the order in which components
    // were added as well as which ones are there.
    static std::vector<std::string> ClassNames(const GameObject& gameObject)
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
            names.push_back(gameObject.GetComponentAtIndex(i).GetType()->className);
        return names;
    }

    bool m_StartedDeleteThread = false;
    std::vector<ObjectFactoryFunction> m_PreviousFactories;
    std::vector<GameObject*> m_Created;
    // Runs parallel to m_Created. The ID has to be stored separately because it cannot be read
    // from an object that is already gone.
    std::vector<int32_t> m_CreatedIDs;
};

// Covers duplicates, conflicts with an existing class, an abstract class, a type that is no
// component, and a requirement that either of two classes would meet. In that last case nothing is
// chosen on the caller's behalf; the add is refused and the text names both.
TEST_F(GameObjectUtilityTest, AddComponentRefusals)
{
    const struct
    {
        // The braced names live as long as `cases`, because aggregate initialisation binds them
        // directly to this member. Copying a list from a temporary into it would leave it
        // dangling.
        std::initializer_list<const char*> present;
        // Persistent type ID of the class to add; 33, for example, is reported as 'MeshFilter' in
        // the expected text.
        int32_t added;
        const char* expected;
    } cases[] = {
        {{"Transform"},
         4,
         "Can't add component 'Transform' to Target because such a component is already added to "
         "the game object!"},
        {{"Transform", "Camera"},
         20,
         "Can't add component 'Camera' to Target because such a component is already "
         "added to the game object!"},
        {{"Transform", "SpriteRenderer"},
         33,
         "Can't add component 'MeshFilter' to Target because it conflicts with "
         "the existing 'SpriteRenderer' derived component!"},
        {{"Transform", "BoxCollider"},
         50,
         "Can't add component 'Rigidbody2D' to Target because it conflicts with "
         "the existing 'BoxCollider' derived component!"},
        {{"Transform"},
         8,
         "Cannot add component of type 'Behaviour' because it is abstract. Add component of type "
         "that is derived from 'Behaviour' instead."},
        {{"Transform"}, 1, "Can't add component because 'GameObject' is not derived from Component."},
        {{"Transform"},
         168,
         "Adding component failed. Add required component of type 'AudioListener' or "
         "'AudioSource' to the game object 'Target' first."},
    };
    for (const auto& c : cases)
    {
        GameObject& gameObject = Make("Target", c.present);
        // The count is compared after the refusal to show that no part of the plan was carried
        // out, such as a required component left behind.
        const size_t before = gameObject.GetComponentCount();
        EngineString error;
        EXPECT_EQ(nullptr, AddComponent(gameObject, c.added, nullptr, &error)) << c.expected;
        EXPECT_STREQ(c.expected, error.c_str());
        EXPECT_EQ(before, gameObject.GetComponentCount());
    }
}

TEST_F(GameObjectUtilityTest, RefusesObjectsBeingDestroyed)
{
    GameObject& gameObject = Make("Doomed");
    // Marks the game object without destroying it, so it is still registered while both the add
    // and the destroy below are refused.
    gameObject.WillDestroyGameObject();
    EngineString error;
    EXPECT_EQ(nullptr, AddComponent(gameObject, 33, nullptr, &error));
    EXPECT_STREQ("Can't add component to object that is being destroyed.", error.c_str());

    LogCapture capture;
    DestroyObjectWithChecks(&gameObject);
    const auto messages = capture.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or "
              "OnDestroy.",
              messages[0].text);
    // This report carries no object, unlike the refusals in DestroyRefusals, which carry the ID of
    // the object concerned.
    EXPECT_EQ(0, messages[0].instanceID);
    EXPECT_EQ(&gameObject, FindObjectInRegistry(gameObject.GetInstanceID()));
}

// TextMesh shows a requirement being filled: MeshRenderer is added on its own and stands before
// the component that needs it. BoxCollider shows that a second component of one class is accepted
// where the class allows it, while a second Camera is refused in AddComponentRefusals.
TEST_F(GameObjectUtilityTest, RequirementsAreAddedFirstAndMultiplesWhereAllowed)
{
    GameObject& gameObject = Make("Text");
    Vanto::Component* textMesh = AddComponent(gameObject, 102, nullptr, nullptr);
    ASSERT_NE(nullptr, textMesh);
    EXPECT_EQ(&TypeOf::TextMesh, textMesh->GetType());
    EXPECT_EQ((std::vector<std::string>{"Transform", "MeshRenderer", "TextMesh"}), ClassNames(gameObject));

    GameObject& colliders = Make("Colliders", {"Transform", "BoxCollider"});
    EXPECT_NE(nullptr, AddComponent(colliders, 65, nullptr, nullptr));
    // One collider from Make plus the one just added gives 2.
    EXPECT_EQ(2, colliders.CountDerivedComponents(65));
}

TEST_F(GameObjectUtilityTest, ClassNamesAndCreationFailures)
{
    GameObject& gameObject = Make("Named");
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"NoSuchClass", "Can't add component because class 'NoSuchClass' doesn't exist!"},
        {"VantoEngine.GameObject", "Can't add component because 'GameObject' is not derived from Component."},
        {"NavMeshAgent", "Failure to create component of type 'NavMeshAgent' (0x000000C3)"},
    };
    const TransformMessageListener::UnproducibleScope unproducible;
    // One game object serves all the cases, since a refused or failed add leaves nothing on it.
    for (const auto& c : cases)
    {
        EngineString error;
        EXPECT_EQ(nullptr, AddComponentByClassName(gameObject, c.name, &error));
        EXPECT_STREQ(c.expected, error.c_str());
    }
    EXPECT_NE(nullptr, AddComponentByClassName(gameObject, "VantoEngine.Camera", nullptr));
}

TEST_F(GameObjectUtilityTest, CreateGameObjectReportsEachRefusal)
{
    // The capture has to exist before Make, because the refusals are reported while the game
    // object is being created.
    LogCapture capture;
    GameObject& gameObject = Make("Made", {"Transform", "NoSuchClass", "Transform"});
    // The first Transform is added, the unknown class is refused, and the second Transform is
    // refused as a duplicate: one component and two reports. A refusal does not stop the names
    // after it from being tried.
    EXPECT_EQ(1u, gameObject.GetComponentCount());
    const auto messages = capture.Messages();
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ("Can't add component because class 'NoSuchClass' doesn't exist!", messages[0].text);
    EXPECT_EQ(gameObject.GetInstanceID(), messages[0].instanceID);
    EXPECT_EQ(kLogModeError, messages[1].mode);
}

// The five cases share one game object, which works because each refusal leaves it untouched; the
// component count has to stay at 4 throughout.
TEST_F(GameObjectUtilityTest, DestroyRefusals)
{
    GameObject& gameObject = Make("Rig", {"Transform", "Camera", "GUILayer", "FlareLayer"});
    Vanto::Component& transform = gameObject.GetComponentAtIndex(0);
    Vanto::Component& camera = gameObject.GetComponentAtIndex(1);
    const struct
    {
        Object* object;
        // The two Transform cases differ only in this flag, and their texts only in "transform"
        // against "Transform". Skipping the dependency check therefore does not make a Transform
        // removable.
        bool skipDependencyCheck;
        int32_t disableImmediateDestruction;
        const char* expected;
    } cases[] = {
        {&transform, false, 0,
         "Can't destroy Transform component of 'Rig'. If you want to destroy the game object, please call 'Destroy' on "
         "the game object instead. Destroying the transform component is not allowed."},
        {&transform, true, 0,
         "Can't destroy Transform component of 'Rig'. If you want to destroy the game object, please call 'Destroy' on "
         "the game object instead. Destroying the Transform component is not allowed."},
        {&camera, false, 0, "Can't remove Camera because GUILayer, FlareLayer depends on it"},
        {&camera, false, 1,
         "Destroying components immediately is not permitted during physics trigger/contact, animation event callbacks "
         "or OnValidate. You must use Destroy instead."},
        {&gameObject, false, 1,
         "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event "
         "callbacks or OnValidate. You must use Destroy instead."},
    };
    for (const auto& c : cases)
    {
        // The previous value is put back before the assertions, because a failing ASSERT leaves
        // the test at once and would leave the setting changed for the tests that follow.
        const int32_t previous = SetDisableImmediateDestruction(c.disableImmediateDestruction);
        LogCapture capture;
        DestroyObjectWithChecks(c.object, c.skipDependencyCheck);
        SetDisableImmediateDestruction(previous);
        const auto messages = capture.Messages();
        ASSERT_EQ(1u, messages.size()) << c.expected;
        EXPECT_EQ(c.expected, messages[0].text);
        EXPECT_EQ(c.object->GetInstanceID(), messages[0].instanceID);
        EXPECT_EQ(4u, gameObject.GetComponentCount());
    }

    // With this value set, the checked entry refuses the game object and the report quotes its
    // name.
    gameObject.SetHideFlags(64);
    LogCapture capture;
    DestroyObjectWithChecks(&gameObject);
    EXPECT_EQ(1u, capture.CountOf("Destroying object \"Rig\" is not allowed at this time."));
    gameObject.SetHideFlags(0);
}

TEST_F(GameObjectUtilityTest, DestroyingComponentsAndHierarchies)
{
    GameObject& root = Make("Root");
    GameObject& parent = Make("Parent", {"Transform", "MeshFilter"});
    GameObject& child = Make("Child");
    // Builds Root, then Parent, then Child as a chain, so destroying Parent has something both
    // above and below it.
    ASSERT_TRUE(parent.QueryTransform()->SetParent(root.QueryTransform()));
    ASSERT_TRUE(child.QueryTransform()->SetParent(parent.QueryTransform()));

    Vanto::Component& meshFilter = parent.GetComponentAtIndex(1);
    const int32_t meshFilterID = meshFilter.GetInstanceID();
    LogCapture capture;
    DestroyObjectWithChecks(&meshFilter);
    EXPECT_EQ(nullptr, FindObjectInRegistry(meshFilterID));
    EXPECT_EQ(1u, parent.GetComponentCount());

    // Collected before the destroy, as neither the game objects nor their transforms may be
    // touched afterwards.
    const int32_t ids[] = {parent.GetInstanceID(), parent.QueryTransform()->GetInstanceID(), child.GetInstanceID(),
                           child.QueryTransform()->GetInstanceID()};
    DestroyObjectWithChecks(&parent);
    for (int32_t id : ids)
        EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    // Root survives and must also have dropped its link to Parent; otherwise its child list would
    // point at a freed Transform.
    EXPECT_EQ(0u, root.QueryTransform()->GetChildrenCount());
    EXPECT_EQ(0u, capture.Count());
}

// Destroys its own game object while that game object is being deactivated.
class SelfDestroyingProbe : public Vanto::Component
{
public:
    explicit SelfDestroyingProbe(MemLabelIdentifier label) : Component(label) {}
    // The request arrives from inside the deactivation walk over this game object. Carrying it out
    // would free components the walk still has to visit, so it must be refused and the object must
    // stay registered.
    void Deactivate(DeactivateOperation) override { DestroyObjectWithChecks(GetGameObjectPtr()); }
};

TEST_F(GameObjectUtilityTest, DestroyDuringDeactivationIsRefused)
{
    GameObject& gameObject = Make("Busy");
    // Built by hand because this class has no factory in a type record. It gets its instance ID
    // before it is attached, and from then on it is destroyed along with its game object.
    SelfDestroyingProbe* probe = VANTO_NEW(SelfDestroyingProbe, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(probe);
    gameObject.AttachComponent(*probe);

    LogCapture capture;
    gameObject.Deactivate(kNormalDeactivate);
    const auto messages = capture.Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("Cannot destroy GameObject while it is being activated or deactivated.", messages[0].text);
    EXPECT_EQ(gameObject.GetInstanceID(), messages[0].instanceID);
    EXPECT_EQ(&gameObject, FindObjectInRegistry(gameObject.GetInstanceID()));
}

TEST_F(GameObjectUtilityTest, HierarchyOf300ObjectsGoesOutInTwoBatches)
{
    // 100 game objects, each with a Transform and a Camera.
    GameObject& root = Make("Root", {"Transform", "Camera"});
    std::vector<int32_t> ids;
    for (int i = 0; i < 99; ++i)
    {
        GameObject& child = Make("Child", {"Transform", "Camera"});
        // The first 50 children hang from the root. The other 49 hang from earlier children: i =
        // 50 picks m_Created[1] and i = 98 picks m_Created[49], since m_Created[0] is the root.
        // The walk therefore meets both wide and nested levels.
        Transform* parent = i < 50 ? root.QueryTransform() : m_Created[1 + i - 50]->QueryTransform();
        ASSERT_TRUE(child.QueryTransform()->SetParent(parent));
    }
    for (GameObject* each : m_Created)
    {
        ids.push_back(each->GetInstanceID());
        for (size_t i = 0; i < each->GetComponentCount(); ++i)
            ids.push_back(each->GetComponentAtIndex(i).GetInstanceID());
    }
    // 100 game objects with two components each make 300 IDs.
    ASSERT_EQ(300u, ids.size());

    // The counters run on across tests, so only differences between two readings mean anything.
    const BatchDeleteCounters before = GetBatchDeleteCounters();
    LogCapture capture;
    DestroyObjectWithChecks(&root);
    const BatchDeleteCounters after = GetBatchDeleteCounters();
    // Two batches with 512 slots between them hold 256 each, so the first takes 256 of the 300
    // objects and the second the remaining 44.
    EXPECT_EQ(2u, after.batchesCommitted - before.batchesCommitted);
    // The second batch holds 44 objects and 212 null slots.
    EXPECT_EQ(512u, after.slotsCommitted - before.slotsCommitted);
    EXPECT_EQ(300u, after.objectsCommitted - before.objectsCommitted);
    for (int32_t id : ids)
        EXPECT_EQ(nullptr, FindObjectInRegistry(id));
    EXPECT_EQ(0u, capture.Count());
}

// Destroys its own game object's next sibling (by identifier) when told it will be destroyed.
class SiblingKiller : public Vanto::Component
{
public:
    explicit SiblingKiller(MemLabelIdentifier label) : Component(label) {}
    // Runs while the hierarchy around this component is being destroyed, so the nested destroy
    // changes the child list that the outer walk is using. Looking the victim up by ID makes the
    // handler do nothing once the victim has left the registry.
    void WillDestroyComponent() override
    {
        if (Object* victim = FindObjectInRegistry(victimID))
            DestroyObjectWithChecks(victim);
    }
    int32_t victimID = 0;
};

TEST_F(GameObjectUtilityTest, ChildDestroyedByAWillDestroyHandlerIsNotVisitedAgain)
{
    GameObject& root = Make("Root");
    GameObject& first = Make("First");
    GameObject& second = Make("Second", {"Transform", "Camera"});
    // Child order matters here: First has to be visited before Second, so that its handler
    // destroys a sibling the walk has not reached yet.
    ASSERT_TRUE(first.QueryTransform()->SetParent(root.QueryTransform()));
    ASSERT_TRUE(second.QueryTransform()->SetParent(root.QueryTransform()));
    SiblingKiller* killer = VANTO_NEW(SiblingKiller, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(killer);
    killer->victimID = second.GetInstanceID();
    first.AttachComponent(*killer);
    const int32_t secondCameraID = second.GetComponentAtIndex(1).GetInstanceID();

    const BatchDeleteCounters before = GetBatchDeleteCounters();
    LogCapture capture;
    // If the walk still visited Second after its handler-made destruction, its three objects would
    // be counted twice, giving 11 instead of 8.
    DestroyObjectWithChecks(&root);
    // Root (2) and First (3) in one batch, Second (3) in its own, each object once.
    EXPECT_EQ(8u, GetBatchDeleteCounters().objectsCommitted - before.objectsCommitted);
    EXPECT_EQ(nullptr, FindObjectInRegistry(secondCameraID));
    EXPECT_EQ(0u, capture.Count());
}

// Moves another game object under a new parent when told it will be destroyed.
class ChildMover : public Vanto::Component
{
public:
    explicit ChildMover(MemLabelIdentifier label) : Component(label) {}
    void WillDestroyComponent() override
    {
        // The casts are unchecked, so both IDs must name game objects. A failed lookup stays null
        // through the cast and the move is skipped.
        auto* moved = static_cast<GameObject*>(FindObjectInRegistry(movedID));
        auto* into = static_cast<GameObject*>(FindObjectInRegistry(intoID));
        if (moved != nullptr && into != nullptr)
            movedOut = moved->QueryTransform()->SetParent(into->QueryTransform());
    }
    int32_t movedID = 0;
    int32_t intoID = 0;
    bool movedOut = false;
};

TEST_F(GameObjectUtilityTest, ChildMovedOutByAWillDestroyHandlerSurvivesAndCanBeDestroyedLater)
{
    GameObject& root = Make("Root");
    GameObject& first = Make("First");
    GameObject& second = Make("Second");
    // Stands apart from Root, so a child moved under it is no longer part of the hierarchy being
    // destroyed.
    GameObject& outside = Make("Outside");
    ASSERT_TRUE(first.QueryTransform()->SetParent(root.QueryTransform()));
    ASSERT_TRUE(second.QueryTransform()->SetParent(root.QueryTransform()));
    ChildMover* mover = VANTO_NEW(ChildMover, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(mover);
    mover->movedID = second.GetInstanceID();
    mover->intoID = outside.GetInstanceID();
    first.AttachComponent(*mover);
    const int32_t rootID = root.GetInstanceID();
    const int32_t secondID = second.GetInstanceID();

    LogCapture capture;
    DestroyObjectWithChecks(&root);
    EXPECT_EQ(nullptr, FindObjectInRegistry(rootID));
    // An ASSERT, because the lines after it dereference `second`, which would be freed memory if
    // it had gone with Root.
    ASSERT_EQ(&second, FindObjectInRegistry(secondID));
    // A leftover mark would make the later destroy fail with the "multiple times" report, so the
    // moved child must come out unmarked.
    EXPECT_FALSE(second.IsDestroying());
    EXPECT_EQ(outside.QueryTransform(), second.QueryTransform()->GetParent());

    DestroyObjectWithChecks(&second);
    EXPECT_EQ(nullptr, FindObjectInRegistry(secondID));
    EXPECT_EQ(0u, outside.QueryTransform()->GetChildrenCount());
    EXPECT_EQ(0u, capture.Count());
}

// A damaged or hostile file can nest game objects arbitrarily deep; destroying them uses no stack
// per level.
TEST_F(GameObjectUtilityTest, HierarchyAHundredThousandDeepIsDestroyedWhole)
{
    constexpr int kDepth = 100000;
    // Built from the leaf up and linked only, so that building stays linear.
    GameObject* top = &CreateGameObjectWithHideFlags("Level", false, 0, {"Transform"});
    const int32_t leafID = top->GetInstanceID();
    // Starts at 1 because the leaf already counts as a level. Each new game object becomes the
    // parent of the chain built so far, and `top` moves up to it.
    for (int level = 1; level < kDepth; ++level)
    {
        GameObject& above = CreateGameObjectWithHideFlags("Level", false, 0, {"Transform"});
        ASSERT_TRUE(top->QueryTransform()->SetParent(above.QueryTransform(), kLinksOnly));
        top = &above;
    }
    const int32_t rootID = top->GetInstanceID();

    const BatchDeleteCounters before = GetBatchDeleteCounters();
    LogCapture capture;
    DestroyObjectWithChecks(top);
    // Each level contributes a game object and its Transform, so 100000 levels commit 200000
    // objects.
    EXPECT_EQ(2u * kDepth, GetBatchDeleteCounters().objectsCommitted - before.objectsCommitted);
    EXPECT_EQ(nullptr, FindObjectInRegistry(rootID));
    EXPECT_EQ(nullptr, FindObjectInRegistry(leafID));
    EXPECT_EQ(0u, capture.Count());
}

// Follows one deep chain through activation, queries, world-space setters, deactivation and
// destruction. Recursion per level in one of these would risk exhausting the stack at this depth.
TEST_F(GameObjectUtilityTest, ActiveHierarchyAHundredThousandDeepIsActivatedDeactivatedAndDestroyed)
{
    constexpr int kDepth = 100000;
    // Built inactive from the leaf up and linked only, so that building stays linear; then one
    // hierarchy block is built for the whole chain and the chain is activated from its root.
    GameObject* top = &CreateGameObjectWithHideFlags("Level", false, 0, {"Transform"});
    GameObject& leaf = *top;
    const int32_t leafID = leaf.GetInstanceID();
    for (int level = 1; level < kDepth; ++level)
    {
        GameObject& above = CreateGameObjectWithHideFlags("Level", false, 0, {"Transform"});
        ASSERT_TRUE(top->QueryTransform()->SetParent(above.QueryTransform(), kLinksOnly));
        // Every object below the root gets its own active flag while the root stays inactive, so
        // the single Activate on the root later switches on the whole chain.
        top->SetSelfActiveFlag(true);
        top = &above;
    }
    GameObject& root = *top;
    const int32_t rootID = root.GetInstanceID();
    // Linking with kLinksOnly left the shared hierarchy block unbuilt, so it has to be built
    // before positions and rotations are used.
    root.QueryTransform()->RebuildHierarchy();
    // The root's count includes the root itself: 100000, not 99999.
    EXPECT_EQ(static_cast<uint32_t>(kDepth), root.QueryTransform()->GetHierarchy()->deepChildCounts[0]);
    EXPECT_EQ(leaf.QueryTransform()->GetHierarchy(), root.QueryTransform()->GetHierarchy());

    std::vector<std::string> log;
    ProbeComponent::Attach(root, "root", log);
    ProbeComponent::Attach(leaf, "leaf", log);
    // Drops whatever attaching the probes logged, so the comparison below sees activation alone.
    log.clear();

    LogCapture capture;
    root.Activate();
    // The leaf is awakened before the root, so children come before their parent's own components.
    // Deactivation below keeps the same order.
    EXPECT_EQ((std::vector<std::string>{"leaf:awake8", "root:awake8"}), log);
    EXPECT_TRUE(leaf.IsActive());
    EXPECT_TRUE(leaf.IsInActiveList());

    // Hierarchy queries and world-space setters walk the chain without a stack frame per level.
    dynamic_array<Vanto::Component*> transforms(kMemTempAlloc);
    GetComponentsInChildren(root, false, &TypeOf::Transform, transforms);
    ASSERT_EQ(static_cast<size_t>(kDepth), transforms.size());
    EXPECT_EQ(root.QueryTransform(), transforms.front());
    EXPECT_EQ(leaf.QueryTransform(), transforms.back());
    dynamic_array<Vanto::Component*> components(kMemTempAlloc);
    GetComponentsOfClassInHierarchy(root, TypeOf::Component.persistentTypeID, components);
    // One Transform per level plus the two probes attached above.
    ASSERT_EQ(static_cast<size_t>(kDepth) + 2u, components.size());
    EXPECT_EQ(root.QueryTransform(), components.front());
    // The leaf's probe is the last entry, so its Transform is the last but one.
    EXPECT_EQ(leaf.QueryTransform(), components[components.size() - 2]);

    // A 90 degree turn uses the sine and cosine of 45 degrees, both of which equal the square root
    // of one half.
    const float halfSqrt2 = std::sqrt(0.5f);
    const Quaternionf quarterTurnAboutY(0.0f, halfSqrt2, 0.0f, halfSqrt2);
    root.QueryTransform()->SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
    // The levels between are unmoved, so the local position is the world target minus the root's
    // position: (4, 6, 8) - (1, 2, 3) = (3, 4, 5). These small whole numbers are exact in float,
    // so the checks can use equality.
    leaf.QueryTransform()->SetPosition(Vector3f(4.0f, 6.0f, 8.0f));
    const Vector3f leafPosition = leaf.QueryTransform()->GetLocalPosition();
    EXPECT_EQ(3.0f, leafPosition.x);
    EXPECT_EQ(4.0f, leafPosition.y);
    EXPECT_EQ(5.0f, leafPosition.z);
    root.QueryTransform()->SetLocalRotation(quarterTurnAboutY);
    // Root and leaf get the same world rotation, so the leaf's local one must come out as
    // identity. The tolerance covers rounding in the square root and the products.
    leaf.QueryTransform()->SetRotation(quarterTurnAboutY);
    const Quaternionf leafRotation = leaf.QueryTransform()->GetLocalRotation();
    EXPECT_NEAR(0.0f, leafRotation.x, 1e-6f);
    EXPECT_NEAR(0.0f, leafRotation.y, 1e-6f);
    EXPECT_NEAR(0.0f, leafRotation.z, 1e-6f);
    EXPECT_NEAR(1.0f, leafRotation.w, 1e-6f);

    log.clear();
    root.Deactivate(kNormalDeactivate);
    EXPECT_EQ((std::vector<std::string>{"leaf:deactivate0", "root:deactivate0"}), log);
    EXPECT_FALSE(leaf.IsActive());
    EXPECT_FALSE(leaf.IsInActiveList());

    // Activated again so that the destroy starts from a live chain and has to deactivate it on the
    // way.
    root.Activate();
    ASSERT_TRUE(leaf.IsActive());
    log.clear();
    const BatchDeleteCounters before = GetBatchDeleteCounters();
    DestroyObjectWithChecks(&root);
    // The suffix is 2 here and 0 after the normal deactivation above, so a component can tell
    // destruction from being switched off.
    EXPECT_EQ((std::vector<std::string>{"leaf:deactivate2", "root:deactivate2"}), log);
    // Two objects per level plus the two probes: 200002.
    EXPECT_EQ(2u * kDepth + 2u, GetBatchDeleteCounters().objectsCommitted - before.objectsCommitted);
    EXPECT_EQ(nullptr, FindObjectInRegistry(rootID));
    EXPECT_EQ(nullptr, FindObjectInRegistry(leafID));
    EXPECT_EQ(0u, capture.Count());
}

// The hook is a plain function pointer and cannot carry state, so its count lives at namespace
// scope and is reset before use.
int s_HookedCount = 0;
void CountHooked(GameObject&)
{
    ++s_HookedCount;
}

TEST_F(GameObjectUtilityTest, WillDestroyHookSeesEveryGameObjectOfTheHierarchy)
{
    GameObject& root = Make("Root");
    GameObject& child = Make("Child");
    ASSERT_TRUE(child.QueryTransform()->SetParent(root.QueryTransform()));
    s_HookedCount = 0;
    SetWillDestroyGameObjectHook(&CountHooked);
    DestroyObjectWithChecks(&root);
    // Cleared at once, because the hook would otherwise go on being called for hierarchies
    // destroyed later, TearDown's included.
    SetWillDestroyGameObjectHook(nullptr);
    EXPECT_EQ(2, s_HookedCount);
}

// Destroys itself (once) from its own disable handler.
class SelfDestroyingOnDisable : public Vanto::Component
{
public:
    explicit SelfDestroyingOnDisable(MemLabelIdentifier label, int& destructions)
        : Component(label), m_Destructions(destructions)
    {
    }
    // Counts destructor runs through a reference to the test's local, which must therefore outlive
    // the component.
    ~SelfDestroyingOnDisable() override { ++m_Destructions; }
    void Deactivate(DeactivateOperation) override
    {
        if (m_Fired)
            return;
        // Set before the call for two reasons: a nested deactivation then returns early instead of
        // asking again, and no member is touched after a call that may have freed this object.
        m_Fired = true;
        DestroyObjectWithChecks(this);
    }

private:
    int& m_Destructions;
    bool m_Fired = false;
};

TEST_F(GameObjectUtilityTest, ComponentDestroyedByItsOwnDisableHandlerIsFreedOnce)
{
    GameObject& gameObject = Make("Host");
    int destructions = 0;
    auto* component = VANTO_NEW(SelfDestroyingOnDisable, kMemBaseObject)(kMemBaseObject, destructions);
    Object::AssignNewInstanceID(component);
    gameObject.AttachComponent(*component);

    LogCapture capture;
    // The outer destroy deactivates the component, whose handler asks for the same destroy again.
    // Only one of the two may free it, so the destructor count must be 1.
    DestroyObjectWithChecks(component);
    EXPECT_EQ(1, destructions);
    EXPECT_EQ(1u, gameObject.GetComponentCount());
    EXPECT_EQ(0u, capture.Count());
}

// Shows the way out of the immediate-destruction ban: the direct destroy is refused and reported,
// while the delayed one is accepted and carried out on the next pass.
TEST_F(GameObjectUtilityTest, DelayedDestroyRunsAfterThePhysicsCallbackEnds)
{
    DelayedCallManager calls{kMemTest};
    SetManagerByIndex(ManagerContext::kDelayedCallManager, &calls);
    GameObject& gameObject = Make("Body", {"Transform", "BoxCollider", "BoxCollider"});
    // Index 0 is the Transform and index 1 the first collider, so this is the second of the two
    // colliders.
    Vanto::Component& collider = gameObject.GetComponentAtIndex(2);
    const int32_t colliderID = collider.GetInstanceID();

    LogCapture capture;
    const int32_t previous = SetDisableImmediateDestruction(1);
    DestroyObjectWithChecks(&collider);
    DestroyObjectDelayed(&collider, 0.0f);
    // Lifted before Update, because the delayed call goes through the same checks and would be
    // refused while the ban is in force.
    SetDisableImmediateDestruction(previous);
    EXPECT_EQ(1u, capture.CountOf("Destroying components immediately is not permitted during physics "
                                  "trigger/contact, animation event callbacks or OnValidate. You must use Destroy "
                                  "instead."));
    EXPECT_EQ(3u, gameObject.GetComponentCount());

    calls.Update(kRunFixedFrameRate);
    EXPECT_EQ(nullptr, FindObjectInRegistry(colliderID));
    EXPECT_EQ(2u, gameObject.GetComponentCount());
    // A destruction not yet due still runs when every call is cleared.
    const int32_t gameObjectID = gameObject.GetInstanceID();
    // With 100 seconds to go, the Update that follows must leave the game object alone; ClearAll
    // then runs the call regardless of the time left.
    DestroyObjectDelayed(&gameObject, 100.0f);
    calls.Update(kRunFixedFrameRate | kRunDynamicFrameRate);
    EXPECT_NE(nullptr, FindObjectInRegistry(gameObjectID));
    calls.ClearAll();
    EXPECT_EQ(nullptr, FindObjectInRegistry(gameObjectID));
    // The one report is the refused immediate destroy; both delayed ones ran silently.
    EXPECT_EQ(1u, capture.Count());
    // `calls` is a local, so the table must stop pointing at it before it goes out of scope.
    SetManagerByIndex(ManagerContext::kDelayedCallManager, nullptr);
}

TEST_F(GameObjectUtilityTest, CanvasBringsARectTransformThatReplacesTheTransform)
{
    GameObject& gameObject = Make("Panel", {"Transform", "Camera"});
    Transform* plain = gameObject.QueryTransform();
    ASSERT_TRUE(plain->SetParent(Make("Parent").QueryTransform()));
    const int32_t plainID = plain->GetInstanceID();

    // Canvas needs a RectTransform, and a game object has one transform only, so the plain
    // Transform is replaced instead of a second one being added beside it.
    Vanto::Component* canvas = AddComponent(gameObject, 223, nullptr, nullptr);
    ASSERT_NE(nullptr, canvas);
    EXPECT_EQ(&TypeOf::Canvas, canvas->GetType());
    // The replacement sits at index 0, where the old Transform was, ahead of the Camera that was
    // already there; Canvas comes last.
    EXPECT_EQ((std::vector<std::string>{"RectTransform", "Camera", "Canvas"}), ClassNames(gameObject));
    EXPECT_EQ(nullptr, FindObjectInRegistry(plainID));
    // The new transform took the old one's place in the hierarchy.
    ASSERT_NE(nullptr, gameObject.QueryTransform()->GetParent());
    EXPECT_STREQ("Parent", gameObject.QueryTransform()->GetParent()->GetGameObject().GetName());

    EngineString error;
    // The RectTransform brought in by Canvas counts as present, so asking for one explicitly is
    // refused as a duplicate.
    EXPECT_EQ(nullptr, AddComponent(gameObject, 224, nullptr, &error));
    EXPECT_STREQ("Can't add component 'RectTransform' to Panel because such a component is already added to the game "
                 "object!",
                 error.c_str());
}

TEST_F(GameObjectUtilityTest, CreateWithHideFlagsActivatesOnlyWhenAsked)
{
    LogCapture capture;
    for (bool activate : {true, false})
    {
        GameObject& gameObject = CreateGameObjectWithHideFlags("Hidden", activate, 1, {"Transform", "Camera"});
        // Make cannot pass hide flags, so the object is recorded by hand, pointer and ID together,
        // for TearDown to destroy.
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        EXPECT_EQ(activate, gameObject.IsActive());
        EXPECT_EQ(1u, gameObject.GetHideFlags());
        EXPECT_STREQ("Hidden", gameObject.GetName());
        EXPECT_EQ((std::vector<std::string>{"Transform", "Camera"}), ClassNames(gameObject));
    }
    EXPECT_EQ(0u, capture.Count());
}
} // namespace
