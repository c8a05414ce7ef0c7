#include "Game/UI/ActionRing/BuildBuildingButton.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/BuildingButtonCopies.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using ScreenText::Chars;
using ScreenText::Number;

// A cost line: the amount the nation has, clamped to 0..cost, against the cost; none for a cost of 0.
void BuildButtonCostLine(TooltipPanel& panel, scriptrt::String* key, int32_t have, int32_t cost, bool met)
{
    if (met || cost == 0)
        return;
    panel.AddLine(ScreenText::Fill(Keys::kActionConditionFormat, Chars(TextTable::LookUp(key)),
                                   Chars(Number(std::clamp(have, 0, std::max(0, cost)))), Chars(Number(cost))),
                  nullptr, true);
}
} // namespace

void BuildBuildingButton::SetDefinition(BuildingDefinition* shown)
{
    construction = nullptr;
    definition = shown;
    name = shown != nullptr ? shown->displayName : scriptrt::StringNew("");
    if (VantoEngine::IsAlive(icon) && shown != nullptr && shown->icon != nullptr)
        icon->set_sprite(shown->icon);
    const GameSession* current = GameSession::GetCurrent();
    const DefinitionDatabase* catalogue = current != nullptr ? current->GetBuildingCatalog() : nullptr;
    if (shown != nullptr && shown->effects != nullptr && shown->effects->Count() > 0 && catalogue != nullptr &&
        VantoEngine::IsAlive(effectIcon))
        if (const BuildingEffectKindInfo* type = catalogue->FindEffectKind((*shown->effects)[0]->kind))
            effectIcon->set_sprite(type->buttonIcon);
    if (shown != nullptr)
        tooltipText = name;
    LoadTexts();
}

void BuildBuildingButton::LoadTexts()
{
    daysFormat = TextTable::LookUp(daysTextKey);
}

Province* BuildBuildingButton::GetTargetProvince() const
{
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    Nation* player = GetPlayerNation();
    if (!VantoEngine::IsAlive(camera) || definition == nullptr || player == nullptr || GetFocusedNation() != player)
        return nullptr;
    Province* province = camera->GetSelectedProvince();
    return province != nullptr && province->GetOwner() == player ? province : nullptr;
}

void BuildBuildingButton::Refresh()
{
    if (isTemplate)
    {
        visible = false;
        enabled = false;
        RebuildBuildingCopies(*this, copies, copiesCatalogue,
                              [](BuildBuildingButton& copy, BuildingDefinition* building)
                              { copy.SetDefinition(building); });
        return;
    }
    Province* province = GetTargetProvince();
    visible = province != nullptr;
    enabled = true;
    if (province == nullptr)
        return;
    Nation* player = GetPlayerNation();
    const bool startable = province->CanBuild(province->GetOwner(), definition, true);
    const bool built = province->HasBuilding(definition->key);
    const bool isLocked = definition->IsLocked(player);
    NationComponent::SetActiveIfChanged(lockedMarker, !built && isLocked);
    NationComponent::SetActiveIfChanged(builtMarker, built);
    construction = nullptr;
    if (built)
        enabled = false;
    else if (startable)
        enabled = definition->CanAfford(player);
    else
    {
        construction = province->FindConstruction(definition->key);
        enabled = false;
    }
    if (VantoEngine::IsAlive(daysLabel))
    {
        NationComponent::SetActiveIfChanged(daysLabel->get_gameObject(), construction != nullptr);
        if (construction != nullptr)
            daysLabel->set_text(
                ScreenText::Fill(Chars(daysFormat), Chars(Number(std::max(0, construction->daysLeft)))));
    }
}

bool BuildBuildingButton::FillTooltip()
{
    TooltipPanel& panel = *GetTooltipPanel();
    panel.Clear();
    panel.ShowText(nullptr);
    if (!visible)
        return true;
    panel.AddLine(name, nullptr, false);
    Province* province = GetTargetProvince();
    if (province == nullptr || province->FindConstruction(definition->key) != nullptr ||
        province->HasBuilding(definition->key))
        return true;
    Nation* player = GetPlayerNation();
    if (const NationItemEntry* blocking = definition->GetBlockingState(player))
        panel.AddLine(ScreenText::Fill(Chars(TextTable::LookUp(requirementKey)),
                                       Chars(const_cast<NationItemEntry*>(blocking)->GetDisplayName())),
                      nullptr, true);
    if (!province->GetConstructions().empty())
        panel.AddLine(TextTable::LookUp(busyKey), nullptr, true);
    BuildButtonCostLine(panel, primaryCostKey, NationStock::ActionPoints(player), definition->primaryCost,
                        definition->HasPrimaryCost(player));
    BuildButtonCostLine(panel, budgetCostKey, BudgetModule::FreeOf(player), definition->budgetRequirement,
                        definition->HasBudgetCost(player));
    return true;
}

void BuildBuildingButton::OnClick()
{
    PlayClickSound();
    if (locked)
        return;
    Province* province = GetTargetProvince();
    const PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        panels != nullptr ? static_cast<ProvinceConstructionWindow*>(panels->GetProvinceConstructionWindow()) : nullptr;
    if (province == nullptr || !VantoEngine::IsAlive(window))
        return;
    construction = province->FindConstruction(definition->key);
    if (construction != nullptr)
        window->ShowExisting(construction);
    else if (province->HasBuilding(definition->key))
        return;
    else
        window->ShowNew(province, definition);
    CloseMenu();
}

SCRIPTRT_CLASS(BuildBuildingButton, "Game.dll", "Game", "BuildBuildingButton", MapActionButton)
{
    using Self = BuildBuildingButton;
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("daysTextKey", &Self::daysTextKey);
    c.AddField("effectIcon", &Self::effectIcon);
    c.AddField("builtMarker", &Self::builtMarker);
    c.AddField("lockedMarker", &Self::lockedMarker);
    c.AddField("primaryCostKey", &Self::primaryCostKey);
    c.AddField("budgetCostKey", &Self::budgetCostKey);
    c.AddField("busyKey", &Self::busyKey);
    c.AddField("requirementKey", &Self::requirementKey);
    c.AddField("isTemplate", &Self::isTemplate);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
