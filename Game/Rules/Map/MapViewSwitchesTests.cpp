// The map's renderers switched by the camera's zoom (the view options' own and the zoom switch's, hidden
// from the threshold on, the options' never with touch input, neither while switching is off), and the
// copies of objects near the world's east and west edges.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Data/Keys.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/MapExtent.h"
#include "Game/Rules/Map/EdgeClone.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/MapViewOptions.h"
#include "Game/Rules/Map/ZoomRendererSwitch.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Settings/PlayerPrefs.h"

namespace mapviewswitchestests
{
class MapViewSwitchesTest : public screentestsupport::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        Forget();
    }
    void TearDown() override
    {
        DestroyMade();
        Forget();
        ScreenTest::TearDown();
    }
    static void Forget()
    {
        for (const char* key : {Game::Keys::kDepthEffectKey, Game::Keys::kShadowsKey})
            VantoEngine::PlayerPrefs::DeleteKey(scriptrt::StringNew(key));
    }

    VantoEngine::GameObject* Object(const char* name, VantoEngine::GameObject* parent = nullptr)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        if (parent != nullptr)
            made->get_transform()->SetParent(parent->get_transform(), false);
        else
            Keep(made);
        return made;
    }
    // The session's map camera at a zoom distance, on an object that stays asleep.
    Game::MapCameraController* Camera(Game::GameSession* session, float distance)
    {
        VantoEngine::GameObject* holder = Object("Rig");
        holder->SetActive(false);
        auto* camera = holder->AddComponent<Game::MapCameraController>();
        camera->distanceSnapshot = distance;
        session->SetMapCamera(camera);
        return camera;
    }
    // A holder with two renderer children, one of them inactive, woken with the component.
    template <class Switch> Switch* WithRenderers()
    {
        VantoEngine::GameObject* holder = Object("Decorations");
        holder->SetActive(false);
        m_Renderers[0] = Object("Trees", holder)->AddComponent<VantoEngine::MeshRenderer>();
        VantoEngine::GameObject* hidden = Object("Hills", holder);
        m_Renderers[1] = hidden->AddComponent<VantoEngine::MeshRenderer>();
        hidden->SetActive(false);
        auto* made = holder->AddComponent<Switch>();
        made->zoomThreshold = 20.0f;
        holder->SetActive(true);
        return made;
    }
    int EnabledRenderers() const
    {
        return (m_Renderers[0]->get_enabled() ? 1 : 0) + (m_Renderers[1]->get_enabled() ? 1 : 0);
    }

    VantoEngine::Renderer* m_Renderers[2] = {};
};

TEST_F(MapViewSwitchesTest, TheZoomSwitchShowsItsRenderersOnlyNearerThanTheThreshold)
{
    Game::MapCameraController* camera = Camera(Session(true), 10.0f);
    auto* zoomSwitch = WithRenderers<Game::ZoomRendererSwitch>();
    EXPECT_EQ(zoomSwitch, Game::ZoomRendererSwitch::GetInstance());
    struct Step
    {
        float distance;
        int enabled;
    };
    for (const Step& step : {Step{10.0f, 2}, Step{19.99f, 2}, Step{20.0f, 0}, Step{35.0f, 0}, Step{5.0f, 2}})
    {
        camera->distanceSnapshot = step.distance;
        zoomSwitch->Update();
        EXPECT_EQ(step.enabled, EnabledRenderers()) << "at " << step.distance << ", the inactive child's too";
    }
    zoomSwitch->SetSwitching(0);
    EXPECT_EQ(0, EnabledRenderers());
    camera->distanceSnapshot = 5.0f;
    zoomSwitch->Update();
    EXPECT_EQ(0, EnabledRenderers()) << "switching off: the zoom changes nothing";
    zoomSwitch->SetSwitching(1);
    EXPECT_EQ(2, EnabledRenderers());
    VantoEngine::Object::DestroyImmediate(zoomSwitch->get_gameObject());
    EXPECT_FALSE(Game::ZoomRendererSwitch::HasInstance());
}

TEST_F(MapViewSwitchesTest, TheViewOptionsRenderersFollowTheZoomWithTheMouseAndStayOffWithTouch)
{
    for (const bool mouse : {true, false})
    {
        SCOPED_TRACE(mouse ? "mouse" : "touch");
        Game::MapCameraController* camera = Camera(Session(mouse), 30.0f);
        auto* options = WithRenderers<Game::MapViewOptions>();
        EXPECT_EQ(camera, options->cameraController);
        camera->distanceSnapshot = 20.0f;
        options->Update();
        EXPECT_FALSE(options->AreRenderersVisible()) << "at the threshold: hidden";
        camera->distanceSnapshot = 12.0f;
        options->Update();
        EXPECT_TRUE(options->AreRenderersVisible());
        EXPECT_EQ(mouse ? 2 : 0, EnabledRenderers());
        options->SetZoomSwitching(0);
        camera->distanceSnapshot = 40.0f;
        options->Update();
        EXPECT_EQ(0, EnabledRenderers());
        EXPECT_FALSE(options->AreRenderersVisible());
        VantoEngine::Object::DestroyImmediate(options->get_gameObject());
        EXPECT_FALSE(Game::MapViewOptions::HasInstance()) << "the instance goes with it";
        DestroyMade();
    }
}

// The world 100 wide (edges at x = ±50) with a band of 4 inside each edge.
class EdgeCloneTest : public MapViewSwitchesTest
{
protected:
    void SetUp() override
    {
        MapViewSwitchesTest::SetUp();
        VantoEngine::GameObject* holder = Object("Extent");
        holder->SetActive(false);
        auto* extent = holder->AddComponent<Game::MapExtent>();
        extent->margin = 4.0f;
        extent->eastEdge = Marker("East", {50.0f, 0.0f, 0.0f});
        extent->westEdge = Marker("West", {-50.0f, 0.0f, 0.0f});
        extent->northEdge = Marker("North", {0.0f, 0.0f, 30.0f});
        extent->southEdge = Marker("South", {0.0f, 0.0f, -30.0f});
        holder->SetActive(true);
        m_Map = Object("Map");
    }
    VantoEngine::Transform* Marker(const char* name, VantoEngine::Vector3 position)
    {
        VantoEngine::Transform* marker = Object(name)->get_transform();
        marker->set_position(position);
        return marker;
    }
    Game::EdgeClone* Placed(float x)
    {
        VantoEngine::GameObject* placed = Object("Fort", m_Map);
        placed->get_transform()->set_position({x, 1.0f, 7.0f});
        placed->get_transform()->set_localScale({2.0f, 3.0f, 4.0f});
        auto* clone = placed->AddComponent<Game::EdgeClone>();
        clone->Start();
        return clone;
    }
    VantoEngine::GameObject* m_Map = nullptr;
};

TEST_F(EdgeCloneTest, AnObjectWithinTheBandOfAnEdgeIsCopiedOneWorldWidthToTheOtherSide)
{
    struct Case
    {
        float x;
        float cloneX; // NaN: no clone
    };
    const float none = std::nanf("");
    for (const Case& c : {Case{0.0f, none}, Case{46.0f, none}, Case{46.5f, -53.5f}, Case{49.0f, -51.0f},
                          Case{-46.0f, none}, Case{-47.0f, 53.0f}})
    {
        Game::EdgeClone* original = Placed(c.x);
        VantoEngine::GameObject* clone = original->GetClone();
        if (std::isnan(c.cloneX))
        {
            EXPECT_EQ(nullptr, clone) << c.x;
            continue;
        }
        ASSERT_NE(nullptr, clone) << c.x;
        EXPECT_EQ(Game::EdgeClone::kCloneName, scriptrt::StringToUTF8(clone->get_name()));
        VantoEngine::Transform* copy = clone->get_transform();
        EXPECT_EQ(m_Map->get_transform(), copy->get_parent());
        EXPECT_FLOAT_EQ(c.cloneX, copy->get_position().x) << c.x;
        EXPECT_FLOAT_EQ(1.0f, copy->get_position().y);
        EXPECT_FLOAT_EQ(7.0f, copy->get_position().z);
        EXPECT_FLOAT_EQ(3.0f, copy->get_localScale().y);
        // The copy's own component starts and, by its name, copies nothing.
        Game::EdgeClone* copied = clone->GetComponent<Game::EdgeClone>();
        ASSERT_NE(nullptr, copied);
        copied->Start();
        EXPECT_EQ(nullptr, copied->GetClone());
    }
}
} // namespace mapviewswitchestests
