#pragma once

// The kind-27 module: starts, advances, finishes and cancels the constructions of buildings in the
// nation's provinces. The constructions live in their provinces' lists; the module holds nothing of
// its own. Each construction holds its budget requirement, in the budget of its province's owner, from
// its start until it ends.
// also called ProjectModule, BuildingModule

#include "Game/Modules/NationModule.h"

namespace Game
{
class BuildingDefinition;
class Construction;
class Province;

class ConstructionModule : public NationModule
{
    SCRIPTRT_MANAGED_CLASS(ConstructionModule)
public:
    static constexpr int32_t kKind = 27;

    static ConstructionModule* New(int32_t kind, Nation* owner);
    // The module as this class; null for null and for a module of another class.
    static ConstructionModule* Of(NationModule* module) { return NationModule::As<ConstructionModule>(module); }

    // Pays points and cash, appends the construction to the province and commits its budget. None,
    // with nothing changed, when the definition or province is missing, the province is another
    // nation's, it has the building or a construction of it, or the nation lacks the points or the free
    // budget. Cash is no condition: a short treasury takes funds (and debt) to pay the price.
    Construction* StartConstruction(const BuildingDefinition* definition, Province* province);
    // Refunds the cash (not the points) and releases the budget; nothing for none.
    void CancelConstruction(Construction* construction);
    void CancelByKey(const scriptrt::String* key, Province* province);
    // Each province of the nation, last to first, ticks its constructions last to first; a finished
    // one builds, leaves its list and releases its budget.
    void AdvanceDay();
    void AddCommitment(int64_t amount);
    // A province changing hands takes its running constructions' budget requirements from the giver's
    // budget to the receiver's, whose module finishes them and releases them.
    static void HandOver(const Province& province, Nation* giver, Nation* receiver);
    // The catalogue's definition with the key; none without a game session or catalogue.
    static BuildingDefinition* FindDefinition(const scriptrt::String* key);
    bool HasBuildingIn(const scriptrt::String* buildingKey, const scriptrt::String* provinceKey) const;
    // The building stands at once in the owner's province with the key, without costs; nothing when
    // either is missing or the province has the building or a construction of it.
    void GrantBuilding(const scriptrt::String* provinceKey, const BuildingDefinition* definition);

    void OnDay() override { AdvanceDay(); }
};
} // namespace Game
