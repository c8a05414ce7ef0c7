#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamWriter.h"

struct SerializedSubProgram;
struct SerializedShaderState;

// The stream form of a shader record (sub-programs, pass state, saved material properties), as the
// baker stores it inside a shader or material object.
template <typename Record> std::vector<uint8_t> WriteShaderRecord(Record& record)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    {
        MemoryCacheWriter cache(bytes);
        StreamWriter writer(0);
        writer.GetCachedWriter().InitWrite(cache);
        record.Transfer(writer);
        if (!writer.GetCachedWriter().CompleteWriting())
            return {};
    }
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> WriteSerializedSubProgram(SerializedSubProgram& program);
std::vector<uint8_t> WriteSerializedShaderState(SerializedShaderState& state);
