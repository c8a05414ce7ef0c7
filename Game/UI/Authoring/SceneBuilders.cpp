#include "Game/UI/Authoring/SceneBuilders.h"

#include <algorithm>

#include "Game/UI/Authoring/HudBuilder.h"
#include "Game/UI/Authoring/MenuBuilder.h"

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

void AddMenu(BuiltScene& scene, const MenuObjects& menu)
{
    scene.roots.insert(scene.roots.end(), menu.roots.begin(), menu.roots.end());
    scene.prefabs.insert(scene.prefabs.end(), menu.prefabs.begin(), menu.prefabs.end());
}

void BuildTitle(BuiltScene& scene)
{
    AddMenu(scene, MenuBuilder::BuildTitle());
}

void BuildTransition(BuiltScene& scene)
{
    AddMenu(scene, MenuBuilder::BuildTransition());
}

// A later screen area adds its builder in this list.
constexpr SceneBuilderEntry kSceneBuilders[] = {
    {"Hud", &BuildHud},
    {"Title", &BuildTitle},
    {"Transition", &BuildTransition},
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
