#include "Game/UI/Authoring/SceneBuilders.h"

#include <algorithm>

#include "Game/Data/SceneFlow.h"
#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Authoring/MapBuilder.h"
#include "Game/UI/Map/MapNames.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::Authoring
{
namespace
{
void BuildHud(BuiltScene& scene)
{
    const HudObjects hud = HudBuilder::Build();
    scene.roots.insert(scene.roots.end(), hud.roots.begin(), hud.roots.end());
    scene.prefabs.insert(scene.prefabs.end(), hud.prefabs.begin(), hud.prefabs.end());
}

// The map the description's scene flow starts with (its views, with their keys, grid places and
// neighbours, are the scenario's data) is drawn by the map builder with the described province
// material, and the extent and the camera rig go beside it.
void BuildMap(BuiltScene& scene)
{
    VantoEngine::GameObject* map = nullptr;
    for (VantoEngine::GameObject* root : scene.described)
    {
        scriptrt::TypedArray<SceneFlow*>* flows = root->GetComponentsInChildren<SceneFlow>(true);
        for (size_t i = 0; map == nullptr && i < flows->Length(); ++i)
            map = (*flows)[i]->startPrefab;
    }
    if (map == nullptr)
    {
        scene.problems.emplace_back("the map builder finds no map: no scene flow names a start prefab");
        return;
    }
    VantoEngine::Material* material = nullptr;
    for (const auto& [name, described] : scene.materials)
        if (name == MapNames::kMaterialName)
            material = described;
    if (material == nullptr)
    {
        scene.problems.push_back(std::string("the map builder finds no material named \"") + MapNames::kMaterialName +
                                 "\" to draw the provinces with");
        return;
    }
    const MapObjects built = MapBuilder::Build(map->get_transform(), material);
    if (built.roots.empty())
        return;
    // The last root is the described map itself: it gained the drawing, the others are new.
    scene.roots.insert(scene.roots.end(), built.roots.begin(), built.roots.end() - 1);
    scene.prefabs.insert(scene.prefabs.end(), built.prefabs.begin(), built.prefabs.end());
    scene.extended.push_back(map);
}

// A later screen area adds its builder in this list.
constexpr SceneBuilderEntry kSceneBuilders[] = {
    {"Map", &BuildMap},
    {"Hud", &BuildHud},
};
} // namespace

std::span<const SceneBuilderEntry> SceneBuilders()
{
    return kSceneBuilders;
}

const SceneBuilderEntry* FindSceneBuilder(std::string_view name)
{
    const auto found = std::find_if(std::begin(kSceneBuilders), std::end(kSceneBuilders),
                                    [name](const SceneBuilderEntry& entry) { return entry.name == name; });
    return found == std::end(kSceneBuilders) ? nullptr : found;
}
} // namespace Game::Authoring
