#include "Game/Rules/Modules/NationModuleRegistry.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/BudgetModule.h"
#include "Game/Modules/CapabilityModule.h"
#include "Game/Modules/ConstructionModule.h"
#include "Game/Modules/DebtModule.h"
#include "Game/Modules/EconomicTierModule.h"
#include "Game/Modules/EconomyModule.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/MainStateModule.h"
#include "Game/Modules/ModuleKind.h"
#include "Game/Modules/PriceModule.h"
#include "Game/Modules/PrimaryModule.h"
#include "Game/Modules/TreasuryModule.h"

namespace Game
{
namespace
{
using ModuleFactory = NationModule* (*)(int32_t kind, Nation* owner);

NationModule* NewDirectModule(int32_t kind, Nation* owner)
{
    return NationModule::New(kind, owner);
}
NationModule* NewIntModule(int32_t kind, Nation* owner)
{
    return IntValueModule::New(kind, owner);
}
NationModule* NewFloatModule(int32_t kind, Nation* owner)
{
    return FloatValueModule::New(kind, owner);
}
NationModule* NewDebtModule(int32_t kind, Nation* owner)
{
    return DebtModule::New(kind, owner);
}
NationModule* NewMainStateModule(int32_t kind, Nation* owner)
{
    return MainStateModule::New(kind, owner);
}
NationModule* NewPriceModule(int32_t kind, Nation* owner)
{
    return PriceModule::New(kind, owner);
}
NationModule* NewConstructionModule(int32_t kind, Nation* owner)
{
    return ConstructionModule::New(kind, owner);
}
NationModule* NewPrimaryModule(int32_t kind, Nation* owner)
{
    return PrimaryModule::New(kind, owner);
}
NationModule* NewTreasuryModule(int32_t kind, Nation* owner)
{
    return TreasuryModule::New(kind, owner);
}
NationModule* NewEconomyModule(int32_t kind, Nation* owner)
{
    return EconomyModule::New(kind, owner);
}
NationModule* NewBudgetModule(int32_t kind, Nation* owner)
{
    return BudgetModule::New(kind, owner);
}
NationModule* NewCapabilityModule(int32_t kind, Nation* owner)
{
    return CapabilityModule::New(kind, owner);
}
NationModule* NewEconomicTierModule(int32_t kind, Nation* owner)
{
    return EconomicTierModule::New(kind, owner);
}

// The class of each kind, in kind order. A kind whose own class is not built yet creates a module of
// its family (direct, int value, float value); its class replaces the entry when it arrives.
constexpr ModuleFactory kModuleFactories[kModuleKindCount] = {
    &NewDirectModule,       // 0 NationModule (prototypes only)
    &NewIntModule,          // 1 ScoreModule
    &NewPrimaryModule,      // 2 PrimaryModule
    &NewIntModule,          // 3 ProvinceGrowthModule
    &NewIntModule,          // 4 WarmongerModule
    &NewFloatModule,        // 5
    &NewTreasuryModule,     // 6 TreasuryModule
    &NewDebtModule,         // 7
    &NewEconomyModule,      // 8 EconomyModule
    &NewBudgetModule,       // 9 BudgetModule
    &NewFloatModule,        // 10
    &NewDirectModule,       // 11 PolicyRateModule
    &NewCapabilityModule,   // 12 CapabilityModule
    &NewIntModule,          // 13 DriftComponentA
    &NewIntModule,          // 14 DriftComponentB
    &NewIntModule,          // 15 DriftComponentC
    &NewIntModule,          // 16 DriftTotalModule
    &NewMainStateModule,    // 17
    &NewPriceModule,        // 18
    &NewDirectModule,       // 19
    &NewFloatModule,        // 20 ProvinceAggregateModule
    &NewFloatModule,        // 21
    &NewDirectModule,       // 22 NationScriptModule
    &NewDirectModule,       // 23 BlocLeadership
    &NewDirectModule,       // 24 ArmyModule
    &NewDirectModule,       // 25 NationItemModule
    &NewEconomicTierModule, // 26 EconomicTierModule
    &NewConstructionModule, // 27
    &NewFloatModule,        // 28 ProgramStateModule (the one shared instance)
};

// One prototype per kind: several kinds share a placeholder class, and each still needs its own
// prototype. Static storage, so the collector sees them.
NationModule* s_NationModulePrototypes[kModuleKindCount] = {};
} // namespace

NationModule* NationModuleRegistry::CreateModule(int32_t kind, Nation* owner, int32_t variant)
{
    GAME_ASSERT(IsModuleKind(kind));
    NationModule* module = nullptr;
    if (variant == 0)
        module = kModuleFactories[kind](kind, owner);
    else if (variant == 1)
        module = IntValueModule::New(kind, owner);
    else if (variant == 2)
        module = FloatValueModule::New(kind, owner);
    if (module != nullptr)
        module->Initialize();
    return module;
}

NationModule* NationModuleRegistry::GetPrototype(int32_t kind)
{
    GAME_ASSERT(IsModuleKind(kind));
    if (s_NationModulePrototypes[kind] == nullptr)
        s_NationModulePrototypes[kind] = kModuleFactories[kind](kind, nullptr);
    return s_NationModulePrototypes[kind];
}

std::span<const char* const> NationModuleRegistry::GetEntryTypeOfKind(int32_t kind)
{
    return GetPrototype(kind)->GetStatNamesType();
}

NationModule* NationModuleRegistry::FindModuleOfKind(Nation* nation, int32_t kind)
{
    if (kind == kProgramStateModuleKind)
        return GetPrototype(kind);
    if (nation == nullptr)
        return nullptr;
    return nation->GetModuleOfKind(kind);
}
} // namespace Game
