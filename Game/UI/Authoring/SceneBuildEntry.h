#pragma once

// The authoring library's one entry point, which vanto-data looks up by name once it has opened the
// library after the game assembly (whose classes the builders make). Plain types only: the tool knows
// nothing of the game's classes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Game::Authoring
{
struct SceneBuildInput
{
    std::vector<std::string> builders;
    // Instance identifiers of the scene's described root objects, made (asleep) before the builders run: a
    // builder may add to them.
    std::vector<int32_t> described;
    // The scene's described materials (in its assets), by name.
    std::vector<std::pair<std::string, int32_t>> materials;
    // The names of every scene of the build, which a scene flow's scene names must be among.
    std::vector<std::string> scenes;
};

struct SceneBuildOutput
{
    std::vector<int32_t> roots;    // instance identifiers of the objects that wake with the scene
    std::vector<int32_t> prefabs;  // kept asleep in it
    std::vector<int32_t> extended; // described objects the builders added to, written with what they gained
    std::vector<int32_t> placed;   // built objects under described ones that wake with the scene
    // A builder the list does not hold, or the screen data check's problems ("path: Class.field: what").
    std::vector<std::string> problems;
};

// Runs the named builders into one scene, then checks what they made. False when anything is in problems.
using SceneBuildFunction = bool (*)(const SceneBuildInput* input, SceneBuildOutput* output);
inline constexpr const char* kSceneBuildEntry = "VantoBuildScene";
} // namespace Game::Authoring

extern "C" bool VantoBuildScene(const Game::Authoring::SceneBuildInput* input,
                                Game::Authoring::SceneBuildOutput* output);
