/*
 * Shows one building's state on a province ring button and opens its construction window. The
 * template only maintains the copies, and each copy gets its building through SetImprovement
 * before it has anything to show. Refresh then works out visibility, usability, markers and the
 * days label from the selected province, and the tooltip relies on the visibility it left behind.
 * A click looks up the province and construction again instead of using what the last refresh
 * stored.
 */
#include "Game/UI/ActionRing/ProvinceImprovementAction.h"

#include <algorithm>

#include "Game/Data/Text/TextTable.h"
#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/UI/ActionRing/BuildingButtonCopies.h"
#include "Game/UI/ActionRing/BuildingButtonShared.h"
#include "Game/UI/Foundation/NationStock.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "Game/UI/Foundation/TooltipPanel.h"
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
} // namespace

void ProvinceImprovementAction::SetImprovement(BuildingDefinition* shown)
{
    // This happens before the lock test, so a locked button also drops its old construction while
    // it keeps its building, name and texts.
    construction = nullptr;
    if (locked)
        return;
    definition = shown;
    name = BuildingButtons::ShowBuilding(*this, shown, effectIcon, caption);
    FetchTexts();
}

void ProvinceImprovementAction::FetchTexts()
{
    // The looked-up texts are kept with the button, so refreshes and tooltips read them without
    // another lookup. A changed key has no effect until this runs again.
    underWayText = TextTable::LookUp(underWayTextKey);
    busyLineText = TextTable::LookUp(busyLineKey);
    prerequisiteLineFormat = TextTable::LookUp(prerequisiteLineKey);
}

Province* ProvinceImprovementAction::GetOwnSelectedProvince() const
{
    return BuildingButtons::OwnSelectedProvince(*this, definition);
}

void ProvinceImprovementAction::Refresh()
{
    if (isTemplate)
    {
        // The template returns before any line that reads its building, since only the copies are
        // bound to one.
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
    // This return also guards the uses of the building below, because an unbound button gets no
    // province. Markers, label and stored construction keep their last values while the button is
    // hidden.
    if (province == nullptr)
        return;
    Nation* player = GetPlayerNation();
    const bool canBuild = province->CanBuild(province->GetOwner(), definition, true);
    const bool built = province->HasBuilding(definition->key);
    const bool unmet = definition->GetBlockingState(player) != nullptr;
    // A standing building suppresses the prerequisite marker, so the two markers are not shown
    // together even if the prerequisite is no longer met.
    NationComponent::SetActiveIfChanged(prerequisiteMarker, unmet && !built);
    NationComponent::SetActiveIfChanged(builtMarker, built);
    if (built)
        enabled = false;
    construction = province->FindConstruction(definition->key);
    if (VantoEngine::IsAlive(constructionLabel))
    {
        NationComponent::SetActiveIfChanged(constructionLabel->get_gameObject(), !canBuild && construction != nullptr);
        // The days are held at zero or above, so a stored -1 reads as 0.
        if (!canBuild && construction != nullptr)
            constructionLabel->set_text(
                ScreenText::Fill(Chars(underWayText), Chars(Number(std::max(0, construction->daysLeft)))));
    }
    // When building is allowed, cost alone decides. When it is refused and the building does not
    // stand, any construction in the province or an unmet prerequisite turns the button off. The
    // false set above for a standing building lasts only if CanBuild refuses.
    if (canBuild)
        enabled = definition->CanAfford(player);
    else if (!built)
        enabled = construction == nullptr && !unmet && province->GetConstructions().empty();
}

void ProvinceImprovementAction::AddTooltipLines()
{
    Province* province = visible ? GetOwnSelectedProvince() : nullptr;
    // A building that stands or is under way gets no extra lines, as there is no start left to
    // explain or pay for.
    if (province == nullptr || province->FindConstruction(definition->key) != nullptr ||
        province->HasBuilding(definition->key))
        return;
    TooltipPanel& panel = *GetTooltipPanel();
    panel.AddSeparator(panel.GetFirstLine());
    // This building's own construction has already led to a return above, so a non-empty list here
    // means that another one occupies the province.
    if (!province->GetConstructions().empty())
        panel.AddLine(busyLineText, nullptr, true);
    Nation* player = GetPlayerNation();
    if (NationItemEntry* unmet = definition->GetBlockingState(player))
        panel.AddLine(ScreenText::Fill(Chars(prerequisiteLineFormat), Chars(unmet->GetDisplayName())), nullptr, true);
    BuildingButtons::AddCostLine(panel, pointsLineKey, NationStock::ActionPoints(player), definition->primaryCost);
    BuildingButtons::AddCostLine(panel, poolLineKey, BudgetModule::FreeOf(player), definition->budgetRequirement);
}

void ProvinceImprovementAction::OnClick()
{
    PlayClickSound();
    Province* province = GetOwnSelectedProvince();
    if (province == nullptr)
        return;
    // The construction may have started or ended since the last refresh, so it is read again. Null
    // asks for the window of a new construction, and the menu closes only if the helper reports
    // success.
    construction = province->FindConstruction(definition->key);
    if (BuildingButtons::OpenConstructionWindow(province, definition, construction))
        CloseMenu();
}

SCRIPTRT_CLASS(ProvinceImprovementAction, "Game.dll", "Game", "ProvinceImprovementAction", MapActionButton)
{
    using Self = ProvinceImprovementAction;
    // Only scene data is registered here. The bound building, the looked-up texts and the copies
    // are filled in at run time.
    c.AddField("caption", &Self::caption);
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
