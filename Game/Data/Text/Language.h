#pragma once

// The display languages: a language index is a member's value and a slot of the text table's
// language array.

#include <cstdint>

namespace Game
{
enum class Language : int32_t
{
    English = 0,
    German = 1,
};
constexpr int32_t kLanguageCount = 2;
} // namespace Game
