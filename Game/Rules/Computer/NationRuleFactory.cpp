/*
 * Turns a rule kind's number into a rule component on a game object of its own. One constant
 * table, indexed by the kind, pairs a name with an add function, and the three methods here check
 * the range before they index it. Create settles whether a rule can be made before it makes an
 * object, so a refused kind leaves no empty object behind. Nothing is kept between calls.
 */
#include "Game/Rules/Computer/NationRuleFactory.h"

#include <array>
#include <string>

#include "Game/Data/Keys.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Rules/Computer/BlocBuildingBehaviour.h"
#include "Game/Rules/Computer/ComputerBlocBehaviour.h"
#include "Game/Rules/Computer/ContestAutoJoin.h"
#include "Game/Rules/Computer/FrontPlanner.h"
#include "Game/Rules/Computer/ItemActionBehaviour.h"
#include "Game/Rules/Computer/ItemPlanner.h"
#include "Game/Rules/Computer/LevelUpBehaviour.h"
#include "Game/Rules/Computer/PeaceNegotiationBehaviour.h"
#include "Game/Rules/Computer/RateBehaviour.h"
#include "Game/Rules/Computer/ReserveSpendingBehaviour.h"
#include "Game/Rules/Computer/StockPlanner.h"
#include "Game/Rules/Computer/WarActionPlanner.h"
#include "Game/Rules/Computer/WarConductBehaviour.h"
#include "Game/Rules/Computer/WarDeclarationPlanner.h"
#include "Game/Rules/Computer/WarPointsIncome.h"
#include "Game/Rules/Computer/WarVictoryBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
using AddRule = NationRule* (*)(VantoEngine::GameObject* holder);

// Each instantiation is a plain function of the AddRule signature, so its address fits the
// constexpr table. The return converts to NationRule*, so a Rule not derived from NationRule does
// not compile.
template <class Rule> NationRule* RuleFactoryAdd(VantoEngine::GameObject* holder)
{
    return holder->AddComponent<Rule>();
}

// An entry's position is its kind, so the order must follow NationRuleKind. A list shorter than
// kKindCount would still compile and leave null names at its end.
struct RuleFactoryEntry
{
    const char* name;
    AddRule add; // null: the kind's class belongs to a later rule set
};

// By kind, 0 to 16.
constexpr std::array<RuleFactoryEntry, NationRuleFactory::kKindCount> kRuleFactoryTable = {{
    {"Kind0", &RuleFactoryAdd<PeaceNegotiationBehaviour>},
    {"StockPlanner", &RuleFactoryAdd<StockPlanner>},
    {"FrontPlanner", &RuleFactoryAdd<FrontPlanner>},
    {"WarPlan", &RuleFactoryAdd<WarDeclarationPlanner>},
    {"BlocBehaviour", &RuleFactoryAdd<ComputerBlocBehaviour>},
    {"WarVictory", &RuleFactoryAdd<WarVictoryBehaviour>},
    {"WarConduct", &RuleFactoryAdd<WarConductBehaviour>},
    {"ItemActions", &RuleFactoryAdd<ItemActionBehaviour>},
    {"ReserveSpending", &RuleFactoryAdd<ReserveSpendingBehaviour>},
    {"ItemPlanner", &RuleFactoryAdd<ItemPlanner>},
    {"WarPointsIncome", &RuleFactoryAdd<WarPointsIncome>},
    {"WarActions", &RuleFactoryAdd<WarActionPlanner>},
    {"LevelUp", &RuleFactoryAdd<LevelUpBehaviour>},
    {"BlocBuilding", &RuleFactoryAdd<BlocBuildingBehaviour>},
    {"ContestAutoJoin", &RuleFactoryAdd<ContestAutoJoin>},
    {"Kind15", nullptr},
    {"Rate", &RuleFactoryAdd<RateBehaviour>},
}};
} // namespace

const char* NationRuleFactory::GetKindName(int32_t kind)
{
    // The range check comes before the cast, which would turn -1 into a huge index. Kind 16 gives
    // "Rate", 17 the empty text.
    return IsKind(kind) ? kRuleFactoryTable[static_cast<size_t>(kind)].name : "";
}

bool NationRuleFactory::HasClass(int32_t kind)
{
    return IsKind(kind) && kRuleFactoryTable[static_cast<size_t>(kind)].add != nullptr;
}

NationRule* NationRuleFactory::Create(int32_t kind, VantoEngine::GameObject* prefab)
{
    if (!IsKind(kind))
    {
        GameLog::Error(std::string(Keys::kRuleKindOutOfRangeText) + std::to_string(kind));
        return nullptr;
    }
    const RuleFactoryEntry& entry = kRuleFactoryTable[static_cast<size_t>(kind)];
    // Kind 15 stops here: it is in range and has a name to report, but no add function.
    if (entry.add == nullptr)
    {
        GameLog::Warning(std::string(Keys::kRuleKindWithoutClassText) + entry.name);
        return nullptr;
    }
    // The rule goes on a copy, so the prefab itself gains no component.
    VantoEngine::GameObject* holder = VantoEngine::IsAlive(prefab)
                                          ? VantoEngine::Object::Instantiate(prefab)
                                          : VantoEngine::GameObject::New(scriptrt::StringNew(entry.name));
    NationRule* rule = entry.add(holder);
    // Only now is there a rule to ask for its name, which replaces the entry's name or the copy's.
    holder->set_name(rule->GetName());
    return rule;
}
} // namespace Game
