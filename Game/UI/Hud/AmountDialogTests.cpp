// The amount dialog over the built HUD (its buttons tapped through the driver): the slider's share of the largest
// amount rounded up, the spend from both stocks only when both cover it, the confirm that hides whatever it spent, the
// close button, and the backdrop opened once per showing.

#include <gtest/gtest.h>

#include <string>

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/WindowCloseButton.h"
#include "Game/UI/Hud/AmountDialog.h"
#include "Game/UI/Testing/HudTestSupport.h"
#include "Game/UI/Testing/SoundTestSupport.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Testing/LogCapture.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace amountdialogtests
{
using Game::AmountDialog;
using screentestsupport::Utf8;
using VantoEngine::GameObject;

class AmountDialogTest : public hudtestsupport::HudTest
{
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        StartHud();
        GameObject* holder = Keep(GameObject::New(scriptrt::StringNew("Player")));
        m_Nation = holder->AddComponent<Game::Nation>();
        m_Session->SetPlayerNation(m_Nation);
    }

    AmountDialog* Dialog() const { return VantoEngine::CheckedCast<AmountDialog>(Panels()->GetAmountDialog()); }
    // The stock is the nation's debt, paid back from its cash.
    Game::IntValueModule& Points() const { return Game::DebtModule::OfNation(*m_Nation); }
    Game::IntValueModule& Cash() const { return *Game::IntValueModule::Of(m_Nation->GetStateSet()->GetTreasury()); }
    std::string Shown() const { return Utf8(Dialog()->amountText->get_text()); }

    void Stocks(int32_t points, int32_t cash) const
    {
        Points().SetValue(points);
        Cash().SetValue(cash);
    }

    void Open()
    {
        Dialog()->OpenFor(m_Nation);
        ASSERT_TRUE(Driver().RunUntil([this] { return Dialog()->IsShown(); }, 3, "the amount dialog shown"));
        // Drawn once, so that its buttons take taps.
        Driver().Frame();
    }

    // A tap at the slider's right end, past its handle's area: the value's upper limit.
    void SlideToEnd()
    {
        GameObject* slider = Game::Testing::ScreenDriver::Find("MainCanvas(Clone)/AmountDialog/Root/Panel/Slider");
        ASSERT_NE(nullptr, slider);
        const VantoEngine::Vector2 centre = Game::Testing::ScreenDriver::ScreenCentre(slider);
        const float halfWidth = slider->GetComponent<VantoEngine::RectTransform>()->get_rect().get_width() / 2.0f;
        Driver().TapAt({centre.x + halfWidth - 1.0f, centre.y});
    }

    static size_t NotSpentLines(const LogCapture& log)
    {
        size_t count = 0;
        for (const LogCapture::Message& message : log.Messages())
            count += message.text.starts_with("The amount dialog spent nothing") ? 1 : 0;
        return count;
    }

    Game::Nation* m_Nation = nullptr;
};

TEST_F(AmountDialogTest, TheSlidersEndChoosesTheLargestAmountAndConfirmSpendsItFromBothStocks)
{
    Stocks(300, 250);
    Open();
    EXPECT_EQ("0 / 250", Shown()) << "the smaller stock is the largest amount";
    EXPECT_EQ(1, Panels()->GetModalBackdrop()->GetOpenCount());
    SlideToEnd();
    EXPECT_EQ(250, Dialog()->chosenAmount);
    EXPECT_EQ("250 / 250", Shown());
    Driver().Tap("MainCanvas(Clone)/AmountDialog/Root/Panel/Confirm");
    Driver().Frame();
    EXPECT_EQ(50, Points().GetValue());
    EXPECT_EQ(0, Cash().GetValue());
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(0, Panels()->GetModalBackdrop()->GetOpenCount());
    EXPECT_EQ(0, Dialog()->chosenAmount) << "hiding resets the choice";
    EXPECT_EQ(0.0f, Dialog()->amountSlider->get_value());
}

// The slider's value reaches the dialog through its stored listener; the amount is rounded up.
TEST_F(AmountDialogTest, TheChosenAmountIsTheLargestTimesTheSliderRoundedUp)
{
    struct Case
    {
        int32_t largest;
        float slider;
        int32_t chosen;
    };
    for (const Case& c : {Case{250, 0.01f, 3}, Case{250, 1.0f, 250}, Case{7, 0.5f, 4}, Case{250, 0.0f, 0},
                          Case{0, 0.7f, 0}, Case{1, 0.001f, 1}})
    {
        Stocks(c.largest, c.largest);
        Open();
        Dialog()->amountSlider->set_value(c.slider);
        EXPECT_EQ(c.chosen, Dialog()->chosenAmount) << c.largest << " x " << c.slider;
        EXPECT_EQ(std::to_string(c.chosen) + " / " + std::to_string(c.largest), Shown());
        Dialog()->Hide();
        Driver().Frame();
    }
}

TEST_F(AmountDialogTest, ALargestAmountOfZeroKeepsZeroAndConfirmSpendsNothing)
{
    Stocks(0, 100);
    Open();
    SlideToEnd();
    EXPECT_EQ(0, Dialog()->chosenAmount);
    EXPECT_EQ("0 / 0", Shown());
    LogCapture log;
    Driver().Tap("MainCanvas(Clone)/AmountDialog/Root/Panel/Confirm");
    Driver().Frame();
    EXPECT_EQ(0, Points().GetValue());
    EXPECT_EQ(100, Cash().GetValue());
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(0u, NotSpentLines(log)) << "nothing was chosen";
}

// A stock that fell below the chosen amount while the dialog was open: nothing is spent from either,
// the dialog still hides, and one line says so.
TEST_F(AmountDialogTest, AConfirmAfterEitherStockFellBelowTheChoiceSpendsNothingAndStillHides)
{
    struct Case
    {
        int32_t points;
        int32_t cash;
    };
    for (const Case& c : {Case{100, 250}, Case{250, 100}})
    {
        Stocks(250, 250);
        Open();
        SlideToEnd();
        ASSERT_EQ(250, Dialog()->chosenAmount);
        Stocks(c.points, c.cash);
        LogCapture log;
        Driver().Tap("MainCanvas(Clone)/AmountDialog/Root/Panel/Confirm");
        Driver().Frame();
        EXPECT_EQ(c.points, Points().GetValue());
        EXPECT_EQ(c.cash, Cash().GetValue());
        EXPECT_FALSE(Dialog()->IsShown());
        EXPECT_EQ(1u, log.CountOf("The amount dialog spent nothing: 250 is more than the stock allows"));
    }
}

TEST_F(AmountDialogTest, TheCloseButtonHidesTheDialogWithoutSpendingAndOutsideAWindowDoesNothing)
{
    Stocks(40, 40);
    Open();
    SlideToEnd();
    Driver().Tap("MainCanvas(Clone)/AmountDialog/Root/Panel/Close");
    Driver().Frame();
    EXPECT_FALSE(Dialog()->IsShown());
    EXPECT_EQ(40, Points().GetValue());
    EXPECT_EQ(0, Panels()->GetModalBackdrop()->GetOpenCount());

    Open();
    GameObject* loose = Keep(Game::Authoring::RectObject("LooseClose", nullptr));
    auto* button = loose->AddComponent<Game::WindowCloseButton>();
    EXPECT_EQ(nullptr, button->window);
    button->OnClick();
    EXPECT_TRUE(Dialog()->IsShown());
}

// With the session's sounds the dialog's controls carry theirs: the slider ticks as it moves, the
// buttons click, and the player's repayment plays the payment sound; another nation's plays none.
class AmountDialogSoundTest : public soundtestsupport::WithSounds<AmountDialogTest>
{
};

TEST_F(AmountDialogSoundTest, TheSliderTicksTheConfirmClicksAndThePlayersRepaymentPlaysThePaymentSound)
{
    Stocks(300, 250);
    Open();
    ASSERT_EQ(0, m_Rig->Plays(soundtestsupport::kTick));
    SlideToEnd();
    EXPECT_EQ(1, m_Rig->Plays(soundtestsupport::kTick)) << "the slider's move";
    EXPECT_EQ(0, m_Rig->Plays(soundtestsupport::kPayment));
    Driver().Tap("MainCanvas(Clone)/AmountDialog/Root/Panel/Confirm");
    Driver().Frame();
    ASSERT_EQ(50, Points().GetValue());
    EXPECT_EQ(1, m_Rig->Plays(soundtestsupport::kClick)) << "the button's click";
    EXPECT_EQ(1, m_Rig->Plays(soundtestsupport::kPayment)) << "the repayment's sound, once";

    Game::Nation* other = Keep(GameObject::New(scriptrt::StringNew("Other")))->AddComponent<Game::Nation>();
    Game::IntValueModule::Of(other->GetStateSet()->GetTreasury())->SetValue(100);
    Game::DebtModule::OfNation(*other).SetValue(100);
    Game::DebtModule::OfNation(*other).Repay(40);
    ASSERT_EQ(60, Game::DebtModule::OfNation(*other).GetValue());
    EXPECT_EQ(1, m_Rig->Plays(soundtestsupport::kPayment)) << "not the player's: no sound";
}
} // namespace amountdialogtests
