#pragma once

#include "Runtime/Serialize/StreamReaderBase.h"

// Reads binary data written in the opposite byte order; every scalar and count is reversed.
class SwappedStreamReader : public StreamReaderBase<SwappedStreamReader, true>
{
public:
    using StreamReaderBase::StreamReaderBase;
};
