/*
 * Maps a stored compression type to a codec object and destroys such objects again. A null result
 * has two meanings: for raw data it comes silently, since there is nothing to convert, and for an
 * unsupported type it follows a logged error.
 */
#include "Runtime/Files/Archive/Compression.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Files/Archive/Lz4Compression.h"
#include "Runtime/Files/Archive/LzmaDecompressor.h"

ICompressor* MakeCompressor(uint32_t type, MemLabelIdentifier label)
{
    if (type == kStoreRaw)
        return nullptr;
    // Type 3 fails this test and ends in the error, although MakeDecompressor accepts it.
    if (type == kStoreLz4)
        return VANTO_NEW(Lz4Compressor, label)();
    ErrorString(
        Format("Compressing this format (%d) is not supported on this platform.", static_cast<int>(type)).c_str());
    return nullptr;
}

IDecompressor* MakeDecompressor(uint32_t type, MemLabelIdentifier label)
{
    switch (type)
    {
    case kStoreRaw:
        return nullptr;
    case kStoreLzma:
        return VANTO_NEW(LzmaDecompressor, label)();
    case kStoreLz4:
    // Both numbers get the same decoder, whose GetType answers kStoreLz4 even when 3 was asked
    // for.
    case kStoreLz4Alt:
        return VANTO_NEW(Lz4Decompressor, label)();
    default:
        ErrorString(Format("Decompressing this format (%d) is not supported on this platform.", static_cast<int>(type))
                        .c_str());
        return nullptr;
    }
}

void DeleteCompressor(ICompressor* compressor, MemLabelIdentifier label)
{
    if (compressor != nullptr)
        VantoDelete(compressor, label);
}

void DeleteDecompressor(IDecompressor* decompressor, MemLabelIdentifier label)
{
    if (decompressor != nullptr)
        VantoDelete(decompressor, label);
}
