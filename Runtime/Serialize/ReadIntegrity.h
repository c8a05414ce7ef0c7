#pragma once

#include <type_traits>

#include "Runtime/Serialize/StreamReader.h"
#include "Runtime/Serialize/SwappedStreamReader.h"
#include "Runtime/Serialize/TypeTreeSafeReader.h"

// Whether a reading transfer has asked for bytes beyond its object's data: what it read since is zeros or
// the next object's bytes, so a class that must not keep a half-read state tests this once its fields are
// read and keeps its old values. False for the kinds that do not read stored bytes.
template <typename TransferFunction> bool ReadRanPastData(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, StreamReader> ||
                  std::is_same_v<TransferFunction, SwappedStreamReader>)
        return transfer.RanPastObject();
    else if constexpr (std::is_same_v<TransferFunction, TypeTreeSafeReader>)
        return transfer.IsOutOfData();
    else
        return false;
}
