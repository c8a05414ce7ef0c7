// The bloc income on the HUD's bloc button over the bloc screens' world: the player's income whatever
// the map focuses, the focused nation's when the label is not for the player, and 0 for a player in no
// bloc or a member that does not lead.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/BlocIncome.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/Blocs/BlocIncomeLabel.h"
#include "Game/UI/Blocs/BlocScreenTestSupport.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace blocincomelabeltests
{
using screentestsupport::Utf8;

class BlocIncomeLabelTest : public blocscreentestsupport::BlocScreenTest
{
protected:
    Game::BlocIncomeLabel* Label() const
    {
        VantoEngine::GameObject* button = Game::Testing::ScreenDriver::Find("BlocButton");
        return button != nullptr ? button->GetComponentInChildren<Game::BlocIncomeLabel>(true) : nullptr;
    }
    std::string Shown() const { return Utf8(Label()->label->get_text()); }
    // The world's frames step only the behaviours listed: the label joins them.
    void StepLabel()
    {
        ASSERT_NE(nullptr, Label()) << "on the HUD's bloc button";
        m_Updated.push_back(static_cast<NovaBehaviour*>(Label()->GetNativePtr()));
    }
    void Focus(Game::Nation* nation)
    {
        if (m_Camera == nullptr)
        {
            m_Camera = static_cast<Game::MapCameraController*>(
                MakeBehaviour(Game::MapCameraController::StaticClass(), "Camera").GetInstance());
            Game::GameSession::GetCurrent()->SetMapCamera(m_Camera);
        }
        // The camera focuses the owner of the province view it selected.
        m_Camera->selectedView = nation != nullptr ? nation->GetProvinceViews()[0] : nullptr;
    }

    Game::MapCameraController* m_Camera = nullptr;
};

TEST_F(BlocIncomeLabelTest, TheLabelShowsThePlayersIncomeWhateverIsFocusedAndTheFocusedNationsWhenNotForThePlayer)
{
    StartBlocWorld();
    Game::BlocLeadership* leadership = Game::BlocLeadership::OfNation(N(1));
    ASSERT_NE(nullptr, leadership);
    // The leader drawn only to itself contributes half its economy of 2000.
    blocs->contributionFactor = 0.5f;
    Game::IntValueModule::Of(N(1)->GetStateSet()->GetEconomyModule())->Value = 2000;
    leadership->BeginLeading(true);
    leadership->SetAttraction(leadership, 1.0f);
    StepLabel();
    const int32_t income = Game::GetBlocIncomeOf(N(1));
    ASSERT_GT(income, 0) << "the leader's leadership brings an income";
    Focus(N(0));
    m_Driver->Frames(2);
    EXPECT_EQ(std::to_string(income), Shown()) << "the player's, though another nation is focused";

    Label()->forPlayer = false;
    m_Driver->Frames(1);
    EXPECT_EQ("0", Shown()) << "the focused member leads nothing";
    Focus(nullptr);
    m_Driver->Frames(1);
    EXPECT_EQ(std::to_string(income), Shown()) << "nothing focused: the player's";
}

TEST_F(BlocIncomeLabelTest, APlayerInNoBlocAndAMemberThatDoesNotLeadSeeZero)
{
    struct Case
    {
        const char* what;
        bool playerLeads;
    };
    StartBlocWorld(3, false);
    StepLabel();
    for (const Case& c : {Case{"in no bloc", false}, Case{"a member", true}})
    {
        SCOPED_TRACE(c.what);
        Game::Bloc* made = c.playerLeads ? MakeBloc({0, 1}) : nullptr;
        if (Game::BlocLeadership* own = Game::BlocLeadership::OfNation(N(0)); made != nullptr)
            own->BeginLeading(true);
        m_Driver->Frames(1);
        EXPECT_EQ("0", Shown());
        if (made != nullptr)
            made->Dissolve();
    }
}
} // namespace blocincomelabeltests
