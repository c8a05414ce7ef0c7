// Reads the input as a whole saved game, as a slot's file is read before anything is applied: any
// bytes either parse into a complete set of records, which must hold no more nations, hand-overs and
// relation records than the input had bytes for, or are refused with the record named. Nothing is
// applied: that needs a running session (scenario, prefabs, world index, live nations) made afresh for
// every input; the session tests apply every cut and forged count of a real save instead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Data/Saves/SaveGameFile.h"
#include "Game/Diplomacy/Relations/NationRelations.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/World/WorldRegistry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    const Game::SaveParseResult parsed = Game::SaveGameFile::Parse(bytes, nullptr, nullptr);
    if (parsed.contents == nullptr)
    {
        if (parsed.error.empty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const Game::WorldSaveRecord& world = *parsed.contents->world;
    const size_t entries = world.savedNations.size() + world.savedRebelNations.size() + world.transfers.size() +
                           parsed.contents->relations->records.size() * Game::NationRelations::kSavedPairBytes / 4;
    if (entries * 4 > size || parsed.contents->header == nullptr)
        std::abort();
    // The header of a file that parsed reads the same on its own.
    Game::BinaryReader header(bytes);
    if (Game::SaveGameFile::ReadHeader(header, nullptr) == nullptr)
        std::abort();
    return 0;
}
