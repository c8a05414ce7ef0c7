#pragma once

// The native-plugin package's script side compiles into the game's assembly, as the package it stands
// in for does: its classes register in "Game.dll", under the package's own namespace.

namespace NativePlugin
{
inline constexpr const char* kPluginAssembly = "Game.dll";
inline constexpr const char* kPluginNamespace = "NativePlugin";
} // namespace NativePlugin
