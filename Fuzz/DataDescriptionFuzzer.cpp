// Reads the input as the data tool reads its description file. A description it refuses names the reason;
// one it takes reads again the same way, scenes and all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Fuzz/FuzzEngine.h"
#include "Tools/DataTool/BundleWriter.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string json(reinterpret_cast<const char*>(data), size);
    BundleWriter writer;
    std::string error;
    if (!writer.ParseDescription(json, error))
    {
        if (error.empty())
            std::abort();
        return 0;
    }
    BundleWriter again;
    if (!again.ParseDescription(json, error))
        std::abort();
    return 0;
}
