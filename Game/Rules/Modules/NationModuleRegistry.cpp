/*
 * Turns a module kind into a module object through a table of factory functions indexed by kind.
 * CreateModule makes a module for an owner and initialises it, while GetPrototype fills a static
 * array lazily from the same table with ownerless modules. GetEntryTypeOfKind reads a kind's stat
 * names from its prototype. FindModuleOfKind asks the nation for its module, except for the
 * program state kind, which is answered with the shared prototype. The table and the prototype
 * array both rely on kinds being in range, which is asserted before either is indexed.
 */
#include "Game/Rules/Modules/NationModuleRegistry.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/ArmyModule.h"
#include "Game/Modules/BlocLeadership.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/ConstructionModule.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/DriftComponentA.h"
#include "Game/Modules/DriftComponentB.h"
#include "Game/Modules/DriftComponentC.h"
#include "Game/Modules/DriftTotalModule.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/KindTwentyOneModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/NationItemModule.h"
#include "Game/Modules/NationRateModule.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Modules/PeaceDecayModule.h"
#include "Game/Modules/PolicyRateModule.h"
#include "Game/Modules/PriceModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/ProvinceAggregateModule.h"
#include "Game/Modules/ProvinceGrowthModule.h"
#include "Game/Modules/RelationStandingModule.h"
#include "Game/Modules/ScoreModule.h"
#include "Game/Modules/TreasuryModule.h"
#include "Game/Modules/WarmongerModule.h"
#include "Game/Rules/Programs/ProgramStateModule.h"

namespace Game
{
namespace
{
using ModuleFactory = NationModule* (*)(int32_t kind, Nation* owner);

// Makes a plain NationModule; in the table only kind 0 uses it.
NationModule* NewDirectModule(int32_t kind, Nation* owner)
{
    return NationModule::New(kind, owner);
}
// Gives each class's New the one signature that the table can hold. Module must have a New taking
// kind and owner, and its result must convert to NationModule*.
template <class Module> NationModule* NewModule(int32_t kind, Nation* owner)
{
    return Module::New(kind, owner);
}
// A new module class needs a constant here and its place in the table below. The table is
// positional: an entry put in the wrong row gives that kind another kind's class, and the compiler
// does not notice.
constexpr ModuleFactory kNewScore = &NewModule<ScoreModule>;
constexpr ModuleFactory kNewGrowth = &NewModule<ProvinceGrowthModule>;
constexpr ModuleFactory kNewWarmonger = &NewModule<WarmongerModule>;
constexpr ModuleFactory kNewPeaceDecay = &NewModule<PeaceDecayModule>;
constexpr ModuleFactory kNewNationRate = &NewModule<NationRateModule>;
constexpr ModuleFactory kNewPolicyRate = &NewModule<PolicyRateModule>;
constexpr ModuleFactory kNewDriftA = &NewModule<DriftComponentA>;
constexpr ModuleFactory kNewDriftB = &NewModule<DriftComponentB>;
constexpr ModuleFactory kNewDriftC = &NewModule<DriftComponentC>;
constexpr ModuleFactory kNewDriftTotal = &NewModule<DriftTotalModule>;
constexpr ModuleFactory kNewRelation = &NewModule<RelationStandingModule>;
constexpr ModuleFactory kNewAggregate = &NewModule<ProvinceAggregateModule>;
constexpr ModuleFactory kNewKind21 = &NewModule<KindTwentyOneModule>;
constexpr ModuleFactory kNewPrimary = &NewModule<PrimaryModule>;
constexpr ModuleFactory kNewTreasury = &NewModule<TreasuryModule>;
constexpr ModuleFactory kNewEconomy = &NewModule<EconomyModule>;
constexpr ModuleFactory kNewBudget = &NewModule<BudgetModule>;
constexpr ModuleFactory kNewCapability = &NewModule<CapabilityModule>;
constexpr ModuleFactory kNewEconomicTier = &NewModule<EconomicTierModule>;
constexpr ModuleFactory kNewConstruction = &NewModule<ConstructionModule>;
constexpr ModuleFactory kNewPrice = &NewModule<PriceModule>;
constexpr ModuleFactory kNewMainState = &NewModule<MainStateModule>;
constexpr ModuleFactory kNewProgramState = &NewModule<ProgramStateModule>;
constexpr ModuleFactory kNewDebt = &NewModule<DebtModule>;
constexpr ModuleFactory kNewItems = &NewModule<NationItemModule>;
constexpr ModuleFactory kNewScript = &NewModule<NationScriptModule>;
constexpr ModuleFactory kNewArmy = &NewModule<ArmyModule>;
constexpr ModuleFactory kNewLeadership = &NewModule<BlocLeadership>;

// The class of each kind, in kind order. A kind whose own class is not built yet creates a module of
// its family (direct or float value); its class replaces the entry when it arrives.
constexpr ModuleFactory kModuleFactories[kModuleKindCount] = {
    &NewDirectModule, // 0 NationModule (prototypes only)
    kNewScore,        // 1 ScoreModule
    kNewPrimary,      // 2 PrimaryModule
    kNewGrowth,       // 3 ProvinceGrowthModule
    kNewWarmonger,    // 4 WarmongerModule
    kNewPeaceDecay,   // 5 PeaceDecayModule
    kNewTreasury,     // 6 TreasuryModule
    kNewDebt,         // 7
    kNewEconomy,      // 8 EconomyModule
    kNewBudget,       // 9 BudgetModule
    kNewNationRate,   // 10 NationRateModule
    kNewPolicyRate,   // 11 PolicyRateModule
    kNewCapability,   // 12 CapabilityModule
    kNewDriftA,       // 13 DriftComponentA
    kNewDriftB,       // 14 DriftComponentB
    kNewDriftC,       // 15 DriftComponentC
    kNewDriftTotal,   // 16 DriftTotalModule
    kNewMainState,    // 17
    kNewPrice,        // 18
    kNewRelation,     // 19 RelationStandingModule
    kNewAggregate,    // 20 ProvinceAggregateModule
    kNewKind21,       // 21 KindTwentyOneModule
    kNewScript,       // 22 NationScriptModule
    kNewLeadership,   // 23 BlocLeadership
    kNewArmy,         // 24 ArmyModule
    kNewItems,        // 25 NationItemModule
    kNewEconomicTier, // 26 EconomicTierModule
    kNewConstruction, // 27
    kNewProgramState, // 28 ProgramStateModule (the one shared instance)
};

// One prototype per kind: several kinds share a placeholder class, and each still needs its own
// prototype. Static storage, so the collector sees them.
NationModule* s_NationModulePrototypes[kModuleKindCount] = {};
} // namespace

NationModule* NationModuleRegistry::CreateModule(int32_t kind, Nation* owner, int32_t variant)
{
    // The table has 29 entries, so kind 29 or -1 would index outside it.
    GAME_ASSERT(IsModuleKind(kind));
    NationModule* module = nullptr;
    // Variants 1 and 2 change the class but keep the kind: kind 24 with variant 1 is an
    // IntValueModule that its nation still finds under 24. For any other variant the pointer stays
    // null.
    if (variant == 0)
        module = kModuleFactories[kind](kind, owner);
    else if (variant == 1)
        module = IntValueModule::New(kind, owner);
    else if (variant == 2)
        module = FloatValueModule::New(kind, owner);
    // Initialisation is a separate step after construction, and only this path runs it;
    // GetPrototype calls the factory alone.
    if (module != nullptr)
        module->Initialize();
    return module;
}

// The pointer is shared by every caller, so a change made through it is seen by all later users of
// that kind's prototype.
NationModule* NationModuleRegistry::GetPrototype(int32_t kind)
{
    GAME_ASSERT(IsModuleKind(kind));
    // The null owner keeps the prototype from being registered at a nation. The kind is passed
    // along as well as used as index, so the prototype reports its own kind.
    if (s_NationModulePrototypes[kind] == nullptr)
        s_NationModulePrototypes[kind] = kModuleFactories[kind](kind, nullptr);
    return s_NationModulePrototypes[kind];
}

// Creates the prototype if this is the first request for the kind, so even this query can
// allocate.
std::span<const char* const> NationModuleRegistry::GetEntryTypeOfKind(int32_t kind)
{
    return GetPrototype(kind)->GetStatNamesType();
}

NationModule* NationModuleRegistry::FindModuleOfKind(Nation* nation, int32_t kind)
{
    // Tested before the nation, so this kind gets an answer even for a null nation. The nation's
    // own module list is not consulted: a kind 28 module made through CreateModule is not what
    // comes back here.
    if (kind == kProgramStateModuleKind)
        return GetPrototype(kind);
    if (nation == nullptr)
        return nullptr;
    // The kind is not range checked on this path, unlike in the other lookups; it goes to the
    // nation as given.
    return nation->GetModuleOfKind(kind);
}
} // namespace Game
