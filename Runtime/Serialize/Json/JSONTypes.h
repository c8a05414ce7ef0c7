#pragma once

#include <rapidjson/fwd.h>

#include "Runtime/Serialize/Json/JSONAllocator.h"

// Names of the document types without the library's full headers; JSONDocument.h defines them.
using JSONPoolAllocator = rapidjson::MemoryPoolAllocator<JSONAllocator>;
using JSONValue = rapidjson::GenericValue<rapidjson::UTF8<char>, JSONPoolAllocator>;
using JSONDocument = rapidjson::GenericDocument<rapidjson::UTF8<char>, JSONPoolAllocator, JSONAllocator>;
