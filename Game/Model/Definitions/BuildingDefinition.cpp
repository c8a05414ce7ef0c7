/*
 * Answers whether a nation may start a building, makes the copies that are kept of it, and carries
 * out its completion. GetBlockingState, HasPrimaryCost and HasBudgetCost each test one condition,
 * while GetBuildableProvinces leaves the test of a single province to Province::CanBuild. Complete
 * runs the effects, records the building by key, refreshes the owner's totals and last calls
 * ShowCompletion, which builds the popup's texts and passes them to the hook in Screens. That hook
 * table is static, so all definitions share it.
 */
#include "Game/Model/Definitions/BuildingDefinition.h"

#include <string>

#include "Game/Data/Keys.h"
#include "Game/Data/Text/TextSlot.h"
#include "Game/Model/Definitions/BuildingEffect.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Rules/Items/ItemText.h"
#include "Game/Rules/Items/NationItemEntry.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
BuildingScreens BuildingDefinition::Screens;

// Strings are shared with the source by reference, while effects are new objects, so changing an
// effect of the copy leaves the catalogue's definition as it was.
BuildingDefinition* BuildingDefinition::Copy(const BuildingDefinition* other)
{
    auto* copy = static_cast<BuildingDefinition*>(scriptrt::ObjectNew(StaticClass()));
    copy->effects = scriptrt::List<BuildingEffect*>::New();
    if (other == nullptr)
        return copy;
    copy->key = other->key;
    copy->nameKey = other->nameKey;
    copy->displayName = other->displayName;
    copy->imageName = other->imageName;
    copy->price = other->price;
    copy->primaryCost = other->primaryCost;
    copy->buildDays = other->buildDays;
    copy->budgetRequirement = other->budgetRequirement;
    // A null entry becomes an effect of kind 0 and amount 0, which adds nothing, so the copy's
    // list keeps the same count and order.
    for (int32_t i = 0; other->effects != nullptr && i < other->effects->Count(); ++i)
        copy->effects->Add(BuildingEffect::Copy((*other->effects)[i]));
    return copy;
}

NationItemEntry* BuildingDefinition::GetBlockingState(Nation* nation) const
{
    if (!Nation::IsAlive(nation) || IsEmptyText(requiredEntryKey))
        return nullptr;
    const NationItemModule* items = NationItemModule::Of(nation->GetItemModule());
    NationItemEntry* state = items != nullptr ? items->FindState(requiredEntryKey) : nullptr;
    // A state that exists but is not completed blocks; a missing state does not, so a nation
    // without the item is free to build.
    return state != nullptr && state->GetStatus() != NationItemEntry::kStatusCompleted ? state : nullptr;
}

bool BuildingDefinition::HasPrimaryCost(Nation* nation) const
{
    IntValueModule* primary = nation != nullptr ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
    // A missing nation or module counts as 0 points: a cost of 0 is still met, a cost of 5 is not.
    return (primary != nullptr ? primary->GetValue() : 0) >= primaryCost;
}

bool BuildingDefinition::HasBudgetCost(Nation* nation) const
{
    return BudgetModule::FreeOf(nation) >= budgetRequirement;
}

GameList<Province*> BuildingDefinition::GetBuildableProvinces(Nation* nation) const
{
    GameList<Province*> buildable;
    if (!Nation::IsAlive(nation))
        return buildable;
    // CanBuild gets this definition itself, and the provinces keep the nation's order because
    // matches are appended as they are met.
    for (Province* province : nation->GetProvinces())
        if (province != nullptr && province->CanBuild(nation, this, true))
            buildable.push_back(province);
    return buildable;
}

void BuildingDefinition::Complete(Province* province) const
{
    if (province == nullptr)
        return;
    // The popup belongs to the nation that owned the province when the building was finished.
    const Nation* ownerAtStart = province->GetOwner();
    // Effects run before the building is added and before the totals are recomputed, so the totals
    // are taken from the raised values.
    for (int32_t i = 0; effects != nullptr && i < effects->Count(); ++i)
        if (const BuildingEffect* effect = (*effects)[i])
            effect->Apply(province);
    province->AddBuilding(key);
    // The owner is read again here, so the totals are recomputed for whoever holds the province
    // after the effects.
    if (Nation* owner = province->GetOwner(); Nation::IsAlive(owner))
        owner->RecomputeTotals();
    if (ownerAtStart != nullptr && ownerAtStart->IsPlayer() && Screens.showCompletion != nullptr)
        ShowCompletion(*province);
}

// Calls the hook without testing it, so the caller must have found Screens.showCompletion set, as
// Complete does.
void BuildingDefinition::ShowCompletion(Province& province) const
{
    const ProvinceInfo* info = province.GetInfo();
    const std::string place = LookUpItemTextUtf8(info != nullptr && info->markerFlag ? Keys::kBuildingPlaceMarkedKey
                                                                                     : Keys::kBuildingPlaceUnmarkedKey);
    // Without province info or a display name the slot is filled with an empty text, and the popup
    // still appears.
    const std::string provinceName =
        info != nullptr && info->displayName != nullptr ? scriptrt::StringToUTF8(info->displayName) : std::string();
    std::string message = FillTextSlot(Keys::kBuildingCompletedFormat, "{0}", LookUpItemTextUtf8(nameKey));
    message = FillTextSlot(FillTextSlot(message, "{1}", place), "{2}", provinceName);
    Screens.showCompletion(scriptrt::StringNew(LookUpItemTextUtf8(Keys::kBuildingCompletedTitleKey).c_str()),
                           scriptrt::StringNew(message.c_str()), imageName,
                           scriptrt::StringNew(LookUpItemTextUtf8(Keys::kBuildingPopupCaptionKey).c_str()), &province);
}

void BuildingDefinition::CenterOnProvince(Province* province)
{
    // The session's camera is asked for only when there is a province; otherwise the null camera
    // ends the method at the next test.
    MapCameraController* camera = province != nullptr ? GetSessionMapCamera() : nullptr;
    if (!VantoEngine::IsAlive(camera))
        return;
    ProvinceView* view = province->GetView();
    if (!VantoEngine::IsAlive(view))
        return;
    camera->MoveTo(view->GetAnchorPosition());
    camera->SelectProvinceView(view);
}

// Keys are compared by text, null entries are passed over, and the first match wins if two
// definitions share a key.
BuildingDefinition* BuildingDefinition::Find(const scriptrt::List<BuildingDefinition*>* catalogue,
                                             const scriptrt::String* key)
{
    // The const_cast is there only to index the list; nothing is written through it.
    for (int32_t i = 0; catalogue != nullptr && key != nullptr && i < catalogue->Count(); ++i)
        if (BuildingDefinition* definition = (*const_cast<scriptrt::List<BuildingDefinition*>*>(catalogue))[i];
            definition != nullptr && scriptrt::StringEquals(definition->key, key))
            return definition;
    return nullptr;
}

// Registers the instance fields declared in this class under their C++ names; key, nameKey and
// displayName come from DefinitionRecord.
SCRIPTRT_CLASS(BuildingDefinition, "Game.dll", "Game", "BuildingDefinition", DefinitionRecord)
{
    c.Serializable();
    c.AddField("imageName", &BuildingDefinition::imageName);
    c.AddField("icon", &BuildingDefinition::icon);
    c.AddField("price", &BuildingDefinition::price);
    c.AddField("primaryCost", &BuildingDefinition::primaryCost);
    c.AddField("buildDays", &BuildingDefinition::buildDays);
    c.AddField("budgetRequirement", &BuildingDefinition::budgetRequirement);
    c.AddField("requiredEntryKey", &BuildingDefinition::requiredEntryKey);
    c.AddField("effects", &BuildingDefinition::effects);
}
} // namespace Game
