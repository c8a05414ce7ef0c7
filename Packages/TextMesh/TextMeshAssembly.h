#pragma once

// Where the text-mesh package's classes register: in the game's assembly (the package is compiled with
// the game's scripts), under a namespace of its own.

namespace Packages::TextMesh
{
inline constexpr const char* kTextMeshAssembly = "Game.dll";
inline constexpr const char* kTextMeshNamespace = "TextMesh";
} // namespace Packages::TextMesh
