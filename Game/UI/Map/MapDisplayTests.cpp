// The map's display behaviours: a marker entry's zoom threshold, the tile grid over the map's edges,
// the mesh batcher's flush below the 16-bit vertex limit, and the info panel's rows.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/World/MapExtent.h"
#include "Game/UI/Map/MapInfoPanel.h"
#include "Game/UI/Map/MapObjectTestSupport.h"
#include "Game/UI/Map/MapTileSpawner.h"
#include "Game/UI/Map/MapVariantMarker.h"
#include "Game/UI/Map/MeshBatcher.h"
#include "Packages/TextMesh/MeshText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace mapdisplaytests
{
using VantoEngine::GameObject;
using VantoEngine::Vector3;

// Fixture for the map display tests. Its helpers build small scenes in code, and what they create
// is handed to Keep or m_Assets, or hangs under an object that was.
class MapDisplayTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    // Passing false for active gives a holder whose components stay asleep, so a test can fill in
    // their fields first and then call the method it wants to check.
    GameObject* Made(const char* name, bool active = true)
    {
        GameObject* made = Keep(GameObject::New(scriptrt::StringNew(name)));
        made->SetActive(active);
        return made;
    }
    // Makes a child of the parent and puts it at a world position. It is not passed to Keep
    // itself, because it belongs to the parent's hierarchy.
    GameObject* Marker(const char* name, GameObject* parent, Vector3 position)
    {
        GameObject* made = GameObject::New(scriptrt::StringNew(name));
        // Parenting comes before the world position is set, so the marker ends at exactly that
        // position whatever the parent's own transform is.
        made->get_transform()->SetParent(parent->get_transform(), false);
        made->get_transform()->set_position(position);
        return made;
    }
    // An extent whose edges are the given x and z values (asleep: it needs no camera here).
    Game::MapExtent* Extent(float east, float west, float north, float south)
    {
        GameObject* holder = Made("Extent", false);
        auto* extent = holder->AddComponent<Game::MapExtent>();
        extent->eastEdge = Marker("East", holder, {east, 0.0f, 0.0f})->get_transform();
        extent->westEdge = Marker("West", holder, {west, 0.0f, 0.0f})->get_transform();
        extent->northEdge = Marker("North", holder, {0.0f, 0.0f, north})->get_transform();
        extent->southEdge = Marker("South", holder, {0.0f, 0.0f, south})->get_transform();
        return extent;
    }
    // A mesh of that many vertices (positions only).
    VantoEngine::Mesh* MeshOf(int32_t vertices)
    {
        VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
        // A mesh is an asset and not part of a game object's hierarchy, so it is recorded
        // separately here.
        m_Assets.push_back(mesh);
        mesh->set_vertices(scriptrt::NewArray<Vector3>(static_cast<size_t>(vertices)));
        return mesh;
    }
    // Vertex count of the batch at that child index. It relies on each flush adding one child with
    // a MeshFilter under the batcher, in flush order.
    static int32_t BatchVertices(Game::MeshBatcher* batcher, int index)
    {
        VantoEngine::Transform* batch = batcher->get_transform()->GetChild(index);
        return batch->GetComponent<VantoEngine::MeshFilter>()->get_sharedMesh()->get_vertexCount();
    }
};

// The boundary belongs to the hidden side: a threshold of 0.5 shows at 0.4 but hides at 0.5. A
// threshold of 0 means no threshold, so the target keeps whatever active state it had.
TEST_F(MapDisplayTest, AnEntryWithAThresholdHidesAtItAndAboveAndOneWithoutIsNeverChanged)
{
    struct Case
    {
        float threshold;
        float fraction;
        bool startsShown;
        bool shown;
        int32_t state;
    };
    // The three cases with a threshold start in the opposite state, so they pass only if the entry
    // really switches the target. The two without one start once shown and once hidden, and both
    // must stay so, while the entry's own state reads kShown even for the hidden target.
    for (const Case test : {Case{0.5f, 0.4f, false, true, Game::MarkerEntry::kShown},
                            Case{0.5f, 0.5f, true, false, Game::MarkerEntry::kHidden},
                            Case{0.5f, 0.9f, true, false, Game::MarkerEntry::kHidden},
                            Case{0.0f, 0.9f, true, true, Game::MarkerEntry::kShown},
                            Case{0.0f, 0.1f, false, false, Game::MarkerEntry::kShown}})
    {
        GameObject* target = Made("Target", test.startsShown);
        Game::MarkerEntry* entry = Game::MarkerEntry::New(target, test.threshold);
        entry->UpdateVisibility(test.fraction);
        EXPECT_EQ(test.shown, target->get_activeSelf()) << test.threshold << " at " << test.fraction;
        EXPECT_EQ(test.state, entry->GetState()) << test.threshold << " at " << test.fraction;
    }
}

// Two entries share one target, with thresholds 0.5 and 0.2. The lookup must return the one added
// first, and null for an object that has no entry.
TEST_F(MapDisplayTest, AMarkerFindsTheFirstEntryOfATarget)
{
    GameObject* holder = Made("Marker", false);
    auto* marker = holder->AddComponent<Game::MapVariantMarker>();
    marker->entries = scriptrt::List<Game::MarkerEntry*>::New();
    GameObject* first = Made("First");
    Game::MarkerEntry* entry = Game::MarkerEntry::New(first, 0.5f);
    marker->entries->Add(entry);
    marker->entries->Add(Game::MarkerEntry::New(first, 0.2f));
    EXPECT_EQ(entry, marker->FindEntry(first));
    EXPECT_EQ(nullptr, marker->FindEntry(Made("Other")));
}

// The ground reaches over the copies' band beyond the east and west edges and a tile beyond the north
// and south edges, where the cells' bent outlines lie.
TEST_F(MapDisplayTest, TilesCoverTheMapWithItsTwinBandsFromTheEastEndWestwardsAndFromATileSouthNorthwards)
{
    // A partly covered tile counts as a whole one: 95 / 10 = 9.5 gives 10, while 40 / 10 gives
    // exactly 4. A tile size of 0 gives no tiles instead of a division by zero.
    EXPECT_EQ(10, Game::MapTileSpawner::CountFor(95.0f, 10.0f));
    EXPECT_EQ(4, Game::MapTileSpawner::CountFor(40.0f, 10.0f));
    EXPECT_EQ(0, Game::MapTileSpawner::CountFor(40.0f, 0.0f));

    GameObject* holder = Made("Tiles", false);
    auto* spawner = holder->AddComponent<Game::MapTileSpawner>();
    spawner->mapEdges = Extent(47.5f, -47.5f, 20.0f, -20.0f);
    // The margin widens the covered span on both sides: 95 + 2 x 5 = 105 units, which takes 11
    // columns of 10. North to south it is 40 + 2 x 10 = 60 units, so 6 rows.
    spawner->mapEdges->margin = 5.0f;
    spawner->tilePrefab = Made("Tile", false);
    spawner->tileSize = 10.0f;
    // The holder is inactive, so the test calls Start itself once the fields are set.
    spawner->Start();
    VantoEngine::Transform* tiles = holder->get_transform();
    ASSERT_EQ(66, tiles->get_childCount()) << "11 columns over 95 + 2 x 5 by 6 rows over 40 + 2 x 10";
    // Tile positions are centres. The band's east end is 47.5 + 5 = 52.5, and half a tile less is
    // 47.5. The south end is -20 - 10 = -30, and half a tile more is -25.
    const Vector3 first = tiles->GetChild(0)->get_position();
    EXPECT_FLOAT_EQ(47.5f, first.x) << "the first column ends at the band's east end";
    EXPECT_FLOAT_EQ(-25.0f, first.z) << "the first row lies a tile south of the south edge";
    // Children are ordered column by column, so index 5 is the sixth and last row of the first
    // column: -25 + 5 x 10 = 25.
    const Vector3 north = tiles->GetChild(5)->get_position();
    EXPECT_FLOAT_EQ(47.5f, north.x) << "the rows of a column run north";
    EXPECT_FLOAT_EQ(25.0f, north.z) << "the last row lies beyond the north edge";
    // Index 65 is 10 x 6 + 5, the last row of the eleventh column: 47.5 - 10 x 10 = -52.5.
    const Vector3 last = tiles->GetChild(65)->get_position();
    EXPECT_FLOAT_EQ(-52.5f, last.x) << "the last column reaches the band's west end";
    EXPECT_FLOAT_EQ(25.0f, last.z);
}

// Follows the pending vertex total through a full batch, the flush forced by one more mesh, the
// final flush and the clean-up on destruction.
TEST_F(MapDisplayTest, TheBatcherFlushesBeforeABatchWouldReachTheVertexLimit)
{
    GameObject* holder = MeshObject("Batcher");
    auto* batcher = holder->AddComponent<Game::MeshBatcher>();
    // The batcher is the shared instance as soon as the component has been added.
    EXPECT_EQ(batcher, Game::MeshBatcher::GetInstance());
    VantoEngine::Transform* place = Made("Place")->get_transform();
    // 30,000 + 35,534 = 65,534 stays; one vertex more reaches the limit.
    batcher->Add(MeshOf(30000), place);
    batcher->Add(MeshOf(35534), place);
    // No child yet means that both meshes are only queued; a batch object appears at a flush and
    // not at an Add that still fits.
    EXPECT_EQ(0, batcher->get_transform()->get_childCount());
    EXPECT_EQ(65534, batcher->GetVertexTotal());
    // 65,534 + 1 = 65,535 would reach the limit, so the queued meshes are flushed first and this
    // one is queued afterwards.
    batcher->Add(MeshOf(1), place);
    ASSERT_EQ(1, batcher->get_transform()->get_childCount()) << "flushed before the mesh that reaches the limit";
    EXPECT_EQ(65534, BatchVertices(batcher, 0));
    EXPECT_EQ(1, batcher->GetVertexTotal()) << "the next batch starts with that mesh";
    EXPECT_EQ(1u, batcher->GetEntryCount());

    // Finish flushes the single queued vertex as a second batch and disables the component. A
    // second call finds an empty queue and must not add an empty batch.
    batcher->Finish();
    ASSERT_EQ(2, batcher->get_transform()->get_childCount());
    EXPECT_EQ(1, BatchVertices(batcher, 1));
    EXPECT_FALSE(batcher->get_enabled());
    batcher->Finish();
    EXPECT_EQ(2, batcher->get_transform()->get_childCount()) << "nothing left to flush";

    // The combined meshes go with the batcher.
    VantoEngine::Mesh* first =
        batcher->get_transform()->GetChild(0)->GetComponent<VantoEngine::MeshFilter>()->get_sharedMesh();
    // Both meshes are fetched before the destruction, while the batcher can still be asked for its
    // children.
    VantoEngine::Mesh* second =
        batcher->get_transform()->GetChild(1)->GetComponent<VantoEngine::MeshFilter>()->get_sharedMesh();
    // Only the component is destroyed, not its game object, so the meshes must be released by the
    // batcher itself. The shared instance must be cleared too.
    VantoEngine::Object::DestroyImmediate(batcher);
    EXPECT_FALSE(VantoEngine::IsAlive(first));
    EXPECT_FALSE(VantoEngine::IsAlive(second));
    EXPECT_EQ(nullptr, Game::MeshBatcher::GetInstance());
}

// Adds nine rows to a panel with eight, then clears it. The big icon is left null, which ClearRows
// has to tolerate.
TEST_F(MapDisplayTest, AnInfoPanelIgnoresARowBeyondItsRenderersAndClearsThemAll)
{
    constexpr int kRows = 8;
    GameObject* holder = Made("Panel");
    auto* panel = holder->AddComponent<Game::MapInfoPanel>();
    panel->rowIcons = scriptrt::NewArray<VantoEngine::Renderer*>(kRows);
    panel->rowTexts = scriptrt::NewArray<Packages::TextMesh::MeshText*>(kRows);
    panel->rowTopY = 4.0f;
    panel->rowSpacing = 0.5f;
    for (int i = 0; i < kRows; ++i)
    {
        // Icon and text sit on one object, which starts inactive, so a row seen active later was
        // switched on by AddRow.
        GameObject* row = MeshObject(("Row" + std::to_string(i)).c_str(), holder->get_transform());
        row->SetActive(false);
        (*panel->rowIcons)[static_cast<size_t>(i)] = row->GetComponent<VantoEngine::Renderer>();
        (*panel->rowTexts)[static_cast<size_t>(i)] = row->AddComponent<Packages::TextMesh::MeshText>();
    }
    // The bound is inclusive on purpose: i runs from 0 to 8, which makes nine calls for eight
    // rows.
    for (int i = 0; i <= kRows; ++i)
        panel->AddRow(nullptr, scriptrt::StringNew(("row " + std::to_string(i)).c_str()));
    EXPECT_EQ(kRows, panel->GetRowsInUse()) << "the ninth row is ignored";
    // The last row still reads "row 7", so the ignored call did not overwrite it with "row 8".
    EXPECT_EQ("row 7", scriptrt::StringToUTF8((*panel->rowTexts)[7]->get_text()));
    EXPECT_TRUE((*panel->rowIcons)[7]->get_gameObject()->get_activeSelf());
    // Row 7 lies seven spacings below the top: 4.0 - 0.5 x 7 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, (*panel->rowIcons)[7]->get_transform()->get_localPosition().y);
    panel->ClearRows();
    EXPECT_EQ(0, panel->GetRowsInUse());
    EXPECT_FALSE((*panel->rowIcons)[0]->get_gameObject()->get_activeSelf());
    // Each row's icon went onto a material instance of its own, which the test frees.
    for (int i = 0; i < kRows; ++i)
        VantoEngine::Object::DestroyImmediate((*panel->rowIcons)[static_cast<size_t>(i)]->get_material());
}
} // namespace mapdisplaytests
