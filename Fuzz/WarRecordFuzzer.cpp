// Reads the input as the war manager's saved wars, as a save file's sixth body record is read: any bytes
// either read into wars that name their sides only by saved index, two side negotiations per war and
// offers that each name a read war, or fail the reader, never more; and as the wars' summary list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/BinaryStream.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The same bytes as the wars' summary list: each read summary took its nine bytes.
    Game::BinaryReader summaryReader(std::span<const uint8_t>(data, size));
    Game::GameList<Game::War*> summaries;
    if (Game::WarManager::ReadWars(summaryReader, summaries, nullptr) && 4 + summaries.size() * 9 > size)
        std::abort();
    Game::BinaryReader reader(std::span<const uint8_t>(data, size));
    Game::WarManagerSaveData* saved = Game::WarManager::ReadSaveData(reader, nullptr);
    if (saved == nullptr)
        return 0;
    // Read wars are not linked yet: no side nation, and no more wars than the input had bytes for.
    if (saved->wars.size() * 36 > size)
        std::abort();
    for (const Game::War* war : saved->wars)
        if (war->GetAttacker() != nullptr || war->GetDefender() != nullptr)
            std::abort();
    if (saved->negotiations.size() != 2 * saved->wars.size())
        std::abort();
    for (int32_t at : saved->offerWars)
        if (at < 0 || static_cast<size_t>(at) >= saved->wars.size())
            std::abort();
    return 0;
}
