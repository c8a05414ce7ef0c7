#pragma once

// The engine key codes the screens read.

#include <cstdint>

namespace Game::ScreenKeys
{
constexpr int32_t kSpace = 32;
constexpr int32_t kEscape = 27;
// The digits 1, 2 and 3 of the main row (the keypad's are other codes).
constexpr int32_t kDigit1 = 49;
constexpr int32_t kDigit2 = 50;
constexpr int32_t kDigit3 = 51;
constexpr int32_t kF1 = 282;
} // namespace Game::ScreenKeys
