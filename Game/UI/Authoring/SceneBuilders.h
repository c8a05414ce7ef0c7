#pragma once

// The one list of the game's scene builders, by the names a scene's "build" list gives them: each
// builder class of a screen area is entered here once, and the data tool runs them by name.

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VantoEngine
{
class GameObject;
class Material;
} // namespace VantoEngine

namespace Game::Authoring
{
// What builders made for one scene: roots that wake with it, prefabs kept asleep in it, the scene's
// described objects (its JSON description's roots, asleep) that a builder added to, and the built objects
// a builder placed under described ones (written with them and checked like the roots): those that wake
// with the scene and prefabs kept asleep there. The described
// materials are the scene's assets a builder may draw with. A builder that cannot build what its name
// promises says why in the problems, and the tool writes nothing.
struct BuiltScene
{
    std::vector<VantoEngine::GameObject*> described;
    std::vector<std::pair<std::string, VantoEngine::Material*>> materials;
    std::vector<VantoEngine::GameObject*> roots;
    std::vector<VantoEngine::GameObject*> prefabs;
    std::vector<VantoEngine::GameObject*> extended;
    std::vector<VantoEngine::GameObject*> placed;
    std::vector<VantoEngine::GameObject*> placedPrefabs;
    std::vector<std::string> problems;
};

struct SceneBuilderEntry
{
    const char* name;
    void (*build)(BuiltScene& scene);
};

std::span<const SceneBuilderEntry> SceneBuilders();
// Null when no builder has the name.
const SceneBuilderEntry* FindSceneBuilder(std::string_view name);
} // namespace Game::Authoring
