#pragma once

// The authoring library's one entry point, which vanto-data looks up by name once it has opened the
// library after the game assembly (whose classes the builders make). Plain types only: the tool knows
// nothing of the game's classes.

#include <cstdint>
#include <string>
#include <vector>

namespace Game::Authoring
{
struct SceneBuildOutput
{
    std::vector<int32_t> roots;   // instance identifiers of the objects that wake with the scene
    std::vector<int32_t> prefabs; // kept asleep in it
    // A builder the list does not hold, or the screen data check's problems ("path: Class.field: what").
    std::vector<std::string> problems;
};

// Runs the named builders into one scene, then checks what they made. False when anything is in problems.
using SceneBuildFunction = bool (*)(const std::vector<std::string>* builders, SceneBuildOutput* output);
inline constexpr const char* kSceneBuildEntry = "VantoBuildScene";
} // namespace Game::Authoring

extern "C" bool VantoBuildScene(const std::vector<std::string>* builders, Game::Authoring::SceneBuildOutput* output);
