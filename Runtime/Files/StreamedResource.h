#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/EngineString.h"

// Bytes an asset keeps outside its serialized file (an audio clip's samples): which file, where, how many.
struct StreamedResource
{
    EngineString m_Source;
    uint64_t m_Offset = 0;
    uint64_t m_Size = 0;

    static const char* GetTypeString() { return "StreamedResource"; }

    // Holds no object references, so the remapping kind visits nothing of interest.
    template <typename TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.TransferString(m_Source, "m_Source");
        transfer.Align();
        transfer.Transfer(m_Offset, "m_Offset");
        transfer.Transfer(m_Size, "m_Size");
    }

    bool operator==(const StreamedResource& other) const
    {
        return m_Source == other.m_Source && m_Offset == other.m_Offset && m_Size == other.m_Size;
    }
};
