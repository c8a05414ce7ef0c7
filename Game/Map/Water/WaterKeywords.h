#pragma once

// Switches one global keyword pair: `on` enabled, `off` disabled, so exactly one member is on afterwards.

namespace Game::WaterKeywords
{
void SetPair(const char* on, const char* off);
// Whether the engine has the global keyword on (for the water's tests and benchmarks).
bool IsOn(const char* keyword);
} // namespace Game::WaterKeywords
