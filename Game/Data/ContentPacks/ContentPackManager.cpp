#include "Game/Data/ContentPacks/ContentPackManager.h"

#include <algorithm>

#include "ScriptingAPI/Graphics/Texture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
ContentPackManager* s_ContentPackManager = nullptr;
} // namespace

InstalledPack* InstalledPack::New(const char* name, VantoEngine::Texture* picture)
{
    auto* pack = static_cast<InstalledPack*>(scriptrt::ObjectNew(StaticClass()));
    pack->name = scriptrt::StringNew(name);
    pack->picture = picture;
    return pack;
}

void ContentPackManager::Awake()
{
    if (!VantoEngine::IsAlive(s_ContentPackManager))
        s_ContentPackManager = this;
    if (packs == nullptr)
        packs = scriptrt::List<InstalledPack*>::New();
}

void ContentPackManager::OnDestroy()
{
    if (s_ContentPackManager == this)
        s_ContentPackManager = nullptr;
    m_Listeners.clear();
}

ContentPackManager* ContentPackManager::GetInstance()
{
    return VantoEngine::IsAlive(s_ContentPackManager) ? s_ContentPackManager : nullptr;
}

InstalledPack* ContentPackManager::GetCurrentPack() const
{
    return currentPack >= 0 && currentPack < GetPackCount() ? GetPack(currentPack) : nullptr;
}

void ContentPackManager::AddLoadedListener(VantoEngine::Object* listener, LoadedHandler handler)
{
    RemoveLoadedListener(listener);
    m_Listeners.push_back({listener, handler});
}

void ContentPackManager::RemoveLoadedListener(VantoEngine::Object* listener)
{
    std::erase_if(m_Listeners, [listener](const Listener& entry) { return entry.listener == listener; });
}

void ContentPackManager::ReportLoaded(int32_t status, int32_t index)
{
    if (status == 1)
        currentPack = index;
    // A copy: a listener may leave while it hears.
    const std::vector<Listener> listeners = m_Listeners;
    for (const Listener& entry : listeners)
        if (VantoEngine::IsAlive(entry.listener))
            entry.handler(entry.listener, status);
}

SCRIPTRT_CLASS(InstalledPack, "Game.dll", "Game", "InstalledPack", scriptrt::ManagedObject)
{
    c.AddField("name", &InstalledPack::name);
    c.AddField("picture", &InstalledPack::picture);
}

SCRIPTRT_CLASS(ContentPackManager, "Game.dll", "Game", "ContentPackManager", VantoEngine::NovaBehaviour)
{
    c.AddField("packs", &ContentPackManager::packs);
    c.AddMethod<&ContentPackManager::Awake>("Awake");
    c.AddMethod<&ContentPackManager::OnDestroy>("OnDestroy");
}
} // namespace Game
