// The Economy screen's population growth in the played sample: the monthly rate at which the player's
// provinces' population grows (the province growth's rate with its two modifiers), as a percentage,
// following a change of the rate.

#include <gtest/gtest.h>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/UI/Nation/NationLevelTestSupport.h"
#include "Game/UI/Nation/PopulationGrowthLabel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace populationgrowthlabeltests
{
using screentestsupport::Utf8;
using PopulationGrowthLabelTest = nationleveltestsupport::NationLevelTest;

TEST_F(PopulationGrowthLabelTest, TheEconomyScreenShowsTheMonthlyRateOfThePopulationsGrowth)
{
    Clock()->Pause();
    auto* growth = Game::ProvinceGrowthModule::Of(m_Player->GetKind3Module());
    ASSERT_NE(nullptr, growth);
    auto* label = OpenEconomy()->GetComponentInChildren<Game::ShownPopulationGrowthLabel>();
    ASSERT_NE(nullptr, label);
    const struct
    {
        float rate;
        float modifierA;
        float modifierB;
        const char* shown;
    } cases[] = {{0.01f, 0.0025f, 0.0f, "1.25%"}, {0.0f, 0.0f, 0.0f, "0.00%"}, {0.002f, -0.004f, -0.003f, "-0.50%"}};
    for (const auto& c : cases)
    {
        growth->rate = c.rate;
        growth->rateModifierA = c.modifierA;
        growth->rateModifierB = c.modifierB;
        Menu()->GetWindow()->RefreshItems();
        EXPECT_EQ(c.shown, Utf8(label->label->get_text())) << c.rate << " " << c.modifierA << " " << c.modifierB;
    }
}

// A shown nation without province growth empties the label: the previous nation's rate is not left.
TEST_F(PopulationGrowthLabelTest, ANationWithoutProvinceGrowthEmptiesTheLabel)
{
    Clock()->Pause();
    auto* label = OpenEconomy()->GetComponentInChildren<Game::ShownPopulationGrowthLabel>();
    ASSERT_NE(nullptr, label);
    label->Refresh();
    ASSERT_NE("", Utf8(label->label->get_text())) << "the player's rate first";
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("Bare")));
    holder->SetActive(false);
    Game::Nation* bare = holder->AddComponent<Game::Nation>();
    ASSERT_EQ(nullptr, bare->GetKind3Module());
    m_Session->SetPlayerNation(bare);
    label->Refresh();
    EXPECT_EQ("", Utf8(label->label->get_text()));
    m_Session->SetPlayerNation(m_Player);
    label->Refresh();
    EXPECT_NE("", Utf8(label->label->get_text())) << "and the rate again for a nation that has it";
}
} // namespace populationgrowthlabeltests
