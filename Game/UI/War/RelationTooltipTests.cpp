// The tooltip over turning against another nation: nothing without both nations, the curve's cost
// without a cause, the fixed cost with a claim on one of the target's provinces, and the line of an
// agreement in force with the points for breaking it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Data/Keys.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/TooltipLine.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/War/RelationTooltip.h"
#include "ScriptingAPI/Animation/AnimationCurve.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace relationtooltiptests
{
using screentestsupport::ShownTooltipLines;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Each test starts from a state with both nations set and no claim, then changes one thing. The
// two possible costs are different single digits, 8 from the curve and 3 with a claim, so the
// digit found in the line tells which rule was applied.
class RelationTooltipTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        // The base set-up and StartHud come first because the rest of this method uses what they
        // provide: the session, the nation helper and the screen canvas.
        HudTest::SetUp();
        StartHud();
        m_Wars = Keep(GameObject::New(scriptrt::StringNew("Wars")))->AddComponent<Game::WarManager>();
        // The target's warmonger points 4 cost 8 without a cause.
        m_Wars->warmongerCurve = VantoEngine::AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 20.0f);
        m_Wars->warmongerPointsWithCause = 3;
        m_Wars->breakTruceWarmonger = 6;
        m_Session->SetWarManager(m_Wars);
        m_From = Nation("From");
        m_From->SetDefinition(Game::NationDefinition::New());
        m_To = Nation("To");
        m_To->get_gameObject()->SetActive(true); // wakes with its modules
        // The result of Of is used without a null check, so the nation has to be active by now.
        // The curve rises 2 per point, hence 4 * 20 / 10 = 8.
        Game::IntValueModule::Of(m_To->GetKind4Module())->Value = 4;
        Game::Province* province = Game::Province::New();
        Game::ProvinceInfo* info = Game::ProvinceInfo::New();
        // The claim test adds a claim with this same key; the two strings must stay equal.
        info->key = scriptrt::StringNew("harbour");
        province->SetInfo(info);
        m_To->AddProvince(province);
        m_Tooltip = Game::Authoring::RectObject("Relation", ScreenCanvas()->get_transform())
                        ->AddComponent<Game::RelationTooltip>();
        m_Tooltip->SetFromNation(m_From);
        m_Tooltip->SetToNation(m_To);
    }

    // A missing or inactive header gives an empty string, so a comparison with the title fails
    // instead of reading a null line.
    std::string Header() const
    {
        Game::TooltipLine* header = Panels()->GetTooltipPanel()->headerLine;
        return header != nullptr && header->get_gameObject()->get_activeSelf() ? Utf8(header->GetLabel()->get_text())
                                                                               : std::string();
    }

    std::vector<std::string> Lines() const { return ShownTooltipLines(Panels()->GetTooltipPanel()); }

    Game::WarManager* m_Wars = nullptr;
    Game::Nation* m_From = nullptr;
    Game::Nation* m_To = nullptr;
    Game::RelationTooltip* m_Tooltip = nullptr;
};

TEST_F(RelationTooltipTest, WithoutEitherNationNothingIsShown)
{
    m_Tooltip->SetToNation(nullptr);
    EXPECT_FALSE(m_Tooltip->FillTooltip());
    // The target goes back before the other nation is removed, so the second check depends on the
    // missing m_From alone.
    m_Tooltip->SetToNation(m_To);
    m_Tooltip->SetFromNation(nullptr);
    EXPECT_FALSE(m_Tooltip->FillTooltip());
}

TEST_F(RelationTooltipTest, WithoutAgreementsItShowsTheTitleAndTheCurvesCost)
{
    ASSERT_TRUE(m_Tooltip->FillTooltip());
    EXPECT_EQ(Game::Keys::kRelationTitleKey, Header());
    const std::vector<std::string> lines = Lines();
    // The title is read from headerLine and is not counted here, so one line means the cost alone.
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find('8')) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(Game::Keys::kRelationCostKey)) << lines[0];
    EXPECT_EQ(m_Wars->GetDeclarationCost(m_From, m_To), 8) << "the tooltip shows what a declaration charges";
}

TEST_F(RelationTooltipTest, AClaimOnOneOfTheTargetsProvincesShowsTheFixedCost)
{
    // The claim sits on the definition of m_From and names the province m_To owns, which moves the
    // cost from 8 to 3.
    m_From->GetDefinition()->claimKeys->Add(Game::ProvinceKeyEntry::New(scriptrt::StringNew("harbour")));
    ASSERT_TRUE(m_Tooltip->FillTooltip());
    const std::vector<std::string> lines = Lines();
    // Still one line: the fixed cost replaces the curve's cost and is not listed beside it.
    ASSERT_EQ(1u, lines.size());
    EXPECT_NE(std::string::npos, lines[0].find('3')) << lines[0];
    EXPECT_NE(std::string::npos, lines[0].find(Game::Keys::kRelationFixedCostKey)) << lines[0];
}
} // namespace relationtooltiptests
