// Reads the input as the ranking periods' saved state, as a save file's seventh body record is read:
// any bytes either read into set names and holder pairs, bounded by the input's length, or fail; what a
// record writes reads back and writes the same bytes again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Ranking/RankingSaveData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    const Game::RankingSaveData* saved = Game::RankingSaveData::FromReader(reader);
    if (saved == nullptr)
        return 0;
    // Every holder took eight bytes, every name at least one.
    if (saved->holders.size() * 8 + saved->remaining.size() + saved->used.size() > size)
        std::abort();
    Game::BinaryWriter first;
    saved->Write(first);
    Game::BinaryReader again(first.Bytes());
    const Game::RankingSaveData* reread = Game::RankingSaveData::FromReader(again);
    if (reread == nullptr || again.Remaining() != 0)
        std::abort();
    Game::BinaryWriter second;
    reread->Write(second);
    if (!std::ranges::equal(first.Bytes(), second.Bytes()))
        std::abort();
    return 0;
}
