// Writes a generated world (three nations of two provinces) over the input as the base description, as
// the data tool's --generate does over a description file. A base it refuses leaves the output as it was;
// a base it takes gives a JSON document whose scene holds a province view for each generated province.
#include <rapidjson/document.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Fuzz/FuzzEngine.h"
#include "Game/Data/WorldDescriptionWriter.h"
#include "Game/Data/WorldGenerator.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Game::WorldDescription world = Game::WorldGenerator::TinyFixture();
    const std::string base(reinterpret_cast<const char*>(data), size);
    std::string out = "untouched";
    std::string error;
    if (!Game::WorldDescriptionWriter::Write(base, world, out, error))
    {
        if (out != "untouched" || error.empty())
            std::abort();
        return 0;
    }
    rapidjson::Document written;
    written.Parse(out.c_str(), out.size());
    if (written.HasParseError() || !written.IsObject() || !written.HasMember("gameObjects"))
        std::abort();
    for (size_t i = 0; i < world.provinces.size(); ++i)
        if (out.find("\"View " + Game::GeneratedProvinceKey(static_cast<int32_t>(i)) + "\"") == std::string::npos)
            std::abort();
    return 0;
}
