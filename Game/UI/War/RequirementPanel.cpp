/*
 * Draws one SideAction as rows of text and a button. SetRequirement only stores the action, so a
 * change shows at the next Refresh, which OnEnable also calls. The first Refresh resolves the row
 * formats and the button; each one then picks a state: hidden without an action, the count row
 * alone during the cooldown, or the cost and chance rows once ready. Row text and colour go
 * through Write, which sets only what differs.
 */
#include "Game/UI/War/RequirementPanel.h"

#include <algorithm>

#include "Game/Data/Text/TextTable.h"
#include "Game/Diplomacy/Wars/SideAction.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Button.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// A module without an integer value counts as 0, so the costs are compared as if the player had
// nothing.
int32_t PanelValueOf(NationModule* module)
{
    IntValueModule* value = IntValueModule::Of(module);
    return value != nullptr ? value->GetValue() : 0;
}

std::u16string PanelDecimal(int32_t value)
{
    return ScreenText::Utf16(std::to_string(value));
}
} // namespace

// The format stays null here; RequirementPanel::Initialise fills it from the key.
RequirementPanelRow* RequirementPanelRow::New(VantoEngine::GameObject* row, VantoEngine::UI::Text* text,
                                              const char* key)
{
    auto* made = static_cast<RequirementPanelRow*>(scriptrt::ObjectNew(StaticClass()));
    made->row = row;
    made->text = text;
    made->key = scriptrt::StringNew(key);
    return made;
}

// Runs once, from the first Refresh, so the rows must be in place by then: a row assigned later
// gets no format from here.
void RequirementPanel::Initialise()
{
    if (TextTable::GetInstance() != nullptr)
        for (RequirementPanelRow* row : {economyRow, stateRow, countRow, percentRow})
            if (row != nullptr)
                row->format = TextTable::LookUp(row->key);
    // This replaces a button given through SetButton before the first refresh.
    button = GetComponent<VantoEngine::UI::Button>();
    initialised = true;
}

void RequirementPanel::Refresh()
{
    if (!initialised)
        Initialise();
    if (requirement == nullptr)
    {
        NationComponent::SetActiveIfChanged(get_gameObject(), false);
        return;
    }
    NationComponent::SetActiveIfChanged(get_gameObject(), true);
    const GameSession* session = GameSession::GetCurrent();
    const Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    const int32_t economic = player != nullptr ? PanelValueOf(player->GetPrimaryModule()) : 0;
    const int32_t count = requirement->GetCooldown();
    // Only the first cost gates the button. With costs 50 and 20, a player holding 50 and 0 gets a
    // usable button beside a red second row.
    if (VantoEngine::IsAlive(button))
        button->set_interactable(count <= 0 && economic >= requirement->GetCost1());
    const bool ready = count <= 0;
    // Once the action is ready this loop changes nothing, as ShowRow and the chance check below
    // decide the visibility of these rows.
    for (RequirementPanelRow* row : {economyRow, stateRow, percentRow})
        if (!ready && row != nullptr)
            NationComponent::SetActiveIfChanged(row->row, false);
    if (countRow != nullptr)
        NationComponent::SetActiveIfChanged(countRow->row, !ready);
    if (!ready)
    {
        ShowSuffixed(countRow, ScreenText::Number(count));
        return;
    }
    const NationStateSet* states = player != nullptr ? player->GetStateSet() : nullptr;
    ShowRow(economyRow, economic, requirement->GetCost1());
    ShowRow(stateRow, states != nullptr ? PanelValueOf(states->GetTreasury()) : 0, requirement->GetCost2());
    const float fraction = requirement->chance;
    // Both bounds are excluded: a chance of 0 or 1 hides the row, 0.35 shows it.
    const bool partial = fraction > 0.0f && fraction < 1.0f;
    if (percentRow != nullptr)
        NationComponent::SetActiveIfChanged(percentRow->row, partial);
    if (partial)
        ShowSuffixed(percentRow, NationComponent::FormatPercent(scriptrt::StringNew(kPercentNumberFormat), fraction));
}

void RequirementPanel::ShowRow(RequirementPanelRow* row, int32_t value, int32_t required)
{
    if (row == nullptr)
        return;
    NationComponent::SetActiveIfChanged(row->row, required > 0);
    // Leaving here also keeps the clamp below valid, since its upper bound must not be under 0.
    if (required <= 0)
        return;
    // With 50 required, 80 shows as 50 of 50 in the met colour, 30 as 30 of 50 in the unmet
    // colour, and -5 as 0 of 50.
    const int32_t shown = std::clamp(value, 0, required);
    Write(row, ScreenText::Fill(ScreenText::Chars(row->format), PanelDecimal(shown), PanelDecimal(required)),
          shown >= required ? kMetColour : kUnmetColour);
}

void RequirementPanel::ShowSuffixed(RequirementPanelRow* row, scriptrt::String* suffix)
{
    if (row == nullptr)
        return;
    // The suffix is appended as it is, so a placeholder in this format would not be filled.
    std::u16string text(ScreenText::Chars(row->format));
    text.append(ScreenText::Chars(suffix));
    Write(row, scriptrt::StringNewUTF16(text.data(), text.size()), kMetColour);
}

void RequirementPanel::Write(RequirementPanelRow* row, scriptrt::String* text, VantoEngine::Color colour)
{
    // The row itself is not checked here; both callers have already returned on a null row.
    if (!VantoEngine::IsAlive(row->text))
        return;
    if (!scriptrt::StringEquals(row->text->get_text(), text))
        row->text->set_text(text);
    if (row->text->get_color() != colour)
        row->text->set_color(colour);
}

SCRIPTRT_CLASS(RequirementPanelRow, "Game.dll", "Game", "RequirementPanelRow", scriptrt::ManagedObject)
{
    using Self = RequirementPanelRow;
    c.Serializable();
    c.AddField("row", &Self::row);
    c.AddField("text", &Self::text);
    c.AddField("key", &Self::key);
}

SCRIPTRT_CLASS(RequirementPanel, "Game.dll", "Game", "RequirementPanel", VantoEngine::NovaBehaviour)
{
    using Self = RequirementPanel;
    c.AddField("economyRow", &Self::economyRow);
    c.AddField("stateRow", &Self::stateRow);
    c.AddField("countRow", &Self::countRow);
    c.AddField("percentRow", &Self::percentRow);
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::Refresh>("Refresh");
}
} // namespace Game
