#include <gtest/gtest.h>

#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/Mesh/dtNavMesh.h"

using namespace navtest;

namespace
{
class dtOffMeshLinks : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(m_Mesh.Insert(HoleTile()), ResultSuccess);
        ASSERT_EQ(m_Mesh.Insert(IslandTile(), &m_IslandTile), ResultSuccess);
    }

    dtNavMesh& Mesh() { return *m_Mesh.mesh; }

    TestMesh m_Mesh;
    dtNavRef m_IslandTile = 0;
};

TEST_F(dtOffMeshLinks, AOneWayLinkLinksItsStartPolygonOnly)
{
    const dtNavRef link = m_Mesh.AddIslandLink(0);
    ASSERT_NE(link, 0u);
    const dtOffMeshLink* record = offMeshLinkByRef(Mesh(), link);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ends[0].polyRef, m_Mesh.HolePoly(2, 1));
    EXPECT_EQ(record->ends[1].polyRef, m_Mesh.IslandPoly());
    EXPECT_TRUE(HasLink(Mesh(), m_Mesh.HolePoly(2, 1), link));
    EXPECT_FALSE(HasLink(Mesh(), m_Mesh.IslandPoly(), link));
    EXPECT_TRUE(HasLink(Mesh(), link, m_Mesh.HolePoly(2, 1)));
    EXPECT_TRUE(HasLink(Mesh(), link, m_Mesh.IslandPoly()));
    EXPECT_EQ(polyFlags(Mesh(), link), 1u);
}

TEST_F(dtOffMeshLinks, ATwoWayLinkLinksBothPolygons)
{
    const dtNavRef link = m_Mesh.AddIslandLink(1);
    EXPECT_TRUE(HasLink(Mesh(), m_Mesh.HolePoly(2, 1), link));
    EXPECT_TRUE(HasLink(Mesh(), m_Mesh.IslandPoly(), link));

    float start[3], end[3];
    ASSERT_EQ(offMeshEndPoints(Mesh(), m_Mesh.HolePoly(2, 1), link, start, end), ResultSuccess);
    EXPECT_EQ(start[0], 9.0f);
    EXPECT_EQ(end[0], 23.0f);
    ASSERT_EQ(offMeshEndPoints(Mesh(), m_Mesh.IslandPoly(), link, start, end), ResultSuccess);
    EXPECT_EQ(start[0], 23.0f);
    EXPECT_EQ(end[0], 9.0f);
    EXPECT_EQ(offMeshEndPoints(Mesh(), m_Mesh.HolePoly(0, 0), link, start, end), ResultFailure);
}

TEST_F(dtOffMeshLinks, RemovingTheEndTileDetachesTheEndAndReinsertingReconnects)
{
    const dtNavRef link = m_Mesh.AddIslandLink(1);
    ASSERT_EQ(eraseTile(Mesh(), m_IslandTile, nullptr, nullptr), ResultSuccess);
    const dtOffMeshLink* record = offMeshLinkByRef(Mesh(), link);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ends[1].polyRef, 0u);
    EXPECT_EQ(record->ends[0].polyRef, m_Mesh.HolePoly(2, 1));
    EXPECT_FALSE(HasLink(Mesh(), link, m_IslandTile));
    int links = 0;
    for (const dtPolyLink* at = polyLinkHead(Mesh(), link); at != nullptr; at = nextLink(Mesh(), *at))
        ++links;
    EXPECT_EQ(links, 1);

    ASSERT_EQ(m_Mesh.Insert(IslandTile()), ResultSuccess);
    record = offMeshLinkByRef(Mesh(), link);
    EXPECT_EQ(record->ends[1].polyRef, m_Mesh.IslandPoly());
    EXPECT_TRUE(HasLink(Mesh(), link, m_Mesh.IslandPoly()));
    EXPECT_TRUE(HasLink(Mesh(), m_Mesh.IslandPoly(), link));
}

TEST_F(dtOffMeshLinks, AnEndBeyondTheLinkRadiusStaysUnconnected)
{
    dtOffMeshLinkParams params{};
    const float start[3] = {9.0f, 0.0f, 5.0f};
    // 1.5 beyond the island's west edge; the mesh snaps within 1.
    const float end[3] = {20.5f, 0.0f, 5.0f};
    dtCopy(params.start, start);
    dtCopy(params.end, end);
    params.costModifier = -1.0f;
    params.direction = 1;
    params.flags = 1;
    const dtNavRef link = addOffMeshLink(Mesh(), params);
    ASSERT_NE(link, 0u);
    const dtOffMeshLink* record = offMeshLinkByRef(Mesh(), link);
    EXPECT_EQ(record->ends[0].polyRef, m_Mesh.HolePoly(2, 1));
    EXPECT_EQ(record->ends[1].polyRef, 0u);
    EXPECT_FALSE(HasLink(Mesh(), m_Mesh.IslandPoly(), link));
}

TEST_F(dtOffMeshLinks, CostFlagsAndRemovalCountChanges)
{
    const uint32_t before = Mesh().changeCount;
    const dtNavRef link = m_Mesh.AddIslandLink();
    EXPECT_EQ(Mesh().changeCount, before + 1);
    EXPECT_EQ(setOffMeshCostModifier(Mesh(), link, -5.0f), ResultSuccess);
    EXPECT_EQ(offMeshLinkByRef(Mesh(), link)->costModifier, -1.0f);
    EXPECT_EQ(setOffMeshCostModifier(Mesh(), link, 3.0f), ResultSuccess);
    EXPECT_EQ(offMeshLinkByRef(Mesh(), link)->costModifier, 3.0f);
    EXPECT_EQ(setOffMeshFlags(Mesh(), link, 0), ResultSuccess);
    EXPECT_EQ(polyFlags(Mesh(), link), 0u);
    EXPECT_EQ(Mesh().changeCount, before + 4);

    ASSERT_EQ(removeOffMeshLink(Mesh(), link), ResultSuccess);
    EXPECT_EQ(Mesh().changeCount, before + 5);
    EXPECT_EQ(offMeshLinkByRef(Mesh(), link), nullptr);
    EXPECT_FALSE(isValidRef(Mesh(), link));
    EXPECT_FALSE(HasLink(Mesh(), m_Mesh.HolePoly(2, 1), link));
    EXPECT_EQ(removeOffMeshLink(Mesh(), link), ResultFailure | ResultInvalidParam);
    EXPECT_EQ(setOffMeshFlags(Mesh(), link, 1), ResultFailure | ResultInvalidParam);
    int32_t id = 0;
    EXPECT_EQ(offMeshUserId(Mesh(), link, &id), ResultFailure | ResultInvalidParam);

    const dtNavRef again = m_Mesh.AddIslandLink();
    EXPECT_EQ(dtRefPolyIndex(again), dtRefPolyIndex(link));
    EXPECT_EQ(dtRefSalt(again), dtRefSalt(link) + 1);
}

TEST_F(dtOffMeshLinks, ASlotReusedPastTheSaltsRangeStillGivesWorkingReferences)
{
    dtNavRef link = 0;
    for (int i = 0; i < 65536; ++i)
    {
        link = m_Mesh.AddIslandLink();
        ASSERT_NE(link, 0u);
        ASSERT_EQ(removeOffMeshLink(Mesh(), link), ResultSuccess) << i;
    }
    link = m_Mesh.AddIslandLink();
    EXPECT_NE(offMeshLinkByRef(Mesh(), link), nullptr);
    EXPECT_TRUE(HasLink(Mesh(), m_Mesh.HolePoly(2, 1), link));
    EXPECT_EQ(removeOffMeshLink(Mesh(), link), ResultSuccess);
}

TEST_F(dtOffMeshLinks, ANeverUsedSlotCannotBeRemoved)
{
    const dtNavRef link = m_Mesh.AddIslandLink();
    // The next slot of the pool has salt 1 and holds no link.
    const dtNavRef unused = dtOffMeshRef(dtRefPolyIndex(link) + 1, 1);
    EXPECT_EQ(removeOffMeshLink(Mesh(), unused), ResultFailure | ResultInvalidParam);
    const dtNavRef second = m_Mesh.AddIslandLink();
    const dtNavRef third = m_Mesh.AddIslandLink();
    EXPECT_NE(dtRefPolyIndex(second), dtRefPolyIndex(third));
}

TEST(dtOffMeshLinksWithoutTiles, AreRefused)
{
    TestMesh mesh;
    EXPECT_EQ(mesh.AddIslandLink(), 0u);
}
} // namespace
