// The spinning marker starts with its rotation vector at a tenth of a degree about the up axis, and the
// engine's frames turn it by that vector each frame.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/UI/Map/MapObjectTestSupport.h"
#include "Game/UI/Map/SpinningMarker.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace spinningmarkertests
{
using SpinningMarkerTest = mapobjecttestsupport::MapObjectTest;

TEST_F(SpinningMarkerTest, ItStartsAtATenthOfADegreeAboutTheUpAxisAndTurnsByItEachFrame)
{
    VantoEngine::GameObject* object = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Marker")));
    auto* marker = object->AddComponent<Game::SpinningMarker>();
    EXPECT_FLOAT_EQ(0.0f, marker->rotation.x);
    EXPECT_FLOAT_EQ(0.1f, marker->rotation.y);
    EXPECT_FLOAT_EQ(0.0f, marker->rotation.z);
    marker->rotation = VantoEngine::Vector3{0.0f, 30.0f, 0.0f};
    m_Updated.push_back(static_cast<NovaBehaviour*>(marker->GetNativePtr()));
    for (int frame = 0; frame < 4; ++frame)
        Frame(0.02);
    const VantoEngine::Vector3 angles = object->get_transform()->get_localEulerAngles();
    EXPECT_NEAR(120.0f, angles.y, 1e-3f) << "four frames of 30 degrees";
    EXPECT_NEAR(0.0f, angles.x, 1e-3f);
    EXPECT_NEAR(0.0f, angles.z, 1e-3f);
}
} // namespace spinningmarkertests
