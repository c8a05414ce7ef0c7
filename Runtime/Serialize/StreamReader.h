#pragma once

#include "Runtime/Serialize/StreamReaderBase.h"

// Reads native-order binary data laid out exactly as the running code transfers it.
class StreamReader : public StreamReaderBase<StreamReader, false>
{
public:
    using StreamReaderBase::StreamReaderBase;
};
