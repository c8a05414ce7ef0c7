#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A shader of the built-in resources file and where it lies in it.
struct BuiltinShaderEntry
{
    int64_t localIdentifier;
    std::string name;
    bool inNameMap; // found by name through the shader name map, not through the built-in resource table
};

// The default sprite material of the graphics settings, "Sprites-Default", in the built-in resources file.
inline constexpr int64_t kBuiltinSpritesDefaultMaterialID = 12500;

// Writes the built-in resources file (format 17, with type trees): the default spot cookie "Soft.psd" at 10001;
// the cube, plane and quad meshes at 10202, 10204 and 10210; every authored shader baked, the error, clear and colored
// shaders at the identifiers the built-in resource table gives them, the others from 13000 on (the diffuse shader also
// as "Standard"); the default sprite material on the shader named "Sprites/Default" (none while no shader has that
// name: the material then draws with the error shader); the GUI skin's images at 11001 to 11026 and, when the
// engine assembly with the skin class is loaded, the GUI skin at 11000 with its script record at 12001.
// `shaders` receives the shaders written.
[[nodiscard]] bool WriteBuiltinResources(const std::string& path, std::vector<BuiltinShaderEntry>& shaders,
                                         std::string& error);

// The local identifier of a primitive mesh the file holds, by its built-in resource name ("Cube.fbx"); 0 for any other.
int64_t FindWrittenBuiltinMesh(const std::string& resourceName);
