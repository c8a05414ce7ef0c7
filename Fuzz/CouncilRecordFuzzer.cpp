// Reads the input as the council's saved state, as a save file's fifth body record is read: any bytes
// either read into a record of nation keys and kind keys, bounded by the input's length, or fail.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Rules/Council/ResolutionManagerSaveData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    Game::ResolutionManagerSaveData* saved = Game::ResolutionManagerSaveData::FromReader(reader);
    if (saved == nullptr)
        return 0;
    // Every entry took at least four bytes of the input.
    size_t entries = saved->memberKeys.size() + saved->cooldowns.size() + saved->loadedInForce.size() +
                     saved->loadedOpenVotes.size();
    for (const auto* list : {&saved->loadedInForce, &saved->loadedOpenVotes})
        for (const Game::SavedResolution* resolution : *list)
            entries += resolution->candidateKeys.size() + resolution->affectedKeys.size() + resolution->yesKeys.size() +
                       resolution->lobbyBonuses.size();
    if (entries * 4 > size)
        std::abort();
    return 0;
}
