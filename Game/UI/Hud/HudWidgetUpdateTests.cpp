// A HUD widget whose concrete class has its own Update hears it from the engine's behaviour manager once
// it is copied from a sleeping prefab and woken: the step that ran none is the screen driver's, which
// updates a fixed list of classes by hand, not the engine.

#include <gtest/gtest.h>

#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Hud/HudWidget.h"
#include "Packages/WidgetKit/KitTools.h"
#include "Testing/BehaviourFrame.h"

namespace hudwidgetupdatetests
{
using VantoEngine::GameObject;

class HudWidgetUpdateProbe final : public Game::HudWidget
{
    SCRIPTRT_MANAGED_CLASS(HudWidgetUpdateProbe)
public:
    void Update() { ++updates; }
    int32_t updates = 0;
};

class HudWidgetUpdateTest : public screentestsupport::ScreenTest
{
};

TEST_F(HudWidgetUpdateTest, ACopyOfASleepingPrefabHearsTheUpdateItsSubclassRegisters)
{
    GameObject* prefab = Keep(GameObject::New(scriptrt::StringNew("Prefab")));
    prefab->SetActive(false);
    prefab->AddComponent<HudWidgetUpdateProbe>();
    GameObject* anchor = Keep(GameObject::New(scriptrt::StringNew("Anchor")));

    GameObject* copy = WidgetKit::KitTools::AddChild(anchor, prefab);
    auto* widget = copy->GetComponent<HudWidgetUpdateProbe>();
    ASSERT_NE(nullptr, widget);
    EXPECT_FALSE(copy->get_activeSelf()) << "the copy sleeps as its prefab does";
    GetBehaviourManager().Update();
    EXPECT_EQ(0, widget->updates) << "asleep";

    copy->SetActive(true);
    GetBehaviourManager().Update();
    GetBehaviourManager().Update();
    EXPECT_EQ(2, widget->updates);
    EXPECT_EQ(0, prefab->GetComponent<HudWidgetUpdateProbe>()->updates) << "the prefab itself still sleeps";

    copy->SetActive(false);
    GetBehaviourManager().Update();
    EXPECT_EQ(2, widget->updates) << "put back to sleep";
}

SCRIPTRT_CLASS(HudWidgetUpdateProbe, "Game.dll", "GameTests", "HudWidgetUpdateProbe", Game::HudWidget)
{
    c.AddMethod<&HudWidgetUpdateProbe::Update>("Update");
}
} // namespace hudwidgetupdatetests
