// A map-mode badge: its detail object shows below the zoom threshold in force (the touch one with touch
// input, taken from the session at set-up), and its own object is switched only when it differs.
#include <gtest/gtest.h>

#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapModeBadge.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace mapmodebadgetests
{
class MapModeBadgeTest : public screentestsupport::ScreenTest
{
protected:
    Game::MapModeBadge* Badge()
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Badge")));
        auto* badge = holder->AddComponent<Game::MapModeBadge>();
        badge->detailObject = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Detail")));
        badge->zoomThreshold = 0.5f;
        badge->touchZoomThreshold = 0.25f;
        return badge;
    }
};

TEST_F(MapModeBadgeTest, TheDetailShowsBelowTheThresholdOfTheInputInForce)
{
    struct Case
    {
        bool touch;
        float zoom;
        bool detailShown;
    };
    const Case cases[] = {{false, 0.49f, true}, {false, 0.5f, false}, {true, 0.24f, true}, {true, 0.3f, false}};
    for (const Case& c : cases)
    {
        Session(!c.touch);
        Game::MapModeBadge* badge = Badge();
        badge->Initialize(nullptr);
        EXPECT_EQ(c.touch, badge->touchInput);
        badge->OnZoomChanged(c.zoom);
        EXPECT_EQ(c.detailShown, badge->detailObject->get_activeSelf()) << "touch " << c.touch << ", zoom " << c.zoom;
    }
}

TEST_F(MapModeBadgeTest, ShowingAndHidingSwitchTheBadgesOwnObject)
{
    Game::MapModeBadge* badge = Badge();
    badge->SetShown(false);
    EXPECT_FALSE(badge->get_gameObject()->get_activeSelf());
    badge->SetShown(false);
    EXPECT_FALSE(badge->get_gameObject()->get_activeSelf());
    badge->SetShown(true);
    EXPECT_TRUE(badge->get_gameObject()->get_activeSelf());
    EXPECT_EQ(nullptr, badge->GetOwner());
}
} // namespace mapmodebadgetests
