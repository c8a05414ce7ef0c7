#pragma once

// The one list of the game's scene builders, by the names a scene's "build" list gives them: each
// builder class of a screen area is entered here once, and the data tool runs them by name.

#include <span>
#include <string_view>
#include <vector>

namespace VantoEngine
{
class GameObject;
} // namespace VantoEngine

namespace Game::Authoring
{
// What builders made for one scene: roots that wake with it and prefabs kept asleep in it.
struct BuiltScene
{
    std::vector<VantoEngine::GameObject*> roots;
    std::vector<VantoEngine::GameObject*> prefabs;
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
