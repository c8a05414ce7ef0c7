#pragma once

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Containers/EngineString.h"

class TypeTreeSafeReader;

// Where an object's bulk data lies outside its serialized bytes: a byte range of a resource file.
struct StreamingInfo
{
    uint32_t offset = 0; // first byte of the data in the resource file
    uint32_t size = 0;   // bytes
    EngineString path;   // empty when the data is not streamed

    static const char* GetTypeString() { return "StreamingInfo"; }

    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(offset, "offset");
        transfer.Transfer(size, "size");
        transfer.TransferString(path, "path");
        transfer.Align();
    }
};

// Owners transfer their StreamingInfo field through this: the type-tree-checked reader accepts
// the stored field whatever its type name, and reads the members that are stored.
template <typename TransferFunction>
void TransferStreamingInfo(TransferFunction& transfer, StreamingInfo& info, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
    {
        if (transfer.BeginTransfer(name, StreamingInfo::GetTypeString(), nullptr, true) == TransferFunction::kNotFound)
            return;
        info.Transfer(transfer);
        transfer.EndTransfer();
    }
    else
        transfer.Transfer(info, name);
}
