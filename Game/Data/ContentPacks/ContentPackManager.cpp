/*
 * Keeps the list of packs, answers questions about a pack by its index and passes on the outcome
 * of a load. ReportLoaded sets currentPack before it calls the handlers, so a handler can ask
 * GetCurrentPack for the pack just loaded. Awake registers the instance and OnDestroy clears it;
 * GetInstance still tests that the object is alive on each call.
 */
#include "Game/Data/ContentPacks/ContentPackManager.h"

#include <algorithm>

#include "Game/Data/ContentPacks/CreditsSectionRecord.h"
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
    // A live first manager keeps its place; a destroyed one is replaced.
    if (!VantoEngine::IsAlive(s_ContentPackManager))
        s_ContentPackManager = this;
    if (packs == nullptr)
        packs = scriptrt::List<InstalledPack*>::New();
}

void ContentPackManager::OnDestroy()
{
    // The end of a second manager must not unregister the first.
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
    // With two packs, 0 and 1 pass; -1 and 2 give null without reaching the list.
    return currentPack >= 0 && currentPack < GetPackCount() ? GetPack(currentPack) : nullptr;
}

scriptrt::List<VantoEngine::Texture*>* ContentPackManager::GetPictureEntries(int32_t index) const
{
    auto* entries = scriptrt::List<VantoEngine::Texture*>::New();
    // The index must be that of an existing pack. A destroyed picture counts as none.
    if (VantoEngine::Texture* picture = GetPack(index)->picture; VantoEngine::IsAlive(picture))
        entries->Add(picture);
    return entries;
}

scriptrt::List<CreditsSectionRecord*>* ContentPackManager::GetCreditsSections(int32_t index) const
{
    auto* sections = scriptrt::List<CreditsSectionRecord*>::New();
    // The result is a new list without null entries, but its records are the pack's own.
    if (scriptrt::List<CreditsSectionRecord*>* credits = GetPack(index)->credits)
        for (int32_t i = 0; i < credits->Count(); ++i)
            if ((*credits)[i] != nullptr)
                sections->Add((*credits)[i]);
    return sections;
}

void ContentPackManager::AddLoadedListener(VantoEngine::Object* listener, LoadedHandler handler)
{
    // Adding a listener again replaces its handler and moves it to the end of the calling order.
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
    // A listener added during the round is first called at the next report.
    for (const Listener& entry : listeners)
        if (VantoEngine::IsAlive(entry.listener))
            entry.handler(entry.listener, status);
}

SCRIPTRT_CLASS(InstalledPack, "Game.dll", "Game", "InstalledPack", scriptrt::ManagedObject)
{
    c.AddField("name", &InstalledPack::name);
    c.AddField("picture", &InstalledPack::picture);
    c.AddField("credits", &InstalledPack::credits);
}

SCRIPTRT_CLASS(ContentPackManager, "Game.dll", "Game", "ContentPackManager", VantoEngine::NovaBehaviour)
{
    c.AddField("packs", &ContentPackManager::packs);
    c.AddMethod<&ContentPackManager::Awake>("Awake");
    c.AddMethod<&ContentPackManager::OnDestroy>("OnDestroy");
}
} // namespace Game
