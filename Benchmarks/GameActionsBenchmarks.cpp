// Nation actions and conditions, each beside the same work done the way a plain C++ program would
// (objects from the general heap, std::string member names looked up in std::unordered_map):
// - apply and end of 1,000 tracked actions on one nation (half adding to an integer module, half
//   multiplying a float module), records filed and removed, the change taken out exactly;
// - a list of 10 module conditions folded over 500 nations.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/FloatValueModule.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Modules/NationModule.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "Game/Rules/Conditions/ModuleCondition.h"

namespace
{
constexpr int kActionBenchActions = 1000;
constexpr int kActionBenchNations = 500;
constexpr int kActionBenchConditions = 10;
// Kind 6 is read through IntValueModule and kind 5 through FloatValueModule; the starting values
// and the final check depend on the two kinds keeping those types.
constexpr int32_t kActionBenchIntKind = 6;
constexpr int32_t kActionBenchFloatKind = 5;

// Ended in the order they were applied, the float module's value is stored after each end: it comes
// back within the float rounding of those stores, not bit for bit.
bool ActionBenchCloseTo(float value)
{
    // Just below and above 1000 neighbouring floats lie about 0.00006 apart, so the margin of 0.01
    // leaves room for some 160 steps of rounding, while one factor of 1.001 left in place would
    // shift the value by about 1 and fail.
    return std::abs(value - 1000.0f) < 0.01f;
}

void BM_GameActionsApplyAndEnd(benchmark::State& state)
{
    GameNationsBenchEngine engine(1);
    if (engine.nations.size() != 1)
    {
        state.SkipWithError("the nation behaviour made no script instance");
        return;
    }
    Game::Nation* nation = engine.nations.front();
    Game::IntValueModule::Of(nation->GetModuleOfKind(kActionBenchIntKind))->SetValue(1000);
    Game::FloatValueModule::Of(nation->GetModuleOfKind(kActionBenchFloatKind))->SetValue(1000.0f);
    std::vector<Game::NationActionDefinition*> definitions;
    auto* keep = scriptrt::List<Game::NationActionDefinition*>::New(); // reachable for the collector
    for (int i = 0; i < kActionBenchActions; ++i)
    {
        Game::NationActionDefinition* definition = Game::NationActionDefinition::New();
        // Even actions add 3 to the whole number, odd ones multiply the float by 1.001. With all
        // of them applied the integer stands at 1000 + 500 x 3 = 2500 and the float near 1000 x
        // 1.001^500, about 1648, before the ends bring both back.
        const bool adds = i % 2 == 0;
        definition->kind = adds ? kActionBenchIntKind : kActionBenchFloatKind;
        definition->operation = adds ? Game::kModifierAdd : Game::kModifierMultiply;
        definition->amount = adds ? 3.0f : 1.001f;
        definition->key = scriptrt::StringNew("Value");
        definition->tracking = Game::NationActionDefinition::kTrackingReversed;
        definition->CreateActionShort(nation, nullptr, nullptr, nullptr);
        definitions.push_back(definition);
        keep->Add(definition);
    }
    for (auto _ : state)
    {
        for (Game::NationActionDefinition* definition : definitions)
            definition->Apply(nation, nullptr, nullptr, true);
        // Ending starts once every action is applied, so all 1,000 are in force at the peak, and
        // they end oldest first.
        for (Game::NationActionDefinition* definition : definitions)
            definition->End(nation, nullptr);
    }
    // Checked after the last iteration: a change that was not taken out would pile up over the
    // iterations and show here.
    if (Game::IntValueModule::Of(nation->GetModuleOfKind(kActionBenchIntKind))->GetValue() != 1000 ||
        !ActionBenchCloseTo(Game::FloatValueModule::Of(nation->GetModuleOfKind(kActionBenchFloatKind))->GetValue()))
        state.SkipWithError("the values drifted");
    state.SetItemsProcessed(state.iterations() * kActionBenchActions);
}
BENCHMARK(BM_GameActionsApplyAndEnd)->Unit(benchmark::kMicrosecond);

// ---- The reference: the same actions in plain C++ -----------------------------------------------------
struct PlainActionRecord;

struct PlainActionModule
{
    std::unordered_map<std::string, std::function<double()>> getters;
    std::unordered_map<std::string, std::function<void(double)>> setters;
    // Borrowed pointers: the records belong to the actions, so an action has to outlive its entry
    // here.
    std::vector<PlainActionRecord*> records;
};

struct PlainActionRecord
{
    double change = 0.0;
};

struct PlainAction
{
    PlainActionModule* module = nullptr;
    std::string key = "Value";
    int operation = 0;
    float amount = 0.0f;
    std::unique_ptr<PlainActionRecord> record = std::make_unique<PlainActionRecord>();

    // The change is measured by reading the value back after the store, not taken from the amount,
    // so rounding and clamping in the setter are counted. At 999,999,999 an addition of 3 is
    // clamped to 1,000,000,000 and recorded as 1, and End takes out exactly that 1.
    void Apply()
    {
        const double before = module->getters.at(key)();
        module->setters.at(key)(operation == 0 ? before + amount : before * amount);
        record->change += module->getters.at(key)() - before;
        module->records.push_back(record.get());
    }
    void End()
    {
        auto& records = module->records;
        // Needs a preceding Apply: the record must be in the list, since erase may not be given
        // the end iterator. The search runs from the front, where the oldest record sits.
        records.erase(std::find(records.begin(), records.end(), record.get()));
        module->setters.at(key)(module->getters.at(key)() - record->change);
        record->change = 0.0;
    }
};

void BM_GamePlainActionsApplyAndEnd(benchmark::State& state)
{
    int32_t whole = 1000;
    float fraction = 1000.0f;
    PlainActionModule integer;
    integer.getters["Value"] = [&] { return static_cast<double>(whole); };
    // Rounds to the nearest whole number and holds the result to 0..1,000,000,000. The lambdas
    // capture the two locals by reference, so whole and fraction must live as long as the modules.
    integer.setters["Value"] = [&](double x)
    { whole = std::clamp(static_cast<int32_t>(std::lround(x)), 0, 1000000000); };
    PlainActionModule floating;
    floating.getters["Value"] = [&] { return static_cast<double>(fraction); };
    floating.setters["Value"] = [&](double x) { fraction = static_cast<float>(x); };
    std::vector<std::unique_ptr<PlainAction>> actions;
    for (int i = 0; i < kActionBenchActions; ++i)
    {
        auto action = std::make_unique<PlainAction>();
        const bool adds = i % 2 == 0;
        action->module = adds ? &integer : &floating;
        action->operation = adds ? 0 : 1;
        action->amount = adds ? 3.0f : 1.001f;
        actions.push_back(std::move(action));
    }
    for (auto _ : state)
    {
        for (auto& action : actions)
            action->Apply();
        for (auto& action : actions)
            action->End();
    }
    if (whole != 1000 || !ActionBenchCloseTo(fraction))
        state.SkipWithError("the values drifted");
    state.SetItemsProcessed(state.iterations() * kActionBenchActions);
}
BENCHMARK(BM_GamePlainActionsApplyAndEnd)->Unit(benchmark::kMicrosecond);

// ---- A list of ten conditions over 500 nations -----------------------------------------------------------
// Kinds and members read: value modules of several kinds and two base members; the list joins the first
// five with OR and the rest with AND, so every condition decides something.
struct ConditionBenchSpec
{
    int32_t kind;
    const char* member;
    int32_t comparison;
    float threshold;
};
// Comparisons 0 to 5 are ==, !=, >, >=, < and <=, as PlainCondition::Evaluate spells out. In the
// plain version every value is 0: the first five conditions give false, true, true, true, false,
// which OR joins to true, and the other five hold, so each nation passes.
constexpr ConditionBenchSpec kConditionBenchSpecs[kActionBenchConditions] = {
    {6, "Value", 2, 100.0f},  {7, "Value", 3, 0.0f},  {8, "Value", 4, 5.0f},     {5, "Value", 5, 10.0f},
    {10, "Value", 0, 1.0f},   {13, "Value", 3, 0.0f}, {14, "decimals", 5, 3.0f}, {20, "Value", 5, 1e6f},
    {21, "minimum", 0, 0.0f}, {3, "Value", 1, -1.0f},
};

void BM_GameConditionListOverNations(benchmark::State& state)
{
    GameNationsBenchEngine engine(kActionBenchNations);
    if (engine.nations.size() != kActionBenchNations)
    {
        state.SkipWithError("a nation behaviour made no script instance");
        return;
    }
    auto* conditions = scriptrt::List<Game::ModuleCondition*>::New();
    for (int i = 0; i < kActionBenchConditions; ++i)
    {
        Game::ModuleCondition* condition = Game::ModuleCondition::New();
        condition->moduleKind = kConditionBenchSpecs[i].kind;
        condition->memberName = scriptrt::StringNew(kConditionBenchSpecs[i].member);
        condition->comparison = kConditionBenchSpecs[i].comparison;
        condition->threshold = kConditionBenchSpecs[i].threshold;
        // A condition's connector says how the next one joins: 1 on conditions 0 to 3 puts OR
        // between the first five, and 0 from condition 4 on puts AND before the rest.
        condition->connector = i < 4 ? 1 : 0;
        conditions->Add(condition);
    }
    int64_t passed = 0;
    for (auto _ : state)
    {
        for (Game::Nation* nation : engine.nations)
            passed += Game::ModuleCondition::EvaluateAll(conditions, nation) ? 1 : 0;
    }
    benchmark::DoNotOptimize(passed);
    state.SetItemsProcessed(state.iterations() * kActionBenchNations);
}
BENCHMARK(BM_GameConditionListOverNations)->Unit(benchmark::kMicrosecond);

// ---- The reference: the same list in plain C++ -----------------------------------------------------------
struct PlainConditionModule
{
    std::unordered_map<std::string, std::function<double()>> members;
};

struct PlainConditionNation
{
    std::unordered_map<int32_t, std::unique_ptr<PlainConditionModule>> modules;
};

struct PlainCondition
{
    int32_t kind;
    std::string member;
    int32_t comparison;
    float threshold;
    int32_t connector;

    // A missing module or member makes the condition false whatever the comparison, and so does a
    // comparison code outside 0..5.
    bool Evaluate(const PlainConditionNation& nation) const
    {
        const auto module = nation.modules.find(kind);
        if (module == nation.modules.end())
            return false;
        const auto found = module->second->members.find(member);
        if (found == module->second->members.end())
            return false;
        const double value = found->second();
        switch (comparison)
        {
        case 0:
            return value == threshold;
        case 1:
            return value != threshold;
        case 2:
            return value > threshold;
        case 3:
            return value >= threshold;
        case 4:
            return value < threshold;
        case 5:
            return value <= threshold;
        default:
            return false;
        }
    }
};

void BM_GamePlainConditionListOverNations(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainConditionNation>> nations;
    // 29 slots for a nation, indexed by kind, so nation 2's kind 5 reads slot 2 x 29 + 5 = 63. The
    // getters below keep pointers into this vector, so it is sized once here and must not grow.
    std::vector<double> values(static_cast<size_t>(kActionBenchNations) * 29, 0.0);
    for (int n = 0; n < kActionBenchNations; ++n)
    {
        auto nation = std::make_unique<PlainConditionNation>();
        for (int32_t kind = 1; kind <= 27; ++kind)
        {
            auto module = std::make_unique<PlainConditionModule>();
            double* value = &values[static_cast<size_t>(n) * 29 + static_cast<size_t>(kind)];
            for (const char* member : {"Value", "decimals", "minimum", "maximum", "hasMinimum", "hasMaximum"})
                module->members[member] = [value] { return *value; };
            nation->modules[kind] = std::move(module);
        }
        nations.push_back(std::move(nation));
    }
    std::vector<PlainCondition> conditions;
    for (int i = 0; i < kActionBenchConditions; ++i)
        conditions.push_back({kConditionBenchSpecs[i].kind, kConditionBenchSpecs[i].member,
                              kConditionBenchSpecs[i].comparison, kConditionBenchSpecs[i].threshold, i < 4 ? 1 : 0});
    int64_t passed = 0;
    for (auto _ : state)
    {
        for (const auto& nation : nations)
        {
            bool result = false;
            bool joinsWithOr = false;
            for (size_t i = 0; i < conditions.size(); ++i)
            {
                const bool holds = conditions[i].Evaluate(*nation);
                // The first condition sets the result by itself; later ones fold in from left to
                // right with the connector of the condition before. There is no shortcut: a
                // condition is evaluated even when the result is already settled.
                result = i == 0 ? holds : joinsWithOr ? (result || holds) : (result && holds);
                joinsWithOr = conditions[i].connector != 0;
            }
            passed += result ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(passed);
    state.SetItemsProcessed(state.iterations() * kActionBenchNations);
}
BENCHMARK(BM_GamePlainConditionListOverNations)->Unit(benchmark::kMicrosecond);
} // namespace
