#include "Game/UI/Foundation/WindowCatalog.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"

namespace Game
{
void WindowCatalog::ShowFirstSet()
{
    ShowSet(firstSetPrefabs, firstSet);
}

void WindowCatalog::ShowSecondSet()
{
    HideSet(firstSet);
    ShowSet(secondSetPrefabs, secondSet);
}

void WindowCatalog::ShowSet(scriptrt::List<VantoEngine::GameObject*>* prefabs,
                            scriptrt::List<VantoEngine::GameObject*>*& built)
{
    if (built != nullptr)
    {
        for (int32_t i = 0; i < built->Count(); ++i)
            if (VantoEngine::IsAlive((*built)[i]))
                (*built)[i]->SetActive(true);
        return;
    }
    built = scriptrt::List<VantoEngine::GameObject*>::New();
    VantoEngine::Transform* parent = VantoEngine::IsAlive(container) ? container : get_transform();
    for (int32_t i = 0; prefabs != nullptr && i < prefabs->Count(); ++i)
    {
        if (!VantoEngine::IsAlive((*prefabs)[i]))
            continue;
        auto* window = VantoEngine::Object::Instantiate<VantoEngine::GameObject>((*prefabs)[i], parent);
        built->Add(window);
        GameWindowBase* base = window->GetComponent<GameWindowBase>();
        PanelManager* panels = PanelManager::GetInstance();
        if (!VantoEngine::IsAlive(base) || panels == nullptr)
            continue;
        if (base->GetCanvasLayer() == 1)
            panels->AttachToSecondCanvas(window);
        else if (base->GetCanvasLayer() == 2)
            panels->AttachToThirdCanvas(window);
    }
}

void WindowCatalog::HideSet(scriptrt::List<VantoEngine::GameObject*>* built)
{
    for (int32_t i = 0; built != nullptr && i < built->Count(); ++i)
        if (VantoEngine::IsAlive((*built)[i]))
            (*built)[i]->SetActive(false);
}

SCRIPTRT_CLASS(WindowCatalog, "Game.dll", "Game", "WindowCatalog", VantoEngine::NovaBehaviour)
{
    c.AddField("container", &WindowCatalog::container);
    c.AddField("firstSetPrefabs", &WindowCatalog::firstSetPrefabs);
    c.AddField("secondSetPrefabs", &WindowCatalog::secondSetPrefabs);
}
} // namespace Game
