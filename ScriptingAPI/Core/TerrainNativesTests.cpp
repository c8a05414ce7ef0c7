// The terrain through the API against the engine's native: a script finds the scene's terrain and sets its detail
// density, which the engine clamps into 0..1.

#include <gtest/gtest.h>

#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Terrain/Terrain.h"
#include "ScriptingAPI/Core/Terrain.h"
#include "ScriptingAPI/ScriptingApiEngineTestSupport.h"

namespace terrainnativestests
{
class TerrainNativesTest : public scriptingapitests::ScriptingApiEngineTest
{
protected:
    TerrainNativesTest() : ScriptingApiEngineTest("TerrainNativesTests.dll") {}
};

TEST_F(TerrainNativesTest, AScriptFindsTheTerrainAndItsDensityIsClamped)
{
    GameObject& gameObject = CreateGameObject("Terrain", {"Transform", "Terrain"});
    Track(gameObject);
    auto& terrain = *static_cast<::Terrain*>(gameObject.QueryComponentByType(&TypeOf::Terrain));
    VantoEngine::Terrain* found = VantoEngine::Object::FindObjectOfType<VantoEngine::Terrain>();
    ASSERT_NE(nullptr, found);
    for (const auto& [set, stored] : {std::pair{0.0f, 0.0f}, {1.0f, 1.0f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.5f, 0.5f}})
    {
        found->set_detailObjectDensity(set);
        EXPECT_EQ(stored, terrain.GetDetailObjectDensity()) << set;
    }
}
} // namespace terrainnativestests
