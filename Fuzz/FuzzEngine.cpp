#include "Fuzz/FuzzEngine.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Player/RuntimeInitialize.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Tools/Serialize/SerializedFileWriter.h"

namespace
{
bool DropConsoleOutput(int, const char*, va_list)
{
    return false;
}

void PutU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}
} // namespace

void InitializeEngineForFuzzing()
{
    static bool s_Initialized = false;
    if (s_Initialized)
        return;
    s_Initialized = true;
    char program[] = "vanto_fuzz";
    char* argv[] = {program, nullptr};
    ParseCommandLine(1, argv);
    RuntimeInitialize();
    GetGlobalCallbacks().InitializeOnce();
    EnsureGameObjectClassesInitialized();
    // Readers report bad input through the scripting log, whose natives must be there to resolve.
    RegisterAllInternalCalls();
    if (std::getenv("VANTO_FUZZ_VERBOSE") == nullptr)
        SetConsolePrintOverride(&DropConsoleOutput);
}

std::string FuzzScratchPath(const char* name)
{
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || folder[0] == '\0')
        folder = "/tmp";
    return std::string(folder) + "/vanto_fuzz_" + std::to_string(getpid()) + "_" + name;
}

bool WriteWholeFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void DecodeFuzzScene(const uint8_t* data, size_t size, std::vector<FuzzSceneObject>& objects)
{
    objects.clear();
    size_t position = 0;
    while (objects.size() < kMaxFuzzSceneObjects && size - position >= 5)
    {
        FuzzSceneObject object;
        object.localIdentifier = data[position];
        object.classID = data[position + 1] | (data[position + 2] << 8);
        const size_t count = data[position + 3] | (data[position + 4] << 8);
        position += 5;
        if (size - position < count)
            break;
        object.bytes.assign(data + position, data + position + count);
        position += count;
        objects.push_back(std::move(object));
    }
}

std::vector<uint8_t> EncodeFuzzScene(const std::vector<FuzzSceneObject>& objects)
{
    std::vector<uint8_t> out;
    for (const FuzzSceneObject& object : objects)
    {
        out.push_back(static_cast<uint8_t>(object.localIdentifier));
        PutU16(out, static_cast<uint32_t>(object.classID));
        PutU16(out, static_cast<uint32_t>(object.bytes.size()));
        out.insert(out.end(), object.bytes.begin(), object.bytes.end());
    }
    return out;
}

std::vector<uint8_t> WriteFuzzSceneFile(const std::vector<FuzzSceneObject>& objects)
{
    SerializedFileWriter writer(17, false);
    writer.SetHasTypeTrees(false);
    writer.SetEngineVersion(kEngineVersionText);
    for (const FuzzSceneObject& object : objects)
    {
        SerializedFileWriter::Type type;
        type.classID = object.classID;
        const uint32_t typeIndex = writer.AddType(type);
        writer.AddObject(object.localIdentifier, typeIndex, object.bytes.data(), object.bytes.size());
    }
    dynamic_array<uint8_t> bytes(kMemDefault);
    writer.Write(bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
