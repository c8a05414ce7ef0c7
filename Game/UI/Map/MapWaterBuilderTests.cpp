// The map's sea as the builder makes it: water tiles on the water layer covering the area, each drawing the water
// material and finding the sea's controller and mirror when it starts; the controller at the given detail.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterMirrorRenderer.h"
#include "Game/Map/Water/WaterPatch.h"
#include "Game/Map/Water/WaterTestSupport.h"
#include "Game/Map/Water/WaterVertexWaveSwitch.h"
#include "Game/UI/Map/MapWaterBuilder.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace mapwaterbuildertests
{
class MapWaterBuilderTest : public watertestsupport::WaterTest
{
};

// Builds two areas, checks the root while it still sleeps, then wakes it and gathers the tiles'
// outer edges to compare with the area.
TEST_F(MapWaterBuilderTest, TheSeasTilesCoverTheAreaOnTheWaterLayerAndFindTheirWater)
{
    RecordControllerScript();
    VantoEngine::Material* material = WaterMaterial();
    struct Case
    {
        int32_t detail;
        Game::Authoring::SeaArea area;
        int32_t tiles;
    };
    // The first area is 16 by 10 at tile size 4: 4 columns, and 2.5 rounded up to 3 rows. The
    // second is 18 by 2 at size 8: 2.25 becomes 3 columns, and a quarter of a tile still needs 1
    // row.
    for (const Case& c : {Case{0, {-8.0f, 8.0f, -5.0f, 5.0f, 4.0f, -0.025f}, 4 * 3},
                          Case{2, {-9.0f, 9.0f, -1.0f, 1.0f, 8.0f, 0.0f}, 3 * 1}})
    {
        const Game::Authoring::SeaObjects sea = Game::Authoring::BuildSea(c.area, material, c.detail);
        // Mesh and sea are handed to the fixture before the first ASSERT, which would leave the
        // test body at once.
        m_Assets.push_back(sea.tileMesh);
        Keep(sea.sea);
        EXPECT_EQ(c.tiles, sea.tiles);
        EXPECT_EQ(Game::WaterNames::kWaterLayer, sea.sea->get_layer());
        EXPECT_NEAR(c.area.height, sea.sea->get_transform()->get_position().y, 1e-6f);
        auto* controller = sea.sea->GetComponent<Game::WaterMaterialController>();
        ASSERT_TRUE(VantoEngine::IsAlive(controller));
        EXPECT_EQ(c.detail, static_cast<int32_t>(controller->detail));
        EXPECT_EQ(material, controller->waterMaterial);
        EXPECT_TRUE(VantoEngine::IsAlive(sea.sea->GetComponent<Game::WaterMirrorRenderer>()));
        EXPECT_TRUE(VantoEngine::IsAlive(sea.sea->GetComponent<Game::WaterVertexWaveSwitch>()));
        sea.sea->SetActive(true);
        VantoEngine::Transform* seaTransform = sea.sea->get_transform();
        // The water components sit on the sea itself, so its children are the tiles alone, even
        // after waking.
        ASSERT_EQ(c.tiles, seaTransform->get_childCount());
        // Start values beyond either area, so the first tile replaces all four.
        float west = 1e9f, east = -1e9f, south = 1e9f, north = -1e9f;
        for (int32_t i = 0; i < seaTransform->get_childCount(); ++i)
        {
            VantoEngine::Transform* tile = seaTransform->GetChild(i);
            EXPECT_EQ(Game::WaterNames::kWaterLayer, tile->get_gameObject()->get_layer());
            EXPECT_EQ(material, tile->GetComponent<VantoEngine::Renderer>()->get_sharedMaterial());
            auto* patch = tile->GetComponent<Game::WaterPatch>();
            ASSERT_TRUE(VantoEngine::IsAlive(patch));
            // Called by hand, as the test runs no frames; the patch has to find the controller of
            // its own parent sea.
            patch->Start();
            EXPECT_EQ(controller, patch->controller);
            const VantoEngine::Vector3 at = tile->get_localPosition();
            // Local positions serve as map positions here because the sea is moved only in height.
            west = std::min(west, at.x - c.area.tileSize / 2.0f);
            east = std::max(east, at.x + c.area.tileSize / 2.0f);
            south = std::min(south, at.z - c.area.tileSize / 2.0f);
            north = std::max(north, at.z + c.area.tileSize / 2.0f);
        }
        // West and south must match, since the grid starts there; east and north may overshoot. In
        // the first case the rows end at 7, past the area's 5.
        EXPECT_NEAR(c.area.westX, west, 1e-4f);
        EXPECT_GE(east, c.area.eastX);
        EXPECT_NEAR(c.area.southZ, south, 1e-4f);
        EXPECT_GE(north, c.area.northZ);
    }
}
} // namespace mapwaterbuildertests
