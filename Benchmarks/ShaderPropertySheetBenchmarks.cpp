/*
 * Compares ShaderPropertySheet with an unordered_map at 4, 16 and 64 vector properties. Each
 * benchmark builds its names and fills both containers with the same values before timing, then
 * exercises just one of them. The benchmarks come in pairs with matching loops, so a change to one
 * side needs the same change on the other to keep the comparison fair.
 */
#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"

// Property sheets against the container a user would otherwise pick, an unordered map from property id
// to value, holding the same vectors: lookup, set, and the copy plus hash a holder does before it
// compares or hands on a changed sheet.
namespace
{
using SheetBenchMap = std::unordered_map<int, Vector4f>;

std::vector<FastPropertyName> SheetBenchNames(int count)
{
    std::vector<FastPropertyName> names;
    for (int i = 0; i < count; ++i)
        names.emplace_back(("_SheetBench" + std::to_string(i)).c_str());
    return names;
}

// Gives each index its own vector: index 2 becomes {2, 3, 4, 5}.
Vector4f SheetBenchValue(int i)
{
    const float f = static_cast<float>(i);
    return {f, f + 1, f + 2, f + 3};
}

// Reserves the sheet for the whole set up front, by property count and by value bytes. The map is
// keyed by the index of the same names, so both containers answer for the same properties.
void FillSheetBench(ShaderPropertySheet& sheet, SheetBenchMap& map, const std::vector<FastPropertyName>& names)
{
    sheet.Reserve(names.size());
    sheet.ReserveValueBytes(names.size() * sizeof(Vector4f));
    for (size_t i = 0; i < names.size(); ++i)
    {
        sheet.SetVector(names[i], SheetBenchValue(static_cast<int>(i)), 0);
        map[names[i].index] = SheetBenchValue(static_cast<int>(i));
    }
}

uint64_t HashSheetBenchMap(const SheetBenchMap& map)
{
    // Order-independent, so equal maps hash equal whatever their bucket order.
    uint64_t hash = 0;
    for (const auto& [id, value] : map)
    {
        // Within an entry the order does matter: the product is taken first and the component's
        // bits are then XORed in, so swapping x and y generally changes the result. Only the sum
        // over entries is free of order, and it wraps modulo 2^64. An empty map hashes to 0.
        uint64_t entry = std::hash<int>()(id);
        for (float component : {value.x, value.y, value.z, value.w})
            entry = entry * 0x9E3779B97F4A7C15ull ^ std::bit_cast<uint32_t>(component);
        hash += entry;
    }
    return hash;
}

void BM_SheetLookup(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = SheetBenchNames(static_cast<int>(state.range(0)));
    ShaderPropertySheet sheet(kMemTest);
    SheetBenchMap map;
    FillSheetBench(sheet, map, names);
    for (auto _ : state)
    {
        float sum = 0;
        // Every name was set by FillSheetBench, so the result of FindVector is used without a
        // check. Adding up one component makes each lookup count towards a result the compiler
        // must keep.
        for (const FastPropertyName& name : names)
            sum += sheet.GetVectorValueAt(sheet.FindVector(name)).y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MapLookup(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = SheetBenchNames(static_cast<int>(state.range(0)));
    ShaderPropertySheet sheet(kMemTest);
    SheetBenchMap map;
    FillSheetBench(sheet, map, names);
    for (auto _ : state)
    {
        float sum = 0;
        // Dereferencing find directly relies on every name having been inserted; a missing one
        // would dereference end().
        for (const FastPropertyName& name : names)
            sum += map.find(name.index)->second.y;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SheetSet(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = SheetBenchNames(static_cast<int>(state.range(0)));
    ShaderPropertySheet sheet(kMemTest);
    SheetBenchMap map;
    FillSheetBench(sheet, map, names);
    float f = 0;
    for (auto _ : state)
    {
        for (const FastPropertyName& name : names)
            sheet.SetVector(name, {f, f, f, f}, 0);
        // Stepping the value makes the next pass store something different; steps of one stay
        // exact in a float up to 16,777,216.
        f += 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_MapSet(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = SheetBenchNames(static_cast<int>(state.range(0)));
    ShaderPropertySheet sheet(kMemTest);
    SheetBenchMap map;
    FillSheetBench(sheet, map, names);
    float f = 0;
    for (auto _ : state)
    {
        // The keys are all present already, so operator[] overwrites values and the map does not
        // grow during timing.
        for (const FastPropertyName& name : names)
            map[name.index] = {f, f, f, f};
        f += 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_SheetCopyAndHash(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = SheetBenchNames(static_cast<int>(state.range(0)));
    ShaderPropertySheet sheet(kMemTest);
    SheetBenchMap map;
    FillSheetBench(sheet, map, names);
    for (auto _ : state)
    {
        // A new copy is made and destroyed in every pass, so the time includes both along with the
        // hash.
        ShaderPropertySheet copy(kMemTest, sheet);
        benchmark::DoNotOptimize(copy.ComputeHash());
    }
}

void BM_MapCopyAndHash(benchmark::State& state)
{
    const std::vector<FastPropertyName> names = SheetBenchNames(static_cast<int>(state.range(0)));
    ShaderPropertySheet sheet(kMemTest);
    SheetBenchMap map;
    FillSheetBench(sheet, map, names);
    for (auto _ : state)
    {
        // Copying the map builds a node for each entry, a cost that is part of what is compared.
        SheetBenchMap copy(map);
        benchmark::DoNotOptimize(HashSheetBenchMap(copy));
    }
}

BENCHMARK(BM_SheetLookup)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_MapLookup)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_SheetSet)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_MapSet)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_SheetCopyAndHash)->Arg(4)->Arg(16)->Arg(64);
BENCHMARK(BM_MapCopyAndHash)->Arg(4)->Arg(16)->Arg(64);
} // namespace
