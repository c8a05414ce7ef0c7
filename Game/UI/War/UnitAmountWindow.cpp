/*
 * Turns a slider position into a whole number of units and reports the difference from the opening
 * amount to a deployment panel. Open stores the range and places the slider; from then on a move,
 * by hand or through a preset, ends in OnSliderChanged, which derives the new amount and its
 * delta. Confirm hands that delta to the panel and hides the window. The panel has to be set
 * through SetPanel beforehand, or a confirm closes the window and changes nothing.
 */
#include "Game/UI/War/UnitAmountWindow.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/War/AllocationPreset.h"
#include "Game/UI/War/UnitDeploymentPanel.h"
#include "Game/UI/War/WarNoticeWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UILibrary/Controls/Slider.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
std::u16string AmountDecimal(int32_t value)
{
    return ScreenText::Utf16(std::to_string(value));
}
} // namespace

// Fraction 0 gives low and 1 gives high. From 10 to 15, a fraction of 0.5 is 2.5 steps, which
// rounds to the even 2 and gives 12.
int32_t UnitAmountWindow::AmountAt(float fraction, int32_t low, int32_t high)
{
    return low + VantoEngine::Mathf::RoundToInt(fraction * static_cast<float>(high - low));
}

void UnitAmountWindow::Open(UnitType* type, int32_t initialAmount, int32_t minimumAmount, int32_t maximumAmount,
                            int32_t locked, bool pauses)
{
    if (title == nullptr)
        title = TextTable::LookUp(titleKey);
    unitType = type;
    initial = initialAmount;
    minimum = minimumAmount;
    maximum = maximumAmount;
    VantoEngine::UI::Slider& bar = Checked::Ref(slider, "the amount slider");
    // A range of one amount shows full and cannot move.
    bar.set_interactable(CanSlide());
    // An opening amount of 30 in a range of 20 to 60 puts the slider at 0.25. The CanSlide test
    // also keeps the division from a zero range.
    bar.set_value(CanSlide() ? static_cast<float>(initial - minimum) / static_cast<float>(maximum - minimum) : 1.0f);
    LoadPresets();
    ShowCurrentPreset();
    // Fills current but leaves delta alone, unlike OnSliderChanged: for an opening amount outside
    // the range, current and initial can differ here.
    UpdateTexts();
    // Confirmed untouched it changes nothing, even where the range does not hold the opening amount.
    delta = 0;
    if (VantoEngine::IsAlive(lockedText))
    {
        lockedText->get_gameObject()->SetActive(locked > 0);
        lockedText->set_text(ScreenText::Fill(ScreenText::Utf16(Keys::kUnitAmountLockedFormat),
                                              ScreenText::Chars(title), AmountDecimal(locked)));
    }
    // Opened again while up, it keeps the one hold it took.
    if (pauses)
        HoldClock();
    Show();
}

void UnitAmountWindow::UpdateTexts()
{
    // Without a slider the amount falls to the minimum.
    const float fraction = VantoEngine::IsAlive(slider) ? slider->get_value() : 0.0f;
    current = AmountAt(fraction, minimum, maximum);
    if (VantoEngine::IsAlive(valueText))
        valueText->set_text(ScreenText::Fill(ScreenText::Utf16(Keys::kUnitAmountValueFormat), AmountDecimal(current),
                                             AmountDecimal(maximum)));
}

void UnitAmountWindow::OnSliderChanged()
{
    UpdateTexts();
    // Measured from the opening amount, not from the last move: opened at 30, a slider at 45 gives
    // 15 and one at 20 gives -10.
    delta = current - initial;
}

void UnitAmountWindow::SetFraction(float fraction)
{
    if (!CanSlide())
        return;
    Checked::Ref(slider, "the amount slider").set_value(VantoEngine::Mathf::Clamp01(fraction));
    // Called directly, so amount and delta are right even if the slider raises no event for a
    // value it already had.
    OnSliderChanged();
}

void UnitAmountWindow::ApplyPreset()
{
    // AdvancePreset relies on this check and reads the list without one of its own.
    if (presets == nullptr || presetIndex < 0 || presetIndex >= presets->Count())
        return;
    SetFraction((*presets)[presetIndex]->fraction);
    AdvancePreset();
}

void UnitAmountWindow::AdvancePreset()
{
    const int32_t count = presets->Count();
    // Presets of no share are no step of this window; a list of nothing but those stops after one round.
    for (int32_t step = 0; step < count; ++step)
    {
        // Wraps at the end: with three presets, index 2 is followed by 0.
        presetIndex = presetIndex + 1 >= count ? 0 : presetIndex + 1;
        if ((*presets)[presetIndex]->fraction != 0.0f)
            break;
    }
    ShowCurrentPreset();
}

void UnitAmountWindow::ShowCurrentPreset()
{
    if (presets != nullptr && presetIndex >= 0 && presetIndex < presets->Count() && VantoEngine::IsAlive(presetLabel))
        presetLabel->set_text((*presets)[presetIndex]->name);
}

void UnitAmountWindow::LoadPresets()
{
    if (presets != nullptr)
        return;
    PanelManager* panels = PanelManager::GetInstance();
    auto* notice =
        VantoEngine::IsAlive(panels) ? dynamic_cast<WarNoticeWindow*>(panels->GetWarNoticeWindow()) : nullptr;
    // Without a notice window the list stays null, and the next Open tries again.
    if (notice != nullptr)
        presets = notice->GetPresets();
}

void UnitAmountWindow::Confirm()
{
    // The first confirm closed the window: a second one (a double tap, a key after the click) would
    // commit the same change again.
    if (!IsShown())
        return;
    // The change goes out before Hide, while type and delta are still those the player saw.
    if (VantoEngine::IsAlive(panel))
        panel->ApplyChange(unitType, delta);
    Hide();
}

void UnitAmountWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    // Gives back the hold Open may have taken; it runs without looking at whether this opening
    // asked for one.
    ReleaseClock();
}

SCRIPTRT_CLASS(UnitAmountWindow, "Game.dll", "Game", "UnitAmountWindow", GameWindowBase)
{
    using Self = UnitAmountWindow;
    c.AddField("slider", &Self::slider);
    c.AddField("valueText", &Self::valueText);
    c.AddField("lockedText", &Self::lockedText);
    c.AddField("presetLabel", &Self::presetLabel);
    c.AddField("titleKey", &Self::titleKey);
    c.AddMethod<&Self::OnSliderChanged>("OnSliderChanged");
    c.AddMethod<&Self::ApplyPreset>("ApplyPreset");
    c.AddMethod<&Self::Confirm>("Confirm");
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
