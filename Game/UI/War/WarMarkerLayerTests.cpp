// The war marker layer on the built map: a wanted nation's marker is its capital label's own, moves to
// a new capital's label, and hides once the nation is no longer wanted or the layer ends.

#include <gtest/gtest.h>

#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/War/WarMarkerLayer.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace warmarkerlayertests
{
class WarMarkerLayerTest : public mapviewtestsupport::MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        BuildMap(false, false, true); // the HUD's panel manager holds the labels
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("WarMarkers"));
        m_Layer = holder->AddComponent<Game::WarMarkerLayer>();
    }
    void TearDown() override
    {
        if (VantoEngine::IsAlive(m_Layer))
            VantoEngine::Object::DestroyImmediate(m_Layer->get_gameObject());
        DestroyMap();
        MapViewTest::TearDown();
    }

    bool Shown(int row, int column) const
    {
        const Game::ProvinceMarker* label = View(row, column)->GetMarker();
        return label != nullptr && label->warMarker->get_gameObject()->get_activeSelf();
    }

    Game::WarMarkerLayer* m_Layer = nullptr;
};

TEST_F(WarMarkerLayerTest, TheMarkerFollowsTheCapitalsLabelAndHidesWhenNoLongerWantedOrTheLayerEnds)
{
    m_Owner->SetCapitalView(View(2, 3));
    ASSERT_NE(nullptr, View(2, 3)->GetMarker());
    m_Layer->SetMarker(m_Owner, true);
    EXPECT_TRUE(Shown(2, 3));
    EXPECT_EQ(View(2, 3)->GetMarker()->warMarker->get_gameObject(), m_Layer->FindMarker(m_Owner));
    EXPECT_NE(nullptr, View(2, 3)->GetMarker()->warMarker->GetMesh()) << "its quad made when first shown";

    m_Owner->SetCapitalView(View(1, 1));
    m_Layer->LateUpdate();
    EXPECT_FALSE(Shown(2, 3)) << "the old capital's label lets go";
    EXPECT_TRUE(Shown(1, 1));

    m_Layer->SetMarker(m_Owner, false);
    EXPECT_FALSE(Shown(1, 1));
    EXPECT_EQ(0, m_Layer->GetMarkerCount());

    m_Layer->SetMarker(m_Owner, true);
    ASSERT_TRUE(Shown(1, 1));
    VantoEngine::Object::DestroyImmediate(m_Layer->get_gameObject());
    EXPECT_FALSE(Shown(1, 1)) << "no marker outlives its layer";
}
} // namespace warmarkerlayertests
