// Reads the input as a nation action definition's saved stream form followed by the applied change of
// its running record, as an owner that saves running actions reads them back; a read that parsed whole
// is written again, and that form must read back whole and write the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Modules/NationActionRecord.h"
#include "Game/Rules/Actions/NationActionDefinition.h"

namespace
{
bool NationActionFuzzRead(std::span<const uint8_t> bytes, Game::NationActionDefinition*& definition,
                          Game::NationActionRecord*& record)
{
    Game::BinaryReader reader(bytes);
    definition = Game::NationActionDefinition::New();
    definition->Read(reader);
    record = Game::NationActionRecord::New(nullptr, definition, nullptr);
    record->ReadApplied(reader);
    return !reader.Failed();
}

void NationActionFuzzWrite(Game::BinaryWriter& writer, const Game::NationActionDefinition& definition,
                           const Game::NationActionRecord& record)
{
    definition.Write(writer);
    record.WriteApplied(writer);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Game::NationActionDefinition* definition = nullptr;
    Game::NationActionRecord* record = nullptr;
    if (!NationActionFuzzRead(std::span<const uint8_t>(data, size), definition, record))
        return 0;
    Game::BinaryWriter first;
    NationActionFuzzWrite(first, *definition, *record);
    Game::NationActionDefinition* again = nullptr;
    Game::NationActionRecord* againRecord = nullptr;
    if (!NationActionFuzzRead(first.Bytes(), again, againRecord))
        std::abort();
    Game::BinaryWriter second;
    NationActionFuzzWrite(second, *again, *againRecord);
    if (first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
