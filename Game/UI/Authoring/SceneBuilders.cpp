#include "Game/UI/Authoring/SceneBuilders.h"

#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Rules/Map/DisplaySettings.h"

#include <algorithm>

#include "Game/Data/ScenarioDefinition.h"
#include "Game/Data/SceneFlow.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Authoring/IconSprites.h"
#include "Game/UI/Hud/HudBuilder.h"
#include "Game/UI/Items/ItemTreeBuilder.h"
#include "Game/UI/Map/MapBuilder.h"
#include "Game/UI/Map/MapNames.h"
#include "Game/UI/Title/MenuBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::Authoring
{
namespace
{
// Every builder's result carries its roots in waking order and the prefabs kept asleep beside them.
template <typename Built> void AddBuilt(BuiltScene& scene, const Built& built)
{
    scene.roots.insert(scene.roots.end(), built.roots.begin(), built.roots.end());
    scene.prefabs.insert(scene.prefabs.end(), built.prefabs.begin(), built.prefabs.end());
}

void BuildHud(BuiltScene& scene)
{
    AddBuilt(scene, HudBuilder::Build());
}

// The scene flow shows the loading screen as it starts and fades it out over the title, which makes its own
// copy only later, at its start: a flow without a persistent prefab is given a loading screen as that
// prefab, made under the flow as it wakes, so that the flow's first fade has it (the title's copy gives
// way to it).
void BuildTitle(BuiltScene& scene)
{
    AddBuilt(scene, MenuBuilder::BuildTitle());
    for (VantoEngine::GameObject* root : scene.described)
    {
        scriptrt::TypedArray<SceneFlow*>* flows = root->GetComponentsInChildren<SceneFlow>(true);
        for (size_t i = 0; i < flows->Length(); ++i)
        {
            SceneFlow* flow = (*flows)[i];
            if (!VantoEngine::IsAlive(flow->persistentPrefab))
                scene.prefabs.push_back(MenuBuilder::BuildFlowLoadingScreen(*flow));
        }
    }
}

void BuildTransition(BuiltScene& scene)
{
    AddBuilt(scene, MenuBuilder::BuildTransition());
}

// The map the description's scene flow starts with (its views, with their keys, grid places and
// neighbours, are the scenario's data) is drawn by the map builder with the described province
// material; the markers' plates draw with the described sprite-mesh material, and the session makes
// each province's marker from the builder's prefab. The map's copy lives under the scene flow for the
// whole run, so the extent and the camera rig go under the flow too and the marker's prefab beside the
// map: left as roots of the first scene they would go with it, and the game scene would have no camera.
// The capital of the player's nation in the first described scenario: its first player-nation key, or
// its first definition without one. Null when there is none.
// The described display settings' water detail; full without them.
int32_t DescribedWaterDetail(const BuiltScene& scene)
{
    for (VantoEngine::GameObject* root : scene.described)
    {
        scriptrt::TypedArray<DisplaySettings*>* settings = root->GetComponentsInChildren<DisplaySettings>(true);
        if (settings->Length() > 0)
            return (*settings)[0]->waterDetail;
    }
    return static_cast<int32_t>(Game::WaterDetail::Full);
}

scriptrt::String* PlayerCapitalKey(const BuiltScene& scene)
{
    for (VantoEngine::GameObject* root : scene.described)
    {
        scriptrt::TypedArray<ScenarioDefinition*>* scenarios = root->GetComponentsInChildren<ScenarioDefinition>(true);
        for (size_t i = 0; i < scenarios->Length(); ++i)
        {
            const ScenarioDefinition* scenario = (*scenarios)[i];
            scriptrt::List<NationDefinition*>* definitions = scenario->nationDefinitions;
            if (definitions == nullptr || definitions->Count() == 0)
                continue;
            scriptrt::List<scriptrt::String*>* players = scenario->GetPlayerNationKeys();
            scriptrt::String* player = players != nullptr && players->Count() > 0 ? (*players)[0] : nullptr;
            for (int32_t d = 0; d < definitions->Count(); ++d)
            {
                NationDefinition* definition = (*definitions)[d];
                if (definition != nullptr && (player == nullptr || scriptrt::StringEquals(definition->key, player)))
                    return definition->GetCapitalKey();
            }
        }
    }
    return nullptr;
}

void BuildMap(BuiltScene& scene)
{
    VantoEngine::GameObject* map = nullptr;
    VantoEngine::Transform* flow = nullptr;
    for (VantoEngine::GameObject* root : scene.described)
    {
        scriptrt::TypedArray<SceneFlow*>* flows = root->GetComponentsInChildren<SceneFlow>(true);
        for (size_t i = 0; map == nullptr && i < flows->Length(); ++i)
        {
            map = (*flows)[i]->startPrefab;
            flow = (*flows)[i]->get_transform();
        }
    }
    if (map == nullptr)
    {
        scene.problems.emplace_back("the map builder finds no map: no scene flow names a start prefab");
        return;
    }
    VantoEngine::Material* material = nullptr;
    VantoEngine::Material* markerMaterial = nullptr;
    VantoEngine::Material* sceneryMaterial = nullptr;
    VantoEngine::Material* waterMaterial = nullptr;
    for (const auto& [name, described] : scene.materials)
    {
        if (name == MapNames::kMaterialName)
            material = described;
        else if (name == MapNames::kMarkerMaterialName)
            markerMaterial = described;
        else if (name == MapNames::kSceneryMaterialName)
            sceneryMaterial = described;
        else if (name == MapNames::kWaterMaterialName)
            waterMaterial = described;
    }
    if (material == nullptr)
    {
        scene.problems.push_back(std::string("the map builder finds no material named \"") + MapNames::kMaterialName +
                                 "\" to draw the provinces with");
        return;
    }
    const MapObjects built = MapBuilder::Build(map->get_transform(), material, markerMaterial, sceneryMaterial,
                                               PlayerCapitalKey(scene), waterMaterial, DescribedWaterDetail(scene));
    if (built.roots.empty())
        return;
    // The last root is the described map itself: it gained the drawing, the others are new.
    for (auto root = built.roots.begin(); root + 1 < built.roots.end(); ++root)
    {
        (*root)->get_transform()->SetParent(flow, true);
        scene.placed.push_back(*root);
    }
    VantoEngine::Transform* holder = map->get_transform()->get_parent();
    for (VantoEngine::GameObject* prefab : built.prefabs)
    {
        if (holder == nullptr)
        {
            scene.prefabs.push_back(prefab);
            continue;
        }
        prefab->get_transform()->SetParent(holder, false);
        scene.placedPrefabs.push_back(prefab);
    }
    scene.extended.push_back(map);
    scene.extended.push_back(flow->get_gameObject());
    if (holder != nullptr)
        scene.extended.push_back(holder->get_gameObject());
    for (VantoEngine::GameObject* root : scene.described)
    {
        scriptrt::TypedArray<GameSession*>* sessions = root->GetComponentsInChildren<GameSession>(true);
        for (size_t i = 0; i < sessions->Length(); ++i)
            (*sessions)[i]->provinceMarkerPrefab = built.markerPrefab;
    }
}

// The item tree window's pages of every described scenario, asleep under the scenario (which the session
// keeps for the whole run), listed in its item catalogue.
void BuildItemTrees(BuiltScene& scene)
{
    for (VantoEngine::GameObject* root : scene.described)
    {
        scriptrt::TypedArray<ScenarioDefinition*>* scenarios = root->GetComponentsInChildren<ScenarioDefinition>(true);
        for (size_t i = 0; i < scenarios->Length(); ++i)
            if (VantoEngine::GameObject* pages = BuildItemTreePages(*(*scenarios)[i]))
            {
                scene.placedPrefabs.push_back(pages);
                scene.extended.push_back((*scenarios)[i]->get_gameObject());
            }
    }
}

// The unit types' pictures, drawn into every described definition database, where each unit type finds
// its icon by name when the session starts.
void BuildDefinitionIcons(BuiltScene& scene)
{
    for (VantoEngine::GameObject* root : scene.described)
    {
        scriptrt::TypedArray<DefinitionDatabase*>* databases = root->GetComponentsInChildren<DefinitionDatabase>(true);
        for (size_t i = 0; i < databases->Length(); ++i)
        {
            DefinitionDatabase* database = (*databases)[i];
            if (database->icons == nullptr)
                database->icons = scriptrt::List<VantoEngine::Sprite*>::New();
            for (const Icon icon : kUnitIcons)
                database->icons->Add(IconSprite(icon));
            scene.extended.push_back(database->get_gameObject());
        }
    }
}

// A later screen area adds its builder in this list.
constexpr SceneBuilderEntry kSceneBuilders[] = {
    {"Map", &BuildMap},
    {"Hud", &BuildHud},
    {"Title", &BuildTitle},
    {"Transition", &BuildTransition},
    {"ItemTrees", &BuildItemTrees},
    {"DefinitionIcons", &BuildDefinitionIcons},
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
