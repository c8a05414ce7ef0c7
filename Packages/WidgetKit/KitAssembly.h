#pragma once

// The widget kit is script code that compiles into the game's assembly, as the package it stands in
// for does: its classes register in "Game.dll", under the kit's own namespace.

namespace WidgetKit
{
inline constexpr const char* kKitAssembly = "Game.dll";
inline constexpr const char* kKitNamespace = "WidgetKit";
} // namespace WidgetKit
