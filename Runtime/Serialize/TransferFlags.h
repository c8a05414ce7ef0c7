#pragma once

#include <cstdint>

// Options of one transfer run; classes may test further bits of their own.
struct TransferFlags
{
    static constexpr uint32_t FileIdentifiers = 0x1;
    static constexpr uint32_t OmitFlaggedIndices = 0x20;
    static constexpr uint32_t SwapEndianness = 0x200;
    static constexpr uint32_t IgnoreGameObjectLink = 0x4000;
    static constexpr uint32_t ThreadedLoad = 0x800000;
    static constexpr uint32_t BuiltinResourceFile = 0x1000000;
};

// Per-field flags recorded in type trees; only these bits are interpreted by the framework.
struct TransferMetaFlags
{
    static constexpr uint32_t None = 0;
    static constexpr uint32_t HideInEditor = 0x1;
    static constexpr uint32_t StrongReference = 0x40;
    static constexpr uint32_t NoIndexWhenFlagged = 0x1000;
    static constexpr uint32_t AlignAfter = 0x4000;
    static constexpr uint32_t ChildAligns = 0x8000;
};
