/*
 * Ties the widgets of one row to a WarAction and runs that action in two steps. SetAction stores
 * the action and Refresh writes its texts, colours, button state and tooltips from it. OnClickRun
 * only opens the confirmation popup; the popup's delegate comes back through RowConfirmed to
 * OnConfirmRun, which starts the action. Both steps ask HasLiveAction first, because the war can
 * move on while the popup is open.
 */
#include "Game/UI/War/WarActionRow.h"

#include <string>

#include "Game/Data/FloatSettings.h"
#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/Actions/WarAction.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationName.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Rules/Notifications/Notification.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipContent.h"
#include "Game/UI/Popups/PopupWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A key left null gives an empty string, so callers can pass the result on without a null check of
// their own.
scriptrt::String* RowText(scriptrt::String* key)
{
    return key != nullptr ? TextTable::LookUp(key) : scriptrt::StringNew("");
}

// Compares the characters and not the string pointers, since Refresh builds new string objects
// each time. A label whose text already reads the same is left alone, and a missing or destroyed
// label is skipped.
void SetTextIfChanged(VantoEngine::UI::Text* label, scriptrt::String* text)
{
    if (!VantoEngine::IsAlive(label))
        return;
    if (ScreenText::Chars(label->get_text()) != ScreenText::Chars(text))
        label->set_text(text);
}

// A free function, because the delegate made in OnClickRun takes a function address and passes the
// row it is bound to as the first argument.
void RowConfirmed(WarActionRow* row)
{
    row->OnConfirmRun();
}

// Null for a missing nation, so callers need only one null check, on the army, before they read
// points or the defence modifier.
ArmyModule* RowArmy(const Nation* nation)
{
    return nation != nullptr ? ArmyModule::Of(nation->GetKind24Module()) : nullptr;
}
} // namespace

// Sets the default formats and text keys. The two formats work as a pair in Percent: the first
// shapes the number, the second puts the sign after it.
void WarActionRow::Construct()
{
    numberFormat = scriptrt::StringNew("F0");
    percentFormat = scriptrt::StringNew("{0}%");
    captionKeyA = scriptrt::StringNew(Keys::kWarActionChanceKey);
    captionKeyB = scriptrt::StringNew(Keys::kWarActionCostKey);
    confirmKey = scriptrt::StringNew(Keys::kWarActionConfirmKey);
}

void WarActionRow::OnEnable()
{
    playerNation = GameSession::GetPlayerNationStatic();
    if (playerNation == nullptr)
        return;
    if (VantoEngine::IsAlive(costMarker))
        costMarker->set_enabled(true);
    chanceCaption = TextTable::LookUp(Keys::kWarActionBaseChanceKey);
}

// The nation is dropped here and read again by the next OnEnable, so a disabled row doesn't hold
// on to the nation of an earlier session.
void WarActionRow::OnDisable()
{
    playerNation = nullptr;
    HandleDisable();
}

// With a null value Refresh returns at once: the widgets keep the former action's texts, but
// HasLiveAction turns false, so a tap on the button does nothing.
void WarActionRow::SetAction(WarAction* value)
{
    action = value;
    Refresh();
}

// Each link of the chain from action to war to front may be null, and any gap counts as not live.
// CanExecute is asked last, only once the front is known to be fighting.
bool WarActionRow::HasLiveAction() const
{
    const War* war = action != nullptr ? action->GetWar() : nullptr;
    const WarFront* link = war != nullptr ? war->GetLink() : nullptr;
    return link != nullptr && link->GetState() == FrontState::Fighting && action->CanExecute();
}

// Scales the fraction before formatting: with the defaults, 0.25 becomes 0.25 * 100 = 25, written
// "25" by F0 and then "25%".
scriptrt::String* WarActionRow::Percent(float fraction) const
{
    std::u16string number;
    scriptrt::AppendFormattedNumber(number, static_cast<double>(fraction * percentScale), true,
                                    ScreenText::Chars(numberFormat));
    return ScreenText::Fill(ScreenText::Chars(percentFormat), number);
}

void WarActionRow::Refresh()
{
    if (action == nullptr)
        return;
    captionA = RowText(captionKeyA);
    captionB = RowText(captionKeyB);
    SetTextIfChanged(nameLabel, action->GetName());
    SetTextIfChanged(descriptionLabel, action->GetDescription());
    SetTextIfChanged(chanceLabel, Percent(action->GetChance()));
    SetTextIfChanged(valueLabel, ScreenText::Number(action->GetAmount()));
    const int32_t cost = action->GetCost();
    SetTextIfChanged(costLabel, ScreenText::Number(cost));
    if (VantoEngine::IsAlive(iconImage))
        iconImage->set_sprite(VantoEngine::TryCast<VantoEngine::Sprite>(action->actionIcon));
    // A nation without an army module counts as having 0 points, so any action with a cost above 0
    // is then out of reach.
    const ArmyModule* army = RowArmy(action->GetActor());
    const int32_t points = army != nullptr ? army->GetPoints() : 0;
    // The button and the cost label follow the same comparison and must change together. With 25
    // points against a cost of 30 the button is disabled and the cost takes shortColour; at
    // exactly 30 points the action is affordable.
    if (VantoEngine::IsAlive(runButton) && runButton->get_interactable() != (points >= cost))
        runButton->set_interactable(points >= cost);
    if (VantoEngine::IsAlive(costLabel))
    {
        const VantoEngine::Color colour = points < cost ? shortColour : normalColour;
        if (costLabel->get_color() != colour)
            costLabel->set_color(colour);
    }
    if (VantoEngine::IsAlive(costMarker))
        costMarker->Refresh();
    if (VantoEngine::IsAlive(chanceTooltip))
    {
        // Cleared first, because AddLine adds to what the tooltip holds and each Refresh would
        // otherwise leave one more line. The line shows the base chance, while chanceLabel above
        // shows GetChance.
        chanceTooltip->Clear();
        chanceTooltip->AddLine(ScreenText::Fill(kLineFormat, ScreenText::Chars(chanceCaption),
                                                ScreenText::Chars(Percent(action->baseChance))));
    }
    // The defence that the chance loses against the target's bloc.
    const ArmyModule* defender = RowArmy(WarAction::LeaderOf(action->GetTarget()));
    const float resistance = defender != nullptr ? defender->defenceModifier : 0.0f;
    if (!VantoEngine::IsAlive(resistanceTooltip))
        return;
    // The tooltip's object is shown only for a modifier other than zero; at zero the method ends
    // here and the line already in it stays, hidden.
    SetActiveIfChanged(resistanceTooltip->get_gameObject(), resistance != 0.0f);
    if (resistance == 0.0f)
        return;
    resistanceTooltip->Clear();
    std::u16string number;
    // Negated so that the line reads as a loss: a modifier of 0.25 is written as -25 with the
    // default scale and format.
    scriptrt::AppendFormattedNumber(number, static_cast<double>(-(resistance * percentScale)), true,
                                    ScreenText::Chars(numberFormat));
    resistanceTooltip->AddLine(ScreenText::Fill(kLineFormat, ScreenText::Chars(resistanceCaption), number));
}

// Nothing is started here. The title is filled from the confirm text with the action's name and
// the target nation's name, in that order.
void WarActionRow::OnClickRun()
{
    if (!HasLiveAction())
        return;
    resistanceCaption = TextTable::LookUp(Keys::kWarActionResistanceKey);
    Nation* target = action->GetTarget();
    scriptrt::String* title =
        ScreenText::Fill(ScreenText::Chars(RowText(confirmKey)), ScreenText::Chars(action->GetName()),
                         ScreenText::Chars(NationName(target)));
    PopupWindow::ShowChoice(
        static_cast<PopupAction*>(scriptrt::DelegateFromFunction<&RowConfirmed>(PopupAction::StaticClass(), this)),
        nullptr, title, action->GetName(), kConfirmPopupKind, true,
        VantoEngine::TryCast<VantoEngine::Sprite>(action->actionIcon));
}

// Checked again because the action may have ended or its front stopped fighting since the popup
// opened. The sound is skipped when there are no settings, but the action still runs.
void WarActionRow::OnConfirmRun()
{
    if (!HasLiveAction())
        return;
    if (FloatSettings* settings = GetSettings())
        settings->PlaySound(settings->GetConfirmSound());
    action->TryExecute();
}

// Registers the scene fields and the methods under their names; the fields that the header lists
// as state are not among them.
SCRIPTRT_CLASS(WarActionRow, "Game.dll", "Game", "WarActionRow", NationComponent)
{
    using Self = WarActionRow;
    constexpr uint32_t kHook = scriptrt::kMethodPublic | scriptrt::kMethodVirtual;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("descriptionLabel", &Self::descriptionLabel);
    c.AddField("chanceLabel", &Self::chanceLabel);
    c.AddField("valueLabel", &Self::valueLabel);
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("costLabel", &Self::costLabel);
    c.AddField("percentScale", &Self::percentScale);
    c.AddField("numberFormat", &Self::numberFormat);
    c.AddField("runButton", &Self::runButton);
    c.AddField("captionKeyA", &Self::captionKeyA);
    c.AddField("captionKeyB", &Self::captionKeyB);
    c.AddField("confirmKey", &Self::confirmKey);
    c.AddField("percentFormat", &Self::percentFormat);
    c.AddField("normalColour", &Self::normalColour);
    c.AddField("shortColour", &Self::shortColour);
    c.AddField("costMarker", &Self::costMarker);
    c.AddField("chanceTooltip", &Self::chanceTooltip);
    c.AddField("resistanceTooltip", &Self::resistanceTooltip);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnEnable>("OnEnable", kHook);
    c.AddMethod<&Self::OnDisable>("OnDisable", kHook);
    c.AddMethod<&Self::OnClickRun>("OnClickRun");
    c.AddMethod<&Self::OnConfirmRun>("OnConfirmRun");
}
} // namespace Game
