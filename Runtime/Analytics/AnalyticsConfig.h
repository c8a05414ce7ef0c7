#pragma once

#include <cstdint>

namespace VantoEngine::Analytics
{
// The switch and the limits of scripted custom events. A configuration document would overwrite them;
// none arrives in this build (remote configuration stays off), so the defaults hold for the run.
struct AnalyticsConfig
{
    bool enabled = true;
    uint32_t maxNameSize = 100;
    uint32_t maxEventsPerHour = 100;
    uint32_t maxParameterCount = 10;
    uint32_t maxTotalParameterSize = 500;
};
} // namespace VantoEngine::Analytics
