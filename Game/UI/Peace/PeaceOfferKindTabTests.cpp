// A peace tab's start-up in a scenario that switches help off (the scenario restricting notifications):
// a tab marked to hide there is hidden, every other one shown; in other scenarios nothing changes.

#include "Game/Model/Session/GameSessionTestSupport.h"
#include "Game/UI/Peace/PeaceOfferKindTab.h"

namespace peaceofferkindtabtests
{
using Game::PeaceOfferKindTab;

class PeaceOfferKindTabTest : public gamesessiontests::GameSessionTest
{
};

TEST_F(PeaceOfferKindTabTest, AScenarioWithoutHelpHidesOnlyTheTabsMarkedToHideThere)
{
    struct Case
    {
        bool withoutHelp;
        bool hideThere;
        bool shown;
    };
    MakeSceneFlow();
    Game::GameSession* session = MakeSession();
    Frame();
    ASSERT_TRUE(session->IsStartUpComplete());
    Game::ScenarioDefinition* scenario = session->GetCurrentScenario();
    ASSERT_NE(nullptr, scenario);
    for (const Case& c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}})
    {
        scenario->restrictsNotifications = c.withoutHelp;
        NovaBehaviour& native = Make(PeaceOfferKindTab::StaticClass(), false, "Tab");
        auto* tab = Instance<PeaceOfferKindTab>(native);
        tab->hideInNoHelpScenario = c.hideThere;
        native.GetGameObject().Activate();
        Frame();
        EXPECT_EQ(c.shown, tab->get_gameObject()->get_activeSelf())
            << "without help " << c.withoutHelp << ", hide there " << c.hideThere;
    }
}
} // namespace peaceofferkindtabtests
