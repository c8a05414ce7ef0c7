#pragma once

#include <cstdint>

#include "Runtime/Core/Strings/CommonStringRegistry.h"
#include "Runtime/Core/Strings/CommonStrings.h"

// A type-tree string reference with this bit set is an offset into the common string buffer.
constexpr uint32_t kCommonStringFlag = 0x80000000u;

// The text's offset in the common string buffer, or -1 when it is not a common string.
inline int32_t FindCommonStringOffset(const char* text)
{
    const char* entry = CommonStringRegistry::Find(text);
    return entry != nullptr ? static_cast<int32_t>(entry - GetCommonStringBuffer()) : -1;
}
