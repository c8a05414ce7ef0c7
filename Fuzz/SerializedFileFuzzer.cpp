// Opens the input as a serialized file, asks every table query, and reads every object whose class can be
// produced into a fresh object (checked, swapped or plain stream reading, as the file's layout decides).
#include <cstddef>
#include <cstdint>
#include <string>

#include "Fuzz/FuzzEngine.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TypeTree.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = FuzzScratchPath("serialized");
    if (!WriteWholeFile(path, data, size))
        return 0;
    SerializedFile* file = VANTO_NEW(SerializedFile, kMemSerialization)(kMemSerialization);
    if (file->InitializeRead(path.c_str(), nullptr, 7168, 0, 0, -1) == 0)
    {
        static_cast<void>(file->GetHighestPathID());
        dynamic_array<int64_t> producible(kMemSerialization);
        file->ListProducibleObjects(producible);
        for (const SerializedObjectEntry& entry : file->GetObjects())
        {
            int32_t classID = 0;
            LocalSerializedObjectIdentifier script;
            MemLabelIdentifier label = kMemBaseObject;
            static_cast<void>(file->GetObjectInfo(entry.pathID, classID, script, label));
            static_cast<void>(file->HasObject(entry.pathID));
        }
        for (int64_t pathID : producible)
        {
            Object* object = Object::Produce(file->GetTypeOfObject(pathID), 0, kMemBaseObject, kCreateObjectDefault);
            if (object == nullptr)
                continue;
            const TypeTree* storedTree = nullptr;
            bool usedTypeTree = false;
            file->ReadObject(pathID, SerializedFile::kReadOnMainThread, false, &storedTree, &usedTypeTree, *object);
            DestroyAndFreeObject(object);
        }
    }
    file->Release();
    return 0;
}
