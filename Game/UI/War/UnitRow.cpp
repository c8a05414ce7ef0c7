/*
 * Keeps one line of the unit list and answers its tap and tooltip. SetDefinition writes the parts
 * that belong to the type and a placeholder count, and SetCounts replaces that placeholder once
 * figures arrive. A tap goes to the player nation's host, while the tooltip reads stock from the
 * host given through SetHost, so the two can look at different nations.
 */
#include "Game/UI/War/UnitRow.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Modules/NationModuleHost.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Selectable.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void UnitRow::SetUp()
{
    // Searched on the row's own object, which is why UnitRowPrefab adds this component to the
    // button itself.
    selectable = GetComponent<VantoEngine::UI::Selectable>();
    NationComponent::SetUp();
}

void UnitRow::SetDefinition(UnitType* shown)
{
    definition = shown;
    if (definition == nullptr)
        return;
    if (iconImage != nullptr)
        iconImage->set_sprite(definition->GetIcon());
    if (nameLabel != nullptr)
        nameLabel->set_text(definition->displayName);
    if (countLabel != nullptr)
        countLabel->set_text(scriptrt::StringNew(Keys::kUnitRowPlaceholder));
    // Forces the next SetCounts to write. If the old type showed 4 units and the new one has 4
    // too, the placeholder would otherwise stay.
    shownOwn = -1;
}

void UnitRow::SetCoverVisible(bool visible)
{
    SetActiveIfChanged(coverObject, visible);
}

void UnitRow::SetEnabled(bool enabled)
{
    if (!VantoEngine::IsAlive(selectable))
        return;
    selectable->set_interactable(enabled);
    if (stateImage != nullptr)
        stateImage->set_sprite(enabled ? enabledSprite : disabledSprite);
}

void UnitRow::SetCounts(int32_t own, int32_t bloc, bool inBloc)
{
    // The bloc flag is compared as well, because it picks the format: 3 and 0 outside a bloc read
    // differently from 3 and 0 inside one.
    if (countLabel == nullptr || (own == shownOwn && bloc == shownBloc && inBloc == shownInBloc))
        return;
    shownOwn = own;
    shownBloc = bloc;
    shownInBloc = inBloc;
    countLabel->set_text(ScreenText::Fill(inBloc ? Keys::kUnitRowWithBlocFormat : Keys::kUnitRowOwnFormat,
                                          ScreenText::Chars(ScreenText::Number(own)),
                                          ScreenText::Chars(ScreenText::Number(bloc))));
}

void UnitRow::OnClick()
{
    if ((coverObject != nullptr && coverObject->get_activeSelf()) || definition == nullptr)
        return;
    if (VantoEngine::IsAlive(selectable) && !selectable->get_interactable())
        return;
    Nation* player = GameSession::GetPlayerNationStatic();
    if (NationModuleHost* host = player != nullptr ? player->GetModuleHost() : nullptr)
        host->OpenUnitDetail(definition);
}

// A false return comes before the panel is touched. A type with no component list still returns
// true, with no lines added.
bool UnitRow::FillTooltip()
{
    if (definition == nullptr || tooltipHost == nullptr || definition->locked)
        return false;
    TooltipPanel* tooltip = GetTooltipPanel();
    const GameSession* session = GameSession::GetCurrent();
    const WorldIndex* index = session != nullptr ? session->GetWorldIndex() : nullptr;
    if (tooltip == nullptr || index == nullptr)
        return false;
    tooltip->ShowText(scriptrt::StringNew(""));
    const StockRecord* stock = tooltipHost->FindItem(definition);
    scriptrt::List<UnitCount*>* components = definition->components;
    for (int32_t i = 0; components != nullptr && i < components->Count(); ++i)
    {
        const UnitCount* entry = (*components)[i];
        UnitType* component = entry != nullptr ? index->Find(entry->key) : nullptr;
        // Unknown keys and locked components get no line.
        if (component == nullptr || component->locked)
            continue;
        // The stock's bonus goes into each component's sum. The first operand is 64 bits wide, so
        // the additions cannot overflow int32 before the clamp. With a bonus of 2, 3 from the type
        // and 1 from the stock the line shows 6; a bonus of -5 gives -1, shown as 0. With no stock
        // only the type's own count remains.
        const int64_t sum = static_cast<int64_t>(stock != nullptr ? stock->GetAvailableBonus() : 0) +
                            definition->GetComponentCount(component) +
                            (stock != nullptr ? stock->GetComponentCount(component) : 0);
        const int32_t count = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
        scriptrt::String* number = ScreenText::Number(count);
        // Only counts above zero take the positive format; a zero stays a bare number.
        if (count > 0)
            number = ScreenText::Fill(Keys::kUnitPositiveFormat, ScreenText::Chars(number));
        tooltip->AddLine(ScreenText::Fill(Keys::kLabelValueFormat, ScreenText::Chars(component->displayName),
                                          ScreenText::Chars(number)),
                         component->GetIcon(), false);
    }
    return true;
}

SCRIPTRT_CLASS(UnitRow, "Game.dll", "Game", "UnitRow", NationComponent)
{
    using Self = UnitRow;
    c.AddField("iconImage", &Self::iconImage);
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("countLabel", &Self::countLabel);
    c.AddField("coverObject", &Self::coverObject);
    c.AddField("stateImage", &Self::stateImage);
    c.AddField("enabledSprite", &Self::enabledSprite);
    c.AddField("disabledSprite", &Self::disabledSprite);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
