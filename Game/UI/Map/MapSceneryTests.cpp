// The built map's scenery: the tile grid over the builder's extent and the camera's view rectangle fed
// to the province material as the camera moves.

#include <gtest/gtest.h>

#include "Game/UI/Map/MapTileSpawner.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Map/ViewRectMaterialFeeder.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace mapscenerytests
{
using VantoEngine::Vector3;
using VantoEngine::Vector4;

class MapSceneryTest : public mapviewtestsupport::MapViewTest
{
protected:
    void TearDown() override
    {
        DestroyMap();
        if (VantoEngine::IsAlive(m_Material))
            VantoEngine::Object::DestroyImmediate(m_Material);
        MapViewTest::TearDown();
    }

    Vector4 ViewRect() const { return m_Material->GetVector(scriptrt::StringNew(Game::MapNames::kViewRectProperty)); }

    // The map drawn with a material without a shader, standing in for the province material: it keeps
    // what is set on it.
    void BuildSceneryMap()
    {
        m_Material =
            static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(::Material::CreateMaterial(nullptr, 0)));
        BuildMap(false, false, false, m_Material);
    }

    VantoEngine::Material* m_Material = nullptr;
};

TEST_F(MapSceneryTest, TheTileGridCoversTheBuiltExtentAndItsTwinBands)
{
    BuildSceneryMap();
    // The grid is 16 by 10 units, its twin band half its width; a tile spans four cells of 2 units.
    Game::MapTileSpawner* tiles = m_Map.tiles;
    EXPECT_FLOAT_EQ(8.0f, tiles->tileSize);
    EXPECT_FLOAT_EQ(8.0f, m_Map.extent->margin);
    VantoEngine::Transform* grid = tiles->get_transform();
    ASSERT_EQ(16, grid->get_childCount()) << "four columns over 8 + 16 + 8, four rows over 8 + 10 + 8";
    const Vector3 first = grid->GetChild(0)->get_position();
    EXPECT_FLOAT_EQ(12.0f, first.x);
    EXPECT_FLOAT_EQ(-9.0f, first.z);
    const Vector3 last = grid->GetChild(15)->get_position();
    EXPECT_FLOAT_EQ(-12.0f, last.x);
    EXPECT_FLOAT_EQ(15.0f, last.z);
}

TEST_F(MapSceneryTest, TheViewRectangleOnTheProvinceMaterialFollowsTheCameraInMapFractions)
{
    BuildSceneryMap();
    LookAt({0.0f, 0.0f, 0.0f});
    const Vector4 centred = ViewRect();
    const Vector4 fed = m_Map.viewFeeder->GetLastVector();
    EXPECT_EQ(fed.x, centred.x);
    EXPECT_EQ(fed.w, centred.w);
    EXPECT_LT(centred.x, centred.z) << "the bottom-left corner lies west of the top-right one";
    EXPECT_FLOAT_EQ(VantoEngine::Mathf::Lerp(20.0f, 0.0f, Camera()->GetZoomFraction()),
                    m_Material->GetFloat(scriptrt::StringNew(Game::MapNames::kViewZoomProperty)));

    // Two units east on a map 16 units wide move both corners by an eighth of it.
    LookAt({2.0f, 0.0f, 0.0f});
    const Vector4 moved = ViewRect();
    EXPECT_NEAR(centred.x + 0.125f, moved.x, 1e-4f);
    EXPECT_NEAR(centred.z + 0.125f, moved.z, 1e-4f);
    EXPECT_NEAR(centred.y, moved.y, 1e-4f) << "no move north or south";
    EXPECT_NEAR(centred.w, moved.w, 1e-4f);
}
} // namespace mapscenerytests
