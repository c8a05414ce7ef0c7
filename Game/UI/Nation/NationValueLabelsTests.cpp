// The value labels over the shown nation (sign, limit colour, kind-4 value, charge with its unit) and the
// step button's mirrored arrow and step.
#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/ScreenTestSupport.h"
#include "Game/UI/Foundation/StepButton.h"
#include "Game/UI/Nation/NationValueLabels.h"
#include "Game/UI/Nation/ShownPlayerTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace nationvaluelabelstests
{
using screentestsupport::Utf8;
using VantoEngine::GameObject;

// Gives each test a canvas to build labels on, over the player nation that the base fixture
// provides as m_Player.
class NationValueLabelsTest : public shownplayertestsupport::ShownPlayerTest
{
protected:
    void SetUp() override
    {
        ShownPlayerTest::SetUp();
        m_Canvas = ScreenCanvas();
    }

    // Builds a label component of the given type on a holder of its own. The holder stays inactive
    // during assembly, so the component already has its text label when the holder becomes active.
    template <class Label> Label* Make()
    {
        GameObject* holder = Game::Authoring::RectObject("Label", m_Canvas->get_transform());
        holder->SetActive(false);
        auto* component = holder->AddComponent<Label>();
        component->SetLabel(Game::Authoring::Label("Text", holder->get_transform(), {0, 0, 80, 20}, ""));
        holder->SetActive(true);
        return component;
    }

    // Follows the same path as the labels' own helper, so a value written here is the one the next
    // Refresh reads.
    Game::MainStateModule* MainState() const { return m_Player->GetModuleHost()->GetMainState(); }

    GameObject* m_Canvas = nullptr;
};

TEST_F(NationValueLabelsTest, TheSignedLabelNegatesUnlessToldNotTo)
{
    MainState()->Value = 4;
    auto* label = Make<Game::SignedValueLabel>();
    label->Refresh();
    EXPECT_EQ("-4", Utf8(label->GetLabel()->get_text()));
    // Flipping the flag on the same label shows that Refresh reads it each time: the 4 in the
    // model stays untouched and only the sign of the text changes.
    label->negate = false;
    label->Refresh();
    EXPECT_EQ("4", Utf8(label->GetLabel()->get_text()));
}

TEST_F(NationValueLabelsTest, TheLimitLabelTakesTheOverColourOnlyAboveTheLimit)
{
    struct Case
    {
        int32_t current;
        int32_t limit;
        const char* text;
        bool over;
    };
    // Over, exactly at and below the limit; the middle case pins down that reaching the limit does
    // not count as exceeding it.
    const Case cases[] = {{12, 10, "12/10", true}, {10, 10, "10/10", false}, {0, 10, "0/10", false}};
    auto* label = Make<Game::LimitLabel>();
    label->overColour = {0.9f, 0.1f, 0.1f, 1.0f};
    label->withinColour = {0.8f, 0.8f, 0.8f, 1.0f};
    for (const Case& c : cases)
    {
        MainState()->Value = c.current;
        // With the base count at 0 the capacity comes down to the offset alone, which lets each
        // case set its limit directly.
        MainState()->baseCount = 0;
        MainState()->capacityOffset = c.limit;
        label->Refresh();
        EXPECT_EQ(c.text, Utf8(label->GetLabel()->get_text()));
        EXPECT_EQ(c.over ? label->overColour : label->withinColour, label->GetLabel()->get_color()) << c.text;
    }
}

TEST_F(NationValueLabelsTest, TheStateValueAndTheChargeWithItsUnitAreShown)
{
    Game::IntValueModule::Of(m_Player->GetKind4Module())->Value = 7;
    auto* value = Make<Game::StateValueLabel>();
    value->Refresh();
    EXPECT_EQ("7", Utf8(value->GetLabel()->get_text()));

    auto* total = Make<Game::StateTotalLabel>();
    // Set after Make and straight on the field, so the expected text does not depend on the text
    // table.
    total->unitText = scriptrt::StringNew("coins");
    total->Refresh();
    // Negating an integer 0 gives 0, so no "-0" appears.
    EXPECT_EQ("0 coins", Utf8(total->GetLabel()->get_text())) << "a nation without charges";
}

TEST_F(NationValueLabelsTest, AStepOfOneMirrorsTheArrowAndAClickStepsTheTargetWithinItsPages)
{
    struct Case
    {
        int32_t step;
        float arrowX;
        int32_t pageAfterClick;
    };
    // Each case starts on page 2 of 5, so steps of 1, -1 and 2 lead to pages 3, 1 and 4. Only the
    // step of exactly 1 turns the arrow's x scale to -1; the step of 2 also goes forward but
    // leaves it at 1.
    const Case cases[] = {{1, -1.0f, 3}, {-1, 1.0f, 1}, {2, 1.0f, 4}};
    for (const Case& c : cases)
    {
        GameObject* holder = Game::Authoring::RectObject("Step", m_Canvas->get_transform());
        auto* button = holder->AddComponent<Game::StepButton>();
        button->arrow = Game::Authoring::RectObject("Arrow", holder->get_transform())->get_transform();
        auto* target = holder->AddComponent<Game::SteppedPanel>();
        target->pageCount = 5;
        target->page = 2;
        button->SetTarget(target, c.step);
        button->OnClick();
        EXPECT_FLOAT_EQ(c.arrowX, button->arrow->get_localScale().x) << "step " << c.step;
        EXPECT_EQ(c.pageAfterClick, target->GetPage()) << "step " << c.step;
    }
}
} // namespace nationvaluelabelstests
