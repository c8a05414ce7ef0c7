#pragma once

// The platform's game-services kit (players, achievements, leaderboards), which callers load by
// bundle path and reach by class name at run time so that they also run where it is missing. This
// system has no game services: the bundle never loads and every class lookup answers nothing, so
// callers take their "not supported" paths.
namespace osshim
{
inline constexpr const char* kGameKitBundlePath = "/System/Library/Frameworks/GameKit.framework";

// Loads a framework bundle; false when there is none at the path.
bool LoadFrameworkBundle(const char* path);
// Whether a loaded framework provides a class of that name.
bool FrameworkClassExists(const char* className);
} // namespace osshim
