// The detail button on the war window's unit type rows, tapped through the screen driver: it opens the
// player's unit detail of the row's type from either side's rows, and does nothing while its marker
// shows that the player's host keeps no stock of the type.

#include <gtest/gtest.h>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/World/WorldTestSupport.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Testing/WarHudTestSupport.h"
#include "Game/UI/War/ModuleHostPanelButton.h"
#include "Game/UI/War/UnitAmountWindow.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/UnitDetailWindow.h"
#include "Game/UI/War/UnitItem.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace modulehostpanelbuttontests
{
using Game::UnitItem;
using Game::UnitType;

class ModuleHostPanelButtonTest : public warhudtestsupport::WarHudTest
{
protected:
    // Three nations, the second the player's, at war with the first on a fighting front shown in the war
    // window. Besides the infantry every host stocks, the war knows an armour type, added after the hosts
    // were made, that no host keeps a stock of.
    void SetUp() override
    {
        WarHudTest::SetUp();
        MakeWarWorld(3);
        armour = worldtestsupport::NewRecord<UnitType>("armour");
        database->unitTypes->Add(armour);
        StartHudOnWorld();
        wars->battleTypes->Add(StillBattle());
        Game::War* war = wars->StartWar(N(1), N(0), false, true);
        Game::WarFront* front = war->CreateLink(0);
        front->Start();
        while (front->GetState() == wartests::FrontState::Mobilising)
            NextDay();
        Window()->ShowLink(front);
        m_Driver->Frames(2);
        ASSERT_FALSE(Detail()->IsShown());
    }

    Game::WarWindow* Window() const { return dynamic_cast<Game::WarWindow*>(m_Hud.panels->GetWarWindow()); }
    Game::UnitDetailWindow* Detail() const { return Game::UnitDetailWindow::Find(); }

    static UnitItem* ItemOf(Game::UnitDeploymentPanel* panel, const UnitType* type)
    {
        for (int32_t i = 0; panel->items != nullptr && i < panel->items->Count(); ++i)
            if ((*panel->items)[i]->unitType == type)
                return (*panel->items)[i];
        return nullptr;
    }

    UnitType* armour = nullptr;
};

TEST_F(ModuleHostPanelButtonTest, EitherSidesRowOpensThePlayersDetailOfItsTypeAndNotTheAmountWindow)
{
    for (Game::UnitDeploymentPanel* panel : {Window()->firstDeploymentPanel, Window()->secondDeploymentPanel})
    {
        SCOPED_TRACE(panel->showFirstSide ? "first side" : "second side");
        UnitItem* item = ItemOf(panel, infantry);
        ASSERT_NE(nullptr, item);
        ASSERT_NE(nullptr, item->detailButton);
        EXPECT_FALSE(item->detailButton->markerObject->get_activeSelf()) << "the player holds infantry";
        m_Driver->Tap(item->detailButton->get_gameObject());
        ASSERT_TRUE(m_Driver->RunUntil([&] { return Detail()->IsShown(); }, 50, "the unit detail window"));
        ASSERT_NE(nullptr, Detail()->GetStock());
        EXPECT_EQ(N(1)->GetModuleHost()->FindItem(infantry), Detail()->GetStock()) << "the player's own stock";
        EXPECT_FALSE(panel->amountWindow->IsShown()) << "the tap went to the detail button, not the row";
        Detail()->Hide();
        m_Driver->Frames(2);
    }
}

TEST_F(ModuleHostPanelButtonTest, ATypeThePlayersHostKeepsNoStockOfShowsTheMarkerAndItsTapOpensNothing)
{
    UnitItem* item = ItemOf(Window()->firstDeploymentPanel, armour);
    ASSERT_NE(nullptr, item);
    ASSERT_TRUE(item->get_gameObject()->get_activeInHierarchy());
    EXPECT_TRUE(item->detailButton->markerObject->get_activeSelf());
    m_Driver->Tap(item->detailButton->get_gameObject());
    m_Driver->Frames(10);
    EXPECT_FALSE(Detail()->IsShown());
    EXPECT_FALSE(Window()->firstDeploymentPanel->amountWindow->IsShown());
}
// A double tap on the button is one opening of the player's detail of the type, never the row's amount
// window as well; a tap on it while that detail is open leaves the detail as it is. The row's name still
// opens the amount window alone once the detail is closed.
TEST_F(ModuleHostPanelButtonTest, ADoubleTapOpensTheDetailAloneAndATapWhileItIsOpenKeepsIt)
{
    Game::UnitDeploymentPanel* panel = Window()->firstDeploymentPanel;
    UnitItem* item = ItemOf(panel, infantry);
    ASSERT_NE(nullptr, item);
    Game::StockRecord* stock = N(1)->GetModuleHost()->FindItem(infantry);
    m_Driver->DoubleTapAt(m_Driver->ScreenCentre(item->detailButton->get_gameObject()));
    m_Driver->Frames(3);
    ASSERT_TRUE(Detail()->IsShown());
    EXPECT_EQ(stock, Detail()->GetStock());
    EXPECT_FALSE(panel->amountWindow->IsShown());
    EXPECT_TRUE(Window()->IsShown());

    m_Driver->Tap(item->detailButton->get_gameObject());
    m_Driver->Frames(3);
    EXPECT_TRUE(Detail()->IsShown());
    EXPECT_EQ(stock, Detail()->GetStock());
    EXPECT_FALSE(panel->amountWindow->IsShown());

    Detail()->Hide();
    m_Driver->Frames(2);
    m_Driver->Tap(item->nameText->get_gameObject());
    m_Driver->Frames(3);
    EXPECT_TRUE(panel->amountWindow->IsShown());
    EXPECT_FALSE(Detail()->IsShown());
}

// The war window closing between the press on the button and its release (the front ended): the release
// opens neither the detail nor the amount window over the closed window.
TEST_F(ModuleHostPanelButtonTest, AReleaseAfterTheWarWindowClosedOpensNothing)
{
    Game::UnitDeploymentPanel* panel = Window()->firstDeploymentPanel;
    UnitItem* item = ItemOf(panel, infantry);
    ASSERT_NE(nullptr, item);
    const VantoEngine::Vector2 point = m_Driver->ScreenCentre(item->detailButton->get_gameObject());
    m_Driver->PressAt(point);
    Window()->Hide();
    m_Driver->ReleaseAt(point);
    m_Driver->Frames(3);
    EXPECT_FALSE(Window()->IsShown());
    EXPECT_FALSE(Detail()->IsShown());
    EXPECT_FALSE(panel->amountWindow->IsShown());
}

} // namespace modulehostpanelbuttontests
