#pragma once

#include <type_traits>

#include "Runtime/Serialize/TransferFlags.h"

class StreamReader;
class SwappedStreamReader;
class TypeTreeSafeReader;
class JSONRead;
class JSONWrite;

// Kinds that fill values: the value types repair or upgrade what they have read.
template <typename TransferFunction>
inline constexpr bool kIsReadingTransfer =
    std::is_same_v<TransferFunction, StreamReader> || std::is_same_v<TransferFunction, SwappedStreamReader> ||
    std::is_same_v<TransferFunction, TypeTreeSafeReader> || std::is_same_v<TransferFunction, JSONRead>;

// Kinds of the JSON text form, where a few value types take another shape than in the binary kinds.
template <typename TransferFunction>
inline constexpr bool kIsJSONTransfer =
    std::is_same_v<TransferFunction, JSONRead> || std::is_same_v<TransferFunction, JSONWrite>;

// Kinds whose stored scalars have the opposite byte order.
template <typename TransferFunction> bool IsSwappedTransfer(const TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, SwappedStreamReader>)
        return true;
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        return transfer.IsFlagSet(TransferFlags::SwapEndianness);
    else
        return false;
}

// Whether the field just transferred was filled from the data: a type-tree-checked read leaves a field the
// stored layout lacks untouched, every other reading kind always fills it.
template <typename TransferFunction> bool DidReadLastField(const TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        return transfer.DidReadLastProperty();
    else
        return true;
}
