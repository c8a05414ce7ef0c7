#include "Game/UI/ActionRing/ProvinceImprovementAction.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/UI/ActionRing/BuildingButtonCopies.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
#include "Game/UI/Provinces/ProvinceConstructionWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using ScreenText::Chars;
using ScreenText::Number;

void ImprovementCostLine(TooltipPanel& panel, scriptrt::String* key, int32_t have, int32_t need)
{
    if (need <= 0 || have >= need)
        return;
    panel.AddLine(ScreenText::Fill(Keys::kActionConditionFormat, Chars(TextTable::LookUp(key)),
                                   Chars(Number(std::clamp(have, 0, need))), Chars(Number(need))),
                  nullptr, true);
}
} // namespace

void ProvinceImprovementAction::SetImprovement(BuildingDefinition* shown)
{
    construction = nullptr;
    if (locked)
        return;
    definition = shown;
    name = shown != nullptr ? shown->displayName : scriptrt::StringNew("");
    // A building without a picture keeps the button's face.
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
    FetchTexts();
}

void ProvinceImprovementAction::FetchTexts()
{
    underWayText = TextTable::LookUp(underWayTextKey);
    busyLineText = TextTable::LookUp(busyLineKey);
    prerequisiteLineFormat = TextTable::LookUp(prerequisiteLineKey);
}

Province* ProvinceImprovementAction::GetOwnSelectedProvince() const
{
    MapCameraController* camera = session != nullptr ? session->GetMapCamera() : nullptr;
    Nation* player = GetPlayerNation();
    if (!VantoEngine::IsAlive(camera) || definition == nullptr || player == nullptr || GetFocusedNation() != player)
        return nullptr;
    Province* province = camera->GetSelectedProvince();
    return province != nullptr && province->GetOwner() == player ? province : nullptr;
}

void ProvinceImprovementAction::Refresh()
{
    if (isTemplate)
    {
        visible = false;
        enabled = false;
        RebuildBuildingCopies(*this, copies, copiesCatalogue,
                              [](ProvinceImprovementAction& copy, BuildingDefinition* building)
                              { copy.SetImprovement(building); });
        return;
    }
    Province* province = GetOwnSelectedProvince();
    visible = province != nullptr;
    enabled = true;
    if (province == nullptr)
        return;
    Nation* player = GetPlayerNation();
    const bool canBuild = province->CanBuild(province->GetOwner(), definition, true);
    const bool built = province->HasBuilding(definition->key);
    const bool unmet = definition->GetBlockingState(player) != nullptr;
    NationComponent::SetActiveIfChanged(prerequisiteMarker, unmet && !built);
    NationComponent::SetActiveIfChanged(builtMarker, built);
    if (built)
        enabled = false;
    construction = province->FindConstruction(definition->key);
    if (VantoEngine::IsAlive(constructionLabel))
    {
        NationComponent::SetActiveIfChanged(constructionLabel->get_gameObject(), !canBuild && construction != nullptr);
        if (!canBuild && construction != nullptr)
            constructionLabel->set_text(
                ScreenText::Fill(Chars(underWayText), Chars(Number(std::max(0, construction->daysLeft)))));
    }
    if (canBuild)
        enabled = definition->CanAfford(player);
    else if (!built)
        enabled = construction == nullptr && !unmet && province->GetConstructions().empty();
}

void ProvinceImprovementAction::AddTooltipLines()
{
    Province* province = visible ? GetOwnSelectedProvince() : nullptr;
    if (province == nullptr || province->FindConstruction(definition->key) != nullptr ||
        province->HasBuilding(definition->key))
        return;
    TooltipPanel& panel = *GetTooltipPanel();
    panel.AddSeparator(panel.GetFirstLine());
    if (!province->GetConstructions().empty())
        panel.AddLine(busyLineText, nullptr, true);
    Nation* player = GetPlayerNation();
    if (NationItemEntry* unmet = definition->GetBlockingState(player))
        panel.AddLine(ScreenText::Fill(Chars(prerequisiteLineFormat), Chars(unmet->GetDisplayName())), nullptr, true);
    ImprovementCostLine(panel, pointsLineKey, NationStock::ActionPoints(player), definition->primaryCost);
    ImprovementCostLine(panel, poolLineKey, BudgetModule::FreeOf(player), definition->budgetRequirement);
}

void ProvinceImprovementAction::OnClick()
{
    PlayClickSound();
    Province* province = GetOwnSelectedProvince();
    const PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        panels != nullptr ? static_cast<ProvinceConstructionWindow*>(panels->GetProvinceConstructionWindow()) : nullptr;
    if (province == nullptr || !VantoEngine::IsAlive(window))
        return;
    construction = province->FindConstruction(definition->key);
    if (construction != nullptr)
        window->ShowExisting(construction);
    else if (!province->HasBuilding(definition->key))
        window->ShowNew(province, definition);
    else
        return;
    CloseMenu();
}

SCRIPTRT_CLASS(ProvinceImprovementAction, "Game.dll", "Game", "ProvinceImprovementAction", MapActionButton)
{
    using Self = ProvinceImprovementAction;
    c.AddField("constructionLabel", &Self::constructionLabel);
    c.AddField("effectIcon", &Self::effectIcon);
    c.AddField("builtMarker", &Self::builtMarker);
    c.AddField("prerequisiteMarker", &Self::prerequisiteMarker);
    c.AddField("underWayTextKey", &Self::underWayTextKey);
    c.AddField("pointsLineKey", &Self::pointsLineKey);
    c.AddField("poolLineKey", &Self::poolLineKey);
    c.AddField("busyLineKey", &Self::busyLineKey);
    c.AddField("prerequisiteLineKey", &Self::prerequisiteLineKey);
    c.AddField("isTemplate", &Self::isTemplate);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
