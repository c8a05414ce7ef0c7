/*
 * Writes the shown nation's spending value and its effect into two HUD labels, reading both
 * through the shown-nation reader. Both refreshes share a helper that remembers the last number
 * written, so an unchanged value makes no new text. A tap goes to the spend button's static dialog
 * call and so ignores which nation is shown.
 */
#include "Game/UI/Hud/SpendingLabels.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Modules/ShownNationInfo.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Hud/StockSpendButton.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// False when the label already shows the value.
bool SpendingShow(VantoEngine::UI::Text* label, int32_t value, int32_t& shownValue, bool& hasShown)
{
    // The flag is needed because the remembered value starts at 0: a first value of 0 must still
    // be written.
    if (hasShown && shownValue == value)
        return false;
    shownValue = value;
    hasShown = true;
    if (VantoEngine::IsAlive(label))
        label->set_text(ScreenText::Number(value));
    return true;
}
} // namespace

void SpendingValueLabel::Refresh()
{
    const int32_t value =
        Checked::Ref(GetSelectedNation(), "the shown-nation reader").GetSpendingValue(usePlayerNation);
    // The helper runs first, so the label is written even without a marker. The marker is touched
    // only on a change: 5 to 0 hides it.
    if (SpendingShow(label, value, shownValue, hasShown) && VantoEngine::IsAlive(marker))
        SetActiveIfChanged(marker, value != 0);
}

void SpendingValueLabel::OpenForPlayer()
{
    StockSpendButton::OpenSpendDialog();
}

void SpendingEffectLabel::Refresh()
{
    const int32_t value =
        Checked::Ref(GetSelectedNation(), "the shown-nation reader").GetSpendingEffect(usePlayerNation);
    SpendingShow(label, value, shownValue, hasShown);
}

SCRIPTRT_CLASS(SpendingValueLabel, "Game.dll", "Game", "SpendingValueLabel", ShownNationWidget)
{
    c.AddField("marker", &SpendingValueLabel::marker);
    c.AddMethod<&SpendingValueLabel::OnOpenClicked>("OnOpenClicked");
}

SCRIPTRT_CLASS(SpendingEffectLabel, "Game.dll", "Game", "SpendingEffectLabel", ShownNationWidget) {}
} // namespace Game
