/*
 * Keeps the scene's icon library reachable through a static pointer, set on Awake and cleared on
 * destruction, and finds sprites by searching two parallel lists.
 */
#include "Game/Rules/Notifications/PopupIconLibrary.h"

#include "ScriptingAPI/Graphics/Sprite.h"

namespace Game
{
void PopupIconLibrary::Awake()
{
    s_Instance = this;
}

void PopupIconLibrary::OnDestroy()
{
    // If another library has woken since, the pointer is already that one's and must stay.
    if (s_Instance == this)
        s_Instance = nullptr;
}

PopupIconLibrary* PopupIconLibrary::GetInstance()
{
    return VantoEngine::IsAlive(s_Instance) ? s_Instance : nullptr;
}

VantoEngine::Sprite* PopupIconLibrary::Find(int32_t iconNumber) const
{
    if (iconNumbers == nullptr)
        return nullptr;
    for (int32_t i = 0; i < iconNumbers->Count(); ++i)
        if ((*iconNumbers)[i] == iconNumber)
            return sprites != nullptr && i < sprites->Count() ? (*sprites)[i] : nullptr;
    return nullptr;
}

SCRIPTRT_CLASS(PopupIconLibrary, "Game.dll", "Game", "PopupIconLibrary", VantoEngine::NovaBehaviour)
{
    c.AddField("iconNumbers", &PopupIconLibrary::iconNumbers);
    c.AddField("sprites", &PopupIconLibrary::sprites);
    c.AddMethod<&PopupIconLibrary::Awake>("Awake");
    c.AddMethod<&PopupIconLibrary::OnDestroy>("OnDestroy");
}
} // namespace Game
