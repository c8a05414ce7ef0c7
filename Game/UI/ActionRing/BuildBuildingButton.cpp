/*
 * The same class plays two parts. The template instance stays hidden and its Refresh only keeps
 * one copy per catalogue building; each copy is bound through SetDefinition and works out its own
 * state from the province selected on the map. Refresh, FillTooltip and OnClick all start from
 * GetTargetProvince, and a null result there means the button has nothing to act on.
 */
#include "Game/UI/ActionRing/BuildBuildingButton.h"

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
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
using ScreenText::Chars;
using ScreenText::Number;
} // namespace

// Binds the button to a building. The construction is dropped because it belonged to the earlier
// binding, and the returned name becomes the tooltip's first line.
void BuildBuildingButton::SetDefinition(BuildingDefinition* shown)
{
    construction = nullptr;
    definition = shown;
    name = BuildingButtons::ShowBuilding(*this, shown, effectIcon, caption);
    LoadTexts();
}

void BuildBuildingButton::LoadTexts()
{
    // Kept so that Refresh can fill in the days without a lookup each time.
    daysFormat = TextTable::LookUp(daysTextKey);
}

Province* BuildBuildingButton::GetTargetProvince() const
{
    return BuildingButtons::OwnSelectedProvince(*this, definition);
}

void BuildBuildingButton::Refresh()
{
    if (isTemplate)
    {
        visible = false;
        enabled = false;
        // Cheap to call on each refresh: it returns at once while the catalogue is the one the
        // copies were made for.
        RebuildBuildingCopies(*this, copies, copiesCatalogue,
                              [](BuildBuildingButton& copy, BuildingDefinition* building)
                              { copy.SetDefinition(building); });
        return;
    }
    Province* province = GetTargetProvince();
    // A button without a building also gets null here, so past the return below definition is
    // known to be set.
    visible = province != nullptr;
    enabled = true;
    if (province == nullptr)
        return;
    Nation* player = GetPlayerNation();
    const bool startable = province->CanBuild(province->GetOwner(), definition, true);
    const bool built = province->HasBuilding(definition->key);
    const bool isLocked = definition->IsLocked(player);
    // A standing building shows the built marker alone, even if its required item is locked.
    NationComponent::SetActiveIfChanged(lockedMarker, !built && isLocked);
    NationComponent::SetActiveIfChanged(builtMarker, built);
    construction = nullptr;
    // Three cases: a standing building is grey, one that may start depends on the cost, and for
    // the rest a running construction is looked up so its days can be shown.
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
    // A building that stands or is under way needs no reasons, so its tooltip ends after the name.
    if (province == nullptr || province->FindConstruction(definition->key) != nullptr ||
        province->HasBuilding(definition->key))
        return true;
    Nation* player = GetPlayerNation();
    if (const NationItemEntry* blocking = definition->GetBlockingState(player))
        panel.AddLine(ScreenText::Fill(Chars(TextTable::LookUp(requirementKey)),
                                       Chars(const_cast<NationItemEntry*>(blocking)->GetDisplayName())),
                      nullptr, true);
    // This building's own construction has already returned above, so one found here belongs to
    // another building.
    if (!province->GetConstructions().empty())
        panel.AddLine(TextTable::LookUp(busyKey), nullptr, true);
    // Each call adds a line only when the player is short: 3 points against a cost of 5 gives one,
    // 5 against 5 gives none.
    BuildingButtons::AddCostLine(panel, primaryCostKey, NationStock::ActionPoints(player), definition->primaryCost);
    BuildingButtons::AddCostLine(panel, budgetCostKey, BudgetModule::FreeOf(player), definition->budgetRequirement);
    return true;
}

void BuildBuildingButton::OnClick()
{
    PlayClickSound();
    if (locked)
        return;
    Province* province = GetTargetProvince();
    if (province == nullptr)
        return;
    // Looked up again at the click, so a construction begun or ended since the last Refresh is
    // taken into account.
    construction = province->FindConstruction(definition->key);
    // The menu stays open when no window opened, as for a building that already stands.
    if (BuildingButtons::OpenConstructionWindow(province, definition, construction))
        CloseMenu();
}

SCRIPTRT_CLASS(BuildBuildingButton, "Game.dll", "Game", "BuildBuildingButton", MapActionButton)
{
    using Self = BuildBuildingButton;
    c.AddField("caption", &Self::caption);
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
