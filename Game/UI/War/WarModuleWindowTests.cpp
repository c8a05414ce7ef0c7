// The army's window: its assembly from prefab lists (null entries, the first marker layer, no
// inactive-state panel) and, built in the HUD, its switch between the active and inactive panels and
// the war markers the module host's flush sets through the screen hook.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/WarModuleHost.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/WarMarkerLayer.h"
#include "Game/UI/War/WarModuleWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace warmodulewindowtests
{
using Game::ArmyModule;
using Game::WarMarkerLayer;
using Game::WarModulePanel;
using Game::WarModuleWindow;

// Two ways to a window: Assembled makes a bare one and calls InstantiatePrefabs directly, so a
// test picks the prefabs and decides when ApplyActive runs, while Built takes the one the HUD made
// and started. The player's nation is N(1) at the start of the tests.
class WarModuleWindowTest : public warhudtestsupport::WarHudTest
{
protected:
    // An asleep prefab named `name` carrying a panel of the role, or a marker layer.
    static VantoEngine::GameObject* PanelPrefab(const char* name, int32_t role)
    {
        VantoEngine::GameObject* prefab = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        // Asleep, so that a clone seen awake was woken by InstantiatePrefabs.
        prefab->SetActive(false);
        prefab->AddComponent<WarModulePanel>()->role = role;
        return prefab;
    }
    static VantoEngine::GameObject* LayerPrefab(const char* name)
    {
        VantoEngine::GameObject* prefab = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        prefab->SetActive(false);
        prefab->AddComponent<WarMarkerLayer>();
        return prefab;
    }

    // A window of its own (not the HUD's), its first list instantiated under it.
    WarModuleWindow* Assembled(std::initializer_list<VantoEngine::GameObject*> prefabs)
    {
        VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew("Assembled"));
        auto* window = holder->AddComponent<WarModuleWindow>();
        // The field starts null and no scene fills it here, so the list is made by hand.
        window->firstPrefabs = scriptrt::List<VantoEngine::GameObject*>::New();
        for (VantoEngine::GameObject* prefab : prefabs)
            window->firstPrefabs->Add(prefab);
        window->InstantiatePrefabs(holder->get_transform(), window->firstPrefabs);
        return window;
    }

    // The object's name tells which prefab a picked part came from; a clone carries its prefab's
    // name with "(Clone)" after it.
    static std::string NameOf(Game::NationComponent* panel)
    {
        return scriptrt::StringToUTF8(panel->get_gameObject()->get_name());
    }

    WarModuleWindow* Built() const { return dynamic_cast<WarModuleWindow*>(m_Hud.panels->GetWarModuleWindow()); }
    // Goes by the fixed nation N(1), not by the session's present player, so it still gives the
    // first army after a test has changed the player's nation.
    ArmyModule* PlayerArmy() const { return ArmyModule::Of(N(1)->GetKind24Module()); }
};

TEST_F(WarModuleWindowTest, WithoutAnInactiveStatePanelTheVisibilitiesStayAsTheyAre)
{
    StartWorldWithHud();
    WarModuleWindow* window =
        Assembled({PanelPrefab("A", WarModulePanel::kPlain), PanelPrefab("B", WarModulePanel::kAlwaysShown)});
    ASSERT_EQ(2, window->subPanels->Count());
    // With no such panel ApplyActive returns before its loop. Panel A is put to sleep by hand
    // first, so the pass with true is the telling one: the loop would have woken it.
    ASSERT_EQ(nullptr, window->inactivePanel);
    (*window->subPanels)[0]->get_gameObject()->SetActive(false);
    for (bool active : {true, false})
    {
        window->ApplyActive(active);
        EXPECT_FALSE((*window->subPanels)[0]->get_gameObject()->get_activeSelf()) << active;
        EXPECT_TRUE((*window->subPanels)[1]->get_gameObject()->get_activeSelf()) << active;
    }
}

TEST_F(WarModuleWindowTest, ANullPrefabIsSkippedAndTheFirstInstanceOfEachKindWins)
{
    StartWorldWithHud();
    WarModuleWindow* window =
        Assembled({nullptr, LayerPrefab("FirstLayer"), PanelPrefab("FirstInactive", WarModulePanel::kInactiveState),
                   PanelPrefab("Plain", WarModulePanel::kPlain), LayerPrefab("SecondLayer"),
                   PanelPrefab("SecondInactive", WarModulePanel::kInactiveState)});
    // The null takes no index, so the list reads 0 FirstLayer, 1 FirstInactive, 2 Plain, 3
    // SecondLayer, 4 SecondInactive; the indices below count on this order.
    ASSERT_EQ(5, window->subPanels->Count()) << "the null entry made nothing";
    ASSERT_NE(nullptr, window->markerLayer);
    EXPECT_EQ("FirstLayer(Clone)", NameOf(window->markerLayer));
    ASSERT_NE(nullptr, window->inactivePanel);
    EXPECT_EQ("FirstInactive(Clone)", NameOf(window->inactivePanel));

    window->ApplyActive(false);
    EXPECT_TRUE(window->inactivePanel->get_gameObject()->get_activeSelf());
    EXPECT_FALSE((*window->subPanels)[2]->get_gameObject()->get_activeSelf()) << "the plain panel";
    // Only the picked panel has the special part; a second one of the same role is switched like a
    // plain panel and so hides when the army is inactive.
    EXPECT_FALSE((*window->subPanels)[4]->get_gameObject()->get_activeSelf()) << "the second inactive panel";
    EXPECT_TRUE(window->markerLayer->get_gameObject()->get_activeSelf()) << "the marker layer is left alone";
    window->ApplyActive(true);
    EXPECT_FALSE(window->inactivePanel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE((*window->subPanels)[2]->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(window->markerLayer->get_gameObject()->get_activeSelf());
}

TEST_F(WarModuleWindowTest, TheBuiltWindowStartsHiddenAndFollowsTheArmysChangeEvent)
{
    MakeWarWorld(2);
    // Set before the HUD starts, so that the window's OnStart finds an active army and the first
    // checks test the start, not the event.
    PlayerArmy()->SetActive(true);
    StartHudOnWorld();
    WarModuleWindow* window = Built();
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(window->IsShown());
    ASSERT_NE(nullptr, window->inactivePanel);
    ASSERT_NE(nullptr, window->markerLayer) << "the built layer";
    Game::NationComponent* army = (*window->subPanels)[0];
    ASSERT_EQ("ArmyPanel(Clone)", NameOf(army));
    // activeSelf leaves the parents out of account, so the switch can be checked although the
    // window itself is hidden.
    EXPECT_TRUE(army->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(window->inactivePanel->get_gameObject()->get_activeSelf());

    // Nothing is called on the window here: the change has to reach it through the handler it
    // added in OnStart.
    PlayerArmy()->SetActive(false);
    EXPECT_FALSE(army->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(window->inactivePanel->get_gameObject()->get_activeSelf());
}

TEST_F(WarModuleWindowTest, AWindowDestroyedAfterThePlayerChangedNationNoLongerHearsItsFirstArmy)
{
    MakeWarWorld(2);
    StartHudOnWorld();
    WarModuleWindow* window = Built();
    ASSERT_NE(nullptr, window);
    // From now on the window's own lookup of the player's army would give N(0)'s, so the handler
    // can be removed only through the army stored at start.
    Game::GameSession::GetCurrent()->SetPlayerNation(N(0));
    VantoEngine::Object::DestroyImmediate(window->get_gameObject());
    // The state is set both ways, so it changes at least once whatever it was before; a handler
    // left behind would then be called for the destroyed window.
    PlayerArmy()->SetActive(true); // the army the window subscribed to at start
    PlayerArmy()->SetActive(false);
    EXPECT_FALSE(VantoEngine::IsAlive(window));
}

// The layer's wanted nations; what the marks look like on the capitals' labels is the map's tests'.
TEST_F(WarModuleWindowTest, TheMarkersFollowTheHostsFlush)
{
    StartWorldWithHud();
    WarMarkerLayer* layer = Built()->markerLayer;
    ASSERT_NE(nullptr, layer);
    // The host is made by hand, so that the test itself queues nations and decides when they are
    // flushed.
    NovaBehaviour& native = Make(Game::WarModuleHost::StaticClass(), false, "WarModuleHost");
    auto* host = static_cast<Game::WarModuleHost*>(native.GetInstance());
    EXPECT_EQ(0, layer->GetMarkerCount());

    PlayerArmy()->SetActive(true);
    // One nation with an active army and one without go into the same flush, so the flush must
    // tell them apart and not mark whatever is pending.
    ArmyModule::Of(N(0)->GetKind24Module())->SetActive(false);
    host->AddPending(N(1));
    host->AddPending(N(0));
    host->FlushPending();
    EXPECT_TRUE(layer->IsWanted(N(1)));
    EXPECT_FALSE(layer->IsWanted(N(0)));
    EXPECT_EQ(1, layer->GetMarkerCount());

    // The layer keys its markers by nation, so flushing the same active nation again sets its
    // entry anew and the count stays at 1.
    host->AddPending(N(1));
    host->FlushPending();
    EXPECT_EQ(1, layer->GetMarkerCount()) << "a wanted marker is made once";

    PlayerArmy()->SetActive(false);
    // The army's change alone is not what is tested; the nation is queued again so that the flush
    // reads its new state and takes the marker back.
    host->AddPending(N(1));
    host->FlushPending();
    EXPECT_FALSE(layer->IsWanted(N(1)));
    EXPECT_EQ(0, layer->GetMarkerCount()) << "the last marker gone";
}
} // namespace warmodulewindowtests
