// The map's edges: width and depth, layouts, edge bands, the camera focus crossing an edge and the
// distance across the east-west wrap.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "Game/Model/World/MapExtent.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace mapextenttests
{
using namespace worldtestsupport;
using Game::MapExtent;
using VantoEngine::Vector3;

// Builds extents out of real engine objects. Each one is filled in first and activated last, so a
// test starts with Awake already done.
class MapExtentTest : public WorldEngineTest
{
protected:
    // Nothing reads the Nation component here; the marker is the transform of the object that
    // holds it.
    VantoEngine::Transform* Marker(const char* name, Vector3 position)
    {
        NovaBehaviour& holder = Make(Game::Nation::StaticClass(), false, name);
        VantoEngine::Transform* transform =
            static_cast<VantoEngine::NovaBehaviour*>(holder.GetInstance())->get_transform();
        transform->set_position(position);
        return transform;
    }

    static VantoEngine::Material* NewMaterial()
    {
        return static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(::Material::CreateMaterial(nullptr, 0)));
    }

    // East and west at ±eastX, north and south at ±northZ, three layout anchors; awake. Drawn: with a
    // mesh renderer beside it and a pointer and a touch material.
    MapExtent* Extent(float eastX, float westX, float northZ, float margin = 1.0f, bool drawn = false)
    {
        NovaBehaviour& native = Make(MapExtent::StaticClass(), false, "Extent");
        auto* extent = static_cast<MapExtent*>(native.GetInstance());
        if (drawn)
        {
            // The renderer has to be there before activation, because Awake looks for it once.
            EngineString error;
            EXPECT_NE(nullptr, AddComponentInternal(native.GetGameObject(), 23, &error)) << error.c_str();
            extent->pointerMaterial = NewMaterial();
            extent->touchMaterial = NewMaterial();
        }
        extent->margin = margin;
        extent->eastEdge = Marker("East", {eastX, 0.0f, 0.0f});
        extent->westEdge = Marker("West", {westX, 0.0f, 0.0f});
        extent->northEdge = Marker("North", {0.0f, 0.0f, northZ});
        extent->southEdge = Marker("South", {0.0f, 0.0f, -northZ});
        // The anchor at index i lies at z = 10 × (i + 1), which the layout test relies on.
        extent->layoutAnchors = scriptrt::List<VantoEngine::Transform*>::New();
        for (float z : {10.0f, 20.0f, 30.0f})
            extent->layoutAnchors->Add(Marker("Anchor", {0.0f, 0.0f, z}));
        // Awake runs on activation and reads the markers for the half diagonal, so the fields
        // above must be set by now.
        native.GetGameObject().Activate();
        return extent;
    }
};

TEST_F(MapExtentTest, WidthAndDepthAddTheMarkersAbsolutePositions)
{
    MapExtent* extent = Extent(50.0f, -50.0f, 30.0f);
    EXPECT_EQ(extent, MapExtent::GetInstance());
    EXPECT_EQ(100.0f, extent->GetWidth());
    EXPECT_EQ(60.0f, extent->GetDepth());
    EXPECT_EQ(-50.0f, extent->GetMinEdgeX());
    EXPECT_FLOAT_EQ(std::sqrt(50.0f * 50.0f + 30.0f * 30.0f), extent->GetHalfDiagonal());
    // Both markers at x = 50 are no distance apart, yet the sum is 50 + 50 = 100.
    EXPECT_EQ(100.0f, Extent(50.0f, 50.0f, 30.0f)->GetWidth()) << "absolute values";
}

TEST_F(MapExtentTest, TheEdgesRendererTakesThePointerMaterialWithoutATouchSession)
{
    MapExtent* extent = Extent(50.0f, -50.0f, 30.0f, 1.0f, true);
    ASSERT_NE(nullptr, extent->edgeRenderer);
    EXPECT_EQ(extent->pointerMaterial, extent->edgeRenderer->get_sharedMaterial());
    EXPECT_EQ(nullptr, Extent(50.0f, -50.0f, 30.0f)->edgeRenderer) << "nothing drawn, nothing set";
    // Materials made from code stay until destroyed.
    VantoEngine::Object::DestroyImmediate(extent->pointerMaterial);
    VantoEngine::Object::DestroyImmediate(extent->touchMaterial);
}

TEST_F(MapExtentTest, SelectLayoutClampsToTheAnchorsAndMovesTheNorthEdge)
{
    MapExtent* extent = Extent(50.0f, -50.0f, 30.0f);
    struct Case
    {
        int32_t asked;
        int32_t selected;
    };
    // The north marker starts at z = 30 and each case lands on another anchor than the one before,
    // so a move that did not happen shows up in z: 10, then 30, then 20.
    for (const Case& test : {Case{-3, 0}, Case{99, 2}, Case{1, 1}})
    {
        extent->SelectLayout(test.asked);
        EXPECT_EQ(test.selected, extent->GetLayoutIndex());
        EXPECT_EQ(10.0f * static_cast<float>(test.selected + 1), extent->northEdge->get_position().z);
    }
}

TEST_F(MapExtentTest, WithOneAnchorEveryLayoutIsThatAnchor)
{
    MapExtent* extent = Extent(50.0f, -50.0f, 30.0f);
    extent->layoutAnchors = scriptrt::List<VantoEngine::Transform*>::New();
    extent->layoutAnchors->Add(Marker("Only", {0.0f, 0.0f, 7.0f}));
    // With a count of 1 the upper bound is 0. The index is only compared, never added to, so the
    // extreme values cannot overflow.
    for (int32_t asked : {INT32_MIN, -1, 0, 1, INT32_MAX})
    {
        extent->SelectLayout(asked);
        EXPECT_EQ(0, extent->GetLayoutIndex()) << asked;
        EXPECT_EQ(7.0f, extent->northEdge->get_position().z) << asked;
    }
}

TEST_F(MapExtentTest, AtTheExactEdgesTheWrapJoinsBothSides)
{
    MapExtent* extent = Extent(50.0f, -50.0f, 30.0f, 1.0f);
    struct Case
    {
        Vector3 from;
        Vector3 to;
        float distance;
    };
    // In the last case the straight way is 98 and the wrap 1 + 1 = 2, so dx is 2 and dz is 4:
    // about 4.47.
    const Case cases[] = {
        {{50.0f, 0.0f, 0.0f}, {-50.0f, 0.0f, 0.0f}, 0.0f}, // the two edges are one line
        {{0.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 0.0f}, 50.0f},  // half the width: both ways equal
        {{0.0f, 0.0f, 0.0f}, {-50.0f, 0.0f, 0.0f}, 50.0f},
        {{49.0f, 0.0f, 3.0f}, {-49.0f, 0.0f, -1.0f}, std::sqrt(2.0f * 2.0f + 4.0f * 4.0f)},
    };
    for (const Case& test : cases)
    {
        EXPECT_FLOAT_EQ(test.distance, extent->GetWrappedDistance(test.from, test.to)) << test.from.x;
        EXPECT_FLOAT_EQ(test.distance, extent->GetWrappedDistance(test.to, test.from)) << test.from.x;
    }

    // A focus exactly on the edge is still inside the band; only past it does the camera wrap.
    EXPECT_EQ(MapExtent::Wrap::None, extent->TrackFocus(49.5f));
    EXPECT_EQ(MapExtent::Wrap::None, extent->TrackFocus(50.0f));
    EXPECT_EQ(MapExtent::NearEast, extent->cameraZone);
    // The next float above 50 is the smallest step that counts as beyond.
    EXPECT_EQ(MapExtent::Wrap::AcrossEast, extent->TrackFocus(std::nextafter(50.0f, 51.0f)));
    // Coming from beyond the east edge into the west band, as after a jump, is no crossing; it
    // sets up the one below.
    EXPECT_EQ(MapExtent::Wrap::None, extent->TrackFocus(-50.0f));
    EXPECT_EQ(MapExtent::NearWest, extent->cameraZone);
    EXPECT_EQ(MapExtent::Wrap::AcrossWest, extent->TrackFocus(std::nextafter(-50.0f, -51.0f)));
}

TEST_F(MapExtentTest, TheCameraWrapsOnceWhenItsFocusCrossesAnEdgeFromTheBand)
{
    MapExtent* extent = Extent(50.0f, -50.0f, 30.0f, 2.0f);
    using Wrap = MapExtent::Wrap;
    struct Step
    {
        float focusX;
        int32_t zone;
        Wrap wrap;
    };
    // The steps share one extent, so their order matters. With a margin of 2 the east band runs
    // from above 48 to 50. The step to 52 stays beyond and must not wrap again, the one from 0 to
    // 55 skips the band, and -49 enters the west band so that -50.5 can wrap.
    const Step steps[] = {
        {0.0f, MapExtent::Inside, Wrap::None},
        {49.0f, MapExtent::NearEast, Wrap::None},
        {51.0f, MapExtent::BeyondEast, Wrap::AcrossEast},
        {52.0f, MapExtent::BeyondEast, Wrap::None},
        {0.0f, MapExtent::Inside, Wrap::None},
        {55.0f, MapExtent::BeyondEast, Wrap::None},
        {-49.0f, MapExtent::NearWest, Wrap::None},
        {-50.5f, MapExtent::BeyondWest, Wrap::AcrossWest},
        {-60.0f, MapExtent::BeyondWest, Wrap::None},
    };
    for (const Step& step : steps)
    {
        EXPECT_EQ(step.wrap, extent->TrackFocus(step.focusX)) << step.focusX;
        EXPECT_EQ(step.zone, extent->cameraZone) << step.focusX;
    }
}

TEST_F(MapExtentTest, DistancesRunThroughTheEastAndWestEdgesOnAGeneratedWorld)
{
    const Game::WorldDescription world = Game::WorldGenerator::TinyFixture();
    Game::WorldIndex* index = BuildGeneratedWorld(world);
    MapExtent* extent = Extent(Game::GeneratedEastEdgeX(world), -Game::GeneratedEastEdgeX(world),
                               Game::GeneratedNorthEdgeZ(world), 0.75f);
    const auto& views = index->GetMapModeController()->GetViews();
    // With fewer than three columns, cell (1, 0) would be the last of its row or absent, not an
    // inner cell.
    ASSERT_GE(world.width, 3);
    const auto at = [&](int32_t x, int32_t y)
    {
        for (Game::ProvinceView* view : views)
            if (view->gridColumn == x && view->gridRow == y)
                return view;
        // The cast gives both returns the same type, which the lambda's deduced return type needs.
        // Null means no view has that cell; the lines below dereference the result, so the cells
        // they ask for must exist.
        return static_cast<Game::ProvinceView*>(nullptr);
    };
    // Cells a quarter cell west on even rows and east on odd ones, rows kGeneratedRowDepth apart.
    const Vector3 westmost = at(0, 0)->GetAnchorPosition();
    const Vector3 eastmost = at(world.width - 1, 0)->GetAnchorPosition();
    // Columns lie one unit apart. In row 0 the first cell is 0.25 from the west edge and the last
    // 0.75 from the east edge, so the wrap is 0.25 + 0.75 = 1.
    EXPECT_FLOAT_EQ(1.0f, extent->GetWrappedDistance(westmost, eastmost)) << "one cell across the wrap";
    EXPECT_FLOAT_EQ(1.0f, extent->GetWrappedDistance(eastmost, westmost));
    EXPECT_FLOAT_EQ(1.0f, extent->GetWrappedDistance(westmost, at(1, 0)->GetAnchorPosition()));
    const Vector3 eastBelow = at(world.width - 1, 1)->GetAnchorPosition();
    // Row 1 is shifted east, so its last cell lies 0.25 from the east edge: 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ(std::hypot(0.5f, Game::kGeneratedRowDepth), extent->GetWrappedDistance(westmost, eastBelow))
        << "half a cell across the wrap, one row down";

    // The edge bands: the first column's west cell is in the west band, the last column's east cell in
    // the east band, the cells between in neither.
    EXPECT_EQ(2, extent->GetEdgeBand(*at(0, 0)));
    // In row 1 the last cell's centre is 0.25 from the edge, well within the margin of 0.75; in
    // row 0 it would lie right on the band's line.
    EXPECT_EQ(1, extent->GetEdgeBand(*at(world.width - 1, 1)));
    EXPECT_EQ(0, extent->GetEdgeBand(*at(1, 0)));
}
} // namespace mapextenttests
