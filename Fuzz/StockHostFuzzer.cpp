// Reads the input as a nation's stock over three unit types in one of its two saved binary forms (the
// first byte chooses: even the full form of a template's stock, odd the compact form of a nation's own
// stock), as nation templates and save files are read; a read that parsed whole is written again and
// read back, which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "Fuzz/FuzzEngine.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/UnitType.h"
#include "Game/Modules/NationModuleHost.h"

namespace
{
Game::DefinitionDatabase* StockFuzzDatabase()
{
    auto* database =
        static_cast<Game::DefinitionDatabase*>(scriptrt::ObjectNew(Game::DefinitionDatabase::StaticClass()));
    database->unitTypes = scriptrt::List<Game::UnitType*>::New();
    for (const char* key : {"a", "b", "c"})
    {
        auto* type = static_cast<Game::UnitType*>(scriptrt::ObjectNew(Game::UnitType::StaticClass()));
        type->key = scriptrt::StringNew(key);
        type->budgetRequirement = 1;
        database->unitTypes->Add(type);
    }
    return database;
}

void StockFuzzRead(Game::NationModuleHost& host, bool compact, Game::BinaryReader& reader)
{
    if (compact)
        host.ReadCompact(reader, nullptr);
    else
        host.ReadFull(reader, nullptr);
}

void StockFuzzWrite(Game::NationModuleHost& host, bool compact, Game::BinaryWriter& writer)
{
    if (compact)
        host.WriteCompact(writer);
    else
        host.WriteFull(writer);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool compact = (data[0] & 1) != 0;
    Game::DefinitionDatabase* database = StockFuzzDatabase();
    Game::NationModuleHost* saved = Game::NationModuleHost::New(nullptr, database, nullptr);
    Game::BinaryReader reader(std::span<const uint8_t>(data + 1, size - 1));
    StockFuzzRead(*saved, compact, reader);
    if (reader.Failed())
        return 0;

    Game::BinaryWriter first;
    StockFuzzWrite(*saved, compact, first);
    Game::NationModuleHost* again = Game::NationModuleHost::New(nullptr, database, nullptr);
    Game::BinaryReader back(first.Bytes());
    StockFuzzRead(*again, compact, back);
    Game::BinaryWriter second;
    StockFuzzWrite(*again, compact, second);
    if (back.Failed() || first.Bytes().size() != second.Bytes().size() ||
        std::memcmp(first.Bytes().data(), second.Bytes().data(), first.Bytes().size()) != 0)
        std::abort();
    return 0;
}
