/*
 * Turns a plain list of names and identifiers into built objects and back again. The described
 * objects and materials are looked up first, because the builders read them from the shared
 * BuiltScene; the builders then add to it in turn, the checks run over the result, and the objects
 * go out as instance identifiers.
 */
#include "Game/UI/Authoring/SceneBuildEntry.h"

#include <algorithm>
#include <utility>

#include "Game/UI/Authoring/SceneBuilders.h"
#include "Game/UI/Authoring/ScreenDataCheck.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Material.h"

// Both pointers must be valid. The identifier lists are appended to, so the output should start
// empty.
extern "C" bool VantoBuildScene(const Game::Authoring::SceneBuildInput* input,
                                Game::Authoring::SceneBuildOutput* output)
{
    Game::Authoring::BuiltScene scene;
    // The described roots are asleep, so only the search that includes inactive objects reaches them.
    scriptrt::TypedArray<VantoEngine::Object*>* loaded =
        VantoEngine::Object::FindObjectsOfTypeIncludingAssets(VantoEngine::SystemTypeOf<VantoEngine::GameObject>());
    // The described list follows the order of the search, not of the input, and builders that take
    // the first match depend on it.
    for (size_t i = 0; loaded != nullptr && i < loaded->Length(); ++i)
        if (std::find(input->described.begin(), input->described.end(), (*loaded)[i]->GetInstanceID()) !=
            input->described.end())
            scene.described.push_back(VantoEngine::CheckedCast<VantoEngine::GameObject>((*loaded)[i]));
    scriptrt::TypedArray<VantoEngine::Object*>* assets =
        VantoEngine::Object::FindObjectsOfTypeIncludingAssets(VantoEngine::SystemTypeOf<VantoEngine::Material>());
    for (size_t i = 0; assets != nullptr && i < assets->Length(); ++i)
        for (const auto& [name, instanceID] : input->materials)
            if ((*assets)[i]->GetInstanceID() == instanceID)
                scene.materials.emplace_back(name, VantoEngine::CheckedCast<VantoEngine::Material>((*assets)[i]));
    for (const std::string& name : input->builders)
    {
        const Game::Authoring::SceneBuilderEntry* entry = Game::Authoring::FindSceneBuilder(name);
        if (entry == nullptr)
        {
            // An unknown name ends the run before any identifiers are written, though the builders
            // listed ahead of it have already run.
            output->problems.push_back("no scene builder is named \"" + name + "\"");
            return false;
        }
        entry->build(scene);
    }
    std::vector<VantoEngine::GameObject*> all = scene.roots;
    all.insert(all.end(), scene.prefabs.begin(), scene.prefabs.end());
    all.insert(all.end(), scene.placed.begin(), scene.placed.end());
    all.insert(all.end(), scene.placedPrefabs.begin(), scene.placedPrefabs.end());
    // This assignment replaces the output's problems, so it has to come before the checks append
    // theirs.
    output->problems = std::move(scene.problems);
    for (std::string& problem : Game::Authoring::ScreenDataCheck::Check(all))
        output->problems.push_back(std::move(problem));
    for (std::string& problem : Game::Authoring::ScreenDataCheck::CheckSceneNames(scene.described, input->scenes))
        output->problems.push_back(std::move(problem));
    for (VantoEngine::GameObject* root : scene.roots)
        output->roots.push_back(root->GetInstanceID());
    for (VantoEngine::GameObject* prefab : scene.prefabs)
        output->prefabs.push_back(prefab->GetInstanceID());
    for (VantoEngine::GameObject* extended : scene.extended)
        output->extended.push_back(extended->GetInstanceID());
    for (VantoEngine::GameObject* placed : scene.placed)
        output->placed.push_back(placed->GetInstanceID());
    // The identifiers are filled in even when this is false, so the caller must look at the result
    // before using them.
    return output->problems.empty();
}
