#pragma once

#include <cstdint>

namespace VantoEngine::Analytics
{
// What a scripted analytics request answers; scripts see the numbers.
enum AnalyticsResultCode : int32_t
{
    ResultOk = 0,
    ResultNoService = 1,
    ResultDisabled = 2,
    ResultTooManyParameters = 3,
    ResultTooLarge = 4,
    ResultHourlyLimit = 5,
    ResultBadArgument = 6,
};
} // namespace VantoEngine::Analytics
