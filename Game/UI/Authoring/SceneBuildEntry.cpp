#include "Game/UI/Authoring/SceneBuildEntry.h"

#include "Game/UI/Authoring/SceneBuilders.h"
#include "Game/UI/Authoring/ScreenDataCheck.h"
#include "ScriptingAPI/Core/GameObject.h"

extern "C" bool VantoBuildScene(const std::vector<std::string>* builders, Game::Authoring::SceneBuildOutput* output)
{
    Game::Authoring::BuiltScene scene;
    for (const std::string& name : *builders)
    {
        const Game::Authoring::SceneBuilderEntry* entry = Game::Authoring::FindSceneBuilder(name);
        if (entry == nullptr)
        {
            output->problems.push_back("no scene builder is named \"" + name + "\"");
            return false;
        }
        entry->build(scene);
    }
    std::vector<VantoEngine::GameObject*> all = scene.roots;
    all.insert(all.end(), scene.prefabs.begin(), scene.prefabs.end());
    output->problems = Game::Authoring::ScreenDataCheck::Check(all);
    for (VantoEngine::GameObject* root : scene.roots)
        output->roots.push_back(root->GetInstanceID());
    for (VantoEngine::GameObject* prefab : scene.prefabs)
        output->prefabs.push_back(prefab->GetInstanceID());
    return output->problems.empty();
}
