/*
 * Tests how a network view stores its fields, joins its manager's lists, tracks player scope and
 * packs the state of the component it observes. One fixture makes bare views without game objects
 * and feeds them hand-built bytes; the other puts views on game objects and swaps its own manager
 * into the manager table first, because views register there. In the state tests one view packs a
 * message, the test steps over the header by hand, and a second view applies the rest. Physics and
 * animation are reached through global slots that these tests fill with local recording objects,
 * so the earlier occupant has to go back before those objects leave scope.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkMessages.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"
#include "Testing/LogCapture.h"
#include "Tools/Serialize/SerializeStream.h"

namespace
{
class NetworkViewTest : public testing::Test
{
protected:
    // Produce looks classes up by their type objects, so the types are initialized before a test
    // makes its first view.
    void SetUp() override { EnsureAllTypesInitialized(); }
    void TearDown() override
    {
        for (Object* object : m_Objects)
            DestroyAndFreeObject(object);
    }

    // The fixture keeps the pointer and frees the view in TearDown. Tests hold only the reference
    // and must not destroy the view themselves.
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
        // The order of writes is the stored layout, so a new serialized field needs its write at
        // the matching place here. The enabled byte is padded by Align before the mode. The view
        // ID is two words, number 7 then kind 1, with no level prefix.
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
        // A new view for each byte order, so values read in the first pass cannot satisfy the
        // checks of the second.
        NetworkView& view = Make();
        view.SetViewID({5, 0, 0}); // the level prefix is not stored
        if (bigEndian)
            ReadSwappedObjectBytes(view, Stored(true));
        else
            ReadObjectBytes(view, Stored(false));
        EXPECT_FALSE(view.GetEnabled());
        EXPECT_EQ(NetworkView::kUnreliable, view.GetStateSynchronization());
        EXPECT_EQ(33, view.GetObserved());
        // The 5 is the prefix set before the read, while 7 and 1 come from the stored words.
        // Reading must therefore fill in number and kind without resetting the prefix.
        EXPECT_EQ((NetworkViewID{5, 7, 1}), view.GetViewID()) << bigEndian;
    }
    NetworkView& view = Make();
    ReadObjectBytes(view, Stored(false));
    const dynamic_array<uint8_t> written = WriteObjectBytes(view);
    const dynamic_array<uint8_t> stored = Stored(false);
    // Comparing whole vectors checks the length as well as each byte, so an extra or missing field
    // fails too, padding included.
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
    // The paths are the serialized field names. A lookup that finds nothing gives a null iterator,
    // so a renamed field fails here.
    EXPECT_FALSE(root.FindByPath("m_GameObject").IsNull());
    EXPECT_FALSE(root.FindByPath("m_Enabled").IsNull());
    EXPECT_STREQ("int", root.FindByPath("m_StateSynchronization").GetType());
    const TypeTreeIterator observed = root.FindByPath("m_Observed");
    EXPECT_STREQ("PPtr<Component>", observed.GetType());
    EXPECT_EQ(12, observed.GetNode().m_ByteSize);
    const TypeTreeIterator viewID = root.FindByPath("m_ViewID");
    EXPECT_STREQ("NetworkViewID", viewID.GetType());
    // Eight bytes are the two unsigned ints checked below, m_ID and m_Type. The level prefix has
    // no part in the stored size.
    EXPECT_EQ(8, viewID.GetNode().m_ByteSize);
    EXPECT_EQ(16u, viewID.GetNode().m_MetaFlag);
    EXPECT_STREQ("unsigned int", root.FindByPath("m_ViewID.m_ID").GetType());
    EXPECT_STREQ("unsigned int", root.FindByPath("m_ViewID.m_Type").GetType());

    NetworkView& checked = Make();
    ASSERT_TRUE(SafeReadObject(stored, checked));
    EXPECT_EQ(33, checked.GetObserved());
    // The prefix is 0 because nothing set one on this view, unlike the 5 in the byte order test.
    EXPECT_EQ((NetworkViewID{0, 7, 1}), checked.GetViewID());
    EXPECT_EQ(NetworkView::kUnreliable, checked.GetStateSynchronization());
}

// Records each instance ID it is asked about, in order, and changes only 33, to 44. Other IDs come
// back as they were, so the empty game object reference stays 0.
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
    // Exactly two entries also show that the view ID's number 7 is never offered for remapping: it
    // is not an object reference.
    EXPECT_EQ((std::vector<int32_t>{0, 33}), remap.seen) << "the game object, then the observed component";
    EXPECT_EQ(44, view.GetObserved());
    EXPECT_EQ((NetworkViewID{0, 7, 1}), view.GetViewID());
}

// Views on game objects, in a manager of their own that sits in the manager table while the test runs.
class NetworkViewLifeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // The table's current manager is remembered so TearDown can put it back. The new one has
        // to be in the table before a test makes a view, since views link to the manager found
        // there.
        m_Previous = GetManagerByIndex(ManagerContext::kNetworkManager);
        m_Manager =
            static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
        m_Manager->Reset();
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Manager);
    }
    void TearDown() override
    {
        // Objects go in reverse order of creation, and before the manager. A test may already have
        // destroyed some of them, which leaves a dangling pointer in m_Created, so the separately
        // kept instance ID is looked up before the pointer is used.
        for (size_t i = m_Created.size(); i-- > 0;)
        {
            if (FindObjectInRegistry(m_CreatedIDs[i]) != nullptr)
                DestroyGameObjectHierarchy(*m_Created[i]);
        }
        DestroyAndFreeObject(m_Manager);
        SetManagerByIndex(ManagerContext::kNetworkManager, m_Previous);
    }

    // The component list is passed on in the order given. Both the pointer and the ID are
    // recorded, at the same index, for the check in TearDown.
    GameObject& MakeObject(std::initializer_list<const char*> components)
    {
        GameObject& gameObject = CreateGameObject("Viewed", components);
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }
    static NetworkView& ViewOf(GameObject& gameObject)
    {
        // The result is dereferenced unchecked, so the object must have been made with a
        // NetworkView.
        return *static_cast<NetworkView*>(gameObject.QueryComponentByType(&TypeOf::NetworkView));
    }
    NetworkView& MakeView() { return ViewOf(MakeObject({"Transform", "NetworkView"})); }

    NetworkManager* m_Manager = nullptr;
    Object* m_Previous = nullptr;
    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
};

TEST_F(NetworkViewLifeTest, ResetObservesTheTransformUnlessALiveComponentIsNamed)
{
    GameObject& gameObject = MakeObject({"Transform", "Projector", "NetworkView"});
    NetworkView& view = ViewOf(gameObject);
    // No Reset is called here: creating the view alone already leaves it observing the Transform.
    EXPECT_EQ(gameObject.QueryTransform()->GetInstanceID(), view.GetObserved());
    const int32_t projector = gameObject.QueryComponentByType(&TypeOf::Projector)->GetInstanceID();
    view.SetObserved(projector);
    view.Reset();
    EXPECT_EQ(projector, view.GetObserved());
    view.SetObserved(987654); // names nothing
    view.Reset();
    EXPECT_EQ(gameObject.QueryTransform()->GetInstanceID(), view.GetObserved());
}

TEST_F(NetworkViewLifeTest, ActivationPicksTheListByTheSynchronisationModeAndDestructionLeavesEveryList)
{
    NetworkView& synced = MakeView();
    NetworkView& quiet = MakeView();
    synced.SetViewID({0, 1, NetworkViewID::kScene});
    quiet.SetViewID({0, 2, NetworkViewID::kScene});
    quiet.SetStateSynchronization(NetworkView::kSynchronizationOff);
    // The list is picked on activation, so the view is switched off and on again after its mode
    // changes. Without this it would still be listed by the mode it was created with.
    quiet.GetGameObject().SetActive(false);
    quiet.GetGameObject().SetActive(true);
    EXPECT_EQ((std::vector<NetworkView*>{&synced}), m_Manager->GetSyncedViews());
    EXPECT_EQ((std::vector<NetworkView*>{&quiet}), m_Manager->GetUnsyncedViews());
    EXPECT_EQ(2u, m_Manager->GetEveryView().size());

    // A deactivated view is still one of every view but can no longer be looked up.
    const NetworkViewID quietID = quiet.GetViewID();
    quiet.GetGameObject().SetActive(false);
    LogCapture log;
    EXPECT_EQ(nullptr, m_Manager->LookupView(quietID));
    EXPECT_TRUE(
        log.Contains("View ID " + quietID.Describe() + " not found during lookup. Strange behaviour may occur"));
    // The lookup still works for the active view, so the failure above comes from quiet's
    // deactivation and not from the manager.
    EXPECT_EQ(&synced, m_Manager->LookupView(synced.GetViewID()));
    EXPECT_EQ(2u, m_Manager->GetEveryView().size());

    // Destruction takes synced out of both lists it was in. The inactive quiet stays in the full
    // list, which shows that deactivation and destruction are handled differently.
    DestroyGameObjectHierarchy(synced.GetGameObject());
    EXPECT_TRUE(m_Manager->GetSyncedViews().empty());
    EXPECT_EQ((std::vector<NetworkView*>{&quiet}), m_Manager->GetEveryView());
}

TEST_F(NetworkViewLifeTest, SceneIDsAreLeftAloneInPlayAndBrokenOnesAreRepairedWithTheNextFreeOne)
{
    // The player always plays, so a new view keeps the ID it was given.
    NetworkView& first = MakeView();
    EXPECT_TRUE(first.GetViewID().IsUnassigned());
    first.SetupSceneViewID();
    EXPECT_TRUE(first.GetViewID().IsUnassigned());
    first.SetViewID({0, 1, NetworkViewID::kScene});
    NetworkView& second = MakeView();
    second.SetViewID({0, 2, NetworkViewID::kScene});
    MakeView().SetViewID({0, 900, NetworkViewID::kAllocated}); // allocated IDs do not count
    // Numbers 1 and 2 are held by first and second, so 3 is the next free scene number.
    EXPECT_EQ((NetworkViewID{0, 3, NetworkViewID::kScene}), m_Manager->NextSceneViewID());

    // One ID as loaded, the ID expected back, and the warning expected with it. A null warning
    // means that nothing at all may be logged.
    struct Case
    {
        NetworkViewID loaded;
        NetworkViewID kept;
        const char* warning;
    };
    // IDs read as level prefix, number, kind, where kind 1 is a scene ID and 0 an allocated one.
    // Number 7 is free and stays. Number 0, the duplicate 2 and the allocated 5 are each replaced
    // by scene number 3, the next one free after 1 and 2.
    const Case cases[] = {
        {{0, 7, 1}, {0, 7, 1}, nullptr},
        {{0, 0, 1}, {0, 3, 1}, "Fixing invalid scene view ID SceneID: 0 Level Prefix: 0"},
        {{0, 2, 1}, {0, 3, 1}, "Fixing invalid scene view ID SceneID: 2 Level Prefix: 0"}, // second's ID
        {{0, 5, 0}, {0, 3, 1}, "Fixing invalid scene view ID AllocatedID: 5"},
    };
    NetworkView& loaded = MakeView();
    for (const Case& each : cases)
    {
        LogCapture log;
        EXPECT_EQ(each.kept, m_Manager->RepairSceneViewID(loaded, each.loaded)) << each.loaded.Describe();
        if (each.warning != nullptr)
            EXPECT_TRUE(log.Contains(each.warning)) << each.warning;
        else
            EXPECT_EQ(0u, log.Count());
    }
    // A view's own ID is no duplicate of itself.
    EXPECT_EQ(second.GetViewID(), m_Manager->RepairSceneViewID(second, second.GetViewID()));
}

TEST_F(NetworkViewLifeTest, ASlotPastTheScopeArrayIsInScopeAndRecorded)
{
    NetworkView& view = MakeView();
    EXPECT_EQ(0u, view.GetScopeCount());
    // A query can change the view: slot 4 on an empty array grows it to 5 entries and marks the
    // last one in scope. Entries 0 to 3 are filled in as out of scope.
    EXPECT_TRUE(view.CheckScope(4));
    EXPECT_EQ(5u, view.GetScopeCount());
    EXPECT_FALSE(view.CheckScope(2)); // grown bits below the slot start out of scope
    view.SetPlayerScope(4, false);
    EXPECT_FALSE(view.CheckScope(4));
    // Past the end, the sent flag answers false, where scope answers true.
    EXPECT_FALSE(view.WasInitialStateSent(9));
    view.MarkInitialStateSent(9, false); // nothing to clear past the array
    EXPECT_FALSE(view.WasInitialStateSent(9));
    view.MarkInitialStateSent(9, true);
    EXPECT_TRUE(view.WasInitialStateSent(9));
    // Setting slot 9 must not mark the slots below it that had no entry before.
    EXPECT_FALSE(view.WasInitialStateSent(8));
}

TEST_F(NetworkViewLifeTest, AnObservedComponentOfNoKnownKindIsReportedAndNotPacked)
{
    GameObject& gameObject = MakeObject({"Transform", "Projector", "NetworkView"});
    NetworkView& view = ViewOf(gameObject);
    view.SetObserved(gameObject.QueryComponentByType(&TypeOf::Projector)->GetInstanceID());
    NetworkBitStream stream;
    LogCapture log;
    EXPECT_FALSE(view.PackState(stream, nullptr, nullptr, 0, kMessageInitialState));
    EXPECT_TRUE(log.Contains("Network View synchronization of  Projector is not supported. Pack the state manually "
                             "from a script."));
    // An ID of 0 means that nothing is observed. This also packs nothing, but it is a normal setup
    // and so gives no message. The log is cleared first so that the count covers only the second
    // call.
    view.SetObserved(0);
    log.Clear();
    EXPECT_FALSE(view.PackState(stream, nullptr, nullptr, 0, kMessageInitialState));
    EXPECT_EQ(0u, log.Count());
}

// A physics module whose one body is a fixed state, and which records the state it is given.
class BodyStatePhysics final : public IPhysics
{
public:
    // The object is ignored, so sender and receiver share one body. What the receiver applies is
    // told apart by landing in `applied`, not in `state`.
    void GetBodyState(Object&, BodyState& out) override { out = state; }
    void SetBodyState(Object&, const BodyState& in) override
    {
        applied = in;
        ++sets;
    }
    scriptrt::ManagedObject* CreateCollisionScriptingObject(const void*) override { return nullptr; }
    // Position, rotation, velocity and angular velocity make 3 + 4 + 3 + 3 = 13 numbers, the count
    // used for the bit total in the test. The rotation has unit length: 0.36 + 0.64 = 1.
    BodyState state{{1, 2, 3}, {0, 0, 0.6f, 0.8f}, {4, 5, 6}, {7, 8, 9}};
    BodyState applied{};
    int sets = 0;
};

TEST_F(NetworkViewLifeTest, RigidBodiesTravelThroughThePhysicsModuleAndTinyDriftsStayUnsent)
{
    BodyStatePhysics physics;
    IPhysics* previous = GetIPhysics();
    SetIPhysics(&physics);
    GameObject& source = MakeObject({"Transform", "Rigidbody", "NetworkView"});
    GameObject& target = MakeObject({"Transform", "Rigidbody", "NetworkView"});
    NetworkView& sender = ViewOf(source);
    NetworkView& receiver = ViewOf(target);
    sender.SetObserved(source.QueryComponentByType(&TypeOf::Rigidbody)->GetInstanceID());
    receiver.SetObserved(target.QueryComponentByType(&TypeOf::Rigidbody)->GetInstanceID());

    NetworkBitStream message;
    // PackState fills this with the values it sent. The test passes it back later as the baseline
    // that the next update is compared with.
    std::vector<uint8_t> recorded;
    EXPECT_TRUE(sender.PackState(message, &recorded, nullptr, 0, kMessageInitialState));
    NetworkViewID viewID;
    // Steps over the marker, time and identifier, 80 bits in all. Reading the view ID next leaves
    // the stream at the first state bit, which is where ApplyStateMessage has to start.
    ASSERT_TRUE(message.SkipBits(8 + 64 + 8));
    ASSERT_TRUE(ReadViewIDBits(message, viewID));
    EXPECT_EQ(sender.GetViewID(), viewID);
    receiver.ApplyStateMessage(message, NetworkMessageInfo{}, kMessageInitialState);
    ASSERT_EQ(1, physics.sets);
    EXPECT_EQ(physics.state.position, physics.applied.position);
    EXPECT_EQ(physics.state.rotation, physics.applied.rotation);
    EXPECT_EQ(physics.state.velocity, physics.applied.velocity);
    EXPECT_EQ(physics.state.angularVelocity, physics.applied.angularVelocity);

    // Moved by half the smallest change that counts: every value is one unchanged bit, nothing to send.
    physics.state.position += Vector3f(0.000005f, 0.000005f, 0.000005f);
    NetworkBitStream update;
    std::vector<uint8_t> next;
    // The stream is filled before the outcome is known, so false means "do not send", not "nothing
    // written": 109 bits are already in it.
    EXPECT_FALSE(
        sender.PackState(update, &next, recorded.data(), static_cast<int32_t>(recorded.size()), kMessageStateUpdate));
    // The header (marker, time, identifier, 16-bit view ID), then one bit for each of the 13 numbers.
    EXPECT_EQ(8u + 64u + 8u + 16u + 13u, update.GetNumberOfBitsUsed());
    // The slot holds a pointer to the local physics object, so the earlier module goes back before
    // the test returns and TearDown destroys the bodies.
    SetIPhysics(previous);
}

// An animation module whose components each have `count` states; it hands out `states` and records what it is given.
class RecordingStateProvider final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetStateCount(Object&) override { return count; }
    // The caller's n is trusted to be within `states`, so a test has to keep `count` equal to the
    // number of states it adds.
    void GetStates(Object&, AnimationStateNetworkRecord* records, int32_t n) override
    {
        for (int32_t i = 0; i < n; ++i)
            records[i] = states[static_cast<size_t>(i)];
    }
    void SetStates(Object&, const AnimationStateNetworkRecord* records, int32_t n) override
    {
        // Copies the records, replacing earlier ones, so they can be checked after the caller's
        // buffer is gone.
        applied.assign(records, records + n);
    }
    int32_t count = 0;
    std::vector<AnimationStateNetworkRecord> states;
    std::vector<AnimationStateNetworkRecord> applied;
};

TEST_F(NetworkViewLifeTest, LegacyAnimationStatesTravelThroughTheModulesProviderAndNoneSendsNothing)
{
    GameObject& source = MakeObject({"Transform", "Animation", "NetworkView"});
    GameObject& target = MakeObject({"Transform", "Animation", "NetworkView"});
    NetworkView& sender = ViewOf(source);
    NetworkView& receiver = ViewOf(target);
    sender.SetObserved(source.QueryComponentByType(&TypeOf::Animation)->GetInstanceID());
    receiver.SetObserved(target.QueryComponentByType(&TypeOf::Animation)->GetInstanceID());

    IAnimationStateNetworkProvider* previous = GetAnimationStateNetworkProvider();
    // With no provider in the slot there are no states to ask for, and packing reports that there
    // is nothing to send.
    SetAnimationStateNetworkProvider(nullptr);
    NetworkBitStream none;
    EXPECT_FALSE(sender.PackState(none, nullptr, nullptr, 0, kMessageInitialState));

    // More states than fit on the stack take the heap; both peers use their own count.
    for (const int32_t count : {2, 200})
    {
        RecordingStateProvider provider;
        provider.count = count;
        // State 3, for example, is enabled with weight 0.75 and time 4.5. All weights and times
        // are exact in binary, so the checks below can compare floats for equality.
        for (int32_t i = 0; i < count; ++i)
            provider.states.push_back({static_cast<uint8_t>(i % 2), 0.25f * float(i % 4), 1.5f + float(i)});
        SetAnimationStateNetworkProvider(&provider);
        // An initial state: delta-compressed against nothing, as a reliable view sends it.
        NetworkBitStream message;
        std::vector<uint8_t> recorded;
        EXPECT_TRUE(sender.PackState(message, &recorded, nullptr, 0, kMessageInitialState));
        // Each state is recorded as one enabled byte and two four-byte floats without padding: 18
        // bytes for 2 states, 1800 for 200.
        EXPECT_EQ(static_cast<size_t>(count) * 9u, recorded.size());
        ASSERT_TRUE(message.SkipBits(8 + 64 + 8));
        NetworkViewID viewID;
        ASSERT_TRUE(ReadViewIDBits(message, viewID));
        receiver.ApplyStateMessage(message, NetworkMessageInfo{}, kMessageInitialState);
        ASSERT_EQ(static_cast<size_t>(count), provider.applied.size());
        for (int32_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(provider.states[i].enabled, provider.applied[i].enabled);
            EXPECT_EQ(provider.states[i].weight, provider.applied[i].weight);
            EXPECT_EQ(provider.states[i].time, provider.applied[i].time);
        }
        // The provider dies at the end of each pass, so the slot is emptied first.
        SetAnimationStateNetworkProvider(nullptr);
    }
    SetAnimationStateNetworkProvider(previous);
}

TEST_F(NetworkViewLifeTest, AViewOutlivesItsManagerAndJoinsTheNextOne)
{
    NetworkView& view = MakeView();
    DestroyAndFreeObject(m_Manager);
    // The new manager is stored in the fixture's member, so TearDown destroys this one and not the
    // one already freed.
    m_Manager =
        static_cast<NetworkManager*>(Object::Produce(&TypeOf::NetworkManager, 0, kMemTest, kCreateObjectDefault));
    SetManagerByIndex(ManagerContext::kNetworkManager, m_Manager);
    // Destroying a manager clears the link in its views. The view does not pick up the new manager
    // until it is activated again.
    EXPECT_EQ(nullptr, view.GetLinkedManager());
    view.GetGameObject().SetActive(false);
    view.GetGameObject().SetActive(true);
    EXPECT_EQ(m_Manager, view.GetLinkedManager());
    // The view was never given a mode, so it has the default reliable one and lands in the synced
    // list.
    EXPECT_EQ((std::vector<NetworkView*>{&view}), m_Manager->GetSyncedViews());
}
} // namespace
