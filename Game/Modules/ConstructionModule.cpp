/*
 * Carries a building's construction from its start, through daily ticks, to completion or
 * cancellation. Starting one charges the owner's points and treasury and adds its budget
 * requirement to the budget's action commitment. The running constructions sit in their provinces'
 * lists, so those lists and the commitment are the state the methods share. Finishing or
 * cancelling takes the requirement off again, and HandOver moves it when a province changes
 * nation; each start has to be matched by one release. GrantBuilding goes round all of this and
 * completes a building directly.
 */
#include "Game/Modules/ConstructionModule.h"

#include <algorithm>
#include <cstdint>

#include "Game/Model/Definitions/BuildingDefinition.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Provinces/Construction.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/ModuleSession.h"
#include "Game/Rules/Notifications/ConstructionNotification.h"
#include "Game/Rules/Notifications/NotificationManager.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Null when the nation, its state set or the module is missing; ConstructionAddTo then does
// nothing.
IntValueModule* ConstructionTreasury(const Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr
               ? IntValueModule::Of(nation->GetStateSet()->GetTreasury())
               : nullptr;
}

BudgetModule* ConstructionBudget(const Nation* nation)
{
    return nation != nullptr && nation->GetStateSet() != nullptr ? BudgetModule::Of(nation->GetStateSet()->GetBudget())
                                                                 : nullptr;
}

IntValueModule* ConstructionPrimary(const Nation* nation)
{
    return nation != nullptr ? IntValueModule::Of(nation->GetPrimaryModule()) : nullptr;
}

// The sum is taken in 64 bits and clamped, so neither a large refund nor a large price wraps the
// 32-bit value. A zero amount skips SetValue altogether.
void ConstructionAddTo(IntValueModule* module, int64_t amount)
{
    if (module != nullptr && amount != 0)
        module->SetValue(static_cast<int32_t>(std::clamp<int64_t>(module->GetValue() + amount, INT32_MIN, INT32_MAX)));
}
} // namespace

ConstructionModule* ConstructionModule::New(int32_t moduleKind, Nation* moduleOwner)
{
    auto* module = static_cast<ConstructionModule*>(scriptrt::ObjectNew(StaticClass()));
    module->Construct(moduleKind, moduleOwner);
    return module;
}

Construction* ConstructionModule::StartConstruction(const BuildingDefinition* definition, Province* province)
{
    // This test comes before the first use of the definition because CanBuild also turns down a
    // null one. Its last argument, false, has the costs checked as well.
    if (province == nullptr || province->GetOwner() != owner || !province->CanBuild(owner, definition, false))
        return nullptr;
    // The points and the free budget decide, as the construction window shows them; the price is paid
    // whatever the cash, the treasury borrowing the shortfall as funds.
    if (!definition->CanAfford(owner))
        return nullptr;
    // Widening before the negation keeps even the lowest 32-bit cost representable once its sign
    // is turned.
    ConstructionAddTo(ConstructionPrimary(owner), -static_cast<int64_t>(definition->primaryCost));
    ConstructionAddTo(ConstructionTreasury(owner), -static_cast<int64_t>(definition->price));
    Construction* construction = Construction::New(*definition, province);
    province->AddConstruction(construction);
    AddCommitment(definition->budgetRequirement);
    // The notification manager is looked up for the player's nation alone, and the construction
    // starts just the same without one.
    NotificationManager* notifications = owner->IsPlayer() ? GetSessionNotifications() : nullptr;
    if (notifications != nullptr)
        notifications->Post(ConstructionNotification::New(construction));
    return construction;
}

// The lookup by key must give back this very object. A pointer to a construction that has left the
// list therefore refunds nothing, even when a newer one with the same key is running there.
void ConstructionModule::CancelConstruction(Construction* construction)
{
    // A construction already ended (cancelled or finished) released its budget once already.
    if (construction == nullptr || construction->daysLeft < 0 || construction->province == nullptr ||
        construction->province->FindConstruction(construction->definition->key) != construction)
        return;
    ConstructionAddTo(ConstructionTreasury(owner), construction->definition->price);
    AddCommitment(-static_cast<int64_t>(construction->definition->budgetRequirement));
    // The negative count marks the construction as ended for whoever still holds it, and makes a
    // second cancel return at the first test.
    construction->daysLeft = -1;
    construction->province->RemoveConstruction(construction);
}

// A key that matches no construction gives null, which CancelConstruction ignores.
void ConstructionModule::CancelByKey(const scriptrt::String* key, Province* province)
{
    if (province != nullptr)
        CancelConstruction(province->FindConstruction(key));
}

void ConstructionModule::AdvanceDay()
{
    if (owner == nullptr)
        return;
    const GameList<Province*>& provinces = owner->GetProvinces();
    // The index is lowered inside the condition, so the unsigned counter ends after 0 instead of
    // wrapping: three provinces are visited as 2, 1, 0.
    for (size_t p = provinces.size(); p-- > 0;)
    {
        Province* province = provinces[p];
        if (province == nullptr)
            continue;
        // A copy: completing a building may change the province's lists.
        const GameList<Construction*> running = province->GetConstructions();
        for (size_t c = running.size(); c-- > 0;)
        {
            Construction* construction = running[c];
            if (!construction->Tick())
                continue;
            construction->Complete();
            province->RemoveConstruction(construction);
            // The construction is still read after leaving the province's list, so removal must
            // not destroy it. The release goes to this module's owner, whose province list is
            // being walked.
            AddCommitment(-static_cast<int64_t>(construction->definition->budgetRequirement));
        }
    }
}

// A positive amount commits budget and a negative one releases it; a nation without a budget
// module is passed over.
void ConstructionModule::AddCommitment(int64_t amount)
{
    if (BudgetModule* budget = ConstructionBudget(owner))
        budget->AddActionCommitment(amount);
}

// Moves the budget alone; the caller changes the province's owner and the nations' lists. With one
// construction holding 10, the giver's commitment falls by 10 and the receiver's rises by 10. A
// nation no longer alive is skipped while the other is still adjusted.
void ConstructionModule::HandOver(const Province& province, Nation* giver, Nation* receiver)
{
    int64_t held = 0;
    for (const Construction* construction : province.GetConstructions())
        held += construction->definition->budgetRequirement;
    if (held == 0 || giver == receiver)
        return;
    if (BudgetModule* budget = Nation::IsAlive(giver) ? ConstructionBudget(giver) : nullptr)
        budget->AddActionCommitment(-held);
    if (BudgetModule* budget = Nation::IsAlive(receiver) ? ConstructionBudget(receiver) : nullptr)
        budget->AddActionCommitment(held);
}

BuildingDefinition* ConstructionModule::FindDefinition(const scriptrt::String* key)
{
    GameSession* session = GameSession::GetCurrent();
    const DefinitionDatabase* catalogue = session != nullptr ? session->GetBuildingCatalog() : nullptr;
    return catalogue != nullptr ? catalogue->FindBuilding(key) : nullptr;
}

// The province is looked up in the world registry, so it need not belong to the owner, unlike in
// GrantBuilding.
bool ConstructionModule::HasBuildingIn(const scriptrt::String* buildingKey, const scriptrt::String* provinceKey) const
{
    const WorldRegistry* registry = owner != nullptr ? owner->GetWorldRegistry() : nullptr;
    const Province* province = registry != nullptr ? registry->FindProvince(provinceKey) : nullptr;
    return province != nullptr && province->HasBuilding(buildingKey);
}

void ConstructionModule::GrantBuilding(const scriptrt::String* provinceKey, const BuildingDefinition* definition)
{
    Province* province = owner != nullptr ? owner->FindProvince(provinceKey) : nullptr;
    if (province == nullptr || definition == nullptr || province->HasBuilding(definition->key) ||
        province->FindConstruction(definition->key) != nullptr)
        return;
    // This construction is completed without entering the province's list or committing budget, so
    // there is nothing to remove or release afterwards.
    Construction::New(*definition, province)->Complete();
}

// No field is registered, as the module keeps no state of its own.
SCRIPTRT_CLASS(ConstructionModule, "Game.dll", "Game", "ConstructionModule", NationModule) {}
} // namespace Game
