#pragma once

// Non-finite numbers print as NaN, Infinity and -Infinity in the compact and the pretty form alike (the
// pretty printer only honours the library's default flags). Include this before any printer header.
#define RAPIDJSON_WRITE_DEFAULT_FLAGS kWriteNanAndInfFlag

#include <rapidjson/document.h>

#include "Runtime/Serialize/Json/JSONTypes.h"
