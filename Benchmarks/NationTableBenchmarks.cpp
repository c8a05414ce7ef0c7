// The nation ranking sorted by one of its ten columns with 500 nations (the table's stable sort over its
// managed list, reading each figure from the nation's modules), beside the same sort done the way a plain
// C++ program would (the figures copied into a std::vector of rows once, std::stable_sort with the same
// comparison: the figure, then the name ignoring case, then the index). The argument is the column; each
// iteration starts from the same unsorted order.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/UI/Foundation/SortedListPanel.h"
#include "Game/UI/Nation/NationTableList.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kNationTableBenchNations = 500;

// Does nothing for a module from which IntValueModule::Of yields null, so such a column keeps the
// figures it had.
void NationTableBenchSet(Game::NationModule* module, int32_t value)
{
    if (Game::IntValueModule* values = Game::IntValueModule::Of(module))
        values->SetValue(value);
}

// Names and figures that repeat, so that every column meets ties.
void NationTableBenchPrepare(const std::vector<Game::Nation*>& nations)
{
    for (size_t i = 0; i < nations.size(); ++i)
    {
        Game::Nation* nation = nations[i];
        Game::NationDefinition* definition = Game::NationDefinition::New();
        // 331 is prime and does not divide 7919, so the first 331 nations get different names and
        // the other 169 repeat them. Nation 1 becomes "Nation 306", while nations 0 and 331 are
        // both "Nation 0".
        definition->displayName = scriptrt::StringNew(("Nation " + std::to_string((i * 7919) % 331)).c_str());
        nation->SetDefinition(definition);
        // Spreads the nations over 0 to 96, and the other figures derive from this one. For i = 1
        // the value is 12, which gives 36 for the primary module, 12 for kind 4, 49 for the
        // treasury, 5 for the debt, 12 for the budget and 60 for the economy.
        const auto value = static_cast<int32_t>((i * 2654435761u) % 97);
        NationTableBenchSet(nation->GetKind1Module(), value);
        NationTableBenchSet(nation->GetPrimaryModule(), value * 3 % 89);
        // The smaller the modulus, the more ties: 500 nations share at most 13 figures here and at
        // most 7 for the debt, so those sorts lean heavily on the name comparison.
        NationTableBenchSet(nation->GetKind4Module(), value % 13);
        if (Game::NationStateSet* set = nation->GetStateSet())
        {
            NationTableBenchSet(set->GetTreasury(), value * 11 % 83);
            NationTableBenchSet(set->GetDebt(), value % 7);
            NationTableBenchSet(set->GetBudget(), value % 29);
            NationTableBenchSet(set->GetEconomyModule(), value * 5 % 71);
        }
    }
}

void BM_NationTableSort(benchmark::State& state)
{
    GameNationsBenchEngine engine(kNationTableBenchNations);
    // Checked before any nation is used. SkipWithError only marks the run as failed, so the return
    // is needed to stay out of the timed loop.
    if (engine.nations.size() != static_cast<size_t>(kNationTableBenchNations))
    {
        state.SkipWithError("the nation behaviour made no script instance");
        return;
    }
    NationTableBenchPrepare(engine.nations);
    auto* table = engine.AddAwakeScripted<Game::NationTableList>("Table");
    const auto column = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        // The sort works in place on the listed nations, so they are put back in engine order each
        // time; otherwise later iterations would sort a sorted list. The timer is paused to leave
        // the refill out of the result.
        state.PauseTiming();
        table->GetListed()->Clear();
        for (Game::Nation* nation : engine.nations)
            table->GetListed()->Add(nation);
        state.ResumeTiming();
        table->Sort(table->GetListed(), column, true);
        benchmark::DoNotOptimize((*table->GetListed())[0]);
    }
}

// A row owns its figures but only borrows the name from the nation's definition, so the engine and
// its nations must outlive the rows.
struct NationTableBenchRow
{
    std::array<int32_t, Game::NationTableList::kColumns> figures{};
    const scriptrt::String* name = nullptr;
    int32_t index = 0;
};

void BM_NationTableSortPlainVector(benchmark::State& state)
{
    GameNationsBenchEngine engine(kNationTableBenchNations);
    if (engine.nations.size() != static_cast<size_t>(kNationTableBenchNations))
    {
        state.SkipWithError("the nation behaviour made no script instance");
        return;
    }
    NationTableBenchPrepare(engine.nations);
    const auto column = static_cast<int32_t>(state.range(0));
    std::vector<NationTableBenchRow> rows;
    for (Game::Nation* nation : engine.nations)
    {
        NationTableBenchRow row;
        // Copies all columns, not just the sorted one, so that a row has the same size and moving
        // it costs the same for each argument.
        for (int32_t key = 0; key < Game::NationTableList::kColumns; ++key)
            row.figures[static_cast<size_t>(key)] = Game::NationTableList::Figure(nation, key);
        row.name = nation->GetDefinition()->displayName;
        row.index = nation->GetIndex();
        rows.push_back(row);
    }
    std::vector<NationTableBenchRow> sorted;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Sorts a fresh copy and leaves rows untouched as the unsorted original.
        sorted = rows;
        state.ResumeTiming();
        // Larger figures come first, then the smaller name, then the smaller index: 40 goes before
        // 12, and two rows with 12 are ordered by name. Equal rows compare false both ways, as
        // std::stable_sort requires of its comparison.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [column](const NationTableBenchRow& a, const NationTableBenchRow& b)
                         {
                             const int32_t fa = a.figures[static_cast<size_t>(column)];
                             const int32_t fb = b.figures[static_cast<size_t>(column)];
                             if (fa != fb)
                                 return fa > fb;
                             const int32_t names = Game::SortedListPanel::CompareNames(a.name, b.name);
                             return names != 0 ? names < 0 : a.index < b.index;
                         });
        benchmark::DoNotOptimize(sorted.data());
    }
}
} // namespace

// DenseRange includes both ends, giving ten runs for columns 0 to 9. The column indexes the row's
// figures unchecked, so the upper bound must stay below NationTableList::kColumns.
BENCHMARK(BM_NationTableSort)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NationTableSortPlainVector)->DenseRange(0, 9)->Unit(benchmark::kMicrosecond);
