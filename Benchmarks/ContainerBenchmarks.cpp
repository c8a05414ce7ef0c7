/*
 * Times DenseHashTable against std::unordered_map, and dynamic_array against std::vector, with
 * matching loops on both sides of each pair. The hash benchmarks draw their keys from one seeded
 * shuffle, so both tables get identical input in identical order. Insert and push_back runs build
 * a new container in each iteration, while find runs fill the table once and time only the probes.
 * A DenseHashTable has to be given its two reserved keys before the first insert, and the key
 * generators keep clear of those values.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/dynamic_array.h"

namespace
{
using IntTable = DenseHashTable<int32_t, int32_t>;

// Distinct non-negative keys in random order, so both tables see the same scattered input.
std::vector<int32_t> ShuffledKeys(size_t count)
{
    // Gives 0 to count - 1, each once. The fixed seed repeats the same order on every call, so
    // results can be compared between benchmarks and between runs.
    std::vector<int32_t> keys(count);
    std::iota(keys.begin(), keys.end(), 0);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(12345));
    return keys;
}

// Sets aside -1 and -2 as the table's markers for empty and deleted slots, so neither may be used
// as a key. Inserted keys start at 0 and go up; missing probes start at -3 and go down.
void PrepareTable(IntTable& table)
{
    table.SetEmptyKey(-1);
    table.SetDeletedKey(-2);
}

void BM_DenseHashTableInsert(benchmark::State& state)
{
    const std::vector<int32_t> keys = ShuffledKeys(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        // Built inside the timed loop with no size hint, so growth from empty and the final
        // release are part of the figure. The map version below does the same.
        IntTable table(kMemSTL);
        PrepareTable(table);
        for (int32_t key : keys)
            table.Insert(key, key);
        benchmark::DoNotOptimize(table.Size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Runs with 64, 512, 4096, 32768 and 262144 elements; the other registrations use the same sizes.
BENCHMARK(BM_DenseHashTableInsert)->RangeMultiplier(8)->Range(64, 1 << 18);

void BM_UnorderedMapInsert(benchmark::State& state)
{
    const std::vector<int32_t> keys = ShuffledKeys(static_cast<size_t>(state.range(0)));
    for (auto _ : state)
    {
        std::unordered_map<int32_t, int32_t> map;
        for (int32_t key : keys)
            map.emplace(key, key);
        benchmark::DoNotOptimize(map.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnorderedMapInsert)->RangeMultiplier(8)->Range(64, 1 << 18);

// Half the probes hit, half miss (the missing keys are negative and never inserted).
std::vector<int32_t> LookupKeys(const std::vector<int32_t>& keys)
{
    std::vector<int32_t> lookups;
    lookups.reserve(keys.size() * 2);
    for (int32_t key : keys)
    {
        lookups.push_back(key);
        // Key 0 gives -3 and key 5 gives -8, so a miss never equals a stored key or one of the two
        // reserved ones.
        lookups.push_back(-3 - key);
    }
    // Mixes hits with misses, which would otherwise alternate in a pattern the branch predictor
    // could learn.
    std::shuffle(lookups.begin(), lookups.end(), std::mt19937(54321));
    return lookups;
}

void BM_DenseHashTableFind(benchmark::State& state)
{
    const std::vector<int32_t> keys = ShuffledKeys(static_cast<size_t>(state.range(0)));
    const std::vector<int32_t> lookups = LookupKeys(keys);
    IntTable table(kMemSTL);
    PrepareTable(table);
    for (int32_t key : keys)
        table.Insert(key, key);
    for (auto _ : state)
    {
        int64_t found = 0;
        // Adds 1 per hit, so found ends at half the number of lookups; summing it keeps each
        // probe's result in use.
        for (int32_t key : lookups)
            found += table.Find(key) != table.end();
        benchmark::DoNotOptimize(found);
    }
    // Counts probes, which are twice the range argument: 64 stored keys mean 128 items per
    // iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lookups.size()));
}
BENCHMARK(BM_DenseHashTableFind)->RangeMultiplier(8)->Range(64, 1 << 18);

void BM_UnorderedMapFind(benchmark::State& state)
{
    const std::vector<int32_t> keys = ShuffledKeys(static_cast<size_t>(state.range(0)));
    const std::vector<int32_t> lookups = LookupKeys(keys);
    std::unordered_map<int32_t, int32_t> map;
    for (int32_t key : keys)
        map.emplace(key, key);
    for (auto _ : state)
    {
        int64_t found = 0;
        for (int32_t key : lookups)
            found += map.find(key) != map.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lookups.size()));
}
BENCHMARK(BM_UnorderedMapFind)->RangeMultiplier(8)->Range(64, 1 << 18);

void BM_DynamicArrayPushBack(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        // No reserve on either side, so the repeated growth of the array is what this pair
        // compares along with the writes.
        dynamic_array<int32_t> array(kMemDynamicArray);
        for (int32_t i = 0; i < count; ++i)
            array.push_back(i);
        benchmark::DoNotOptimize(array.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DynamicArrayPushBack)->RangeMultiplier(8)->Range(64, 1 << 18);

void BM_VectorPushBack(benchmark::State& state)
{
    const int32_t count = static_cast<int32_t>(state.range(0));
    for (auto _ : state)
    {
        std::vector<int32_t> vector;
        for (int32_t i = 0; i < count; ++i)
            vector.push_back(i);
        benchmark::DoNotOptimize(vector.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VectorPushBack)->RangeMultiplier(8)->Range(64, 1 << 18);
} // namespace
