// Reads the input as a scene's stored navigation data, then loads it as the navigation manager does for a
// scene: a second surface beside it, both unloaded again.
#include <cstddef>
#include <cstdint>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/NavMeshData.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/StreamReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes(kMemAI);
    bytes.assign(data, data + size);
    NavMeshData navigation(kMemAI);
    MemoryCacheReader cache(bytes);
    StreamReader reader(0, kMemAI);
    reader.GetCachedReader().InitRead(cache, 0, bytes.size());
    navigation.TransferRead(reader);

    NavMeshManager manager;
    manager.RegisterSceneData(1, &navigation);
    manager.RegisterSceneData(2, &navigation);
    const int32_t second = manager.LoadData(navigation);
    manager.UnloadScene(1);
    manager.UnloadSurface(second);
    manager.UnloadScene(2);
    return 0;
}
