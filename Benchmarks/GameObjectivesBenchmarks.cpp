// Scenario objectives: 200 objectives, each with three completion conditions, tested for each of 500
// nations (IsComplete: the conditions folded by their connectors, the text parameters rebuilt with their
// display texts), beside the same work done the way a plain C++ program would (std::string member names
// looked up in std::unordered_map, parameters as std::string in a std::vector).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Objectives/ScenarioObjective.h"

namespace
{
// Both benchmarks share these sizes, so one pass of either does 500 * 200 = 100,000 objective
// tests over 300,000 conditions and their times can be compared directly.
constexpr int kObjectiveBenchObjectives = 200;
constexpr int kObjectiveBenchNations = 500;
constexpr int kObjectiveBenchConditions = 3;

// One condition as plain numbers, from which both benchmarks build their own objects. The
// connector joins a condition to the one after it, not to the one before: 1 is or, 0 is and.
struct ObjectiveBenchSpec
{
    int32_t kind;
    int32_t comparison;
    float threshold;
    int32_t connector;
};
// (kind 6 > t or kind 5 <= t) and kind 10 >= 0, the threshold moving with the objective.
ObjectiveBenchSpec ObjectiveBenchCondition(int objective, int condition)
{
    // The shift runs from 0 to 6 and then repeats: objective 9 gives 9 % 7 = 2, so its thresholds
    // are 102 and 12.
    const float shift = static_cast<float>(objective % 7);
    switch (condition)
    {
    case 0:
        return {6, 2, 100.0f + shift, 1};
    case 1:
        return {5, 5, 10.0f + shift, 0};
    default:
        return {10, 3, 0.0f, 0};
    }
}

void BM_GameObjectivesOverNations(benchmark::State& state)
{
    GameNationsBenchEngine engine(kObjectiveBenchNations);
    // A behaviour that made no nation is left out of the list, so a short count would mean less
    // work than the item count below claims.
    if (engine.nations.size() != kObjectiveBenchNations)
    {
        state.SkipWithError("a nation behaviour made no script instance");
        return;
    }
    auto* objectives = scriptrt::List<Game::ScenarioObjective*>::New(); // reachable for the collector
    for (int o = 0; o < kObjectiveBenchObjectives; ++o)
    {
        Game::ScenarioObjective* objective = Game::ScenarioObjective::New();
        objective->identifier = scriptrt::StringNew(("objective" + std::to_string(o)).c_str());
        for (int c = 0; c < kObjectiveBenchConditions; ++c)
        {
            const ObjectiveBenchSpec spec = ObjectiveBenchCondition(o, c);
            Game::TargetedModuleCondition* condition = Game::TargetedModuleCondition::New();
            condition->moduleKind = spec.kind;
            condition->comparison = spec.comparison;
            condition->threshold = spec.threshold;
            condition->connector = spec.connector;
            objective->completionConditions->Add(condition);
        }
        objectives->Add(objective);
    }
    // The sum uses every answer, and DoNotOptimize keeps the sum itself, so the compiler can't
    // drop the tests being timed.
    int64_t complete = 0;
    for (auto _ : state)
        for (Game::Nation* nation : engine.nations)
            for (int o = 0; o < kObjectiveBenchObjectives; ++o)
                complete += (*objectives)[o]->IsComplete(nation) ? 1 : 0;
    benchmark::DoNotOptimize(complete);
    state.SetItemsProcessed(state.iterations() * kObjectiveBenchNations * kObjectiveBenchObjectives);
}
BENCHMARK(BM_GameObjectivesOverNations)->Unit(benchmark::kMicrosecond);

// ---- The reference: the same objectives in plain C++ --------------------------------------------------------
struct PlainObjectiveModule
{
    // Each member is a getter behind a string key, so one read costs a string hash, a lookup and
    // an indirect call.
    std::unordered_map<std::string, std::function<double()>> members;
};

struct PlainObjectiveNation
{
    std::string name;
    std::unordered_map<int32_t, std::unique_ptr<PlainObjectiveModule>> modules;
};

struct PlainObjectiveParameter
{
    int32_t kind;
    float value;
    std::string key;
    std::string display;
};

// Filled by position from a braced list in the benchmark below, so the order of the fields
// matters.
struct PlainObjectiveCondition
{
    int32_t kind;
    std::string member = "Value";
    int32_t comparison;
    float threshold;
    int32_t connector;

    bool Evaluate(const PlainObjectiveNation& nation) const
    {
        // Looked up with find rather than operator[], which would insert an empty entry. A missing
        // module or member makes the condition false.
        const auto module = nation.modules.find(kind);
        if (module == nation.modules.end())
            return false;
        const auto found = module->second->members.find(member);
        if (found == module->second->members.end())
            return false;
        const double value = found->second();
        // The codes are those ObjectiveBenchCondition hands out: 2 is above, 3 is at least, 5 is
        // at most. Any other code makes the condition false.
        switch (comparison)
        {
        case 2:
            return value > threshold;
        case 3:
            return value >= threshold;
        case 5:
            return value <= threshold;
        default:
            return false;
        }
    }
};

// Rounds to a whole number, so 102.0f becomes "102"; snprintf cuts off whatever would not fit the
// buffer.
std::string PlainObjectiveFormat(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.0f", value);
    return text;
}

struct PlainObjective
{
    std::string identifier;
    std::vector<PlainObjectiveCondition> conditions;
    std::vector<PlainObjectiveParameter> parameters;

    // Not const, because each call rebuilds the parameter list: two fixed entries and one per
    // condition, five here.
    bool IsCompleteFor(const PlainObjectiveNation& nation)
    {
        // Clearing keeps the vector's capacity, so later calls rebuild the entries without growing
        // it again.
        parameters.clear();
        parameters.push_back({6, 0.0f, std::string(), std::string()});
        parameters.push_back({5, 0.0f, std::string(), std::string()});
        bool result = false;
        // Starting from false with an or makes the first condition's answer the first result. With
        // no conditions the objective is not complete.
        int32_t connector = 1;
        for (const PlainObjectiveCondition& condition : conditions)
        {
            // Evaluated before the connector is looked at, so no condition is skipped even when
            // the result is already settled.
            const bool holds = condition.Evaluate(nation);
            parameters.push_back({3, condition.threshold, std::string(), PlainObjectiveFormat(condition.threshold)});
            if (connector == 0)
                result = result && holds;
            else if (connector == 1)
                result = result || holds;
            // Takes effect on the next condition, folding strictly left to right. Connectors 1, 0,
            // 0 give (first or second) and third; the last one is never used.
            connector = condition.connector;
        }
        return result;
    }
};

void BM_GamePlainObjectivesOverNations(benchmark::State& state)
{
    std::vector<std::unique_ptr<PlainObjectiveNation>> nations;
    // Sized once and never resized, since the getters below keep pointers into it. With every
    // value 0, the first condition fails (0 > 100) but the second (0 <= 10) and third (0 >= 0)
    // hold, so each objective is complete.
    std::vector<double> values(static_cast<size_t>(kObjectiveBenchNations) * 29, 0.0);
    for (int n = 0; n < kObjectiveBenchNations; ++n)
    {
        auto nation = std::make_unique<PlainObjectiveNation>();
        for (int32_t kind = 1; kind <= 27; ++kind)
        {
            auto module = std::make_unique<PlainObjectiveModule>();
            // A nation's row is 29 wide and indexed by kind itself, so kinds 1 to 27 stay inside
            // it: nation 2, kind 5 is slot 63. All six members of a module read this one slot.
            double* value = &values[static_cast<size_t>(n) * 29 + static_cast<size_t>(kind)];
            for (const char* member : {"Value", "decimals", "minimum", "maximum", "hasMinimum", "hasMaximum"})
                module->members[member] = [value] { return *value; };
            nation->modules[kind] = std::move(module);
        }
        nations.push_back(std::move(nation));
    }
    std::vector<PlainObjective> objectives(kObjectiveBenchObjectives);
    for (int o = 0; o < kObjectiveBenchObjectives; ++o)
    {
        objectives[static_cast<size_t>(o)].identifier = "objective" + std::to_string(o);
        for (int c = 0; c < kObjectiveBenchConditions; ++c)
        {
            const ObjectiveBenchSpec spec = ObjectiveBenchCondition(o, c);
            objectives[static_cast<size_t>(o)].conditions.push_back(
                {spec.kind, "Value", spec.comparison, spec.threshold, spec.connector});
        }
    }
    int64_t complete = 0;
    for (auto _ : state)
        for (const auto& nation : nations)
            for (PlainObjective& objective : objectives)
                complete += objective.IsCompleteFor(*nation) ? 1 : 0;
    benchmark::DoNotOptimize(complete);
    state.SetItemsProcessed(state.iterations() * kObjectiveBenchNations * kObjectiveBenchObjectives);
}
BENCHMARK(BM_GamePlainObjectivesOverNations)->Unit(benchmark::kMicrosecond);
} // namespace
