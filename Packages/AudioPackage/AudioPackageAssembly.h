#pragma once

// The audio-manager package is script code that compiles into the game's assembly, as the package it
// stands in for does: its classes register in "Game.dll", under the package's own namespace.

namespace AudioPackage
{
inline constexpr const char* kAudioAssembly = "Game.dll";
inline constexpr const char* kAudioNamespace = "AudioPackage";
} // namespace AudioPackage
