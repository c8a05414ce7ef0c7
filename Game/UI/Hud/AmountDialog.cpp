/*
 * Carries one repayment from opening to confirm. OpenFor stores the nation and its limit, slider
 * moves turn a share of that limit into chosenAmount, and Confirm hands that amount to the
 * nation's DebtModule before hiding. OnShowing and OnHiding pair the backdrop's opening and
 * closing by looking at whether root is active at that moment.
 */
#include "Game/UI/Hud/AmountDialog.h"

#include <cmath>
#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/DebtModule.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void AmountDialog::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetAmountDialog(this);
}

void AmountDialog::OnShowing()
{
    GameWindowBase::OnShowing();
    // Shown again while shown opens nothing more: the backdrop stays balanced.
    if (!(VantoEngine::IsAlive(root) && root->get_activeSelf()))
        OpenBackdrop();
}

void AmountDialog::OnHiding()
{
    GameWindowBase::OnHiding();
    // A hide while already hidden stops here, so the backdrop isn't closed a second time for one
    // opening.
    if (VantoEngine::IsAlive(root) && !root->get_activeSelf())
        return;
    ResetAndCloseBackdrop();
}

void AmountDialog::OpenFor(Nation* nation)
{
    dialogNation = &Checked::Ref(nation, "the dialog's nation");
    // Read once per opening: slider moves and the label use this stored limit, so the stock may
    // have fallen below it by the time of Confirm.
    maxAmount = DebtModule::OfNation(*dialogNation).GetRepayable();
    // Reset leaves the label alone, so UpdateText has to follow it; with a limit of 250 the dialog
    // opens on "0 / 250".
    Reset();
    UpdateText();
    Show();
}

int32_t AmountDialog::ChooseAmount(int32_t largest, float share)
{
    // Rounding up makes a small non-zero share of a positive limit choose at least 1: 0.001 of 1
    // gives 1, and 0.5 of 7 is 3.5, giving 4. A share of 0 still gives 0.
    return static_cast<int32_t>(std::ceil(static_cast<float>(largest) * share));
}

void AmountDialog::OnSliderChanged(float value)
{
    chosenAmount = ChooseAmount(maxAmount, value);
    UpdateText();
}

void AmountDialog::Confirm()
{
    if (VantoEngine::IsAlive(dialogNation))
    {
        DebtModule& stock = DebtModule::OfNation(*dialogNation);
        const int32_t before = stock.GetValue();
        stock.Repay(chosenAmount);
        // A refused repayment shows only as an unchanged value. The test for a positive choice
        // keeps a confirm at 0, which also changes nothing, out of the log.
        if (chosenAmount > 0 && stock.GetValue() == before)
            GameLog::Info(scriptrt::StringToUTF8(
                ScreenText::Fill(kNotSpentFormat, ScreenText::Utf16(std::to_string(chosenAmount)))));
    }
    // Comes last because hiding resets chosenAmount, which the repayment and the log line still
    // need.
    Hide();
}

void AmountDialog::OpenBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    if (panels != nullptr && VantoEngine::IsAlive(panels->GetModalBackdrop()))
        panels->GetModalBackdrop()->Open();
}

void AmountDialog::ResetAndCloseBackdrop()
{
    Reset();
    PanelManager* panels = PanelManager::GetInstance();
    if (panels != nullptr && VantoEngine::IsAlive(panels->GetModalBackdrop()))
        panels->GetModalBackdrop()->Close();
}

void AmountDialog::Reset()
{
    chosenAmount = 0;
    // Quietly: its notification would only choose 0 again.
    if (VantoEngine::IsAlive(amountSlider))
        amountSlider->Set(0.0f, false);
}

void AmountDialog::UpdateText()
{
    if (VantoEngine::IsAlive(amountText))
        amountText->set_text(ScreenText::Fill(kAmountFormat, ScreenText::Utf16(std::to_string(chosenAmount)),
                                              ScreenText::Utf16(std::to_string(maxAmount))));
}

// The builder binds the slider and the confirm button by the method names given here, so a rename
// must be made in both places.
SCRIPTRT_CLASS(AmountDialog, "Game.dll", "Game", "AmountDialog", GameWindowBase)
{
    c.AddField("amountText", &AmountDialog::amountText);
    c.AddField("amountSlider", &AmountDialog::amountSlider);
    c.AddMethod<&AmountDialog::OnSliderChanged>("OnSliderChanged");
    c.AddMethod<&AmountDialog::Confirm>("Confirm");
    c.AddMethod<&AmountDialog::OpenBackdrop>("OpenBackdrop");
    c.AddMethod<&AmountDialog::ResetAndCloseBackdrop>("ResetAndCloseBackdrop");
    c.AddMethod<&AmountDialog::Reset>("Reset");
}
} // namespace Game
