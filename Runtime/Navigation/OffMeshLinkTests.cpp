/*
 * Runs off-mesh links, the navigation manager and crowd agents together against small test meshes.
 * The fixture gives each test a fresh manager, builds game objects and links, and remembers their
 * instance ids for the clean-up. A test typically loads data, makes a link, calls the manager's
 * Update so that the link is placed, and then compares the link's state with the mesh's own record
 * of it. Later tests move, disable, destroy or unload a link while an agent is crossing it. The
 * stored-form test stands apart and needs no fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Runtime/Navigation/Crowd/dtCrowd.h"
#include "Runtime/Navigation/Mesh/dtNavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/TestData/NavMeshDataTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectStreamTestSupport.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// The navigation manager and the message handler are process-wide, so SetUp replaces them and
// TearDown puts a usable state back. Objects are tracked by instance id rather than by pointer.
class OffMeshLinkTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        // Remembered before the manager is destroyed. TearDown then creates a new manager if there
        // was one, not the same instance with its old contents.
        m_HadManager = GetNavMeshManager() != nullptr;
        DestroyNavMeshManager();
        CreateNavMeshManager();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        // Stands between Initialize and ResolveCallbacks: the handler is set up from the type
        // registry first, and callbacks are resolved last, once the agent class has been
        // initialized.
        NavMeshAgent::InitializeClass();
        handler.ResolveCallbacks();
    }
    void TearDown() override
    {
        // Newest first: MakeLink creates start, end and holder in that order, so the link on the
        // holder goes before the transforms it refers to.
        for (auto it = m_Created.rbegin(); it != m_Created.rend(); ++it)
            DestroyObjectWithChecks(FindObjectInRegistry(*it));
        // The manager goes after the objects, because links being destroyed still take themselves
        // out of its list and its mesh.
        DestroyNavMeshManager();
        if (m_HadManager)
            CreateNavMeshManager();
        ResetMessageHandlerForTests();
    }

    GameObject& MakeGameObject(const Vector3f& position)
    {
        GameObject& gameObject = CreateGameObject("thing", {"Transform"});
        // A test that destroys such an object itself must take its id out again, or TearDown would
        // look up an object that is gone.
        m_Created.push_back(gameObject.GetInstanceID());
        gameObject.QueryTransform()->SetPosition(position);
        return gameObject;
    }
    // A link from the square's east edge to the island.
    OffMeshLink& MakeLink()
    {
        // The creation order start, end, holder fixes the places in m_Created: for a test's first
        // link the end object is at index 1. Another call overwrites m_Start and m_End, which then
        // belong to the newest link.
        m_Start = MakeGameObject(Vector3f(9.0f, 0.0f, 5.0f)).QueryTransform();
        m_End = MakeGameObject(Vector3f(23.0f, 0.0f, 5.0f)).QueryTransform();
        GameObject& holder = MakeGameObject(Vector3f(0.0f, 0.0f, 0.0f));
        auto& link = *static_cast<OffMeshLink*>(AddComponentInternal(holder, TypeOf::OffMeshLink.persistentTypeID));
        // The setters mark the link for a rebuild, so it reaches the mesh with the manager's next
        // Update and not here.
        link.SetStart(m_Start);
        link.SetEnd(m_End);
        return link;
    }
    static NavMeshManager& Manager() { return *GetNavMeshManager(); }
    // Looks the reference up in the current mesh, so data must be loaded. The tests rely on null
    // for a reference whose link has left the mesh.
    static const dtOffMeshLink* Record(dtNavRef link) { return offMeshLinkByRef(*Manager().GetMesh(), link); }

    // Outlives the links, which leave the mesh when they are destroyed.
    std::unique_ptr<NavMeshData> m_Data;
    Transform* m_Start = nullptr;
    Transform* m_End = nullptr;
    std::vector<int32_t> m_Created;
    bool m_HadManager = false;
};

// Each case makes its own link and checks the mesh record field by field; the link is disabled
// before the next case begins.
TEST_F(OffMeshLinkTest, ALinkEntersTheMeshWithItsSettingsExceptOnAreaOne)
{
    m_Data = navtest::SquareAndIslandData();
    ASSERT_EQ(1, Manager().LoadData(*m_Data));
    struct Case
    {
        int32_t area;
        bool bidirectional;
        bool activated;
        float cost;
    };
    const Case kCases[] = {
        {0, true, true, -1.0f},
        {3, false, true, 2.5f},
        {4, true, false, 1.0f},
        {1, true, true, -1.0f},
    };
    for (const Case& c : kCases)
    {
        OffMeshLink& link = MakeLink();
        link.SetArea(c.area);
        link.SetBidirectional(c.bidirectional);
        link.SetActivated(c.activated);
        link.SetCostOverride(c.cost);
        Manager().Update(0.0f);
        // For area 1 this holds whatever the flag is; for the other areas the update must have
        // cleared it.
        EXPECT_FALSE(link.NeedsRebuild() && c.area != 1) << c.area;
        if (c.area == 1)
        {
            EXPECT_EQ(0u, link.GetLink()) << "area 1 gets no mesh link";
            // Disabled here too, since the count after the loop expects an empty list.
            link.SetEnabled(false);
            continue;
        }
        ASSERT_NE(0u, link.GetLink()) << c.area;
        const dtOffMeshLink& record = *Record(link.GetLink());
        EXPECT_EQ(link.GetInstanceID(), record.userId);
        EXPECT_EQ(c.bidirectional ? 1u : 0u, record.direction);
        // An activated link carries the bit of its area, so area 3 gives 1 << 3 = 8. The
        // deactivated link in area 4 has a record too, but with flags 0.
        EXPECT_EQ(c.activated ? 1u << c.area : 0u, record.flags) << c.area;
        EXPECT_EQ(static_cast<uint16_t>(c.area), record.area);
        EXPECT_FLOAT_EQ(c.cost, record.costModifier);
        EXPECT_FLOAT_EQ(navtest::Params().linkRadius, link.GetRadius());
        EXPECT_FLOAT_EQ(23.0f, link.GetEndPosition().x);
        // Disabled, the link leaves the mesh and the list.
        const dtNavRef ref = link.GetLink();
        // The reference was copied beforehand, because disabling resets GetLink to 0 and the old
        // value is needed to show that the record is gone.
        link.SetEnabled(false);
        EXPECT_EQ(0u, link.GetLink());
        EXPECT_EQ(nullptr, Record(ref));
    }
    // The four links still exist as components; being disabled is enough to leave the manager's
    // list.
    EXPECT_EQ(0u, Manager().GetOffMeshLinkCount());
}

// Distances are measured from where the end was placed in the mesh, with a radius of 1.
TEST_F(OffMeshLinkTest, ALinkFollowsAnEndOnlyOnceItMovedFartherThanTheRadius)
{
    m_Data = navtest::SquareAndIslandData();
    ASSERT_EQ(1, Manager().LoadData(*m_Data));
    OffMeshLink& link = MakeLink();
    Manager().Update(0.0f);
    const dtNavRef placed = link.GetLink();
    ASSERT_NE(0u, placed);
    ASSERT_FLOAT_EQ(1.0f, link.GetRadius());

    // 5.9 is 0.9 away from the placed 5.0, so the link keeps its reference.
    m_End->SetPosition(Vector3f(23.0f, 0.0f, 5.9f));
    Manager().Update(0.0f);
    EXPECT_EQ(placed, link.GetLink()) << "within the radius";
    // 6.5 is only 0.6 from the previous position but 1.5 from the placed 5.0. The rebuild
    // therefore shows that small moves add up against the placed position.
    m_End->SetPosition(Vector3f(23.0f, 0.0f, 6.5f));
    Manager().Update(0.0f);
    EXPECT_NE(placed, link.GetLink());
    EXPECT_EQ(nullptr, Record(placed));
    EXPECT_FLOAT_EQ(6.5f, link.GetEndPosition().z);

    // Without auto update a move is not followed; an explicit rebuild request is.
    const dtNavRef moved = link.GetLink();
    link.SetAutoUpdatePositions(false);
    // 2.5 away from the placed 6.5, well beyond the radius, so that only the switched-off auto
    // update can hold the link back.
    m_End->SetPosition(Vector3f(23.0f, 0.0f, 4.0f));
    Manager().Update(0.0f);
    EXPECT_EQ(moved, link.GetLink());
    link.SetNeedsRebuild();
    Manager().Update(0.0f);
    EXPECT_NE(moved, link.GetLink());
    EXPECT_FLOAT_EQ(4.0f, link.GetEndPosition().z);

    // An end object that is gone has not moved: the link stays as placed.
    link.SetAutoUpdatePositions(true);
    const dtNavRef kept = link.GetLink();
    DestroyObjectWithChecks(&m_End->GetGameObject());
    // Index 1 is the end object, the second one MakeLink created. Its id has to go because
    // TearDown destroys whatever is still listed.
    m_Created.erase(m_Created.begin() + 1);
    Manager().Update(0.0f);
    EXPECT_EQ(kept, link.GetLink());
}

// Covers a link that exists before there is a mesh, then one whose mesh is taken away and loaded
// again.
TEST_F(OffMeshLinkTest, ALinkWithoutDataEntersTheMeshOnceDataLoadsAndAgainAfterAReload)
{
    OffMeshLink& link = MakeLink();
    Manager().Update(0.0f);
    EXPECT_EQ(0u, link.GetLink());
    // Rebuilt without a mesh the link keeps its end objects' positions.
    link.RebuildLink();
    EXPECT_EQ(0u, link.GetLink());
    EXPECT_FLOAT_EQ(9.0f, link.GetStartPosition().x);
    EXPECT_FLOAT_EQ(23.0f, link.GetEndPosition().x);
    EXPECT_FALSE(link.NeedsRebuild());

    m_Data = navtest::SquareAndIslandData();
    ASSERT_EQ(1, Manager().LoadData(*m_Data));
    // The direct rebuild cleared the flag, so it is set again for the next update to place the
    // link.
    link.SetNeedsRebuild();
    Manager().Update(0.0f);
    ASSERT_NE(0u, link.GetLink());

    // The last surface gone, the link loses its mesh link and takes a new one with the next data.
    Manager().UnloadSurface(1);
    EXPECT_EQ(0u, link.GetLink());
    ASSERT_EQ(1, Manager().LoadData(*m_Data));
    // No rebuild is requested this time: losing the mesh link through the unload must be enough
    // for the link to come back.
    Manager().Update(0.0f);
    EXPECT_NE(0u, link.GetLink());
}

// The rebuild gives the link a new reference in the middle of a crossing, and the agent has to be
// moved over to it.
TEST_F(OffMeshLinkTest, AnAgentCrossingALinkThatIsRebuiltFollowsTheNewLinkToTheIsland)
{
    m_Data = navtest::SquareAndIslandData();
    ASSERT_EQ(1, Manager().LoadData(*m_Data));
    OffMeshLink& link = MakeLink();
    Manager().Update(0.0f);
    ASSERT_NE(0u, link.GetLink());
    GameObject& walker = MakeGameObject(Vector3f(7.5f, 0.0f, 5.0f));
    auto& agent = *static_cast<NavMeshAgent*>(AddComponentInternal(walker, TypeOf::NavMeshAgent.persistentTypeID));
    ASSERT_NE(-1, agent.GetCrowdHandle());
    // Beyond the link's end at x 23, so the path from the square has to lead over the link.
    const float island[3] = {24.0f, 0.0f, 5.0f};
    ASSERT_TRUE(Manager().GetCrowd()->RequestMoveTarget(agent.GetCrowdHandle(), island));
    const float dt = 1.0f / 30.0f;
    int frame = 0;
    // At most 300 frames of 1/30 second, which is 10 simulated seconds; the assertion after the
    // loop tells arrival from running out of frames.
    for (; frame < 300 && agent.GetCurrentOffMeshLink() == 0; ++frame)
        Manager().Update(dt);
    ASSERT_EQ(link.GetLink(), agent.GetCurrentOffMeshLink()) << "on the link after " << frame << " frames";

    const dtNavRef old = link.GetLink();
    // 1.5 from the placed end, more than the radius of 1, so the next update rebuilds the link.
    m_End->SetPosition(Vector3f(23.0f, 0.0f, 6.5f));
    Manager().Update(dt);
    EXPECT_NE(old, link.GetLink());
    EXPECT_EQ(link.GetLink(), agent.GetCurrentOffMeshLink()) << "the crossing follows the new reference";
    for (frame = 0; frame < 300 && agent.GetCurrentOffMeshLink() != 0; ++frame)
        Manager().Update(dt);
    EXPECT_EQ(0u, agent.GetCurrentOffMeshLink());
    EXPECT_GT(walker.QueryTransform()->GetPosition().x, 21.9f) << "the crossing ended on the island";
    // The setter takes the reference as given, even one that the rebuild has already replaced.
    agent.SetCurrentOffMeshLink(old);
    EXPECT_EQ(old, agent.GetCurrentOffMeshLink());
}

// Unlike a rebuild, disabling leaves no new reference to follow: the agent keeps the old one until
// it has landed.
TEST_F(OffMeshLinkTest, ALinkDisabledUnderACrossingAgentLetsItFinishTheCrossing)
{
    m_Data = navtest::SquareAndIslandData();
    ASSERT_EQ(1, Manager().LoadData(*m_Data));
    OffMeshLink& link = MakeLink();
    Manager().Update(0.0f);
    GameObject& walker = MakeGameObject(Vector3f(7.5f, 0.0f, 5.0f));
    auto& agent = *static_cast<NavMeshAgent*>(AddComponentInternal(walker, TypeOf::NavMeshAgent.persistentTypeID));
    const float island[3] = {24.0f, 0.0f, 5.0f};
    ASSERT_TRUE(Manager().GetCrowd()->RequestMoveTarget(agent.GetCrowdHandle(), island));
    const float dt = 1.0f / 30.0f;
    for (int frame = 0; frame < 300 && agent.GetCurrentOffMeshLink() == 0; ++frame)
        Manager().Update(dt);
    ASSERT_NE(0u, agent.GetCurrentOffMeshLink());
    const dtNavRef crossed = agent.GetCurrentOffMeshLink();
    link.SetEnabled(false);
    EXPECT_EQ(nullptr, Record(crossed));
    for (int frame = 0; frame < 300 && agent.GetCurrentOffMeshLink() != 0; ++frame)
    {
        Manager().Update(dt);
        // In each frame the agent holds either the reference it started with or none, never a
        // third value.
        ASSERT_TRUE(agent.GetCurrentOffMeshLink() == 0 || agent.GetCurrentOffMeshLink() == crossed) << frame;
    }
    EXPECT_EQ(0u, agent.GetCurrentOffMeshLink());
    EXPECT_GT(walker.QueryTransform()->GetPosition().x, 21.9f);
}

// Uses bare objects without a game object or a manager, as only the stored fields matter. The
// start is never set, so it must read back as null.
TEST(OffMeshLinkFields, TheStoredFormRoundTrips)
{
    OffMeshLink written(kMemTest);
    written.SetCostOverride(3.0f);
    written.SetArea(5);
    written.SetBidirectional(false);
    written.SetActivated(false);
    written.SetAutoUpdatePositions(false);
    const dynamic_array<uint8_t> bytes = WriteObjectBytes(written);
    OffMeshLink read(kMemTest);
    ReadObjectBytes(read, bytes);
    EXPECT_FLOAT_EQ(3.0f, read.GetCostOverride());
    EXPECT_EQ(5, read.GetArea());
    EXPECT_FALSE(read.GetBidirectional());
    EXPECT_FALSE(read.GetActivated());
    EXPECT_FALSE(read.GetAutoUpdatePositions());
    EXPECT_EQ(nullptr, read.GetStart());
}
} // namespace

// Destroying the component lets the agent finish its crossing, while unloading the surface ends
// the crossing at once.
TEST_F(OffMeshLinkTest, ALinkDestroyedOrUnloadedUnderACrossingAgentLeavesItNoStaleLink)
{
    m_Data = navtest::SquareAndIslandData();
    ASSERT_EQ(1, Manager().LoadData(*m_Data));
    OffMeshLink& first = MakeLink();
    // Switched off and on twice before the frame: listed once, put into the mesh once.
    for (int i = 0; i < 2; ++i)
    {
        first.SetEnabled(false);
        first.SetEnabled(true);
    }
    EXPECT_EQ(1u, Manager().GetOffMeshLinkCount());
    Manager().Update(0.0f);
    ASSERT_NE(0u, first.GetLink());
    GameObject& walker = MakeGameObject(Vector3f(7.5f, 0.0f, 5.0f));
    auto& agent = *static_cast<NavMeshAgent*>(AddComponentInternal(walker, TypeOf::NavMeshAgent.persistentTypeID));
    const float island[3] = {24.0f, 0.0f, 5.0f};
    const float dt = 1.0f / 30.0f;
    // A failed ASSERT in here returns from the lambda only, and the test goes on after the call.
    // The crowd handle is read anew per call, so the lambda still works after the agent was
    // switched off and on.
    auto crossToTheLink = [&]
    {
        ASSERT_TRUE(Manager().GetCrowd()->RequestMoveTarget(agent.GetCrowdHandle(), island));
        for (int frame = 0; frame < 300 && agent.GetCurrentOffMeshLink() == 0; ++frame)
            Manager().Update(dt);
        ASSERT_NE(0u, agent.GetCurrentOffMeshLink());
    };
    crossToTheLink();
    // Taken before the destruction, as the link may not be touched afterwards. Its holder stays in
    // m_Created and is left to TearDown.
    const int32_t firstId = first.GetInstanceID();
    DestroyObjectWithChecks(&first);
    EXPECT_EQ(nullptr, FindObjectInRegistry(firstId));
    EXPECT_EQ(0u, Manager().GetOffMeshLinkCount());
    for (int frame = 0; frame < 300 && agent.GetCurrentOffMeshLink() != 0; ++frame)
        Manager().Update(dt);
    EXPECT_EQ(0u, agent.GetCurrentOffMeshLink()) << "the crossing of a destroyed link's component ends";
    EXPECT_GT(walker.QueryTransform()->GetPosition().x, 21.9f);

    // Back to the square for a second crossing, with the agent switched off and on so that it
    // starts afresh from there.
    walker.QueryTransform()->SetPosition(Vector3f(7.5f, 0.0f, 5.0f));
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    OffMeshLink& second = MakeLink();
    Manager().Update(0.0f);
    crossToTheLink();
    Manager().UnloadSurface(1);
    EXPECT_EQ(0u, second.GetLink());
    // Checked before any further Update: the unload itself must clear the agent's reference.
    EXPECT_EQ(0u, agent.GetCurrentOffMeshLink());
    Manager().Update(dt);
    ASSERT_EQ(1, Manager().LoadData(*m_Data));
    Manager().Update(dt);
    EXPECT_NE(nullptr, Record(second.GetLink())) << "the link is back with the data";
    EXPECT_EQ(0u, agent.GetCurrentOffMeshLink()) << "the re-created agent starts off every link";
}
