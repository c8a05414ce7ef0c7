#pragma once

// Where the uv projection module's classes register: in the game's assembly (the module is compiled with
// the game's scripts, as its package is), under a namespace of its own.

namespace Packages::UvProjection
{
inline constexpr const char* kUvProjectionAssembly = "Game.dll";
inline constexpr const char* kUvProjectionNamespace = "ProjectUV";
} // namespace Packages::UvProjection
